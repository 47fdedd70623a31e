#pragma once
// TDynaSQLParamsVo: the settings from which an SQL driver generates the INSERT, UPDATE and
// DELETE statement of one changed record (the generation itself is the server operations'
// GenerateDynaSQLCommand). Field lists are comma-separated names as the user writes them;
// blanks around names are ignored.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/Persistent.h"
#include "platform/core/TSet.h"

namespace vorlane {

enum TDynaSQLOptionVo : int { dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo };
using TDynaSQLOptionsVo = TSet<TDynaSQLOptionVo>;

enum TTableFieldListSourceVo : int { tflsListPropertyVo, tflsDataBaseSchemaVo };

//! The names of a comma-separated list, trimmed, empty entries dropped.
QStringList SplitFieldList(const QString& List);

class TDynaSQLParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(QString UpdateFields READ UpdateFields WRITE SetUpdateFields)
    Q_PROPERTY(QString UpdateTable READ UpdateTable WRITE SetUpdateTable)
    Q_PROPERTY(bool SkipUnchangedFields READ SkipUnchangedFields WRITE SetSkipUnchangedFields)
    Q_CLASSINFO("SkipUnchangedFields", "default 0")

public:
    explicit TDynaSQLParamsVo(QObject* Parent = nullptr);

    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value) { FKeyFields = Value; }
    const QString& UpdateFields() const { return FUpdateFields; }
    void SetUpdateFields(const QString& Value) { FUpdateFields = Value; }
    const QString& UpdateTable() const { return FUpdateTable; }
    void SetUpdateTable(const QString& Value) { FUpdateTable = Value; }
    bool SkipUnchangedFields() const { return FSkipUnchangedFields; }
    void SetSkipUnchangedFields(bool Value) { FSkipUnchangedFields = Value; }
    TDynaSQLOptionsVo Options() const { return FOptions; }
    void SetOptions(TDynaSQLOptionsVo Value) { FOptions = Value; }
    TTableFieldListSourceVo FieldListSource() const { return FFieldListSource; }
    void SetFieldListSource(TTableFieldListSourceVo Value) { FFieldListSource = Value; }

    QStringList KeyFieldList() const { return SplitFieldList(FKeyFields); }
    QStringList UpdateFieldList() const { return SplitFieldList(FUpdateFields); }

    void Assign(const TPersistent* Source) override;

private:
    QString FKeyFields;
    QString FUpdateFields;
    QString FUpdateTable;
    bool FSkipUnchangedFields = false;
    TDynaSQLOptionsVo FOptions;
    TTableFieldListSourceVo FFieldListSource = tflsListPropertyVo;
};

} // namespace vorlane
