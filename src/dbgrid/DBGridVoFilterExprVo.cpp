/*
 * The filter-cell expression language: a lexer over the text (values end where the next lexeme
 * starts, so "New York" is one value and "a AND b" two), a parser of one or two conditions with
 * the column's default operator for leading values, the conversion of operands to the column's
 * kind, and the regenerated text. See DBGridVoFilterExprVo.h.
 */
#include "dbgrid/DBGridVoFilterExprVo.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "settings/VorlaneLangConsts.h"

#include <QList>

namespace vorlane {

// The kind chosen here decides, once it reaches a parse as the operand type, how ConvertValue
// reads the typed text: under botNumber it goes through StrToFloat, under botDateTime through
// StrToDateTime, and under botString it stays as typed.
TSTOperandTypeVo STFilterOperandTypeOfFieldTypeVo(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle: return botNumber;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return botDateTime;
    case ftBoolean: return botBoolean;
    case ftString:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftFixedChar:
    case ftWideString:
    case ftADT:
    case ftArray:
    case ftOraBlob:
    case ftOraClob:
    case ftVariant:
    case ftGuid:
    case ftFixedWideChar:
    case ftWideMemo:
    case ftOraInterval: return botString;
    // A type without a case above answers botNon, so a newly added field type has no operand kind
    // until it is listed here.
    default: return botNon;
    }
}

bool STFilterOperatorConvertsOperandVo(TSTFilterOperatorVo Operator)
{
    // Relies on the declaration order of TSTFilterOperatorVo: foEqual to foNotIn must stay one
    // unbroken run. foNon lies below it, foNull and foNotNull above it, so operators without an
    // operand answer false.
    return Operator >= foEqual && Operator <= foNotIn && Operator != foLike && Operator != foNotLike;
}

namespace {

// ---- Lexemes -----------------------------------------------------------------------------------

enum class TLex {
    // Also the "nothing found" answer of OperatorAt, which LexemeAt tests before it goes on to
    // NULL and plain values.
    End,
    Value,
    Null,
    OpenBracket,
    CloseBracket,
    Comma,
    // The order from here on carries meaning: IsOperatorLex takes this and all later kinds as
    // operators, and IsComparisonLex takes the run from Equal to LessOrEqual. A new kind that is
    // no operator must go above this one.
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
    Like,
    Not,
    And,
    Or,
    In
};

struct TLexeme
{
    TLex Kind = TLex::End;
    QString Text;   //!< the value (quotes removed, doubled quotes made single)
    int Length = 0; //!< characters the lexeme takes in the text
};

bool IsOperatorLex(TLex Kind)
{
    return Kind >= TLex::Equal;
}

// The kinds accepted here are the ones ComparisonOperator can translate, so the two must be
// changed together.
bool IsComparisonLex(TLex Kind)
{
    return Kind >= TLex::Equal && Kind <= TLex::LessOrEqual;
}

//! Reads lexemes off the filter text; spaces between lexemes are skipped.
class TFilterLexer
{
public:
    explicit TFilterLexer(const QString& Text) : FText(Text) { }

    const QString& Text() const { return FText; }
    bool AtEnd()
    {
        SkipSpaces();
        return FPos >= FText.size();
    }
    //! The next lexeme without taking it. InList: "," ends values and is a lexeme.
    TLexeme Peek(bool InList)
    {
        // FPos moves past the spaces even in a peek, which does no harm because no lexeme starts
        // with one.
        SkipSpaces();
        return LexemeAt(FPos, InList);
    }
    TLexeme Next(bool InList)
    {
        TLexeme l = Peek(InList);
        // An End lexeme has length 0, so reading on at the end of the text keeps answering End and
        // the position stays within the text.
        FPos += l.Length;
        return l;
    }

private:
    void SkipSpaces()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    //! A word lexeme ends at the text's end or before a space, bracket, comma or quote.
    bool WordAt(int Pos, QLatin1String Word) const
    {
        // The length test comes first, so a word cut off by the end of the text does not match.
        if (FText.size() - Pos < Word.size()
            || QStringView(FText).mid(Pos, Word.size()).compare(Word, Qt::CaseInsensitive) != 0)
            return false;
        const int After = Pos + int(Word.size());
        if (After >= FText.size())
            return true;
        // Checking the following character keeps "Order" from being read as OR and "Inch" as IN,
        // while "in(1,2)" still starts with the word IN. A sign does not end a word, so "Null=5"
        // is a plain value.
        const QChar c = FText[After];
        return c.isSpace() || c == u'(' || c == u')' || c == u',' || c == u'\'';
    }

    //! An operator lexeme (signs and the words LIKE, NOT, AND, OR, IN) at Pos.
    TLexeme OperatorAt(int Pos) const
    {
        const QStringView s = QStringView(FText).mid(Pos);
        // The first match wins, so two-character signs must stand before the one-character signs
        // they start with. With "<" ahead of "<>", the text "<>5" would read as less-than followed
        // by another operator.
        static const struct
        {
            const char* Sign;
            TLex Kind;
        } Signs[] = {{"<>", TLex::NotEqual},    {"!=", TLex::NotEqual}, {">=", TLex::GreaterOrEqual},
                     {"<=", TLex::LessOrEqual}, {"=", TLex::Equal},     {">", TLex::Greater},
                     {"<", TLex::Less},         {"~", TLex::Like},      {"!", TLex::Not},
                     {"&", TLex::And},          {"|", TLex::Or}};
        for (const auto& sign : Signs)
            if (s.startsWith(QLatin1String(sign.Sign)))
                return {sign.Kind, QString(), int(qstrlen(sign.Sign))};
        static const struct
        {
            const char* Word;
            TLex Kind;
        } Words[] = {{"LIKE", TLex::Like}, {"NOT", TLex::Not}, {"AND", TLex::And}, {"OR", TLex::Or}, {"IN", TLex::In}};
        for (const auto& word : Words)
            if (WordAt(Pos, QLatin1String(word.Word)))
                return {word.Kind, QString(), int(qstrlen(word.Word))};
        return {};
    }

    // The order of the tests sets the meaning: quotes are tried before operators and NULL, so
    // 'AND' or 'Null' in quotes is ordinary text, and a plain value is what remains when nothing
    // else matches. That value has at least one character, because its first one was already ruled
    // out as a stop.
    TLexeme LexemeAt(int Pos, bool InList) const
    {
        if (Pos >= FText.size())
            return {};
        const QChar c = FText[Pos];
        if (c == u'(')
            return {TLex::OpenBracket, QString(), 1};
        if (c == u')')
            return {TLex::CloseBracket, QString(), 1};
        // Outside a list a comma belongs to the value, so "1,5" stays whole there, while within
        // brackets it splits into 1 and 5 unless quoted.
        if (InList && c == u',')
            return {TLex::Comma, QString(), 1};
        if (c == u'\'')
            return QuotedValueAt(Pos);
        const TLexeme op = OperatorAt(Pos);
        if (op.Kind != TLex::End)
            return op;
        if (WordAt(Pos, QLatin1String("NULL")))
            return {TLex::Null, QString(), 4};
        return UnquotedValueAt(Pos, InList);
    }

    // Length counts the characters in the source, including the outer quotes and both halves of a
    // doubled one, so it differs from the size of the value: 'a''b' takes 6 characters and yields
    // the 3 characters a'b. Two quotes with nothing between them give an empty value.
    TLexeme QuotedValueAt(int Pos) const
    {
        QString value;
        for (int i = Pos + 1; i < FText.size(); ++i) {
            if (FText[i] != u'\'') {
                value += FText[i];
            } else if (i + 1 < FText.size() && FText[i + 1] == u'\'') {
                value += u'\'';
                ++i;
            } else {
                return {TLex::Value, value, i + 1 - Pos};
            }
        }
        // A missing end quote raises even in the first condition, where other malformed text may
        // fall back to Literal. An apostrophe inside an unquoted word does not get here: O'Brien
        // is read by UnquotedValueAt.
        throw Exception(LibraryTexts()->QuoteIsAbsentVo() + FText);
    }

    //! Up to "(" or ")", "," in a list, or a space that an operator lexeme follows.
    TLexeme UnquotedValueAt(int Pos, bool InList) const
    {
        int i = Pos;
        while (i < FText.size()) {
            const QChar c = FText[i];
            if (c == u'(' || c == u')' || (InList && c == u','))
                break;
            // A space ends the value only when an operator or "(" comes after it. "10 AND <20"
            // therefore stops after 10, "New York" runs on, and "AT&T" stays whole because its
            // sign has no space before it.
            if (c.isSpace()) {
                int next = i;
                while (next < FText.size() && FText[next].isSpace())
                    ++next;
                if (next < FText.size() && (FText[next] == u'(' || OperatorAt(next).Kind != TLex::End))
                    break;
            }
            ++i;
        }
        // Length covers the untrimmed span, so the lexer also moves past trailing spaces: in the
        // list "(a ,b)" the first value is "a" but takes 2 characters.
        return {TLex::Value, FText.mid(Pos, i - Pos).trimmed(), i - Pos};
    }

    QString FText;
    int FPos = 0;
};

// ---- Parser ------------------------------------------------------------------------------------

struct TCondition
{
    TSTFilterOperatorVo Operator = foNon;
    Variant Operand;
};

TSTFilterOperatorVo ComparisonOperator(TLex Kind)
{
    switch (Kind) {
    case TLex::Equal: return foEqual;
    case TLex::NotEqual: return foNotEqual;
    case TLex::Greater: return foGreaterThan;
    case TLex::Less: return foLessThan;
    case TLex::GreaterOrEqual: return foGreaterOrEqual;
    case TLex::LessOrEqual: return foLessOrEqual;
    default: return foNon;
    }
}

// Besides choosing between foLike and foNotLike in DefaultCondition, this turns a leading Null
// into foNotNull in ParseLeadingValue.
bool IsNegativeDefault(TSTFilterDefaultOperatorVo Default)
{
    return Default == fdoNotEqual || Default == fdoNotLike || Default == fdoNotIn || Default == fdoDoesntBeginWith
           || Default == fdoDoesntEndWith || Default == fdoDoesntContain;
}

//! The operator and pattern of a leading single value under the column's default operator.
TCondition DefaultCondition(const QString& Value, const TSTFilterParseParamsVo& Params)
{
    // Indexed by the default operator, so the entries must follow the order of
    // TSTFilterDefaultOperatorVo from fdoAuto to fdoNotIn. The defaults after fdoNotIn have no
    // entry and must not be used as an index; they are handled as patterns below.
    static const TSTFilterOperatorVo Plain[] = {
        foNon,         foEqual, foNotEqual, foGreaterThan, foLessThan, foGreaterOrEqual,
        foLessOrEqual, foLike,  foNotLike,  foIn,          foNotIn};
    const TSTFilterDefaultOperatorVo d = Params.DefaultOperator;
    // Automatic means a pattern match for text columns and equality for the other kinds: "5"
    // becomes ~ '5' in a string column and = 5 in a number column.
    if (d == fdoAuto)
        return {Params.OperandType == botString ? foLike : foEqual, Value};
    // The single value is wrapped in a one-element array, the form a bracketed list has, so
    // conversion and regenerated text treat both alike: "5" under fdoIn becomes In (5) in a number
    // column.
    if (d == fdoIn || d == fdoNotIn)
        return {Plain[d], VarArrayOf({Variant(Value)})};
    if (d <= fdoNotLike)
        return {Plain[d], Value};
    QString pattern = Value;
    const bool appends = d == fdoBeginsWith || d == fdoDoesntBeginWith || d == fdoContains || d == fdoDoesntContain;
    const bool prepends = d == fdoEndsWith || d == fdoDoesntEndWith || d == fdoContains || d == fdoDoesntContain;
    if (appends && !pattern.startsWith(u'%'))
        pattern += u'%';
    if (prepends && !pattern.startsWith(u'%'))
        pattern.prepend(u'%');
    return {IsNegativeDefault(d) ? foNotLike : foLike, pattern};
}

// Parses one text by recursive descent with one lexeme of lookahead. A method that returns false
// asks Parse to take the whole text literally, while Fail ends the parse with an exception.
// Operands leave here as raw strings, Null or arrays of these; ParseSTFilterExpressionVo converts
// them afterwards.
class TFilterParser
{
public:
    TFilterParser(const QString& Text, const TSTFilterParseParamsVo& Params) : FLexer(Text), FParams(Params) { }

    TSTFilterExpressionVo Parse()
    {
        TSTFilterExpressionVo e;
        // Blank text returns before ExpressionType is set, so an empty expression keeps botNon and
        // foNon whatever the column's kind.
        if (FLexer.AtEnd())
            return e;
        e.ExpressionType = FParams.OperandType;
        TCondition first;
        if (!ParseCondition(first, false))
            return Literal();
        e.Operator1 = first.Operator;
        e.Operand1 = first.Operand;
        if (FLexer.AtEnd())
            return e;
        const TLexeme relation = FLexer.Next(false);
        // After a complete first condition, a further operator or Null is an error, as in "a > 5".
        // Another value or a bracket means the text was no expression at all: "AT&T (US)" stops at
        // the bracket and becomes a like-condition on the full text.
        if (relation.Kind != TLex::And && relation.Kind != TLex::Or) {
            if (IsOperatorLex(relation.Kind) || relation.Kind == TLex::Null)
                Fail(&TVorlaneLanguageConsts::UnexpectedANDorORVo);
            return Literal();
        }
        // Checked here because ParseCondition expects a lexeme to read; "a AND" ends in this
        // message.
        if (FLexer.AtEnd())
            Fail(&TVorlaneLanguageConsts::ErrorInExpressionVo);
        TCondition second;
        // The result can be ignored: with Second set, the paths that would return false raise
        // instead.
        ParseCondition(second, true);
        // At most two conditions fit in an expression, so "a OR b OR c" is refused here.
        if (!FLexer.AtEnd())
            Fail(&TVorlaneLanguageConsts::IncorrectExpressionVo);
        e.Relation = relation.Kind == TLex::And ? foAND : foOR;
        e.Operator2 = second.Operator;
        e.Operand2 = second.Operand;
        return e;
    }

private:
    // Takes the message as a member pointer and appends the whole filter text, not the part where
    // reading stopped. Being noreturn, it lets the calling methods end without a return value.
    [[noreturn]] void Fail(QString (TVorlaneLanguageConsts::*Message)() const) const
    {
        throw Exception((LibraryTexts()->*Message)() + FLexer.Text());
    }

    //! The whole text as one like-condition on its literal text.
    TSTFilterExpressionVo Literal() const
    {
        // Starts from a fresh expression, so nothing of a half-read first condition survives. The
        // column's default operator is not applied, and since foLike operands are not converted,
        // this also works in number and date columns.
        TSTFilterExpressionVo e;
        e.ExpressionType = FParams.OperandType;
        e.Operator1 = foLike;
        e.Operand1 = FLexer.Text();
        return e;
    }

    //! False: the first condition turned out to be literal text (an unclosed list, NULL after
    //! an ordering or like operator). The second condition raises for those instead.
    bool ParseCondition(TCondition& Cond, bool Second)
    {
        const TLexeme l = FLexer.Peek(false);
        if (l.Kind == TLex::Value || l.Kind == TLex::Null || l.Kind == TLex::OpenBracket)
            return ParseLeadingValue(Cond, Second);
        // A closing bracket is no operator lexeme, so ")a" fails here together with texts that
        // start with AND or OR.
        if (!IsOperatorLex(l.Kind) || l.Kind == TLex::And || l.Kind == TLex::Or)
            Fail(&TVorlaneLanguageConsts::ErrorInExpressionVo);
        FLexer.Next(false);
        return ParseOperatorCondition(l.Kind, Cond, Second);
    }

    // The column's default operator applies to the first condition alone, so the second one reads
    // the same in columns with different defaults.
    bool ParseLeadingValue(TCondition& Cond, bool Second)
    {
        const TLexeme l = FLexer.Next(false);
        const bool negative = !Second && IsNegativeDefault(FParams.DefaultOperator);
        if (l.Kind == TLex::Null) {
            Cond.Operator = negative ? foNotNull : foNull;
            return true;
        }
        if (l.Kind == TLex::OpenBracket) {
            if (!ReadListAfterBracket(Cond.Operand))
                return ListNotClosed(Second);
            // A bracketed list needs no IN before it: "(1,2)" means In (1,2), or !In (1,2) when
            // the default is fdoNotIn. The other negative defaults do not negate it.
            Cond.Operator = !Second && FParams.DefaultOperator == fdoNotIn ? foNotIn : foIn;
            return true;
        }
        if (Second) {
            // In a number column "<>5 OR 7" ends in = 7, even if the default operator is
            // fdoGreaterThan.
            Cond = {FParams.OperandType == botString ? foLike : foEqual, l.Text};
            return true;
        }
        Cond = DefaultCondition(l.Text, FParams);
        return true;
    }

    bool ParseOperatorCondition(TLex Op, TCondition& Cond, bool Second)
    {
        // "!~" and "!In" arrive as two lexemes, "!" and then the operator, so the signs and the
        // words NOT LIKE and NOT IN share this path. NOT before a plain value is an error.
        if (Op == TLex::Not) {
            const TLexeme next = FLexer.Next(false);
            if (next.Kind == TLex::Null) {
                Cond.Operator = foNotNull;
                return true;
            }
            if (next.Kind == TLex::Like)
                return ReadOperand(foNotLike, Cond, Second);
            if (next.Kind == TLex::In)
                return ReadList(foNotIn, Cond, Second);
            Fail(&TVorlaneLanguageConsts::ErrorInExpressionVo);
        }
        if (Op == TLex::In)
            return ReadList(foIn, Cond, Second);
        if (Op == TLex::Like)
            return ReadOperand(foLike, Cond, Second);
        if (IsComparisonLex(Op))
            return ReadOperand(ComparisonOperator(Op), Cond, Second);
        Fail(&TVorlaneLanguageConsts::ErrorInExpressionVo);
    }

    bool ReadOperand(TSTFilterOperatorVo Operator, TCondition& Cond, bool Second)
    {
        const TLexeme l = FLexer.Next(false);
        if (l.Kind == TLex::Null) {
            // Null has its own operators and no operand: "=Null" becomes foNull and "<>Null"
            // foNotNull. With other operators the first condition turns into literal text, so
            // ">Null" is searched for as written.
            if (Operator == foEqual || Operator == foNotEqual) {
                Cond.Operator = Operator == foEqual ? foNull : foNotNull;
                return true;
            }
            if (Second)
                Fail(&TVorlaneLanguageConsts::UnexpectedExpressionBeforeNullVo);
            return false;
        }
        // Operator words and brackets are not taken as operands, so a value such as And must be
        // quoted after "=".
        if (l.Kind != TLex::Value)
            Fail(&TVorlaneLanguageConsts::UnexpectedExpressionAfterOperatorVo);
        Cond = {Operator, l.Text};
        return true;
    }

    bool ReadList(TSTFilterOperatorVo Operator, TCondition& Cond, bool Second)
    {
        if (FLexer.Next(false).Kind != TLex::OpenBracket)
            Fail(&TVorlaneLanguageConsts::LeftBracketExpectedVo);
        if (!ReadListAfterBracket(Cond.Operand))
            return ListNotClosed(Second);
        Cond.Operator = Operator;
        return true;
    }

    bool ListNotClosed(bool Second) const
    {
        if (Second)
            Fail(&TVorlaneLanguageConsts::RightBracketExpectedVo);
        return false;
    }

    //! The elements up to ")" as a variant array (Null for the word NULL); false when the list
    //! is not closed properly.
    bool ReadListAfterBracket(Variant& List)
    {
        QList<Variant> items;
        for (;;) {
            const TLexeme item = FLexer.Next(true);
            // A separator must stand between two elements and an element after each comma. "(1,2"
            // and "(a,)" answer false, so as a first condition they become literal text, whereas
            // the empty list "()" raises.
            if (item.Kind == TLex::Value)
                items.append(Variant(item.Text));
            else if (item.Kind == TLex::Null)
                items.append(Null());
            else if (item.Kind == TLex::CloseBracket && items.isEmpty())
                Fail(&TVorlaneLanguageConsts::UnexpectedExpressionAfterOperatorVo);
            else
                return false;
            const TLexeme after = FLexer.Next(true);
            if (after.Kind == TLex::CloseBracket)
                break;
            if (after.Kind != TLex::Comma)
                return false;
        }
        // List is assigned after the closing bracket is found, so an unclosed list leaves the
        // caller's operand as it was.
        List = VarArrayOf(items);
        return true;
    }

    TFilterLexer FLexer;
    TSTFilterParseParamsVo FParams;
};

// ---- Operand conversion --------------------------------------------------------------------------

Variant ConvertValue(const Variant& Value, TSTOperandTypeVo Type)
{
    // Null elements of a list pass through here unchanged.
    if (!Value.IsStr())
        return Value;
    const QString text = Value.AsString();
    switch (Type) {
    // Text that is no number raises the conversion error, which ends the whole parse.
    case botNumber: return Variant(StrToFloat(text.trimmed()));
    case botDateTime:
        // The word NOW stays a string, so the operand holds the word itself and not the time of
        // the parse.
        if (text.trimmed().compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0)
            return Value;
        return Variant::FromDateTime(StrToDateTime(text.trimmed()));
    case botBoolean: {
        bool b = false;
        // Text that is not recognised as a boolean is kept as a string instead of raising, unlike
        // numbers and dates.
        return TryStrToBool(text.trimmed(), b) ? Variant(b) : Value;
    }
    default: return Value;
    }
}

Variant ConvertOperand(TSTFilterOperatorVo Operator, const Variant& Operand, TSTOperandTypeVo Type)
{
    // Drops the operand of operators that take none; this is also how the unused second condition
    // of a single one gets Null.
    if (Operator == foNull || Operator == foNotNull || Operator == foNon)
        return Null();
    // Patterns must stay text: converting "1%" in a number column would raise.
    if (!STFilterOperatorConvertsOperandVo(Operator))
        return Operand;
    if (!Operand.IsArray())
        return ConvertValue(Operand, Type);
    QList<Variant> items;
    for (int i = Operand.ArrayLowBound(); i <= Operand.ArrayHighBound(); ++i)
        items.append(ConvertValue(Operand.ArrayElement(i), Type));
    return VarArrayOf(items);
}

// ---- Regenerated text ------------------------------------------------------------------------------

QString ListElementText(const Variant& Value)
{
    // Strings and booleans come back quoted, so a bare comma can occur only in a number or date.
    // Quoting 1,5 makes it one element again, and ConvertValue turns the quoted text back into a
    // number.
    const QString text = STFilterOperandTextVo(Value);
    // A number or date written with a decimal comma would split into two elements.
    if (!Value.IsStr() && text.contains(u','))
        return QuotedStr(text);
    return text;
}

QString ConditionText(TSTFilterOperatorVo Operator, const Variant& Operand)
{
    // Indexed by the operator's value, from foNon (0) to foNotLike (8), so the entries must follow
    // the order of TSTFilterOperatorVo. The test in the default branch keeps larger values out of
    // the array.
    static const char* const Signs[] = {"", "=", "<>", ">", "<", ">=", "<=", "~", "!~"};
    switch (Operator) {
    case foNon: return QString();
    case foNull: return QStringLiteral("=Null");
    case foNotNull: return QStringLiteral("<>Null");
    case foIn:
    case foNotIn: {
        QString text = Operator == foIn ? QStringLiteral("In (") : QStringLiteral("!In (");
        if (Operand.IsArray()) {
            QStringList items;
            for (int i = Operand.ArrayLowBound(); i <= Operand.ArrayHighBound(); ++i)
                items.append(ListElementText(Operand.ArrayElement(i)));
            text += items.join(u',');
        } else {
            text += ListElementText(Operand);
        }
        return text + u')';
    }
    default:
        if (Operator <= foNotLike)
            return QLatin1String(Signs[Operator]) + u' ' + STFilterOperandTextVo(Operand);
        return QString();
    }
}

} // namespace

// Conversion runs after the complete parse, so syntax errors come before conversion errors, and
// the caller gets no result if either raises. In a number column ">=10 AND <20" yields
// foGreaterOrEqual 10, foAND, foLessThan 20, with both operands as doubles.
TSTFilterExpressionVo ParseSTFilterExpressionVo(const QString& Text, const TSTFilterParseParamsVo& Params)
{
    TSTFilterExpressionVo e = TFilterParser(Text.trimmed(), Params).Parse();
    e.Operand1 = ConvertOperand(e.Operator1, e.Operand1, Params.OperandType);
    e.Operand2 = ConvertOperand(e.Operator2, e.Operand2, Params.OperandType);
    return e;
}

// The unquoted word Null stands for a missing value, whereas a string that reads Null is quoted,
// which is how the lexer tells them apart. Booleans are quoted too and are converted back from
// their text by ConvertValue.
QString STFilterOperandTextVo(const Variant& Value)
{
    if (Value.IsNullOrEmpty())
        return QStringLiteral("Null");
    if (Value.IsBoolean())
        return QuotedStr(BoolToStr(Value.AsBoolean(), true));
    if (Value.IsNumeric())
        return FloatToStr(Value.AsDouble());
    if (Value.IsDate())
        return DateTimeToStr(Value.AsDateTime());
    return QuotedStr(Value.AsString());
}

// Numbers and dates are quoted as well, so a comma inside one does not split it; the later parse
// converts them. In a number column the values 1 and an empty text give in ('1',Null), while in a
// string column the empty text stays ''.
QString STFilterValuesExpressionTextVo(const QStringList& Values, TSTOperandTypeVo Type)
{
    QStringList items;
    for (const QString& value : Values)
        items.append(value.isEmpty() && Type != botString ? QStringLiteral("Null") : QuotedStr(value));
    if (items.isEmpty())
        return QString();
    if (items.size() == 1)
        return u'=' + items.first();
    return QStringLiteral("in (") + items.join(u',') + u')';
}

QString STFilterExpressionTextVo(const TSTFilterExpressionVo& Expression)
{
    QString text = ConditionText(Expression.Operator1, Expression.Operand1);
    if (Expression.Relation == foAND || Expression.Relation == foOR) {
        const QString second = ConditionText(Expression.Operator2, Expression.Operand2);
        // The relation word is written only along with a second condition, so an expression with
        // foAND but Operator2 foNon does not end in a dangling AND that the parser would refuse.
        if (!second.isEmpty())
            text += (Expression.Relation == foAND ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + second;
    }
    return text;
}

} // namespace vorlane
