// Fuzz target for the dataset text importer: its text reader, its line reading and its line
// parser. The first byte picks the encoding (bits 0-2), the layout (bit 3: fixed positions), a
// title line (bit 4), line-break detection (bit 5), the quote (bit 6: none) and the delimiter
// (bit 7: tab instead of ';'); the rest is the file.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - a decoded text that its encoding cannot write back, or that reads back differently;
//  - a split line whose values, quoted and joined again, split into other values;
//  - an import that leaves the table in an edit state or its controls disabled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QStringList>

#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/db/FieldDefs.h"

using namespace vorlane;

namespace {

struct TFuzzOptions
{
    TExportImportEncodingVo Encoding;
    bool Fixed;
    bool Title;
    bool AutoDetect;
    QChar Quote;
    QChar Delimiter;
};

TFuzzOptions OptionsOf(uint8_t Flags)
{
    return {TExportImportEncodingVo((Flags & 7) % 7),
            (Flags & 8) != 0,
            (Flags & 16) != 0,
            (Flags & 32) != 0,
            (Flags & 64) ? QChar() : QChar(u'"'),
            (Flags & 128) ? QChar(u'\t') : QChar(u';')};
}

//! The whole text the reader gives, or false when the bytes are not text in the encoding.
bool Decode(const QByteArray& Bytes, TExportImportEncodingVo Encoding, QString& Text, TExportImportEncodingVo& Used)
{
    TBytesStream stream(Bytes);
    TTextStreamReaderVo reader(&stream, Encoding);
    try {
        for (int c = reader.Read(); c >= 0; c = reader.Read())
            Text.append(QChar(char16_t(c)));
    } catch (const EEncodingErrorVo&) {
        return false;
    }
    Used = reader.CurrentEncoding();
    return true;
}

void CheckEncodingRoundTrip(const QString& Text, TExportImportEncodingVo Encoding)
{
    // A leading U+FEFF reads as a byte-order mark again where the encoding writes none.
    if (Text.startsWith(QChar(0xFEFF)))
        return;
    TBytesStream stream;
    {
        TTextStreamWriterVo writer(&stream, Encoding, true);
        writer.Write(Text);
        writer.Close(); // a decoded text never holds what its encoding cannot write
    }
    QString again;
    TExportImportEncodingVo used = Encoding;
    if (!Decode(stream.Bytes(), Encoding, again, used) || again != Text)
        std::abort();
}

void CheckSplitRoundTrip(const QString& Line, const TFuzzOptions& Options)
{
    QStringList values;
    if (!SplitDelimitedLine(Line, Options.Delimiter, Options.Quote, values) || Options.Quote.isNull())
        return;
    QStringList quoted;
    for (const QString& value : values)
        quoted << QuoteDelimitedValue(value, Options.Quote, Options.Delimiter, QStringLiteral("\r\n"));
    QStringList again;
    SplitDelimitedLine(quoted.join(Options.Delimiter), Options.Delimiter, Options.Quote, again);
    // An empty line has no values; one empty value writes an empty line.
    if (values != QStringList{QString()} && again != values)
        std::abort();
}

TMemTableVo& Table()
{
    static TMemTableVo* table = [] {
        auto* t = new TMemTableVo();
        t->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
        t->FieldDefs()->Add(QStringLiteral("NAME"), ftWideString, 20);
        t->FieldDefs()->Add(QStringLiteral("PRICE"), ftFloat);
        t->FieldDefs()->Add(QStringLiteral("DAY"), ftDate);
        t->FieldDefs()->Add(QStringLiteral("DATA"), ftBlob);
        t->CreateDataSet();
        return t;
    }();
    return *table;
}

void Import(const QByteArray& Bytes, const TFuzzOptions& Options)
{
    TMemTableVo& table = Table();
    table.EmptyTable();
    TDataSetTextImporterVo importer;
    importer.SetDataSet(&table);
    importer.SetEncoding(Options.Encoding);
    importer.SetValueSeparationStyle(Options.Fixed ? vssFixedPositionAndSizeVo : vssDelimiterSeparatedVo);
    importer.SetIsFirstLineFieldNames(Options.Title);
    importer.SetLineBreakAutoDetect(Options.AutoDetect);
    importer.SetQuoteChar(Options.Quote);
    importer.SetValueDelimiter(Options.Delimiter);
    if (Options.Fixed) {
        const char* names[] = {"ID", "NAME", "PRICE", "DAY", "DATA"};
        const int lengths[] = {4, 6, 0, 0, 8};
        for (int i = 0; i < 5; ++i)
            importer.FieldsMap()->AddMap(QString::fromLatin1(names[i]))->SetFileFieldLen(lengths[i]);
    }
    TBytesStream stream(Bytes);
    try {
        importer.ImportFromStream(&stream);
    } catch (const Exception&) {
    }
    if (table.State() != dsBrowse || table.ControlsDisabled())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const TFuzzOptions options = OptionsOf(data[0]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QString text;
    TExportImportEncodingVo used = options.Encoding;
    if (Decode(bytes, options.Encoding, text, used)) {
        CheckEncodingRoundTrip(text, used);
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            CheckSplitRoundTrip(line, options);
    }
    Import(bytes, options);
    return 0;
}
