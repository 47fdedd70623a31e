// TDynaSQLParamsVo: the settings of generated statements.
#include "drivers/DynaSQLParamsVo.h"

namespace vorlane {

// A comma always separates, as there is no quoting; order and repeated names are kept. " ID, Name
// ,,Qty" gives ID, Name, Qty, and a blank list gives no names.
QStringList SplitFieldList(const QString& List)
{
    QStringList Names;
    for (const QString& Part : List.split(QLatin1Char(','))) {
        const QString Name = Part.trimmed();
        if (!Name.isEmpty())
            Names << Name;
    }
    return Names;
}

TDynaSQLParamsVo::TDynaSQLParamsVo(QObject* Parent) : TPersistent(Parent) { }

// Copies field by field, so a new setting has to be added here too. Other source types go to the
// base class.
void TDynaSQLParamsVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TDynaSQLParamsVo*>(Source)) {
        FKeyFields = Other->FKeyFields;
        FUpdateFields = Other->FUpdateFields;
        FUpdateTable = Other->FUpdateTable;
        FSkipUnchangedFields = Other->FSkipUnchangedFields;
        FOptions = Other->FOptions;
        FFieldListSource = Other->FFieldListSource;
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace vorlane
