// Order lists: the order-text tokenizer and parser, and the null-aware value and record
// comparison.
#include "memtable/OrderByListVo.h"

#include <cmath>
#include <memory>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemoryRecordVo.h"
#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

// End is the default kind, so a token returned untouched marks the end of the text. Text keeps the
// brackets for error messages, while Value is what the field lookup and the direction check
// compare.
struct TOrderTokenVo
{
    enum Kind { Word, Name, Separator, End };
    Kind TokenKind = End;
    //! The token as written (a bracketed name with its brackets).
    QString Text;
    //! A word, or a bracketed name without its brackets.
    QString Value;
};

bool IsTokenEnd(QChar C)
{
    // "[" does not end a word, so a bracket opens a name only at the start of a token: Unit[Price]
    // is read as one word.
    return C == QLatin1Char(' ') || C == QLatin1Char(',') || C == QLatin1Char(';');
}

// Reads the order text left to right: spaces separate, "," and ";" stand alone, "[…]" is one
// name that may hold anything but "]".
class TOrderTokenizerVo
{
public:
    explicit TOrderTokenizerVo(const QString& Text) : FText(Text) { }

    TOrderTokenVo Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        TOrderTokenVo Token;
        if (FPos >= FText.size())
            return Token;
        const qsizetype Start = FPos;
        const QChar C = FText[FPos];
        if (C == QLatin1Char(',') || C == QLatin1Char(';')) {
            ++FPos;
            Token.TokenKind = TOrderTokenVo::Separator;
            Token.Text = Token.Value = QString(C);
        } else if (C == QLatin1Char('[')) {
            const qsizetype Close = FText.indexOf(QLatin1Char(']'), Start + 1);
            if (Close < 0) {
                // An unclosed bracket: the rest of the text is the offending token.
                InvalidToken(FText.mid(Start));
            }
            // For "[Unit Price] DESC" Start is 0 and Close is 11, so Text takes 12 characters,
            // Value takes the 10 between the brackets, and reading goes on at position 12.
            FPos = Close + 1;
            Token.TokenKind = TOrderTokenVo::Name;
            Token.Text = FText.mid(Start, FPos - Start);
            Token.Value = FText.mid(Start + 1, Close - Start - 1);
        } else {
            while (FPos < FText.size() && !IsTokenEnd(FText[FPos]) && !FText[FPos].isSpace())
                ++FPos;
            Token.TokenKind = TOrderTokenVo::Word;
            Token.Text = Token.Value = FText.mid(Start, FPos - Start);
        }
        return Token;
    }

    [[noreturn]] static void InvalidToken(const QString& Token)
    {
        throw Exception(QStringLiteral(" Invalid token - \"%1\"").arg(Token));
    }

private:
    // A reference, not a copy: the text passed in must outlive the tokenizer.
    const QString& FText;
    qsizetype FPos = 0;
};

bool IsDirectionWord(const TOrderTokenVo& Token, const char* Word)
{
    // The kind is checked too, so a bracketed [DESC] is not taken for a direction word and can
    // only name a field.
    return Token.TokenKind == TOrderTokenVo::Word && Token.Value.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

int Sign(int Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

} // namespace

// --- TOrderByList --------------------------------------------------------------------------------

void TOrderByList::ParseOrderByStr(const QString& Text)
{
    // Items gather here and reach the list only after the whole text has parsed, so an exception
    // on the way frees them and leaves the old items alone.
    std::vector<std::unique_ptr<TOrderByItemVo>> Parsed;
    TOrderTokenizerVo Tokens(Text);
    TOrderTokenVo Token = Tokens.Next();
    while (Token.TokenKind != TOrderTokenVo::End) {
        // A separator here has no field before it: a leading one, or the second of ",,", is
        // rejected. A trailing one passes, because the next token is then End and the loop stops.
        if (Token.TokenKind == TOrderTokenVo::Separator)
            TOrderTokenizerVo::InvalidToken(Token.Text);
        // The first token of an item is taken as a field name without a direction check, so "Desc
        // DESC" orders descending by a field called Desc.
        const int Index = GetFieldIndex(Token.Value);
        if (Index < 0)
            throw Exception(QStringLiteral(" Field - \"%1\" not found.").arg(Token.Value));
        std::unique_ptr<TOrderByItemVo> Item(CreateItem());
        Item->FieldName = Token.Value;
        InitItem(*Item, Index);
        // Any number of direction words; one DESC anywhere makes the item descending.
        for (Token = Tokens.Next();
             Token.TokenKind != TOrderTokenVo::End && Token.TokenKind != TOrderTokenVo::Separator;
             Token = Tokens.Next()) {
            if (IsDirectionWord(Token, "DESC"))
                Item->Desc = true;
            else if (!IsDirectionWord(Token, "ASC"))
                TOrderTokenizerVo::InvalidToken(Token.Text);
        }
        Parsed.push_back(std::move(Item));
        if (Token.TokenKind == TOrderTokenVo::Separator)
            Token = Tokens.Next();
    }
    Clear();
    for (auto& Item : Parsed)
        Add(Item.release());
}

void TOrderByList::SetCaseInsensitive(bool Value)
{
    // Only items already in the list are touched. The default CreateItem makes items with CaseIns
    // false, so the flag has to be set again after a new parse.
    for (TOrderByItemVo* Item : *this)
        Item->CaseIns = Value;
}

bool TOrderByList::AllItemsHaveColumns() const
{
    for (const TOrderByItemVo* Item : *this)
        if (Item->MTFieldIndex < 0)
            return false;
    return true;
}

// --- TRecordsViewOrderByList -----------------------------------------------------------------------

int TRecordsViewOrderByList::GetFieldIndex(const QString& FieldName) const
{
    // Without a structure no field is found, so ParseOrderByStr stops at the first name and does
    // not get to InitItem, which needs the structure.
    return FDataStruct ? FDataStruct->FieldIndex(FieldName) : -1;
}

void TRecordsViewOrderByList::InitItem(TOrderByItemVo& Item, int FieldIndex) const
{
    Item.MTFieldIndex = FieldIndex;
    Item.DataType = FDataStruct->DataFields(FieldIndex)->DataType();
}

// --- Comparison ------------------------------------------------------------------------------------

bool OrderTypeIgnoresCaseVo(TFieldType DataType)
{
    switch (DataType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
    case ftOraClob: return true;
    default: return false;
    }
}

namespace {

bool IsNaNValue(const Variant& V)
{
    const TVarType Type = V.VarType();
    return (Type == varDouble || Type == varSingle || Type == varDate) && std::isnan(V.AsDouble());
}

} // namespace

int CompareOrderValuesVo(const Variant& A, const Variant& B, bool CaseIns, TFieldType DataType)
{
    const bool ANull = A.IsNullOrEmpty();
    const bool BNull = B.IsNullOrEmpty();
    // One null gives -1 or 1 and two give 0: with A null and B set, 0 - 1 = -1 puts A first. A
    // descending item negates this later, so its nulls come last.
    if (ANull || BNull)
        return int(BNull) - int(ANull);
    if (A.IsStr() && B.IsStr())
        return LocaleCompareStrVo(A.AsString(), B.AsString(), 0, CaseIns && OrderTypeIgnoresCaseVo(DataType));
    // NaN sorts after every number and equals NaN, as the view's sort keys have it; the variant
    // comparison would call it equal to anything, which is no order.
    const bool ANaN = IsNaNValue(A);
    const bool BNaN = IsNaNValue(B);
    if (ANaN || BNaN)
        return int(ANaN) - int(BNaN);
    switch (VarCompareValue(A, B)) {
    case vrLessThan: return -1;
    case vrGreaterThan: return 1;
    default: return 0;
    }
}

int CompareRecordsByOrderVo(const TMemoryRecordVo* Rec1, const TMemoryRecordVo* Rec2, const TOrderByList* Order)
{
    if (Order) {
        for (const TOrderByItemVo* Item : *Order) {
            // An item without a store column, or whose column one of the two records lacks, has no
            // say, and the next item decides.
            if (Item->MTFieldIndex < 0)
                continue;
            const std::size_t Column = std::size_t(Item->MTFieldIndex);
            if (Column >= Rec1->Data().size() || Column >= Rec2->Data().size())
                continue;
            const int Result = CompareOrderValuesVo(Rec1->Data()[Column], Rec2->Data()[Column], Item->CaseIns,
                                                    Item->DataType);
            if (Result != 0)
                return Item->Desc ? -Result : Result;
        }
    }
    // Reached when no item has told the records apart. The positions are not negated for
    // descending items, so records at 2 and 5 give Sign(-3) = -1 in either direction and keep
    // their order.
    return Sign(Rec1->Index() - Rec2->Index());
}

} // namespace vorlane
