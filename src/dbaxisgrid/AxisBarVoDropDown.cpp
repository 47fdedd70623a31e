/*
 * TAxisBarVo: opening its drop-down and filtering a list dataset by typed text. The filter is a
 * record handler over the fields' display texts, never a filter text built from what the user
 * typed, so no input can change what the dataset's filter expression means.
 */
#include "dbaxisgrid/AxisBarsVo.h"

#include "dbaxisgrid/DBAxisGridsVo.h"
#include "platform/db/DataSet.h"

namespace vorlane {

void TAxisBarVo::DropDown()
{
    if (TCustomDBAxisGridVo* grid = Grid())
        grid->DropDownBar(this);
}

void TAxisBarVo::DefaultDropDownBoxApplyTextFilter(TDataSet* ListDataSet, const QString& ListFieldNames,
                                                   const QString& Text)
{
    if (!ListDataSet)
        return;
    if (FFilteredList && FFilteredList != ListDataSet)
        DefaultDropDownBoxApplyTextFilter(FFilteredList, QString(), QString());
    if (Text.isEmpty()) {
        if (FFilteredList == ListDataSet) {
            ListDataSet->SetOnFilterRecord(FSavedFilterRecord);
            ListDataSet->SetFiltered(FSavedFiltered);
            FFilteredList = nullptr;
            FSavedFilterRecord = nullptr;
        }
        return;
    }
    if (FFilteredList != ListDataSet) {
        FSavedFilterRecord = ListDataSet->OnFilterRecord;
        FSavedFiltered = ListDataSet->Filtered();
        FFilteredList = ListDataSet;
    }
    QStringList names = ListFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!FDropDownBox->ListSourceAutoFilterAllColumns() && names.size() > 1)
        names = names.mid(0, 1);
    const bool contains = FDropDownBox->ListSourceAutoFilterType() == lsftContainsVo;
    // A handler that filtered before keeps filtering under the text.
    const std::function<void(TDataSet*, bool&)> previous = FSavedFiltered ? FSavedFilterRecord : nullptr;
    ListDataSet->SetOnFilterRecord([names, Text, contains, previous](TDataSet* DataSet, bool& Accept) {
        if (previous) {
            previous(DataSet, Accept);
            if (!Accept)
                return;
        }
        Accept = false;
        for (const QString& name : names) {
            TField* field = DataSet->FindField(name.trimmed());
            const QString value = field ? field->DisplayText() : QString();
            if (contains ? value.contains(Text, Qt::CaseInsensitive) : value.startsWith(Text, Qt::CaseInsensitive)) {
                Accept = true;
                return;
            }
        }
    });
    ListDataSet->SetFiltered(true);
}

} // namespace vorlane
