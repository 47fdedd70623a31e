// The expression evaluator of the memory table. ParseExpression runs the dataset layer's parser
// and then compiles its tree into steps (one per node, same indexes) with everything resolved
// that does not depend on the record; an Evaluator on the stack then walks the steps for one
// record or one aggregate. Evaluation allocates only where a value must be built (texts made by
// functions, concatenation, numbers shown as text for a text comparison). In filter mode the
// filter questions go to the fast program first, which hands the nodes it cannot decide back
// to an Evaluator over the same steps.
#include "memtable/DataSetExprParserVo.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "common/VorlaneVCLCore.h"
#include "memtable/FilterProgramVo.h"
#include "memtable/MemoryRecordVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

const char* const SOperatorNotSupported = "Operator <%d:%d> not supported.";
const char* const SUnsupportedDataType = "Unsupported data type: [%d].";
const char* const SIllFormedTree = "Incorrectly formed filter expression";
const char* const SListIndexError = "List index out of bounds (%d)";

// A constant LIKE pattern keeps the setting it was compiled with, so changing this flag later does
// not reach expressions already parsed. A pattern computed from the record is built at evaluation
// time and reads the flag then.
bool GLikeUnderscoreIsLiteral = false;

// Order matters: IsAggregate treats everything from Sum onwards as an aggregate, so a new
// per-record function belongs before Sum and a new aggregate after it.
enum class Fn {
    None,
    Substring,
    Upper,
    Lower,
    Trim,
    TrimLeft,
    TrimRight,
    Year,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    GetDate,
    Date,
    Time,
    Sum,
    Min,
    Max,
    Avg,
    Count
};

struct FnDef
{
    const char* Name;
    Fn Id;
};

// FunctionOf searches this table from the top, ignoring case. A function added here also needs its
// argument counts in ArityFits and a branch in Function or AggregateOver, because the default
// branches there would otherwise take it as a date part or return the start value.
const FnDef FnDefs[] = {
    {"SUBSTRING", Fn::Substring},
    {"UPPER", Fn::Upper},
    {"LOWER", Fn::Lower},
    {"TRIM", Fn::Trim},
    {"TRIMLEFT", Fn::TrimLeft},
    {"TRIMRIGHT", Fn::TrimRight},
    {"YEAR", Fn::Year},
    {"MONTH", Fn::Month},
    {"DAY", Fn::Day},
    {"HOUR", Fn::Hour},
    {"MINUTE", Fn::Minute},
    {"SECOND", Fn::Second},
    {"GETDATE", Fn::GetDate},
    {"DATE", Fn::Date},
    {"TIME", Fn::Time},
    {"SUM", Fn::Sum},
    {"MIN", Fn::Min},
    {"MAX", Fn::Max},
    {"AVG", Fn::Avg},
    {"COUNT", Fn::Count},
};

bool IsAggregate(Fn f)
{
    return f >= Fn::Sum;
}

// ---- Values ---------------------------------------------------------------------------------

TDateTime TruncToSeconds(TDateTime value)
{
    const qint64 ms = DateTimeToMilliseconds(value);
    // Rounds towards the earlier second on both sides of zero. 1500 ms gives 1 s, and -1500 ms
    // gives -((1500 + 999) / 1000) = -2 s, where plain integer division would give -1 and move the
    // value forward in time.
    const qint64 s = ms >= 0 ? ms / MSecsPerSec : -((-ms + MSecsPerSec - 1) / MSecsPerSec);
    return MillisecondsToDateTime(s * MSecsPerSec);
}

using Truth = TExprTruthVo;

Variant FromTruth(Truth t)
{
    // Unknown travels between steps as a Null Variant, and ExprTruthOf turns it back when a
    // logical step reads it.
    return t == Truth::Unknown ? Variant::Null() : Variant(t == Truth::True);
}

QString TextOf(const Variant& v)
{
    return ExprTextOf(v);
}

// Variant order with Nulls: two Nulls are equal, a Null ranks below every value. Returns false
// when the two values cannot be compared.
bool VariantOrder(const Variant& a, const Variant& b, int& r)
{
    // Nulls are settled before VarCompareValue is asked, so it sees real values here. Null against
    // 5 gives r = -1, 5 against Null gives 1.
    if (a.IsNull() || b.IsNull()) {
        r = a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
        return true;
    }
    switch (VarCompareValue(a, b)) {
    case vrEqual: r = 0; return true;
    case vrLessThan: r = -1; return true;
    case vrGreaterThan: r = 1; return true;
    // The callers decide what "not comparable" means: Relation lets just <> hold, and Extreme
    // keeps the value it already has.
    default: return false;
    }
}

// Values SUM adds: numbers, dates and Booleans.
bool IsSummable(const Variant& v)
{
    // SUM and AVG pass over values of other kinds, such as texts, instead of raising.
    return v.IsNumeric() || v.IsDate() || v.IsBoolean();
}

QString TrimText(const QString& s, QChar c, bool left, bool right)
{
    // b and e bound the part that stays. Both loops stop where the bounds meet, so a text made up
    // entirely of c ends with b == e and gives an empty text.
    qsizetype b = 0;
    qsizetype e = s.size();
    if (left)
        while (b < e && s[b] == c)
            ++b;
    if (right)
        while (e > b && s[e - 1] == c)
            --e;
    // When nothing was cut the text itself is returned, which spares building a new one.
    return b == 0 && e == s.size() ? s : s.mid(b, e - b);
}

// ---- Compiled steps -------------------------------------------------------------------------

struct Step
{
    // Class and Op are copied from the parsed node. Which of the other members carry meaning
    // depends on them, and the rest keep their defaults.
    NODEClass Class = nodeNULL;
    TCANOperator Op = coNOTDEFINED;
    // Left and Right are indexes into the same step vector, and -1 means no operand. For an IN
    // step Right is the head of the list, not a value, and evaluation uses Args instead.
    int Left = -1;
    int Right = -1;
    //! Field nodes: the record column (-1: read the dataset by name).
    int Column = -1;
    // Filled for constant nodes, already converted by ReadConstant, so evaluation just copies it.
    Variant Const;
    // These two come from the parsed node and rule nodeCOMPARE steps. Binary steps take their case
    // rule from the filter options at evaluation time.
    bool CaseInsensitive = false;
    int PartialLength = 0;
    Fn Func = Fn::None;
    //! IN: the list's values; functions: the arguments.
    std::vector<int> Args;
    //! LIKE with a constant pattern.
    std::unique_ptr<TLikePatternVo> Like;
};

// The gate for every node of a tree. The default branches of Unary and Binary rely on it: Unary
// takes any operator it does not list as coLOWER, and Binary takes one as a relation. An operator
// accepted here therefore needs its own branch there.
bool Accepts(NODEClass cls, TCANOperator op)
{
    switch (cls) {
    case nodeUNARY: return op == coISBLANK || op == coNOTBLANK || op == coNOT || op == coUPPER || op == coLOWER;
    case nodeBINARY:
        // The two range tests depend on the declaration order of the operators from coEQ to coLE
        // and from coADD to coDIV.
        return (op >= coEQ && op <= coLE) || op == coAND || op == coOR || (op >= coADD && op <= coDIV) || op == coLIKE
               || op == coIN;
    case nodeCOMPARE: return op == coEQ || op == coNE || op == coLIKE;
    case nodeFIELD: return op == coFIELD2;
    case nodeCONST: return op == coCONST2;
    case nodeFUNC: return op == coFUNC2;
    case nodeLISTELEM: return op == coLISTELEM2;
    default: return false;
    }
}

// A constant as the evaluator reads it, by its value kind.
Variant ReadConstant(const TFilterExprNode& n)
{
    const Variant& v = n.Value;
    // Handled ahead of the switch so that none of the conversions below has to deal with a missing
    // value.
    if (v.IsNullOrEmpty())
        return Variant::Null();
    // The node's declared type picks the conversion, not the kind of value it happens to hold. An
    // unlisted type raises here, at compile time, so the expression is refused before any record
    // is read.
    switch (n.DataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo: return Variant(v.AsString());
    case ftSmallint: return Variant(qint16(v.AsInteger()));
    case ftInteger:
    case ftAutoInc: return Variant(v.AsInteger());
    case ftWord: return Variant(quint16(v.AsInteger()));
    case ftBoolean: return Variant(v.AsBoolean());
    case ftFloat:
    case ftCurrency: return Variant(v.AsDouble());
    case ftBCD:
    // A decimal that cannot be turned into a currency value becomes Null instead of failing the
    // whole expression.
    case ftFMTBcd: try { return Variant(v.AsCurrency());
        } catch (const Exception&) {
            return Variant::Null();
        }
    case ftDate:
    case ftTime:
    // Cut once here to match the whole-second equality used in Relation and In.
    case ftDateTime: return Variant::FromDateTime(TruncToSeconds(v.AsDateTime()));
    case ftLargeint: return Variant(v.AsInt64());
    case ftTimeStamp: return Variant(v.AsSQLTimeStamp());
    case ftTimeStampOffset: return Variant(v.AsSQLTimeStampOffset());
    case ftShortint: return Variant(qint8(v.AsInteger()));
    case ftByte: return Variant(quint8(v.AsInteger()));
    case ftSingle: return Variant(float(v.AsDouble()));
    default: throw EDatabaseError(Format(SUnsupportedDataType, int(n.DataType)));
    }
}

bool ArityFits(Fn f, int count)
{
    // The evaluator indexes its arguments without checking them, and AggregateOver takes
    // Args.front(), so these counts are what keeps those reads in range. COUNT without an argument
    // is answered before AggregateOver is reached.
    switch (f) {
    case Fn::Substring: return count == 2 || count == 3;
    case Fn::Trim:
    case Fn::TrimLeft:
    case Fn::TrimRight: return count == 1 || count == 2;
    case Fn::GetDate: return count == 0;
    case Fn::Count: return count <= 1; // none: COUNT(*)
    default: return count == 1;
    }
}

Fn FunctionOf(const QString& name)
{
    for (const auto& d : FnDefs)
        if (name.compare(QLatin1String(d.Name), Qt::CaseInsensitive) == 0)
            return d.Id;
    // CompileFunction turns this answer into an error that names the function.
    return Fn::None;
}

// The dataset side of an expression over a TDataSet: the fields kept in its records (data and
// internal calculated fields, by field number) and its filter options.
class TDataSetHost : public IDataSetExprHostVo
{
public:
    explicit TDataSetHost(TDataSet* dataSet) : FDataSet(dataSet) { }

    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        const TField* f = FDataSet ? FDataSet->FindField(Name) : nullptr;
        // Field numbers start at 1 because the record column is the number minus one. Number 0
        // would become column -1, which a step reads as "ask the dataset by name". Fields of other
        // kinds, such as calculated ones, are reported as unknown.
        if (!f || (f->FieldKind() != fkData && f->FieldKind() != fkInternalCalc) || f->FieldNo() < 1)
            return std::nullopt;
        return TFilterExprFieldInfo{f->FieldNo(), f->DataType()};
    }
    TFilterOptions ExprFilterOptions() const override
    {
        return FDataSet ? FDataSet->FilterOptions() : TFilterOptions();
    }
    Variant ExprCurrentFieldValue(int, const QString& FieldName) const override
    {
        // Looked up by name on each call, so a field that has gone since parsing raises here.
        const TField* f = FDataSet ? FDataSet->FindField(FieldName) : nullptr;
        if (!f)
            throw EDatabaseError(Format("Field '%s' not found", FieldName));
        return f->Value();
    }

private:
    TDataSet* FDataSet;
};

// One memory record as a record source.
class TOneRecordSource : public IExprRecordSourceVo
{
public:
    explicit TOneRecordSource(const TMemoryRecordVo* rec) : FRec(rec) { }
    int ExprRecordCount() const override { return 1; }
    const Variant& ExprFieldValue(int, int FieldIndex) const override
    {
        const TRecDataValues& data = FRec->Data();
        // A record may hold fewer values than the column asked for, and this raises instead of
        // reading past the end.
        if (FieldIndex < 0 || size_t(FieldIndex) >= data.size())
            throw EListError(Format(SListIndexError, FieldIndex));
        return data[size_t(FieldIndex)];
    }

private:
    const TMemoryRecordVo* FRec;
};

// A callback's records as a record source.
class TRecordAtSource : public IExprRecordSourceVo
{
public:
    // The callback is kept by reference, so the source must not outlive the function object it was
    // given. CalcAggregateValue uses it as a temporary within one call.
    TRecordAtSource(int count, const std::function<const TMemoryRecordVo*(int)>& recordAt)
        : FCount(count), FRecordAt(recordAt)
    {
    }
    int ExprRecordCount() const override { return FCount; }
    const Variant& ExprFieldValue(int Index, int FieldIndex) const override
    {
        // The reference returned points into the record's own values, not into the temporary
        // source, so it stays valid after the temporary is gone.
        return TOneRecordSource(FRecordAt(Index)).ExprFieldValue(0, FieldIndex);
    }

private:
    int FCount;
    const std::function<const TMemoryRecordVo*(int)>& FRecordAt;
};

} // namespace

struct TDataSetExprParserVo::TProgram
{
    // Steps[i] belongs to Expr.Nodes[i]. The tree is kept beside the steps because a field read
    // without a record source still needs the node's name and field number.
    TFilterExpr Expr;
    std::vector<Step> Steps;
    //! Filter mode: the logic in its fast form, over the same steps.
    std::unique_ptr<TFilterProgramVo> Fast;
};

namespace {

// Turns a parsed tree into steps, refusing what the evaluator does not support.
class Compiler
{
public:
    explicit Compiler(const TFilterExpr& e) : FExpr(e) { }

    std::vector<Step> Run()
    {
        std::vector<Step> steps(FExpr.Nodes.size());
        // Nodes are compiled in ascending order. With CheckOperand this means that a node's
        // operands already have their steps, which CompileLike needs to read the pattern constant.
        for (size_t i = 0; i < FExpr.Nodes.size(); ++i)
            CompileNode(int(i), steps);
        return steps;
    }

private:
    // Operands always precede their node, so walking the steps can never loop.
    void CheckOperand(int operand, int node) const
    {
        // Node 4 may refer to nodes 0 to 3, while 4 itself, 5 or -1 raises. This also keeps the
        // index within the node list.
        if (operand < 0 || operand >= node)
            throw EDatabaseError(SIllFormedTree);
    }

    std::vector<int> ListOf(int first, int node) const
    {
        // A missing list is valid and gives no values: COUNT(*) and GETDATE() come this way, and
        // ArityFits decides whether the function allows it.
        if (first < 0)
            return {};
        CheckOperand(first, node);
        // Elements are chained through Right, and each link has to point to a lower index than the
        // one before. A damaged chain therefore raises or ends here, before ListValues follows it.
        for (int e = first; e >= 0; e = FExpr.Node(e).Right) {
            const TFilterExprNode& el = FExpr.Node(e);
            if (el.NodeClass != nodeLISTELEM)
                throw EDatabaseError(Format(SOperatorNotSupported, int(el.NodeClass), int(el.Operator)));
            if (el.Right >= 0)
                CheckOperand(el.Right, e);
        }
        return FExpr.ListValues(first);
    }

    void CompileNode(int index, std::vector<Step>& steps) const
    {
        const TFilterExprNode& n = FExpr.Node(index);
        // Checked before anything is copied, since the branches below trust the class and
        // operator.
        if (!Accepts(n.NodeClass, n.Operator))
            throw EDatabaseError(Format(SOperatorNotSupported, int(n.NodeClass), int(n.Operator)));
        Step& s = steps[size_t(index)];
        s.Class = n.NodeClass;
        s.Op = n.Operator;
        s.Left = n.Left;
        s.Right = n.Right;
        switch (n.NodeClass) {
        case nodeUNARY: CheckOperand(n.Left, index); break;
        case nodeBINARY:
        case nodeCOMPARE:
            CheckOperand(n.Left, index);
            // IN is the one binary operator whose right side is a list, which may be empty. The
            // other operators need a real operand there.
            if (n.Operator == coIN)
                s.Args = ListOf(n.Right, index);
            else
                CheckOperand(n.Right, index);
            s.CaseInsensitive = n.CaseInsensitive;
            s.PartialLength = n.PartialLength;
            // A constant pattern is prepared once here instead of for every record. CheckOperand
            // has already accepted n.Right, so the index is usable.
            if (n.Operator == coLIKE && FExpr.Node(n.Right).NodeClass == nodeCONST)
                CompileLike(s, steps[size_t(n.Right)]);
            break;
        // Field number 1 is column 0. A field number of 0 gives -1 and sends the read to the
        // dataset.
        case nodeFIELD: s.Column = n.FieldNo - 1; break;
        case nodeCONST: s.Const = ReadConstant(n); break;
        case nodeFUNC: CompileFunction(n, index, s); break;
        default: break;
        }
    }

    static void CompileLike(Step& like, const Step& constant)
    {
        // Without a prepared pattern, Like builds one from the evaluated value on each call, so a
        // Null constant needs no special case there.
        if (constant.Const.IsNullOrEmpty())
            return;
        like.Like = std::make_unique<TLikePatternVo>(TextOf(constant.Const), !GLikeUnderscoreIsLiteral);
    }

    void CompileFunction(const TFilterExprNode& n, int index, Step& s) const
    {
        // Name and argument count are settled here, so a wrong call fails while parsing and not at
        // some record later.
        s.Func = FunctionOf(n.Name);
        if (s.Func == Fn::None)
            throw EDatabaseError(Format(SExprUnsupportedFunction, n.Name));
        s.Args = ListOf(n.Left, index);
        if (!ArityFits(s.Func, int(s.Args.size())))
            throw EDatabaseError(Format(SExprIncorrectArgCount, n.Name));
    }

    const TFilterExpr& FExpr;
};

// Walks the steps for one evaluation; lives on the stack of the call.
class Evaluator
{
public:
    // source may be null. Fields then come from the host and aggregates see no records. The case
    // rule is fixed for the life of the evaluator, from the options passed in.
    Evaluator(const std::vector<Step>& steps, const TFilterExpr& expr, const IDataSetExprHostVo& host,
              const IExprRecordSourceVo* source, int index, TFilterOptions options)
        : FSteps(steps),
          FExpr(expr),
          FHost(host),
          FSource(source),
          FIndex(index),
          FIgnoreCase(options.Contains(foCaseInsensitive))
    {
    }

    // Recurses from the given node down to its operands. The depth is that of the tree, and it
    // ends because operands have lower indexes than their node.
    Variant Eval(int node)
    {
        const Step& s = FSteps[size_t(node)];
        switch (s.Class) {
        case nodeCONST: return s.Const;
        case nodeFIELD: return Field(node, s);
        case nodeUNARY: return Unary(s);
        case nodeBINARY: return Binary(s);
        case nodeCOMPARE: return Compare(s);
        case nodeFUNC: return Function(s);
        // A list element passes Accepts but has no value of its own, so using one as an ordinary
        // operand raises here.
        default: throw EDatabaseError(Format(SOperatorNotSupported, int(s.Class), int(s.Op)));
        }
    }

private:
    Variant Field(int node, const Step& s) const
    {
        // Records take precedence. The host is asked when there is no source or the field has no
        // record column.
        if (FSource && s.Column >= 0)
            return FSource->ExprFieldValue(FIndex, s.Column);
        const TFilterExprNode& n = FExpr.Node(node);
        return FHost.ExprCurrentFieldValue(n.FieldNo, n.Name);
    }

    Variant Unary(const Step& s)
    {
        const Variant v = Eval(s.Left);
        switch (s.Op) {
        case coISBLANK: return Variant(IsBlank(v));
        case coNOTBLANK: return Variant(!IsBlank(v));
        case coNOT: {
            const Truth t = ExprTruthOf(v);
            // Three-valued NOT: True and False swap, and unknown stays unknown.
            return FromTruth(t == Truth::Unknown ? t : (t == Truth::True ? Truth::False : Truth::True));
        }
        case coUPPER: return v.IsNull() ? v : Variant(AnsiUpperCaseVo(TextOf(v)));
        // This is coLOWER, the last unary operator that Accepts lets through.
        default: return v.IsNull() ? v : Variant(AnsiLowerCaseVo(TextOf(v)));
        }
    }

    // An empty text is blank, but a text of spaces is not, because it is not trimmed.
    static bool IsBlank(const Variant& v) { return v.IsStr() ? v.StringView().isEmpty() : v.IsNullOrEmpty(); }

    Variant Binary(const Step& s)
    {
        // These three are handled before the operands are evaluated: AND and OR may skip the right
        // side, and the right side of IN is a list that Eval would refuse.
        switch (s.Op) {
        case coAND: return Logic(s, Truth::False);
        case coOR: return Logic(s, Truth::True);
        case coIN: return Variant(In(s));
        default: break;
        }
        const Variant a = Eval(s.Left);
        const Variant b = Eval(s.Right);
        switch (s.Op) {
        case coADD: return Add(a, b);
        case coSUB: return a - b;
        case coMUL: return a * b;
        case coDIV: return a / b;
        case coLIKE: return Variant(Like(s, a, b, FIgnoreCase));
        default: return Variant(Relation(s.Op, a, b));
        }
    }

    // AND stops at the first False, OR at the first True; Null is unknown otherwise.
    Variant Logic(const Step& s, Truth decisive)
    {
        // The decisive value settles the result alone, whatever the other side is. For AND it is
        // False: False AND Null is False without looking right, while Null AND False still has to
        // evaluate the right side to find it.
        const Truth l = ExprTruthOf(Eval(s.Left));
        if (l == decisive)
            return Variant(decisive == Truth::True);
        const Truth r = ExprTruthOf(Eval(s.Right));
        if (r == decisive)
            return Variant(decisive == Truth::True);
        // No side was decisive, so one unknown leaves the result open: True AND Null is Null, and
        // so is False OR Null.
        if (l == Truth::Unknown || r == Truth::Unknown)
            return Variant::Null();
        // Both sides are known and neither is decisive, so AND gives True and OR gives False.
        return Variant(decisive != Truth::True);
    }

    static Variant Add(const Variant& a, const Variant& b)
    {
        if (a.IsNull() && b.IsNull())
            return Variant::Null();
        // One text operand is enough to make + a concatenation, so 'A' + 5 gives 'A5'.
        if (a.IsStr() || b.IsStr())
            return Variant(TextOf(a) + TextOf(b));
        return a + b;
    }

    bool TextEqual(const Variant& a, const Variant& b) const
    {
        return LocaleCompareStrVo(TextOf(a), TextOf(b), 0, FIgnoreCase) == 0;
    }

    bool Relation(TCANOperator op, const Variant& a, const Variant& b) const
    {
        // One text operand turns the comparison into a text comparison: 10 < '9' holds, because
        // "10" sorts before "9". The case rule applies on this path alone.
        if (a.IsStr() || b.IsStr())
            return ExprRelationHolds(op, LocaleCompareStrVo(TextOf(a), TextOf(b), 0, FIgnoreCase));
        // Fractions of a second do not count for equality: a field at 10:00:00.250 equals the
        // constant 10:00:00.
        if (op == coEQ && ExprIsDateTimeValue(a) && ExprIsDateTimeValue(b))
            return ExprWholeSeconds(a) == ExprWholeSeconds(b);
        int r = 0;
        // Nulls never get as far as "not comparable". Null = Null holds and Null < 5 holds, so a
        // relation answers True or False and never unknown.
        if (!VariantOrder(a, b, r))
            return op == coNE;
        return ExprRelationHolds(op, r);
    }

    bool In(const Step& s)
    {
        // The left side is evaluated once for the whole list, and the elements just until one
        // matches. An empty list gives False.
        const Variant left = Eval(s.Left);
        for (int element : s.Args) {
            const Variant v = Eval(element);
            // The kinds are tried in the same order as in Relation: text first, then whole
            // seconds, then the plain comparison. The choice is made anew for each element, since
            // a list may mix kinds.
            if (left.IsStr() || v.IsStr()) {
                if (TextEqual(left, v))
                    return true;
            } else if (ExprIsDateTimeValue(left) && ExprIsDateTimeValue(v)) {
                if (ExprWholeSeconds(left) == ExprWholeSeconds(v))
                    return true;
            } else if (VarCompareValue(left, v) == vrEqual) {
                return true;
            }
        }
        return false;
    }

    // The case rule is a parameter because the callers differ: Binary passes the filter option,
    // Compare passes the flag stored in the node.
    static bool Like(const Step& s, const Variant& value, const Variant& pattern, bool ignoreCase)
    {
        const QString text = TextOf(value);
        // With a prepared pattern the evaluated pattern value is not used.
        if (s.Like)
            return s.Like->Matches(text, ignoreCase);
        return TLikePatternVo(TextOf(pattern), !GLikeUnderscoreIsLiteral).Matches(text, ignoreCase);
    }

    Variant Compare(const Step& s)
    {
        const Variant a = Eval(s.Left);
        const Variant b = Eval(s.Right);
        if (s.Op == coLIKE)
            return Variant(Like(s, a, b, s.CaseInsensitive));
        // Compare nodes always compare as text, whatever the operand kinds, and hand the node's
        // partial length to the comparison.
        const bool equal = LocaleCompareStrVo(TextOf(a), TextOf(b), s.PartialLength, s.CaseInsensitive) == 0;
        return Variant(s.Op == coEQ ? equal : !equal);
    }

    // --- Functions ---

    Variant Function(const Step& s)
    {
        // Must come before the arguments are evaluated: an aggregate's argument has to be read at
        // each record, not once at the current one.
        if (IsAggregate(s.Func))
            return Aggregate(s);
        // Three is the most ArityFits accepts, for SUBSTRING.
        Variant args[3];
        const size_t count = std::min<size_t>(s.Args.size(), 3);
        for (size_t i = 0; i < count; ++i)
            args[i] = Eval(s.Args[i]);
        switch (s.Func) {
        case Fn::Substring: return Substring(args, count);
        case Fn::Upper: return args[0].IsNull() ? args[0] : Variant(AnsiUpperCaseVo(TextOf(args[0])));
        case Fn::Lower: return args[0].IsNull() ? args[0] : Variant(AnsiLowerCaseVo(TextOf(args[0])));
        case Fn::Trim: return Trim(args, count, true, true);
        case Fn::TrimLeft: return Trim(args, count, true, false);
        case Fn::TrimRight: return Trim(args, count, false, true);
        // The clock is read on each evaluation, so two records of one pass can see different
        // times.
        case Fn::GetDate: return Variant::FromDateTime(Now());
        default: return DatePart(s.Func, args[0]);
        }
    }

    static Variant Substring(const Variant* args, size_t count)
    {
        // A Null in any argument makes the result Null. The count guards the third one, which is
        // optional.
        if (args[0].IsNull() || args[1].IsNull() || (count > 2 && args[2].IsNull()))
            return Variant::Null();
        const QString text = TextOf(args[0]);
        // Positions count from 1, and a start below 1 is taken as 1. SUBSTRING('abcdef', 3, 2)
        // gives start 2 and length 2, hence 'cd'.
        const qint64 start = std::max<qint64>(args[1].AsInt64(), 1) - 1;
        const qint64 length = count > 2 ? args[2].AsInt64() : text.size();
        // A start past the end or a length of zero or less gives an empty text, not Null.
        if (start >= text.size() || length <= 0)
            return Variant(QString());
        // The length is limited to what is left of the text while still 64 bits wide, so a huge
        // length cannot be damaged by the narrowing cast.
        return Variant(text.mid(qsizetype(start), qsizetype(std::min<qint64>(length, text.size() - start))));
    }

    static Variant Trim(const Variant* args, size_t count, bool left, bool right)
    {
        if (args[0].IsNull())
            return args[0];
        const QString text = TextOf(args[0]);
        QChar c = u' ';
        if (count > 1) {
            const QString chars = TextOf(args[1]);
            // The second argument must be exactly one character: TRIM('xxaxx', 'x') gives 'a',
            // while 'xy' or an empty text leaves the value untouched.
            if (chars.size() != 1)
                return Variant(text);
            c = chars[0];
        }
        return Variant(TrimText(text, c, left, right));
    }

    static Variant DatePart(Fn f, const Variant& v)
    {
        if (v.IsNull())
            return v;
        const TDateTime dt = v.AsDateTime();
        switch (f) {
        case Fn::Year: return Variant(quint16(YearOf(dt)));
        case Fn::Month: return Variant(quint16(MonthOf(dt)));
        case Fn::Day: return Variant(quint16(DayOf(dt)));
        case Fn::Hour: return Variant(quint16(HourOf(dt)));
        case Fn::Minute: return Variant(quint16(MinuteOf(dt)));
        case Fn::Second: return Variant(quint16(SecondOf(dt)));
        case Fn::Date: return Variant::FromDateTime(DateOf(dt));
        // This is TIME. The other per-record functions are handled by Function before it gets
        // here.
        default: return Variant::FromDateTime(TimeOf(dt));
        }
    }

    // --- Aggregates: the argument at every record of the source in turn ---

    Variant Aggregate(const Step& s)
    {
        // With no source there are no records. COUNT(*) then answers 0, and the other aggregates
        // answer Null.
        const int count = FSource ? FSource->ExprRecordCount() : 0;
        if (s.Func == Fn::Count && s.Args.empty())
            return Variant(count);
        if (count == 0)
            return Variant::Null();
        // The loop in AggregateOver moves FIndex, which field reads outside the aggregate also
        // use. In Price - MAX(Price) + Cost, the Cost must come from the original record again.
        // The scope exit restores the position even when an argument raises, and it also lets one
        // aggregate stand inside another.
        const int saved = FIndex;
        Variant result;
        const auto Finish = MakeScopeExit([&] { FIndex = saved; });
        result = AggregateOver(s, count);
        return result;
    }

    Variant AggregateOver(const Step& s, int count)
    {
        const int arg = s.Args.front();
        // MIN and MAX start from Null, meaning nothing seen yet, and the sums start from integer
        // 0.
        Variant acc = s.Func == Fn::Min || s.Func == Fn::Max ? Variant::Null() : Variant(0);
        int nonNull = 0;
        for (FIndex = 0; FIndex < count; ++FIndex) {
            const Variant v = Eval(arg);
            if (v.IsNullOrEmpty())
                continue;
            ++nonNull;
            switch (s.Func) {
            case Fn::Sum:
            case Fn::Avg:
                if (IsSummable(v))
                    acc = FIndex == 0 ? v : acc + v;
                break;
            case Fn::Min:
            case Fn::Max:
                // The first value is accepted without a comparison. Later ones must be strictly
                // better, so among equals the earliest stays.
                if (acc.IsNull() || Extreme(v, acc, s.Func == Fn::Min))
                    acc = v;
                break;
            default: break;
            }
        }
        switch (s.Func) {
        case Fn::Count: return Variant(nonNull);
        case Fn::Avg: return acc / Variant(double(count));
        default: return acc;
        }
    }

    // True when v is smaller (min) or larger (max) than current.
    static bool Extreme(const Variant& v, const Variant& current, bool min)
    {
        int r = 0;
        // Texts are compared with regard to case here, whatever the filter options say.
        if (v.IsStr() || current.IsStr())
            r = LocaleCompareStrVo(TextOf(v), TextOf(current), 0, false);
        else if (!VariantOrder(v, current, r))
            return false;
        return min ? r < 0 : r > 0;
    }

    const std::vector<Step>& FSteps;
    const TFilterExpr& FExpr;
    const IDataSetExprHostVo& FHost;
    const IExprRecordSourceVo* FSource;
    int FIndex;
    bool FIgnoreCase;
};

// The general evaluator on one record, for the nodes the fast program hands over.
class GeneralFallback : public IFilterProgramFallbackVo
{
public:
    // Holds references for a single run of the fast program, so steps, tree, host and source must
    // all live as long as that run.
    GeneralFallback(const std::vector<Step>& steps, const TFilterExpr& expr, const IDataSetExprHostVo& host,
                    const IExprRecordSourceVo& source, int index)
        : FSteps(steps), FExpr(expr), FHost(host), FSource(source), FIndex(index)
    {
    }

    TExprTruthVo NodeTruth(int Node) const override
    {
        // The evaluator is created, and the filter options read, when a node is actually handed
        // back, so records the fast program decides alone do not pay for it.
        Evaluator e(FSteps, FExpr, FHost, &FSource, FIndex, FHost.ExprFilterOptions());
        return ExprTruthOf(e.Eval(Node));
    }

private:
    const std::vector<Step>& FSteps;
    const TFilterExpr& FExpr;
    const IDataSetExprHostVo& FHost;
    const IExprRecordSourceVo& FSource;
    int FIndex;
};

// The values the evaluator reads for the constant nodes, by node.
std::vector<Variant> ConstantsOf(const std::vector<Step>& steps)
{
    // Same indexes as the steps, with entries of other nodes left unassigned. Taking the converted
    // values means both forms compare against the same constants, such as date-times cut to
    // seconds.
    std::vector<Variant> constants(steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].Class == nodeCONST)
            constants[i] = steps[i].Const;
    return constants;
}

// Used when an expression has no host: it knows no fields, has no filter options, and raises if a
// field value is asked for.
const TDataSetHost NoDataSet(nullptr);

} // namespace

// ---- TDataSetExprParserVo -------------------------------------------------------------------

TDataSetExprParserVo::TDataSetExprParserVo(TDataSet* DataSet, TDataSetExprParserTypeVo ExprParserType)
    : FDataSet(DataSet),
      FOwnedHost(std::make_unique<TDataSetHost>(DataSet)),
      FHost(FOwnedHost.get()),
      FExprParserType(ExprParserType)
{
}

// The host is not owned. A null Host is allowed: parsing and evaluation then use NoDataSet, and an
// expression without fields still works.
TDataSetExprParserVo::TDataSetExprParserVo(const IDataSetExprHostVo* Host, TDataSetExprParserTypeVo ExprParserType)
    : FHost(Host), FExprParserType(ExprParserType)
{
}

// Defined here because TProgram is incomplete in the header and unique_ptr needs the full type to
// delete it.
TDataSetExprParserVo::~TDataSetExprParserVo() = default;

TFilterOptions TDataSetExprParserVo::CurrentFilterOptions() const
{
    return FHost ? FHost->ExprFilterOptions() : TFilterOptions();
}

void TDataSetExprParserVo::ParseExpression(const QString& Expr)
{
    TParserOptions options{poExtSyntax};
    // Aggregate syntax is enabled in aggregate mode only.
    if (FExprParserType == dsptAggregateVo)
        options.Include(poAggregate);
    const IDataSetExprHostVo& host = FHost ? *FHost : NoDataSet;
    // The parser raises before SetExprData is reached, so a syntax error leaves the members as
    // they were.
    TFilterExprParser parser(host, Expr, CurrentFilterOptions(), options);
    SetExprData(parser.TakeExpr());
}

void TDataSetExprParserVo::SetExprData(TFilterExpr Expr)
{
    // Evaluate starts at Root without checking it, so a root past the last node is refused here.
    if (!Expr.IsEmpty() && (Expr.Root >= int(Expr.Nodes.size())))
        throw EDatabaseError(SIllFormedTree);
    // Everything is built in a separate program, and the members are assigned at the very end. Any
    // exception on the way drops the new program and leaves the current expression intact.
    auto program = std::make_unique<TProgram>();
    program->Expr = std::move(Expr);
    // Works on program->Expr, because the parameter has been moved from. The steps must exist
    // before the fast form, which takes its constants from them.
    program->Steps = Compiler(program->Expr).Run();
    if (FExprParserType == dsptFilterVo && !program->Expr.IsEmpty())
        program->Fast = std::make_unique<TFilterProgramVo>(program->Expr, ConstantsOf(program->Steps),
                                                           !GLikeUnderscoreIsLiteral);
    // Read the size before the program is moved away in the next statement. An empty tree sets it
    // to 0 and releases the previous program, which makes HasData false.
    FExprDataSize = program->Expr.IsEmpty() ? 0 : int(program->Expr.Nodes.size());
    FExprData = FExprDataSize > 0 ? std::move(program) : nullptr;
}

const TFilterExpr& TDataSetExprParserVo::ExprData() const
{
    // Gives callers a valid reference when nothing is parsed. Otherwise the reference lasts until
    // the next successful SetExprData.
    static const TFilterExpr Empty;
    return FExprData ? FExprData->Expr : Empty;
}

Variant TDataSetExprParserVo::Evaluate(const IExprRecordSourceVo* Source, int Index) const
{
    if (!HasData())
        return Variant();
    Evaluator e(FExprData->Steps, FExprData->Expr, FHost ? *FHost : NoDataSet, Source, Index, CurrentFilterOptions());
    return e.Eval(FExprData->Expr.Root);
}

template <typename TAccess>
bool TDataSetExprParserVo::FastFilterAccepts(const TAccess& Record, const IExprRecordSourceVo& Source, int Index) const
{
    const TFilterProgramVo& fast = *FExprData->Fast;
    // The options are fetched only when the program contains a step that depends on the case rule.
    const bool ignoreCase = fast.UsesCaseRule() && CurrentFilterOptions().Contains(foCaseInsensitive);
    const IDataSetExprHostVo& host = FHost ? *FHost : NoDataSet;
    const GeneralFallback general(FExprData->Steps, FExprData->Expr, host, Source, Index);
    // Unknown is not True, so a record whose filter gives Null is left out.
    return fast.Run(Record, ignoreCase, general) == TExprTruthVo::True;
}

bool TDataSetExprParserVo::IsRecordInFilter(const IExprRecordSourceVo& Source, int Index) const
{
    if (!HasData())
        return false;
    // There is no fast form in aggregate mode. The expression is then evaluated by the general
    // steps and read as a truth value.
    if (FExprData->Fast)
        return FastFilterAccepts(TFilterSourceAccessVo{&Source, Index}, Source, Index);
    return ExprTruthOf(Evaluate(&Source, Index)) == TExprTruthVo::True;
}

bool TDataSetExprParserVo::IsCurRecordInFilter(const TMemoryRecordVo* Rec) const
{
    if (!Rec || !HasData())
        return false;
    if (FExprData->Fast) {
        FExprData->Fast->ReadAhead(*Rec);
        // The temporary source lives until the call returns, which covers every node the fast
        // program hands back.
        return FastFilterAccepts(TFilterMemRecordAccessVo{Rec}, TOneRecordSource(Rec), 0);
    }
    const TOneRecordSource source(Rec);
    return ExprTruthOf(Evaluate(&source, 0)) == TExprTruthVo::True;
}

void TDataSetExprParserVo::PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count,
                                            std::uint8_t* Verdicts) const
{
    if (!HasData() || !FExprData->Fast) {
        // 2 sends the caller to IsCurRecordInFilter for each record, which also gives the right
        // answer when nothing is parsed: False.
        std::fill(Verdicts, Verdicts + Count, std::uint8_t(2));
        return;
    }
    const TFilterProgramVo& fast = *FExprData->Fast;
    // Read once for the whole batch, so every record is judged by the same case rule.
    const bool ignoreCase = fast.UsesCaseRule() && CurrentFilterOptions().Contains(foCaseInsensitive);
    fast.Prefilter(Recs, Count, ignoreCase, Verdicts);
}

QString TDataSetExprParserVo::FilterProgramText() const
{
    return FExprData && FExprData->Fast ? FExprData->Fast->ProgramText() : QString();
}

bool TDataSetExprParserVo::IsCurRecordBufInFilter(const TRecordBuffer*) const
{
    return true;
}

Variant TDataSetExprParserVo::CalcAggregateValue(const IExprRecordSourceVo& AccountableRecords) const
{
    // Answered here because Evaluate would return an unassigned value instead of False.
    if (!HasData())
        return Variant(false);
    // Index 0 is the record that fields outside an aggregate function read: in SUM(A) + B, B comes
    // from the first record.
    return Evaluate(&AccountableRecords, 0);
}

Variant TDataSetExprParserVo::CalcAggregateValue(int Count,
                                                 const std::function<const TMemoryRecordVo*(int)>& RecordAt) const
{
    return CalcAggregateValue(TRecordAtSource(Count, RecordAt));
}

void TDataSetExprParserVo::SetLikeUnderscoreIsLiteral(bool Value)
{
    GLikeUnderscoreIsLiteral = Value;
}

bool TDataSetExprParserVo::LikeUnderscoreIsLiteral()
{
    return GLikeUnderscoreIsLiteral;
}

} // namespace vorlane
