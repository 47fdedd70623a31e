// The filter-expression parser: a tokenizer over the whole text, then a recursive-descent
// grammar (loosest first: OR, AND, NOT, predicates, + -, * /, primaries) that appends nodes to
// the tree as it goes. Beside each node the parser keeps a static kind (text, number, …) and a
// scope (constant, record, aggregate) for the type and aggregate checks; they are not part of
// the compiled tree.
#include "platform/db/FilterExprParser.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"

namespace vorlane {

namespace {

const char* const SInvalidChar = "Invalid filter expression character: '%s'";
const char* const SUnterminatedString = "Unterminated string constant";
const char* const SUnterminatedField = "Unterminated field name";
const char* const SUnterminatedComment = "Unterminated comment";
const char* const SFieldNotFound = "Field '%s' not found";
const char* const STypeMismatch = "Type mismatch in expression";
const char* const SEmptyInList = "IN predicate list may not be empty";
const char* const SNoAggInFilter = "Aggregate expressions not allowed in filters";
const char* const SNotAggregate = "Expression is not an aggregate expression";
const char* const SMixedAggregate = "Operation cannot mix aggregate value with record-varying value";
const char* const SNestedAggregate = "Aggregate functions cannot be nested";
const char* const SBadTermination = "Filter expression incorrectly terminated";
const char* const SIllFormed = "Incorrectly formed filter expression";
// Also raised for a NULL constant beside LIKE or inside IN, not just beside the ordering
// operators.
const char* const SNullOnlyEq = "NULL only allowed with '=' and '<>'";
const char* const SBadDateTime = "'%s' is not a valid date and time";
const char* const STooDeep = "Filter expression is nested too deeply";

// Bounds that keep the parser's and every evaluator's recursion far from the stack's end.
constexpr int MaxNesting = 200;
// MaxNesting alone can't bound the tree, because the operator loops build left-deep trees without
// recursing: 1 + 1 + 1 … with 1001 operands nests the parser once but would give a tree 1001
// levels deep. Add() enforces this second bound.
constexpr int MaxTreeDepth = 1000;

// ---- Tokens ---------------------------------------------------------------------------------

enum class Tok {
    End,
    Name,
    BracketName,
    String,
    Number,
    LParen,
    RParen,
    Comma,
    EQ,
    NE,
    LT,
    GT,
    LE,
    GE,
    Plus,
    Minus,
    Star,
    Slash,
    And,
    Or,
    Not,
    Like,
    In,
    Is,
    Null,
    True,
    False
};

// For strings and bracketed names, Text holds the decoded content, so its length is not the length
// in the source. Pos is the zero-based offset of the token's first character, counting the quote
// or bracket. The End token has an empty Text and the position where the text ends.
struct Token
{
    Tok Kind = Tok::End;
    QString Text;
    int Pos = 0;
};

// Being noreturn, both overloads may close a switch or branch in a function that returns a value,
// as in Next() and ParsePrimary().
[[noreturn]] void Fail(const QString& message, const Token& at)
{
    throw EFilterExprError(message, at.Pos, at.Text);
}

[[noreturn]] void Fail(const QString& message, int pos, const QString& token)
{
    throw EFilterExprError(message, pos, token);
}

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
// The dot is a name character, so Orders.Id is one Name token and the field source gets the
// qualified name whole. A name can't start with a dot: ".5" is read as a number.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// The whole word is compared, so "Inner" or "not.x" stays a name. ReadBracketName() does not come
// here, which lets [And] or [Null] name a field.
Tok KeywordOf(const QString& word)
{
    static const struct
    {
        const char* Text;
        Tok Kind;
    } Keywords[] = {{"AND", Tok::And}, {"OR", Tok::Or},     {"NOT", Tok::Not},   {"LIKE", Tok::Like},  {"IN", Tok::In},
                    {"IS", Tok::Is},   {"NULL", Tok::Null}, {"TRUE", Tok::True}, {"FALSE", Tok::False}};
    for (const auto& k : Keywords)
        if (word.compare(QLatin1String(k.Text), Qt::CaseInsensitive) == 0)
            return k.Kind;
    return Tok::Name;
}

// Splits the text into tokens; comments and blanks are dropped.
class Tokenizer
{
public:
    // Keeps a reference, not a copy: the text must outlive the tokenizer.
    explicit Tokenizer(const QString& text) : FText(text) { }

    // The result always ends with exactly one End token. The parser depends on it: it reads the
    // current token without a bounds check and stops at End.
    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        for (;;) {
            SkipBlanksAndComments();
            Token t = Next();
            const bool end = t.Kind == Tok::End;
            tokens.push_back(std::move(t));
            if (end)
                return tokens;
        }
    }

private:
    // Past the end this gives a null character, which matches no digit, quote or operator, so
    // callers can look ahead without testing the length.
    QChar At(int i) const { return i < FText.size() ? FText[i] : QChar(); }

    void SkipBlanksAndComments()
    {
        for (;;) {
            while (FPos < FText.size() && FText[FPos].isSpace())
                ++FPos;
            if (At(FPos) != u'/' || At(FPos + 1) != u'*')
                return;
            const int end = FText.indexOf(QLatin1String("*/"), FPos + 2);
            if (end < 0)
                Fail(SUnterminatedComment, FPos, QStringLiteral("/*"));
            FPos = end + 2;
        }
    }

    // Moves FPos past the token as well as building it, so start must be the token's own offset.
    // The readers that decode their text set FPos themselves.
    Token Make(Tok kind, int start, int length)
    {
        FPos = start + length;
        return Token{kind, FText.mid(start, length), start};
    }

    Token Next()
    {
        const int start = FPos;
        if (FPos >= FText.size())
            return Token{Tok::End, QString(), start};
        const QChar c = FText[FPos];
        if (IsNameStart(c))
            return ReadName();
        // A leading dot counts as a number only when a digit follows. Signs are never part of the
        // token, so "a-1" stays a subtraction; ParseUnary() folds a real sign into the constant.
        if (c.isDigit() || (c == u'.' && At(FPos + 1).isDigit()))
            return ReadNumber();
        switch (c.unicode()) {
        case u'\'': return ReadString();
        case u'[': return ReadBracketName();
        case u'(': return Make(Tok::LParen, start, 1);
        case u')': return Make(Tok::RParen, start, 1);
        case u',': return Make(Tok::Comma, start, 1);
        case u'+': return Make(Tok::Plus, start, 1);
        case u'-': return Make(Tok::Minus, start, 1);
        case u'*': return Make(Tok::Star, start, 1);
        case u'/': return Make(Tok::Slash, start, 1);
        case u'=': return Make(Tok::EQ, start, 1);
        // The two-character operators are tried first. Otherwise "<=" would give LT and EQ, and
        // the parser would fail on the EQ where it expects an operand.
        case u'<':
            if (At(FPos + 1) == u'>')
                return Make(Tok::NE, start, 2);
            if (At(FPos + 1) == u'=')
                return Make(Tok::LE, start, 2);
            return Make(Tok::LT, start, 1);
        case u'>':
            if (At(FPos + 1) == u'=')
                return Make(Tok::GE, start, 2);
            return Make(Tok::GT, start, 1);
        default: Fail(Format(SInvalidChar, QString(c)), start, QString(c));
        }
    }

    Token ReadName()
    {
        const int start = FPos;
        int end = FPos + 1;
        while (end < FText.size() && IsNameChar(FText[end]))
            ++end;
        Token t = Make(Tok::Name, start, end - start);
        t.Kind = KeywordOf(t.Text);
        return t;
    }

    Token ReadBracketName()
    {
        const int start = FPos;
        // The name runs to the first ']', so it cannot contain one. Everything before it, blanks
        // and operators included, is kept as written.
        const int close = FText.indexOf(u']', start + 1);
        if (close < 0)
            Fail(SUnterminatedField, start, FText.mid(start));
        Token t{Tok::BracketName, FText.mid(start + 1, close - start - 1), start};
        FPos = close + 1;
        return t;
    }

    Token ReadString()
    {
        const int start = FPos;
        QString value;
        int i = start + 1;
        for (;;) {
            if (i >= FText.size())
                Fail(SUnterminatedString, start, FText.mid(start));
            // For 'it''s', the first inner quote has another right after it, so i steps onto the
            // second and that one is appended, giving it's. A quote with no quote after it ends
            // the string; '' is therefore the empty string.
            if (FText[i] == u'\'') {
                if (At(i + 1) != u'\'')
                    break;
                ++i; // a doubled quote stands for one
            }
            value += FText[i];
            ++i;
        }
        FPos = i + 1;
        return Token{Tok::String, value, start};
    }

    Token ReadNumber()
    {
        const int start = FPos;
        int i = start;
        while (At(i).isDigit())
            ++i;
        if (At(i) == u'.') {
            ++i;
            while (At(i).isDigit())
                ++i;
        }
        // The exponent is taken only if at least one digit follows the "e" and its optional sign;
        // j looks ahead while i stays put. "1e5" and "1e-5" are single numbers, but "1ex" gives
        // the number 1 and the name ex.
        if (At(i) == u'e' || At(i) == u'E') {
            int j = i + 1;
            if (At(j) == u'+' || At(j) == u'-')
                ++j;
            if (At(j).isDigit()) {
                while (At(j).isDigit())
                    ++j;
                i = j;
            }
        }
        return Make(Tok::Number, start, i - start);
    }

    const QString& FText;
    int FPos = 0;
};

// ---- Static analysis ------------------------------------------------------------------------

enum class Kind { Unknown, Null, Text, Number, DateTime, Boolean };
// The order matters: Combine() takes the larger value as the scope of an operation. Const means
// that no field or aggregate is involved, not that the node is a literal; GETDATE() and 1 + 2 both
// have this scope.
enum class Scope { Const, Record, Aggregate };

// One per tree node, stored in FInfo at the same index as the node in FExpr.Nodes. Depth is set by
// Add(), whatever the caller passes.
struct NodeInfo
{
    Kind K = Kind::Unknown;
    Scope S = Scope::Const;
    int Depth = 1;
};

bool IsTextType(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob:
    case ftGuid: return true;
    default: return false;
    }
}

bool IsDateTimeType(TFieldType t)
{
    switch (t) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset: return true;
    default: return false;
    }
}

// A type not listed in any group, such as a binary one, gives Unknown rather than an error, so the
// field can still be used in an expression.
Kind KindOfFieldType(TFieldType t)
{
    if (IsTextType(t))
        return Kind::Text;
    if (IsDateTimeType(t))
        return Kind::DateTime;
    switch (t) {
    case ftBoolean: return Kind::Boolean;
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
    case ftSingle: return Kind::Number;
    default: return Kind::Unknown;
    }
}

// Gives the operator that keeps the meaning when the operands trade places: 5 < Qty becomes Qty >
// 5. Equality and inequality read the same both ways and come back unchanged.
TCANOperator Mirrored(TCANOperator op)
{
    switch (op) {
    case coGT: return coLT;
    case coLT: return coGT;
    case coGE: return coLE;
    case coLE: return coGE;
    default: return op;
    }
}

// Argument counts are inclusive at both ends. MIN and MAX take the kind of their argument, so MIN
// over a date field is a DateTime and a text constant compared with it is read as a date.
struct FunctionDef
{
    const char* Name;
    int MinArgs;
    int MaxArgs;
    Kind Result; // Unknown: the kind of the first argument
    bool Aggregate;
};

// The parser, FunctionArity() and IsAggregateFunction() all read this table. UPPER and LOWER are
// listed for the lookup and argument check, though they become unary nodes instead of function
// nodes.
const FunctionDef Functions[] = {
    {"SUBSTRING", 2, 3, Kind::Text, false},   {"UPPER", 1, 1, Kind::Text, false},
    {"LOWER", 1, 1, Kind::Text, false},       {"TRIM", 1, 2, Kind::Text, false},
    {"TRIMLEFT", 1, 2, Kind::Text, false},    {"TRIMRIGHT", 1, 2, Kind::Text, false},
    {"YEAR", 1, 1, Kind::Number, false},      {"MONTH", 1, 1, Kind::Number, false},
    {"DAY", 1, 1, Kind::Number, false},       {"HOUR", 1, 1, Kind::Number, false},
    {"MINUTE", 1, 1, Kind::Number, false},    {"SECOND", 1, 1, Kind::Number, false},
    {"GETDATE", 0, 0, Kind::DateTime, false}, {"DATE", 1, 1, Kind::DateTime, false},
    {"TIME", 1, 1, Kind::DateTime, false},    {"SUM", 1, 1, Kind::Number, true},
    {"MIN", 1, 1, Kind::Unknown, true},       {"MAX", 1, 1, Kind::Unknown, true},
    {"AVG", 1, 1, Kind::Number, true},        {"COUNT", 1, 1, Kind::Number, true},
};

// Returns a pointer into the static table, valid for the whole run and not to be freed, or nullptr
// for an unknown name. Case is ignored.
const FunctionDef* FindFunction(const QString& name)
{
    for (const auto& f : Functions)
        if (name.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Reads a date, time or date-time constant for a field of the given type: the current locale's
// formats first, then ISO 8601 ("2020-01-15", "2020-01-15T10:30:00").
bool TryReadDateTime(const QString& text, TFieldType type, TDateTime& value)
{
    // A time field also accepts a full date-time text; CoerceDateConst() then keeps only the time
    // part. For the other types a bare time has to pass as a date-time.
    const auto tryWith = [&](const QString& s, const TFormatSettings& fs) {
        if (type == ftTime)
            return TryStrToTime(s, value, fs) || TryStrToDateTime(s, value, fs);
        return TryStrToDateTime(s, value, fs);
    };
    // The locale is tried first, so a text that both settings accept gets the locale's reading.
    if (tryWith(text, FormatSettings()))
        return true;
    TFormatSettings iso = TFormatSettings::Invariant();
    iso.DateSeparator = u'-';
    iso.TimeSeparator = u':';
    // The slash stands for DateSeparator, so with the separator set above this reads 2020-01-15.
    iso.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    iso.TimeAMString.clear();
    iso.TimePMString.clear();
    QString s = text.trimmed();
    // In "2020-01-15T10:30:00" the date fills indexes 0 to 9 and the T sits at 10. It is replaced
    // by the blank that separates date and time for TryStrToDateTime().
    if (s.size() > 10 && s[10] == u'T')
        s[10] = u' ';
    return tryWith(s, iso);
}

// ---- Grammar --------------------------------------------------------------------------------

class Parser
{
public:
    // The token list must not be empty and must end with End, as Tokenizer::Run() delivers it. The
    // field source is held by reference and must outlive the parser.
    Parser(const IFilterExprFieldSource& fields, std::vector<Token> tokens, TFilterOptions filterOptions,
           TParserOptions parserOptions)
        : FFields(fields),
          FTokens(std::move(tokens)),
          FFilterOptions(filterOptions),
          FAggregateMode(parserOptions.Contains(poAggregate))
    {
    }

    // Good for one call only, since the finished tree is moved out. A text with nothing but blanks
    // and comments gives an empty tree without an error, in aggregate mode too.
    TFilterExpr Run()
    {
        if (Cur().Kind == Tok::End)
            return {};
        const int root = ParseOr();
        // ParseOr() stops at the first token it can't use. In "a = 1 b" that is b, and without
        // this check the rest of the text would be dropped silently.
        if (Cur().Kind != Tok::End)
            Fail(SBadTermination, Cur());
        CheckRoot(root);
        FExpr.Root = root;
        return std::move(FExpr);
    }

private:
    const Token& Cur() const { return FTokens[FIndex]; }
    // Looking past the last token returns End, so lookahead needs no length test.
    const Token& Peek(int ahead) const { return FTokens[std::min(FIndex + ahead, FTokens.size() - 1)]; }
    Token Take()
    {
        Token t = Cur();
        // End is never consumed, so FIndex can't run off the list however often a rule calls this
        // at the end of the text.
        if (t.Kind != Tok::End)
            ++FIndex;
        return t;
    }
    // Advances without a bounds check, so it must not be called with Tok::End.
    bool Accept(Tok kind)
    {
        if (Cur().Kind != kind)
            return false;
        ++FIndex;
        return true;
    }
    void Expect(Tok kind)
    {
        if (!Accept(kind))
            Fail(SIllFormed, Cur());
    }

    const TFilterExprNode& N(int i) const { return FExpr.Nodes[size_t(i)]; }
    // The reference points into a vector that grows. Any Add() may move the nodes, so fetch it
    // again by index after adding; indexes stay valid because nodes are never removed.
    TFilterExprNode& N(int i) { return FExpr.Nodes[size_t(i)]; }
    const NodeInfo& I(int i) const { return FInfo[size_t(i)]; }

    // A missing child, index -1, has depth 0, which makes a leaf's depth 1.
    int Depth(int i) const { return i < 0 ? 0 : I(i).Depth; }

    // The only place where nodes are appended, which keeps FExpr.Nodes and FInfo in step. Children
    // must be added first: their depths are read here, and so a child's index is always below its
    // parent's. Both parameters are taken by value, so a caller may pass an entry of FInfo itself,
    // as AddListElement() does, even though the push may move that vector.
    int Add(TFilterExprNode node, NodeInfo info)
    {
        // A list's chain does not deepen the tree: evaluators walk lists in a loop.
        info.Depth = node.NodeClass == nodeLISTELEM ? std::max(Depth(node.Left), Depth(node.Right))
                                                    : 1 + std::max(Depth(node.Left), Depth(node.Right));
        if (info.Depth > MaxTreeDepth)
            Fail(STooDeep, node.Position, QString());
        FExpr.Nodes.push_back(std::move(node));
        FInfo.push_back(info);
        return int(FExpr.Nodes.size()) - 1;
    }

    bool IsConst(int i) const { return N(i).NodeClass == nodeCONST; }
    bool IsNullConst(int i) const { return IsConst(i) && N(i).Value.IsNull(); }
    bool IsTextConst(int i) const { return IsConst(i) && I(i).K == Kind::Text; }
    bool IsField(int i) const { return N(i).NodeClass == nodeFIELD; }

    // With aggregates enabled, SUM(Qty) * 2 has scope Aggregate, while SUM(Qty) * Price fails,
    // since Price has a different value in each record. In filter mode ParseFunction() rejects
    // aggregates, so that scope does not arise and the test is skipped.
    Scope Combine(Scope a, Scope b, int pos) const
    {
        if (FAggregateMode
            && ((a == Scope::Record && b == Scope::Aggregate) || (a == Scope::Aggregate && b == Scope::Record)))
            Fail(SMixedAggregate, pos, QString());
        return std::max(a, b);
    }

    // Boolean passes, and so do Null and Unknown, whose type can't be judged here.
    void CheckLogical(int operand) const
    {
        const Kind k = I(operand).K;
        if (k == Kind::Text || k == Kind::Number || k == Kind::DateTime)
            Fail(STypeMismatch, N(operand).Position, QString());
    }

    // Aggregate mode needs at least one aggregate in the result: SUM(Qty) + 1 passes, while 1 + 2
    // and a bare field fail. A filter must instead yield something usable as a condition, so Qty +
    // 1 is rejected.
    void CheckRoot(int root) const
    {
        if (FAggregateMode) {
            if (I(root).S != Scope::Aggregate)
                Fail(SNotAggregate, 0, QString());
            return;
        }
        CheckLogical(root);
    }

    // --- Node builders ---

    int AddConst(TFieldType type, Variant value, Kind kind, int pos)
    {
        TFilterExprNode n;
        n.NodeClass = nodeCONST;
        n.Operator = coCONST2;
        n.DataType = type;
        n.Value = std::move(value);
        n.Position = pos;
        return Add(std::move(n), {kind, Scope::Const});
    }

    int AddUnary(TCANOperator op, int operand, Kind kind, int pos)
    {
        TFilterExprNode n;
        n.NodeClass = nodeUNARY;
        n.Operator = op;
        n.Left = operand;
        n.Position = pos;
        return Add(std::move(n), {kind, I(operand).S});
    }

    int AddBinary(NODEClass cls, TCANOperator op, int left, int right, Kind kind, int pos)
    {
        TFilterExprNode n;
        n.NodeClass = cls;
        n.Operator = op;
        n.Left = left;
        n.Right = right;
        n.Position = pos;
        return Add(std::move(n), {kind, Combine(I(left).S, I(right).S, pos)});
    }

    int AddListElement(int value, int next, int pos)
    {
        TFilterExprNode n;
        n.NodeClass = nodeLISTELEM;
        n.Operator = coLISTELEM2;
        n.Left = value;
        n.Right = next;
        n.Position = pos;
        return Add(std::move(n), I(value));
    }

    // Chains list elements in order; returns the first element. Elements are added from the
    // last one back, so every element's successor already exists.
    int LinkList(const std::vector<int>& values, int pos, Scope& scope)
    {
        int next = -1;
        for (auto v = values.rbegin(); v != values.rend(); ++v) {
            scope = Combine(scope, I(*v).S, pos);
            next = AddListElement(*v, next, N(*v).Position);
        }
        return next;
    }

    // A text constant beside a date or time operand becomes a date-time constant.
    void CoerceDateConst(int constNode, int other)
    {
        if (!IsTextConst(constNode) || I(other).K != Kind::DateTime)
            return;
        // A date or time field imposes its own type. Timestamp fields and computed operands such
        // as GETDATE() get ftDateTime.
        TFieldType type = IsField(other) ? N(other).DataType : ftDateTime;
        if (type != ftDate && type != ftTime)
            type = ftDateTime;
        const QString text = N(constNode).Value.AsString();
        TDateTime value = 0;
        if (!TryReadDateTime(text, type, value))
            Fail(Format(SBadDateTime, text), N(constNode).Position, text);
        // Drops the part the field type doesn't hold: for a date field, '2020-01-15 10:30:00'
        // becomes midnight of that day, and for a time field just 10:30:00.
        if (type == ftDate)
            value = DateOf(value);
        else if (type == ftTime)
            value = TimeOf(value);
        N(constNode).DataType = type;
        N(constNode).Value = Variant::FromDateTime(value);
        // The kind must change along with the value. Otherwise IsTextConst() would still accept
        // the node, and a later coercion or text comparison would treat the date as text.
        FInfo[size_t(constNode)].K = Kind::DateTime;
    }

    // =, <> and LIKE of a text field against a text constant: the "*" suffix and the case option.
    int TextCompare(TCANOperator op, int field, int constant, int pos)
    {
        int partial = 0;
        QString text = N(constant).Value.AsString();
        if (!FFilterOptions.Contains(foNoPartialCompare) && text.size() >= 2 && text.endsWith(u'*')) {
            text.chop(1);
            partial = int(text.size());
            N(constant).Value = Variant(text);
        }
        const bool ci = FFilterOptions.Contains(foCaseInsensitive);
        // With neither option in play a plain binary node is enough; the compare node exists to
        // carry the two settings to the evaluator.
        if (partial == 0 && !ci)
            return AddBinary(nodeBINARY, op, field, constant, Kind::Boolean, pos);
        const int node = AddBinary(nodeCOMPARE, op, field, constant, Kind::Boolean, pos);
        N(node).CaseInsensitive = ci;
        N(node).PartialLength = partial;
        return node;
    }

    int MakeComparison(TCANOperator op, int left, int right, int pos)
    {
        // Puts the field on the left, because the text comparison below looks for a field there.
        // 'Smi*' = Name is thus handled just like Name = 'Smi*'.
        if (IsConst(left) && IsField(right)) {
            std::swap(left, right);
            op = Mirrored(op);
        }
        // No mirroring is needed here: with NULL on the right, only = and <> get past the next
        // test, and both are symmetric.
        if (IsNullConst(left))
            std::swap(left, right);
        if (IsNullConst(right)) {
            if (op == coEQ)
                return AddUnary(coISBLANK, left, Kind::Boolean, pos);
            if (op == coNE)
                return AddUnary(coNOTBLANK, left, Kind::Boolean, pos);
            Fail(SNullOnlyEq, pos, QString());
        }
        // At most one of the two calls acts, since one operand must be text and the other a date
        // or time. They have to run before the text test below, which relies on the updated kind.
        CoerceDateConst(right, left);
        CoerceDateConst(left, right);
        // Orderings such as Name > 'M*' do not go this way, so there the star is plain text.
        if ((op == coEQ || op == coNE) && IsField(left) && I(left).K == Kind::Text && IsTextConst(right))
            return TextCompare(op, left, right, pos);
        return AddBinary(nodeBINARY, op, left, right, Kind::Boolean, pos);
    }

    // The operands are never swapped, because LIKE gives them different roles: only a text field
    // on the left with a text constant on the right goes to TextCompare().
    int MakeLike(int left, int right, int pos)
    {
        if (IsNullConst(left) || IsNullConst(right))
            Fail(SNullOnlyEq, pos, QString());
        if (IsField(left) && I(left).K == Kind::Text && IsTextConst(right))
            return TextCompare(coLIKE, left, right, pos);
        return AddBinary(nodeBINARY, coLIKE, left, right, Kind::Boolean, pos);
    }

    int MakeIn(int left, const std::vector<int>& values, int pos)
    {
        if (values.empty())
            Fail(SEmptyInList, pos, QString());
        for (int v : values) {
            if (IsNullConst(v) || IsNullConst(left))
                Fail(SNullOnlyEq, N(v).Position, QString());
            // Each value is converted on its own, so for a date field one unreadable date in the
            // list fails at that value's position.
            CoerceDateConst(v, left);
        }
        Scope scope = I(left).S;
        const int first = LinkList(values, pos, scope);
        // Built by hand because AddBinary() would combine the left scope with that of the first
        // list element only; LinkList() has already checked and combined all of them.
        TFilterExprNode n;
        n.NodeClass = nodeBINARY;
        n.Operator = coIN;
        n.Left = left;
        n.Right = first;
        n.Position = pos;
        return Add(std::move(n), {Kind::Boolean, scope});
    }

    // The result kind is chosen by the first rule that fits. Text plus anything non-boolean is
    // Text, even if the other side is Unknown. A date plus or minus a number stays DateTime, while
    // a date minus a date falls through to Number, the difference.
    int MakeArithmetic(TCANOperator op, int left, int right, int pos)
    {
        const Kind a = I(left).K;
        const Kind b = I(right).K;
        if (a == Kind::Boolean || b == Kind::Boolean)
            Fail(STypeMismatch, pos, QString());
        Kind result = Kind::Number;
        if (a == Kind::Null && b == Kind::Null)
            result = Kind::Null;
        else if (op == coADD && (a == Kind::Text || b == Kind::Text))
            result = Kind::Text;
        else if (a == Kind::Unknown || b == Kind::Unknown)
            result = Kind::Unknown;
        else if ((op == coADD || op == coSUB) && (a == Kind::DateTime) != (b == Kind::DateTime))
            result = Kind::DateTime;
        return AddBinary(nodeBINARY, op, left, right, result, pos);
    }

    // --- Grammar rules, loosest first ---

    int ParseOr()
    {
        // Parentheses and function arguments come back through here, so this guard counts them.
        // The outermost call counts as one, which leaves room for 199 nested parentheses.
        const NestingGuard guard(*this);
        int left = ParseAnd();
        while (Cur().Kind == Tok::Or) {
            const int pos = Take().Pos;
            const int right = ParseAnd();
            // Operands are checked only once an OR is found. This rule also reads arithmetic in
            // parentheses and function arguments, as in (Price + 1) * 2, where a number is a
            // proper result.
            CheckLogical(left);
            CheckLogical(right);
            left = AddBinary(nodeBINARY, coOR, left, right, Kind::Boolean, pos);
        }
        return left;
    }

    int ParseAnd()
    {
        int left = ParseNot();
        while (Cur().Kind == Tok::And) {
            const int pos = Take().Pos;
            const int right = ParseNot();
            CheckLogical(left);
            CheckLogical(right);
            left = AddBinary(nodeBINARY, coAND, left, right, Kind::Boolean, pos);
        }
        return left;
    }

    // NOT binds looser than a comparison: NOT a = 1 negates the whole of a = 1. A run of NOTs
    // recurses here without passing through ParseOr(), hence the separate guard.
    int ParseNot()
    {
        if (Cur().Kind != Tok::Not)
            return ParsePredicate();
        const NestingGuard guard(*this);
        const int pos = Take().Pos;
        const int operand = ParseNot();
        CheckLogical(operand);
        return AddUnary(coNOT, operand, Kind::Boolean, pos);
    }

    static bool ComparisonOf(Tok t, TCANOperator& op)
    {
        switch (t) {
        case Tok::EQ: op = coEQ; return true;
        case Tok::NE: op = coNE; return true;
        case Tok::GT: op = coGT; return true;
        case Tok::LT: op = coLT; return true;
        case Tok::GE: op = coGE; return true;
        case Tok::LE: op = coLE; return true;
        default: return false;
        }
    }

    // A predicate takes at most one comparison, with no loop: in a = b = c the second = is left
    // over and the caller reports it.
    int ParsePredicate()
    {
        const int left = ParseAdditive();
        TCANOperator op = coNOTDEFINED;
        if (ComparisonOf(Cur().Kind, op)) {
            const int pos = Take().Pos;
            return MakeComparison(op, left, ParseAdditive(), pos);
        }
        if (Cur().Kind == Tok::Is) {
            const int pos = Take().Pos;
            const bool negated = Accept(Tok::Not);
            Expect(Tok::Null);
            return AddUnary(negated ? coNOTBLANK : coISBLANK, left, Kind::Boolean, pos);
        }
        // NOT is consumed only when LIKE or IN comes next. In "a NOT b" it is left in place, so
        // the error points at the NOT.
        const bool negated = Cur().Kind == Tok::Not && (Peek(1).Kind == Tok::Like || Peek(1).Kind == Tok::In);
        if (negated)
            Take();
        int result = -1;
        const int pos = Cur().Pos;
        if (Accept(Tok::Like))
            result = MakeLike(left, ParseAdditive(), pos);
        else if (Accept(Tok::In))
            result = MakeIn(left, ParseInList(), pos);
        else
            return left;
        // The negated forms have no operator of their own: a NOT IN (1, 2) is a NOT node above the
        // IN node, both positioned at the IN keyword.
        return negated ? AddUnary(coNOT, result, Kind::Boolean, pos) : result;
    }

    std::vector<int> ParseInList()
    {
        Expect(Tok::LParen);
        std::vector<int> values;
        // An empty list is returned rather than rejected, so MakeIn() can report it with its own
        // message. After a comma a value is required, so "(1,)" is an error.
        if (Accept(Tok::RParen))
            return values;
        do
            values.push_back(ParseAdditive());
        while (Accept(Tok::Comma));
        Expect(Tok::RParen);
        return values;
    }

    // The loop makes the operators left-associative: 10 - 3 - 2 becomes SUB(SUB(10, 3), 2), which
    // is 5, where recursion on the right would give 9.
    int ParseAdditive()
    {
        int left = ParseTerm();
        while (Cur().Kind == Tok::Plus || Cur().Kind == Tok::Minus) {
            const Token t = Take();
            left = MakeArithmetic(t.Kind == Tok::Plus ? coADD : coSUB, left, ParseTerm(), t.Pos);
        }
        return left;
    }

    int ParseTerm()
    {
        int left = ParseUnary();
        while (Cur().Kind == Tok::Star || Cur().Kind == Tok::Slash) {
            const Token t = Take();
            left = MakeArithmetic(t.Kind == Tok::Star ? coMUL : coDIV, left, ParseUnary(), t.Pos);
        }
        return left;
    }

    // A sign before a number folds into the constant; before anything else "-x" is "0 - x".
    int ParseUnary()
    {
        if (Cur().Kind != Tok::Plus && Cur().Kind != Tok::Minus)
            return ParsePrimary();
        const NestingGuard guard(*this);
        if (Accept(Tok::Plus))
            return ParseUnary();
        const int pos = Take().Pos;
        const int operand = ParseUnary();
        // The constant is changed in place and takes the position of the sign, so "-5" is one node
        // instead of a subtraction. It works through parentheses too, as they add no node: -(5)
        // gives the same.
        if (IsConst(operand) && I(operand).K == Kind::Number) {
            TFilterExprNode& n = N(operand);
            if (n.Value.IsOrdinal()) {
                const qint64 negated = -n.Value.AsInt64();
                const bool small = negated >= std::numeric_limits<qint32>::min();
                n.DataType = small ? ftInteger : ftLargeint;
                n.Value = small ? Variant(qint32(negated)) : Variant(negated);
            } else {
                n.Value = Variant(-n.Value.AsDouble());
            }
            n.Position = pos;
            return operand;
        }
        const int zero = AddConst(ftInteger, Variant(0), Kind::Number, pos);
        // MakeArithmetic() also does the type check here, so -TRUE is a type mismatch.
        return MakeArithmetic(coSUB, zero, operand, pos);
    }

    int ParsePrimary()
    {
        const Token& t = Cur();
        switch (t.Kind) {
        // A plain name is a function only if a parenthesis follows it. A field may therefore share
        // its name with a function, and a bracketed name is always a field.
        case Tok::Name:
            if (Peek(1).Kind == Tok::LParen)
                return ParseFunction();
            return ParseField();
        case Tok::BracketName: return ParseField();
        case Tok::String: {
            const Token s = Take();
            return AddConst(ftWideString, Variant(s.Text), Kind::Text, s.Pos);
        }
        case Tok::Number: return ParseNumber();
        case Tok::True:
        case Tok::False: {
            const Token b = Take();
            return AddConst(ftBoolean, Variant(b.Kind == Tok::True), Kind::Boolean, b.Pos);
        }
        case Tok::Null: return AddConst(ftUnknown, Variant::Null(), Kind::Null, Take().Pos);
        case Tok::LParen: {
            Take();
            const int inner = ParseOr();
            Expect(Tok::RParen);
            return inner;
        }
        default: Fail(SIllFormed, t);
        }
    }

    // The field is resolved while parsing: its number and type are copied into the node, so the
    // tree reflects the source as it was then. The name is stored as written in the expression,
    // without brackets.
    int ParseField()
    {
        const Token t = Take();
        const std::optional<TFilterExprFieldInfo> info = FFields.FindExprField(t.Text);
        if (!info)
            Fail(Format(SFieldNotFound, t.Text), t);
        TFilterExprNode n;
        n.NodeClass = nodeFIELD;
        n.Operator = coFIELD2;
        n.FieldNo = info->FieldNo;
        n.DataType = info->DataType;
        n.Name = t.Text;
        n.Position = t.Pos;
        return Add(std::move(n), {KindOfFieldType(info->DataType), Scope::Record});
    }

    // The type follows from the spelling and size: 2147483647 is ftInteger, 2147483648 is
    // ftLargeint, and 9223372036854775808 no longer fits 64 bits and becomes ftFloat. A point or
    // exponent makes it ftFloat whatever the value, so 1.0 is not an integer constant.
    int ParseNumber()
    {
        const Token t = Take();
        bool ok = false;
        if (!t.Text.contains(u'.') && !t.Text.contains(u'e', Qt::CaseInsensitive)) {
            const qint64 i = t.Text.toLongLong(&ok);
            if (ok && i <= std::numeric_limits<qint32>::max())
                return AddConst(ftInteger, Variant(qint32(i)), Kind::Number, t.Pos);
            if (ok)
                return AddConst(ftLargeint, Variant(i), Kind::Number, t.Pos);
        }
        const double d = t.Text.toDouble(&ok);
        // A literal too large for a double, such as 1e999, is rejected rather than stored as
        // infinity.
        if (!ok || !std::isfinite(d))
            Fail(SIllFormed, t);
        return AddConst(ftFloat, Variant(d), Kind::Number, t.Pos);
    }

    int ParseFunction()
    {
        const Token name = Take();
        Expect(Tok::LParen);
        const FunctionDef* def = FindFunction(name.Text);
        if (!def)
            Fail(Format(SExprUnsupportedFunction, name.Text), name);
        if (def->Aggregate && !FAggregateMode)
            Fail(SNoAggInFilter, name);
        std::vector<int> args;
        // COUNT(*) has to be spotted before the arguments are parsed, since a star can't start an
        // expression. It produces a function node without arguments, which is why the count check
        // below skips it.
        const bool countAll = def->Aggregate && QLatin1String(def->Name) == QLatin1String("COUNT")
                              && Cur().Kind == Tok::Star && Peek(1).Kind == Tok::RParen;
        if (countAll)
            Take();
        else if (Cur().Kind != Tok::RParen) {
            do
                args.push_back(ParseOr());
            while (Accept(Tok::Comma));
        }
        Expect(Tok::RParen);
        if (!countAll && (int(args.size()) < def->MinArgs || int(args.size()) > def->MaxArgs))
            Fail(Format(SExprIncorrectArgCount, name.Text), name);
        // UPPER and LOWER have operators of their own.
        if (QLatin1String(def->Name) == QLatin1String("UPPER") || QLatin1String(def->Name) == QLatin1String("LOWER"))
            return AddUnary(def->Name[0] == 'U' ? coUPPER : coLOWER, args.front(), Kind::Text, name.Pos);
        return AddFunction(name, *def, args);
    }

    int AddFunction(const Token& name, const FunctionDef& def, const std::vector<int>& args)
    {
        Scope scope = Scope::Const;
        if (def.Aggregate) {
            // An aggregate's argument may vary by record but may not hold another aggregate:
            // SUM(Qty * Price) is accepted, SUM(MAX(Qty)) is not. This runs before LinkList() so
            // that the nesting message is the one reported.
            for (int a : args)
                if (I(a).S == Scope::Aggregate)
                    Fail(SNestedAggregate, name);
        }
        const int first = LinkList(args, name.Pos, scope);
        Kind kind = def.Result;
        if (kind == Kind::Unknown && !args.empty())
            kind = I(args.front()).K;
        // The result no longer varies by record, whatever the scope of the arguments. For an
        // ordinary function the combined scope of the arguments stands, so YEAR(MAX(OrderDate)) is
        // still an aggregate.
        if (def.Aggregate)
            scope = Scope::Aggregate;
        TFilterExprNode n;
        n.NodeClass = nodeFUNC;
        n.Operator = coFUNC2;
        // Keeps the spelling of the expression text. The lookup ignored case, so year(d) and
        // YEAR(d) give different names for the same function, and whoever reads the tree has to
        // allow for that.
        n.Name = name.Text;
        n.Left = first;
        n.Position = name.Pos;
        return Add(std::move(n), {kind, scope});
    }

    // Counts the grammar's recursion through parentheses, NOT and signs.
    class NestingGuard
    {
    public:
        explicit NestingGuard(Parser& p) : FParser(p)
        {
            // If this throws, the destructor does not run and the count stays raised; that does no
            // harm, because the exception ends the whole parse.
            if (++FParser.FNesting > MaxNesting)
                Fail(STooDeep, FParser.Cur());
        }
        ~NestingGuard() { --FParser.FNesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& FParser;
    };

    const IFilterExprFieldSource& FFields;
    int FNesting = 0;
    std::vector<Token> FTokens;
    size_t FIndex = 0;
    TFilterOptions FFilterOptions;
    bool FAggregateMode;
    TFilterExpr FExpr;
    std::vector<NodeInfo> FInfo;
};

// ---- Tree text ------------------------------------------------------------------------------

const char* const OperatorNames[] = {
    "NOTDEFINED", "ISBLANK", "NOTBLANK", "EQ",    "NE",    "GT",    "LT",       "GE",    "LE",  "NOT",
    "AND",        "OR",      "TUPLE",    "FIELD", "CONST", "MINUS", "ADD",      "SUB",   "MUL", "DIV",
    "MOD",        "REM",     "SUM",      "COUNT", "MIN",   "MAX",   "AVG",      "CONT",  "UDF", "CONTINUE",
    "LIKE",       "IN",      "LIST",     "UPPER", "LOWER", "FUNC",  "LISTELEM", "ASSIGN"};

QString OperatorName(TCANOperator op)
{
    if (op < coNOTDEFINED || op > coASSIGN)
        return QStringLiteral("OP%1").arg(int(op));
    return QLatin1String(OperatorNames[op]);
}

// Integers are printed bare, while the other number and date types carry a prefix, so the integer
// 5 and the large integer 5 look different in the tree text. Null is handled first, before any
// conversion of the value.
QString ConstText(const TFilterExprNode& n)
{
    if (n.Value.IsNull())
        return QStringLiteral("NULL");
    switch (n.DataType) {
    case ftBoolean: return n.Value.AsBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ftInteger: return n.Value.AsString();
    case ftLargeint: return QStringLiteral("ftLargeint ") + n.Value.AsString();
    // 17 significant digits identify a double exactly, at the price of longer text: 0.1 prints as
    // 0.10000000000000001.
    case ftFloat: return QStringLiteral("ftFloat ") + QString::number(n.Value.AsDouble(), 'g', 17);
    case ftDate: return QStringLiteral("ftDate ") + FormatDateTime(QStringLiteral("yyyy-mm-dd"), n.Value.AsDateTime());
    // "nn" stands for minutes, because "mm" means the month.
    case ftTime: return QStringLiteral("ftTime ") + FormatDateTime(QStringLiteral("hh:nn:ss"), n.Value.AsDateTime());
    case ftDateTime:
        return QStringLiteral("ftDateTime ")
               + FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), n.Value.AsDateTime());
    default:
        if (n.Value.IsStr())
            return QLatin1Char('\'') + n.Value.AsString().replace(QLatin1Char('\''), QLatin1String("''"))
                   + QLatin1Char('\'');
        return QStringLiteral("ft#%1 ").arg(int(n.DataType)) + VarToStr(n.Value);
    }
}

// Recurses once per tree level, which MaxTreeDepth bounds for trees built by the parser. A missing
// child prints as "?" instead of failing.
QString NodeText(const TFilterExpr& e, int index)
{
    if (index < 0 || index >= int(e.Nodes.size()))
        return QStringLiteral("?");
    const TFilterExprNode& n = e.Node(index);
    const auto list = [&](int first) {
        QStringList parts;
        for (int v : e.ListValues(first))
            parts << NodeText(e, v);
        return parts.join(QLatin1String(", "));
    };
    switch (n.NodeClass) {
    case nodeUNARY: return OperatorName(n.Operator) + QLatin1Char('(') + NodeText(e, n.Left) + QLatin1Char(')');
    // IN needs its own form because its right child is a list element, not an operand: Qty IN (1,
    // 2) prints as IN(Qty#3, [1, 2]) if the field number is 3.
    case nodeBINARY:
        if (n.Operator == coIN)
            return QStringLiteral("IN(") + NodeText(e, n.Left) + QStringLiteral(", [") + list(n.Right)
                   + QStringLiteral("])");
        return OperatorName(n.Operator) + QLatin1Char('(') + NodeText(e, n.Left) + QStringLiteral(", ")
               + NodeText(e, n.Right) + QLatin1Char(')');
    case nodeCOMPARE:
        // Name = 'Smi*' prints as CMP_EQ[cs,3](Name#1, 'Smi') for field number 1. The operands are
        // appended after the arg() calls, so a percent sign in them is not taken for a
        // placeholder.
        return QStringLiteral("CMP_%1[%2,%3](")
                   .arg(OperatorName(n.Operator), n.CaseInsensitive ? QStringLiteral("ci") : QStringLiteral("cs"))
                   .arg(n.PartialLength)
               + NodeText(e, n.Left) + QStringLiteral(", ") + NodeText(e, n.Right) + QLatin1Char(')');
    case nodeFIELD: return n.Name + QLatin1Char('#') + QString::number(n.FieldNo);
    case nodeCONST: return ConstText(n);
    case nodeFUNC: return QStringLiteral("FUNC ") + n.Name + QLatin1Char('(') + list(n.Left) + QLatin1Char(')');
    default: return QStringLiteral("NODE%1:%2").arg(int(n.NodeClass)).arg(int(n.Operator));
    }
}

} // namespace

// ---- TFilterExpr ----------------------------------------------------------------------------

std::vector<int> TFilterExpr::ListValues(int First) const
{
    // Collects the indexes of the value nodes, not of the list elements, in the order they were
    // written. A First of -1, as for a function without arguments, gives an empty list.
    std::vector<int> values;
    // The bound guards a hand-built list that loops back on itself.
    for (int e = First; e >= 0 && e < int(Nodes.size()) && values.size() < Nodes.size(); e = Node(e).Right)
        values.push_back(Node(e).Left);
    return values;
}

QString TFilterExpr::TreeText() const
{
    return IsEmpty() ? QString() : NodeText(*this, Root);
}

// ---- TFilterExprParser ----------------------------------------------------------------------

TFilterExprParser::TFilterExprParser(const IFilterExprFieldSource& Fields, const QString& Text,
                                     TFilterOptions FilterOptions, TParserOptions ParserOptions)
{
    // The whole text is split before any grammar rule runs, so an unterminated string at the end
    // is reported ahead of an unknown field at the start. Errors leave as EFilterExprError, in
    // which case no parser object comes into being.
    std::vector<Token> tokens = Tokenizer(Text).Run();
    FExpr = Parser(Fields, std::move(tokens), FilterOptions, ParserOptions).Run();
}

// For an unknown function it returns false and leaves both counts untouched. COUNT is reported as
// taking exactly one argument; its star form is known only to the grammar.
bool TFilterExprParser::FunctionArity(const QString& UpperName, int& MinArgs, int& MaxArgs)
{
    const FunctionDef* def = FindFunction(UpperName);
    if (!def)
        return false;
    MinArgs = def->MinArgs;
    MaxArgs = def->MaxArgs;
    return true;
}

// An unknown name gives false, just like a known function that isn't an aggregate; FunctionArity()
// tells the two apart.
bool TFilterExprParser::IsAggregateFunction(const QString& UpperName)
{
    const FunctionDef* def = FindFunction(UpperName);
    return def && def->Aggregate;
}

} // namespace vorlane
