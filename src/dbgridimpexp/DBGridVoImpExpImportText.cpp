/*
 * The text importers: a token machine over the decoded source (cell characters, tab, line
 * break, end) and the assignment of each cell text to its column, with the Yes/No/All question
 * when a value cannot be assigned.
 *
 * Invariants: an empty cell between two separators is one token of its own, so columns keep
 * their places; it reaches the column as an empty text. CR LF and a lone LF end a row; a CR
 * without LF is an invalid format. The source is decoded block by block, never held whole.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "settings/VorlaneLangConsts.h"

namespace vorlane {

TDBGridVoImportErrorAnswerVo AskImportError(const QString& Message);

TDBGridVoImportAsText::TDBGridVoImportAsText() = default;
TDBGridVoImportAsText::~TDBGridVoImportAsText() = default;

QString TDBGridVoImportAsText::ErrorPrefix() const
{
    return QStringLiteral("TDBGridVoImportAsText.CheckState: ");
}

QString TDBGridVoImportAsUnicodeText::ErrorPrefix() const
{
    return QStringLiteral("TDBGridVoImportAsUnicodeText.CheckState: ");
}

void TDBGridVoImportAsText::ImportFromStream(TStream* AStream, bool IsImportAll)
{
    FIgnoreAll = false;
    struct TClose
    {
        TDBGridVoImportAsText* Self;
        ~TClose() { Self->FStringStream.reset(); }
    } close{this};
    TDBGridVoImport::ImportFromStream(AStream, IsImportAll);
}

void TDBGridVoImportAsText::ReadPrefix()
{
    FStringStream = std::make_unique<TTextStreamReaderVo>(FStream, FEncoding);
    FLastState = itssNewLine;
    CheckState();
}

void TDBGridVoImportAsText::ReadClosing()
{
    FStringStream.reset();
}

void TDBGridVoImportAsText::CheckState()
{
    const int ch = FStringStream->Peek();
    if (ch <= 0) {
        Eos = true;
        FLastState = itssEof;
        return;
    }
    const bool afterSeparator = FLastState == itssTab || FLastState == itssNewLine;
    if (ch == '\t' || ch == '\r' || ch == '\n') {
        if (afterSeparator) {
            // An empty cell lies between; the separator is read again as the next token.
            FLastChar = QChar(0);
            FLastState = itssChar;
            return;
        }
        FStringStream->Read();
        if (ch == '\r' && FStringStream->Read() != '\n')
            throw Exception(ErrorPrefix() + LibraryTexts()->InvalidTextFormat());
        FLastState = ch == '\t' ? itssTab : itssNewLine;
        return;
    }
    FStringStream->Read();
    FLastChar = QChar(char16_t(ch));
    FLastState = itssChar;
}

void TDBGridVoImportAsText::ReadCellText()
{
    FLastString.clear();
    if (FLastState == itssChar) {
        FLastString += FLastChar;
        // Plain characters that follow a cell character take the same path through CheckState
        // one by one; a run of them is taken at once.
        if (FLastChar != QChar(0))
            TakePlainRun();
    }
    while (true) {
        CheckState();
        if (FLastState != itssChar)
            break;
        FLastString += FLastChar;
        TakePlainRun();
    }
}

void TDBGridVoImportAsText::TakePlainRun()
{
    while (true) {
        const QStringView pending = FStringStream->Pending();
        qsizetype n = 0;
        while (n < pending.size()) {
            const char16_t ch = pending[n].unicode();
            if (ch == 0 || ch == '\t' || ch == '\r' || ch == '\n')
                break;
            ++n;
        }
        if (n == 0)
            return;
        FLastString += pending.first(n);
        FLastChar = pending[n - 1];
        FStringStream->Skip(n);
        if (n < pending.size())
            return;
    }
}

void TDBGridVoImportAsText::ReadGridRow(const QList<TColumnVo*>& Columns)
{
    if (FLastState == itssEof)
        return;
    int index = 0;
    const auto deliver = [&] {
        if (index < Columns.size())
            ReadGridCell(Columns[index]);
        ++index;
    };
    if (FLastState == itssChar) {
        ReadCellText();
        deliver();
    }
    while (FLastState != itssNewLine && FLastState != itssEof) {
        ReadCellText();
        deliver();
    }
    CheckState();
}

void TDBGridVoImportAsText::AssignCell(TColumnVo* Column, const QString& Text)
{
    TField* field = Column->Field();
    if (field && field->Lookup()) {
        TDataSet* lookup = field->LookupDataSet();
        if (lookup
            && lookup->Locate(field->LookupResultField(), Variant(Text),
                              TLocateOptions{loCaseInsensitive, loPartialKey}))
            Column->SetValueAsVariant(lookup->FieldValues(field->LookupKeyFields()));
        return;
    }
    if (Column->GetBarType() == ctKeyPickList) {
        const int index = Column->PickList()->IndexOf(Text);
        const QString key = index >= 0 && index < Column->KeyList()->Count() ? Column->KeyList()->Strings(index)
                                                                             : QString();
        Column->SetValueAsText(index < 0 ? QString() : key);
        return;
    }
    Column->SetValueAsText(Column->GetAcceptableEditText(Text));
}

void TDBGridVoImportAsText::ReadGridCell(TColumnVo* Column)
{
    if (!Column->CanModify(false))
        return;
    TField* field = Column->Field();
    if (field && field->Lookup() && field->KeyFields().isEmpty())
        return;
    TDataSet* ds = DataSet();
    if (ds->CanModify() && ds->State() != dsEdit && ds->State() != dsInsert)
        ds->Edit();
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        return;
    // An empty cell arrives as a lone NUL; it stands for no value at all.
    const QString text = FLastString == QString(QChar(0)) ? QString() : FLastString;
    try {
        AssignCell(Column, text);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& E) {
        if (FIgnoreAll)
            return;
        const QString message = LibraryTexts()->ErrorDuringInsertValue() + QLatin1Char('\n') + E.Message()
                                + QLatin1String("\n\n") + LibraryTexts()->IgnoreError();
        switch (AskImportError(message)) {
        case ieaNoVo: Abort();
        case ieaAllVo: FIgnoreAll = true; break;
        case ieaYesVo: break;
        }
    }
}

} // namespace vorlane
