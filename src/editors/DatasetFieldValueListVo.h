#pragma once
/*
 * TDatasetFieldValueListVo: the distinct texts of one field over all records of a dataset,
 * sorted the way the locale sorts (ignoring case unless CaseSensitive), for lookup lists and
 * the recent-texts drop-down.
 *
 * Values is rebuilt on the first use after it went out of date: the data source, dataset, field
 * name or case rule changed, or the dataset reported a change of its data, its properties or
 * its fields. A rebuild scans every record once with the dataset's controls disabled and puts
 * the cursor back; it collects the texts, drops duplicates and sorts what is left (n reads,
 * u log u comparisons for u distinct texts).
 */
#include "platform/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace vorlane {

class TDatasetFieldValueListVo : public QObject
{
    Q_OBJECT

public:
    explicit TDatasetFieldValueListVo(QObject* Parent = nullptr);
    ~TDatasetFieldValueListVo() override;

    //! The dataset whose records are read (through its own internal data source).
    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* Value);
    //! Or a data source to read through.
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    //! The sorted distinct texts, rebuilt first when out of date.
    const QStringList& Values();
    //! Marks the list out of date.
    void DataObsoleted() { FDataObsoleted = true; }
    bool IsObsolete() const { return FDataObsoleted; }

private:
    class TLinkVo;
    void Rebuild();

    std::unique_ptr<TLinkVo> FDataLink;
    std::unique_ptr<TDataSource> FInternalSource;
    QString FFieldName;
    bool FCaseSensitive = false;
    bool FDataObsoleted = true;
    QStringList FValues;
};

} // namespace vorlane
