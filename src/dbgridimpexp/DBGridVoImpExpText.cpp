/*
 * Text exports of the grid: tab-separated text in a chosen encoding, the same as UTF-16, and
 * CSV on the same row layout.
 *
 * Invariants: rows are separated by CR LF with none after the last; the text goes through one
 * incremental encoder straight to the stream, so memory stays bounded by its buffer; with
 * WriteBOM the encoding's byte-order mark comes first even when no row is written.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include "impexp/TextEncodingsVo.h"

namespace vorlane {

TDBGridVoExportAsText::TDBGridVoExportAsText() = default;
TDBGridVoExportAsText::~TDBGridVoExportAsText() = default;

void TDBGridVoExportAsText::ExportToStream(TStream* AStream, bool IsExportAll)
{
    FirstRec = true;
    // The automatic encoding is UTF-8 without a mark; asked for one, it is UTF-8's.
    const TExportImportEncodingVo encoding = FEncoding == eieAutoVo && FWriteBOM ? eieUTF8Vo : FEncoding;
    FStringBuilder = std::make_unique<TTextStreamWriterVo>(AStream, encoding, FWriteBOM);
    TDBGridVoExport::ExportToStream(AStream, IsExportAll);
    FStringBuilder->Close();
    FStringBuilder.reset();
}

void TDBGridVoExportAsText::BeginTextRow()
{
    if (FirstRec)
        FirstRec = false;
    else
        AppendText(u"\r\n");
}

void TDBGridVoExportAsText::BeginTextCell()
{
    if (FirstCell)
        FirstCell = false;
    else
        AppendText(u"\t");
}

void TDBGridVoExportAsText::AppendText(QStringView Text)
{
    FStringBuilder->Write(Text);
}

void TDBGridVoExportAsText::WriteTitleRow(const QList<TColumnVo*>& Columns)
{
    BeginTextRow();
    FirstCell = true;
    for (TColumnVo* column : Columns) {
        BeginTextCell();
        AppendText(column->Title()->Caption());
    }
}

void TDBGridVoExportAsText::WriteDataRow(const QList<TColumnVo*>& Columns)
{
    BeginTextRow();
    FirstCell = true;
    TDBGridVoExport::WriteDataRow(Columns);
}

void TDBGridVoExportAsText::WriteFooterRow(const QList<TColumnVo*>& Columns, int Row)
{
    BeginTextRow();
    FirstCell = true;
    TDBGridVoExport::WriteFooterRow(Columns, Row);
}

void TDBGridVoExportAsText::WriteValueCell(TColumnVo*, const TDBGridVoExportCellVo& Cell)
{
    BeginTextCell();
    AppendText(Cell.Params.Text);
}

void TDBGridVoExportAsText::WriteFooterValueCell(int, int, const QString& Text, TAlignment, TColor, const QFont&,
                                                 TColor, TColumnVo*)
{
    BeginTextCell();
    AppendText(Text);
}

// -------------------------------------------------------------------------------------------------

TDBGridVoExportAsUnicodeText::TDBGridVoExportAsUnicodeText()
{
    SetEncoding(eieUnicodeVo);
}

// -------------------------------------------------------------------------------------------------

void TDBGridVoExportAsCSV::BeginTextCell()
{
    if (FirstCell)
        FirstCell = false;
    else if (!FSeparator.isNull())
        AppendText(QStringView(&FSeparator, 1));
}

void TDBGridVoExportAsCSV::AppendQuoted(const QString& Text)
{
    if (FQuoteChar.isNull()) {
        AppendText(Text);
        return;
    }
    const QStringView quote(&FQuoteChar, 1);
    AppendText(quote);
    qsizetype from = 0;
    for (qsizetype at = Text.indexOf(FQuoteChar); at >= 0; at = Text.indexOf(FQuoteChar, from)) {
        AppendText(QStringView(Text).mid(from, at + 1 - from));
        AppendText(quote);
        from = at + 1;
    }
    AppendText(QStringView(Text).mid(from));
    AppendText(quote);
}

void TDBGridVoExportAsCSV::WriteTitleRow(const QList<TColumnVo*>& Columns)
{
    BeginTextRow();
    FirstCell = true;
    for (TColumnVo* column : Columns) {
        BeginTextCell();
        AppendQuoted(column->Title()->Caption());
    }
}

void TDBGridVoExportAsCSV::WriteValueCell(TColumnVo*, const TDBGridVoExportCellVo& Cell)
{
    BeginTextCell();
    AppendQuoted(Cell.Params.Text);
}

void TDBGridVoExportAsCSV::WriteFooterValueCell(int, int, const QString& Text, TAlignment, TColor, const QFont&, TColor,
                                                TColumnVo*)
{
    BeginTextCell();
    AppendQuoted(Text);
}

} // namespace vorlane
