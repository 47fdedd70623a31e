#pragma once
// Fixtures of the dataset text exporter and importer tests: a small table of every kind of value
// the files carry, runs into and out of byte arrays, and a stream that records how it is used.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "impexp/DataSetImpExpVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Streams.h"
#include "support/ArrayDataSet.h"
#include "support/TestSupport.h"

namespace vorlane::test {

//! ID, NAME, PRICE: the acceptance table.
inline std::unique_ptr<TArrayDataSet> MakeGoods()
{
    auto data = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{"ID", ftInteger}, {"NAME", ftWideString, 40}, {"PRICE", ftFloat}});
    data->AddRow({Variant(1), Variant(QStringLiteral("a b")), Variant(2.5)});
    data->AddRow({Variant(2), Variant(QStringLiteral("plain")), Variant(10.0)});
    data->AddRow({Variant(3), Variant::Null(), Variant(-0.125)});
    data->Open();
    return data;
}

//! One column per kind of value that needs a format: dates, times, numbers, big integers, bytes.
inline std::unique_ptr<TArrayDataSet> MakeTypedTable()
{
    return std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{{"D", ftDate},
                                                                     {"T", ftTime},
                                                                     {"DT", ftDateTime},
                                                                     {"F", ftFloat},
                                                                     {"C", ftCurrency},
                                                                     {"LW", ftLongWord},
                                                                     {"BIG", ftLargeint},
                                                                     {"B", ftBlob},
                                                                     {"S", ftWideString, 60},
                                                                     {"BOOL", ftBoolean}});
}

inline QByteArray Export(TDataSetTextExporterVo& Exporter)
{
    TBytesStream stream;
    Exporter.ExportToStream(&stream);
    return stream.Bytes();
}

inline QString ExportText(TDataSetTextExporterVo& Exporter)
{
    return QString::fromUtf8(Export(Exporter));
}

inline void Import(TDataSetTextImporterVo& Importer, const QByteArray& Bytes)
{
    TBytesStream stream(Bytes);
    Importer.ImportFromStream(&stream);
}

inline void ImportText(TDataSetTextImporterVo& Importer, const QString& Text)
{
    Import(Importer, Text.toUtf8());
}

//! The values of one column, top to bottom, as VarToStr shows them ("" for Null).
inline QStringList ColumnTexts(TArrayDataSet& Data, int Column)
{
    QStringList texts;
    for (int row = 0; row < Data.RowCount(); ++row)
        texts << VarToStr(Data.RowValue(row, Column));
    return texts;
}

//! A memory stream that remembers the largest single read and write it was asked for.
class TWatchedStream : public TBytesStream
{
public:
    using TBytesStream::TBytesStream;
    qint64 Read(void* Buffer, qint64 Count) override
    {
        MaxRead = qMax(MaxRead, Count);
        return TBytesStream::Read(Buffer, Count);
    }
    qint64 Write(const void* Buffer, qint64 Count) override
    {
        MaxWrite = qMax(MaxWrite, Count);
        return TBytesStream::Write(Buffer, Count);
    }
    qint64 MaxRead = 0;
    qint64 MaxWrite = 0;
};

} // namespace vorlane::test
