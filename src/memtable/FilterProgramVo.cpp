// TFilterProgramVo: building the instructions from a checked tree, and running them.
// Every condition repeats, for the value kinds it accepts, the general evaluator's rule:
//  - a relation with a Null operand: the Null ranks below every value;
//  - numbers: beside a float both sides compare as long doubles (a NaN compares with nothing,
//    so only "<>" holds), else as integers;
//  - date-times: "=" compares whole seconds when both sides are date-times, the other relations
//    compare the day counts;
//  - texts: the locale's collation over the texts as ExprTextOf reads them;
//  - Booleans: False before True.
#include "memtable/FilterProgramVo.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "common/VorlaneVCLCore.h"
#include "memtable/DataSetExprParserVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

namespace vorlane {

// ---- Values ------------------------------------------------------------------------------------

TExprTruthVo ExprTruthOf(const Variant& Value)
{
    if (Value.IsNullOrEmpty())
        return TExprTruthVo::Unknown;
    return Value.AsBoolean() ? TExprTruthVo::True : TExprTruthVo::False;
}

// The order of the tests matters: a stored string returns before the Null test, and Null and
// unassigned give empty text before VarToStr, so only real non-text values pay for a conversion.
QString ExprTextOf(const Variant& Value)
{
    if (Value.IsStr())
        return Value.AsString();
    if (Value.IsNullOrEmpty())
        return QString();
    return VarToStr(Value);
}

bool ExprRelationHolds(TCANOperator Op, int R) noexcept
{
    switch (Op) {
    case coEQ: return R == 0;
    case coNE: return R != 0;
    case coGT: return R > 0;
    case coLT: return R < 0;
    case coGE: return R >= 0;
    case coLE: return R <= 0;
    default: return false;
    }
}

bool ExprIsDateTimeValue(const Variant& Value) noexcept
{
    return Value.IsDate() || Value.IsSQLTimeStamp() || Value.IsSQLTimeStampOffset();
}

// Rounds towards minus infinity rather than towards zero, so every second covers the same span on
// both sides of the zero date. With 1000 ms per second, 1500 ms gives 1, and -1500 ms gives
// -((1500 + 999) / 1000) = -2, where plain division would give -1 and merge the seconds around
// zero.
qint64 ExprWholeSeconds(const Variant& Value)
{
    const qint64 ms = DateTimeToMilliseconds(Value.AsDateTime());
    return ms >= 0 ? ms / MSecsPerSec : -((-ms + MSecsPerSec - 1) / MSecsPerSec);
}

// ---- Record access -----------------------------------------------------------------------------

const Variant* TFilterMemRecordAccessVo::Value(int Column) const
{
    const auto& data = Rec->Data();
    // The cast also turns a negative column into a huge index, so one comparison rejects both
    // ends. Eval reads the nullptr as Ask.
    return size_t(Column) < data.size() ? &data[size_t(Column)] : nullptr;
}

const Variant* TFilterSourceAccessVo::Value(int Column) const
{
    // Hands out the address of the reference the source returns, so that value must stay put while
    // the condition is being decided.
    return &Source->ExprFieldValue(Index, Column);
}

namespace {

// Three-way order built from "<" alone. A NaN is neither less nor greater than anything and would
// come out as 0, that is equal, so callers must sort NaNs out before they get here.
template <typename T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsIntegerKind(TVarType t)
{
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
    }
}

bool IsFloatKind(TVarType t)
{
    return t == varSingle || t == varDouble;
}

// Tests the declared type of the field, while the two tests above look at the kind a value
// actually has. Relation needs both to choose an instruction.
bool IsDateTimeField(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

// The largest integer below which every integer is exactly a double.
constexpr qint64 ExactDoubleLimit = qint64(1) << 53;

} // namespace

// ---- Building ------------------------------------------------------------------------------------

struct TFilterProgramVo::TBuilder
{
    TFilterProgramVo& P;
    const TFilterExpr& E;
    const std::vector<Variant>& Constants;
    bool UnderscoreWild;

    // Appends an instruction and returns its index. Parents are added after their operands, which
    // is what makes the root the last entry. Logic and General instructions keep Column at -1 and
    // so register no column for reading ahead.
    int Add(Instr I)
    {
        if (I.Column >= 0) {
            AddUnique(P.FColumns, I.Column);
            // Only LIKE has its characters fetched ahead; in a batch a Text condition is handed
            // over before it reads any.
            if (I.Kind == Op::Like)
                AddUnique(P.FTextColumns, I.Column);
        }
        P.FInstrs.push_back(I);
        return int(P.FInstrs.size()) - 1;
    }

    static void AddUnique(std::vector<int>& Columns, int Column)
    {
        if (std::find(Columns.begin(), Columns.end(), Column) == Columns.end())
            Columns.push_back(Column);
    }

    // The defaults of Instr already say Op::General with no column or operands, so the tree node
    // is all that has to be filled in.
    int General(int Node)
    {
        Instr I;
        I.Node = Node;
        return Add(I);
    }

    // Turns the one-based FieldNo into a zero-based column, so FieldNo 3 reads column 2. The -1
    // means "not a usable field" and makes the callers fall back to the general evaluator.
    int Column(int Node) const
    {
        const TFilterExprNode& n = E.Node(Node);
        return n.NodeClass == nodeFIELD && n.FieldNo >= 1 ? n.FieldNo - 1 : -1;
    }

    //! The evaluator's value of a constant operand, or nullptr.
    const Variant* Constant(int Node) const
    {
        // A Null or unassigned constant also gives nullptr, so a comparison against Null is left
        // to the general evaluator. The size test covers a constants list shorter than the tree.
        if (E.Node(Node).NodeClass != nodeCONST || size_t(Node) >= Constants.size())
            return nullptr;
        const Variant& c = Constants[size_t(Node)];
        return c.IsNullOrEmpty() ? nullptr : &c;
    }

    // Builds a subtree depth first and returns the index of its instruction. For A > 1 AND B = 2
    // the relations become 0 and 1, and the AND becomes 2 with Left 0 and Right 1. The helpers
    // return -1 before they have added anything; keep it so, or the General added at the end would
    // leave a stray instruction behind.
    int Build(int Node)
    {
        const TFilterExprNode& n = E.Node(Node);
        int built = -1;
        switch (n.NodeClass) {
        case nodeBINARY:
            if (n.Operator == coAND || n.Operator == coOR)
                built = Logic(n.Operator == coAND ? Op::And : Op::Or, n, Node);
            else if (n.Operator >= coEQ && n.Operator <= coLE)
                built = Relation(n, Node);
            else if (n.Operator == coLIKE)
                built = Like(n, Node, CaseRule::Dataset);
            break;
        case nodeCOMPARE:
            // A compare node carries its own case rule, so the dataset's rule plays no part here,
            // unlike for LIKE in a binary node.
            if (n.Operator == coLIKE)
                built = Like(n, Node, n.CaseInsensitive ? CaseRule::Insensitive : CaseRule::Sensitive);
            else if (n.Operator == coEQ || n.Operator == coNE)
                built = TextCompare(n, Node);
            break;
        case nodeUNARY:
            if (n.Operator == coNOT) {
                Instr I;
                I.Kind = Op::Not;
                I.Node = Node;
                I.Left = Build(n.Left);
                // Blank tests become an instruction only on a bare field; on any other operand the
                // node stays with the general evaluator.
                built = Add(I);
            } else if ((n.Operator == coISBLANK || n.Operator == coNOTBLANK) && Column(n.Left) >= 0) {
                built = Condition(n.Operator == coISBLANK ? Op::Blank : Op::NotBlank, Node, Column(n.Left));
            }
            break;
        case nodeFIELD:
            if (Column(Node) >= 0)
                built = Condition(Op::BooleanField, Node, Column(Node));
            break;
        default: break;
        }
        // Only the node that found no instruction goes to the general evaluator, together with
        // what lies below it. Its siblings and parents keep their fast form.
        return built >= 0 ? built : General(Node);
    }

    int Logic(Op Kind, const TFilterExprNode& N, int Node)
    {
        Instr I;
        I.Kind = Kind;
        I.Node = Node;
        I.Left = Build(N.Left);
        I.Right = Build(N.Right);
        return Add(I);
    }

    int Condition(Op Kind, int Node, int Col)
    {
        Instr I;
        I.Kind = Kind;
        I.Node = Node;
        I.Column = Col;
        return Add(I);
    }

    // Field <op> constant; -1 when the general evaluator must decide.
    int Relation(const TFilterExprNode& N, int Node)
    {
        // The field must stand on the left and the constant on the right; a condition written as 5
        // < Field yields no column here and returns -1.
        const int col = Column(N.Left);
        const Variant* c = Constant(N.Right);
        if (col < 0 || !c)
            return -1;
        Instr I;
        I.Node = Node;
        I.Column = col;
        I.Relation = N.Operator;
        // The kind of the constant is looked at before the type of the field, so a text constant
        // makes this a text comparison even for a date or number field. A partial length of 0 is
        // passed, as a plain relation has none of its own.
        if (c->IsStr())
            return Text(I, CaseRule::Dataset, 0, c->AsString());
        if (c->IsBoolean()) {
            I.Kind = Op::Boolean;
            I.BoolConst = c->AsBoolean();
            return Add(I);
        }
        const TVarType t = c->VarType();
        // For a date-time field a plain number is accepted as a day count. This must come before
        // the number cases below, which would otherwise claim such a constant as Op::Number, and
        // that instruction hands stored dates over.
        if (IsDateTimeField(E.Node(N.Left).DataType))
            return c->IsDate() || IsIntegerKind(t) || IsFloatKind(t) ? Time(I, *c) : -1;
        if (IsIntegerKind(t)) {
            I.Kind = Op::Number;
            I.IntConst = c->AsInt64();
            // Tells NumberVerdict whether a stored double may be compared with DoubleConst
            // directly. Within the limits the cast loses nothing. For 9007199254740993 (2^53 + 1)
            // it would round to 9007199254740992 and make that stored value look equal, so
            // WideConst is used there instead.
            I.DoubleExact = I.IntConst > -ExactDoubleLimit && I.IntConst < ExactDoubleLimit;
            I.DoubleConst = double(I.IntConst);
            I.WideConst = static_cast<long double>(I.IntConst);
            return Add(I);
        }
        // A NaN constant falls through to -1, so NumberVerdict has to check just the stored value
        // for NaN.
        if (IsFloatKind(t) && !std::isnan(c->AsDouble())) {
            I.Kind = Op::Number;
            I.FloatConst = true;
            I.DoubleExact = true;
            I.DoubleConst = c->AsDouble();
            // Widening a double loses nothing; this form is what stored integers are compared
            // with.
            I.WideConst = I.DoubleConst;
            return Add(I);
        }
        return -1;
    }

    int Time(Instr I, const Variant& C)
    {
        // A constant that cannot be converted must not fail the building. The -1 leaves the node
        // to the general evaluator, so an error appears when a record really reaches the node, and
        // not at all when AND or OR stops before it.
        try {
            I.DoubleConst = C.AsDateTime();
            // With a plain number as the constant, "=" compares day counts like the other
            // relations.
            I.WholeSecondsEq = C.IsDate();
            if (I.WholeSecondsEq)
                I.SecondsConst = ExprWholeSeconds(C);
        } catch (const Exception&) {
            return -1;
        }
        I.Kind = Op::Time;
        return Add(I);
    }

    int Text(Instr I, CaseRule Case, int PartialLength, const QString& Constant)
    {
        I.Kind = Op::Text;
        I.Case = Case;
        I.PartialLength = PartialLength;
        // The index is taken before the push, so it is the place the text is about to get. The
        // same order is kept for FLikes in Like.
        I.Text = int(P.FTexts.size());
        P.FTexts.push_back(Constant);
        P.FUsesCaseRule = P.FUsesCaseRule || Case == CaseRule::Dataset;
        return Add(I);
    }

    // =, <> of a compare node: the case rule and the partial length were settled by the parser.
    int TextCompare(const TFilterExprNode& N, int Node)
    {
        const int col = Column(N.Left);
        const Variant* c = Constant(N.Right);
        // A constant that is not text goes to the general evaluator, as Op::Text holds its
        // constant as a string.
        if (col < 0 || !c || !c->IsStr())
            return -1;
        Instr I;
        I.Node = Node;
        I.Column = col;
        I.Relation = N.Operator;
        return Text(I, N.CaseInsensitive ? CaseRule::Insensitive : CaseRule::Sensitive, N.PartialLength, c->AsString());
    }

    // The pattern object is made once here and shared by every record. Text then indexes FLikes
    // and not FTexts, so it must be read together with Kind.
    int Like(const TFilterExprNode& N, int Node, CaseRule Case)
    {
        const int col = Column(N.Left);
        const Variant* c = Constant(N.Right);
        if (col < 0 || !c || !c->IsStr())
            return -1;
        Instr I;
        I.Kind = Op::Like;
        I.Node = Node;
        I.Column = col;
        I.Case = Case;
        I.Text = int(P.FLikes.size());
        P.FLikes.emplace_back(c->AsString(), UnderscoreWild);
        P.FUsesCaseRule = P.FUsesCaseRule || Case == CaseRule::Dataset;
        return Add(I);
    }
};

TFilterProgramVo::TFilterProgramVo(const TFilterExpr& Expr, const std::vector<Variant>& Constants, bool UnderscoreWild)
{
    // An empty expression leaves no instructions, which Run answers with Unknown and CanPrefilter
    // with false.
    if (Expr.IsEmpty())
        return;
    // The returned index can be dropped because the root is the last instruction, and that is
    // where Run and Prefilter start.
    TBuilder{*this, Expr, Constants, UnderscoreWild}.Build(Expr.Root);
}

// ---- Running -------------------------------------------------------------------------------------

bool TFilterProgramVo::IgnoresCase(const Instr& I, bool DatasetIgnoresCase) const
{
    // The dataset's rule comes in with each call and is not stored in the program, so a change of
    // that rule needs no rebuilding.
    return I.Case == CaseRule::Dataset ? DatasetIgnoresCase : I.Case == CaseRule::Insensitive;
}

TFilterProgramVo::Verdict TFilterProgramVo::NumberVerdict(const Instr& I, const Variant& V) const
{
    const TVarType t = V.VarType();
    int r = 0;
    // With r = -1, Null < 500 and Null <> 500 are True while Null = 500 and Null > 500 are False.
    // The result is never Unknown here. A kind that none of the branches names, such as text, ends
    // in Ask.
    if (t == varNull) {
        r = -1;
    } else if (IsFloatKind(t)) {
        const double x = V.AsDouble();
        if (std::isnan(x))
            return I.Relation == coNE ? Verdict::True : Verdict::False;
        // When the constant is exactly a double, comparing doubles gives the same order as
        // comparing the widened values, so the cheaper form is enough.
        r = I.DoubleExact ? Order(x, I.DoubleConst) : Order(static_cast<long double>(x), I.WideConst);
    } else if (IsIntegerKind(t)) {
        const qint64 x = V.AsInt64();
        // Two integers are compared as 64-bit integers, which keeps large neighbours apart that a
        // float would merge.
        r = I.FloatConst ? Order(static_cast<long double>(x), I.WideConst) : Order(x, I.IntConst);
    } else {
        return Verdict::Ask;
    }
    return ExprRelationHolds(I.Relation, r) ? Verdict::True : Verdict::False;
}

TFilterProgramVo::Verdict TFilterProgramVo::TimeVerdict(const Instr& I, const Variant& V) const
{
    // This start value is what a Null keeps: it ranks below the constant, as in NumberVerdict.
    int r = -1;
    if (V.IsDate()) {
        // Only "=" drops the milliseconds. For 10:00:00.200 against 10:00:00.700 on the same day,
        // "=" is True, and "<>" and "<" are True as well because they compare the day counts. Do
        // not derive "<>" by negating "=".
        if (I.Relation == coEQ && I.WholeSecondsEq)
            return ExprWholeSeconds(V) == I.SecondsConst ? Verdict::True : Verdict::False;
        const double x = V.AsDateTime();
        // The constant is checked too, since Time accepts a float constant without the NaN test
        // that Relation makes for plain numbers.
        if (std::isnan(x) || std::isnan(I.DoubleConst))
            return I.Relation == coNE ? Verdict::True : Verdict::False;
        r = Order(x, I.DoubleConst);
    } else if (!V.IsNull()) {
        return Verdict::Ask;
    }
    return ExprRelationHolds(I.Relation, r) ? Verdict::True : Verdict::False;
}

// Null is read as empty text and then compared like any other text, so the answer is True or False
// and never Unknown.
TFilterProgramVo::Verdict TFilterProgramVo::TextVerdict(const Instr& I, const Variant& V, bool IgnoreCase) const
{
    const bool ci = IgnoresCase(I, IgnoreCase);
    const int r = LocaleCompareStrVo(ExprTextOf(V), FTexts[size_t(I.Text)], I.PartialLength, ci);
    return ExprRelationHolds(I.Relation, r) ? Verdict::True : Verdict::False;
}

TFilterProgramVo::Verdict TFilterProgramVo::LikeVerdict(const Instr& I, const Variant& V, bool IgnoreCase) const
{
    const TLikePatternVo& pattern = FLikes[size_t(I.Text)];
    const bool ci = IgnoresCase(I, IgnoreCase);
    bool match = false;
    // A stored string is matched through a view of its own characters; other kinds first need a
    // text made by ExprTextOf.
    if (V.IsStr())
        match = pattern.Matches(V.StringView(), ci);
    else
        match = pattern.Matches(ExprTextOf(V), ci);
    return match ? Verdict::True : Verdict::False;
}

// Answers one condition for one value. Pure is set for batches and turns each case that needs the
// collation or a value-to-text conversion into Ask; the other cases answer the same with or
// without it.
TFilterProgramVo::Verdict TFilterProgramVo::Decide(const Instr& I, const Variant& V, bool IgnoreCase, bool Pure) const
{
    switch (I.Kind) {
    case Op::Number: return NumberVerdict(I, V);
    case Op::Time: return TimeVerdict(I, V);
    case Op::Boolean: {
        if (!V.IsNull() && !V.IsBoolean())
            return Verdict::Ask;
        // False orders before True, so against the constant True a stored False gives -1, and Null
        // gives -1 against either constant.
        const int r = V.IsNull() ? -1 : Order(V.AsBoolean(), I.BoolConst);
        return ExprRelationHolds(I.Relation, r) ? Verdict::True : Verdict::False;
    }
    case Op::BooleanField:
        // A field standing alone as a condition has no relation to rank a Null by, so here Null
        // really is Unknown.
        if (V.IsNullOrEmpty())
            return Verdict::Unknown;
        if (!V.IsBoolean())
            return Verdict::Ask;
        return V.AsBoolean() ? Verdict::True : Verdict::False;
    case Op::Text: return Pure ? Verdict::Ask : TextVerdict(I, V, IgnoreCase);
    case Op::Like:
        // Null and unassigned may still be matched in a batch, because ExprTextOf turns them into
        // empty text without a conversion.
        if (Pure && !V.IsStr() && !V.IsNullOrEmpty())
            return Verdict::Ask;
        return LikeVerdict(I, V, IgnoreCase);
    case Op::Blank:
    case Op::NotBlank: {
        // An empty string counts as blank like Null does. Blank and NotBlank are exact opposites
        // and neither gives Unknown.
        const bool blank = V.IsStr() ? V.StringView().isEmpty() : V.IsNullOrEmpty();
        return blank == (I.Kind == Op::Blank) ? Verdict::True : Verdict::False;
    }
    default: return Verdict::Ask;
    }
}

// The general evaluator answers the nodes handed over.
struct TFilterProgramVo::TAskGeneral
{
    static constexpr bool Pure = false;
    const IFilterProgramFallbackVo& General;
    TExprTruthVo NodeTruth(int Node) const { return General.NodeTruth(Node); }
};

// Nobody answers them: the record stays undecided (the rest of its answer is ignored).
struct TFilterProgramVo::TGiveUp
{
    static constexpr bool Pure = true;
    // Mutable because Eval takes the nodes object as const.
    mutable bool Undecided = false;
    TExprTruthVo NodeTruth(int) const
    {
        // The mark stays even if the rest of the expression settles the result. When the left side
        // of an AND is handed over and the right side is False, the record is still undecided,
        // because the general evaluator would run the left side first and might raise an error
        // there.
        Undecided = true;
        return TExprTruthVo::Unknown;
    }
};

// Walks the instructions from Index down. TNodes decides what happens to a node handed over:
// TAskGeneral calls the general evaluator, TGiveUp marks the record undecided. Its Pure constant
// reaches Decide from here, so one walk serves both single records and batches.
template <typename TAccess, typename TNodes>
TExprTruthVo TFilterProgramVo::Eval(int Index, const TAccess& Record, bool IgnoreCase, const TNodes& Nodes) const
{
    const Instr& I = FInstrs[size_t(Index)];
    switch (I.Kind) {
    case Op::And:
    case Op::Or: {
        // AND stops at the first False, OR at the first True; Null is unknown otherwise.
        const TExprTruthVo decisive = I.Kind == Op::And ? TExprTruthVo::False : TExprTruthVo::True;
        const TExprTruthVo l = Eval(I.Left, Record, IgnoreCase, Nodes);
        if (l == decisive)
            return decisive;
        // An Unknown on the left does not stop the walk, since the right side can still be
        // decisive: Unknown AND False is False, Unknown OR True is True.
        const TExprTruthVo r = Eval(I.Right, Record, IgnoreCase, Nodes);
        if (r == decisive)
            return decisive;
        if (l == TExprTruthVo::Unknown || r == TExprTruthVo::Unknown)
            return TExprTruthVo::Unknown;
        // Neither side was decisive and neither is Unknown, so both hold the opposite value: True
        // for AND, False for OR.
        return decisive == TExprTruthVo::True ? TExprTruthVo::False : TExprTruthVo::True;
    }
    case Op::Not: {
        const TExprTruthVo t = Eval(I.Left, Record, IgnoreCase, Nodes);
        if (t == TExprTruthVo::Unknown)
            return t;
        return t == TExprTruthVo::True ? TExprTruthVo::False : TExprTruthVo::True;
    }
    case Op::General: return Nodes.NodeTruth(I.Node);
    default: {
        const Variant* v = Record.Value(I.Column);
        const Verdict d = v ? Decide(I, *v, IgnoreCase, TNodes::Pure) : Verdict::Ask;
        // The cast relies on Verdict and TExprTruthVo sharing their first three values, which the
        // header asserts. Ask has no counterpart and must be dealt with before it.
        return d == Verdict::Ask ? Nodes.NodeTruth(I.Node) : TExprTruthVo(d);
    }
    }
}

TExprTruthVo TFilterProgramVo::Run(const TFilterMemRecordAccessVo& Record, bool IgnoreCase,
                                   const IFilterProgramFallbackVo& Fallback) const
{
    if (FInstrs.empty())
        return TExprTruthVo::Unknown;
    return Eval(int(FInstrs.size()) - 1, Record, IgnoreCase, TAskGeneral{Fallback});
}

TExprTruthVo TFilterProgramVo::Run(const TFilterSourceAccessVo& Record, bool IgnoreCase,
                                   const IFilterProgramFallbackVo& Fallback) const
{
    if (FInstrs.empty())
        return TExprTruthVo::Unknown;
    return Eval(int(FInstrs.size()) - 1, Record, IgnoreCase, TAskGeneral{Fallback});
}

// ---- Many records at once ----------------------------------------------------------------------

namespace {

// Below this many records a batch is not worth a thread; chunks are claimed this many at a time.
constexpr std::size_t ParallelMinimum = 1 << 16;
constexpr std::size_t ChunkSize = 1 << 13;
constexpr unsigned MaxWorkers = 8;

} // namespace

namespace {

// How far ahead of the record being decided its parts are asked for: the record first, its
// values once the record has arrived, the characters of its texts once the values have.
constexpr std::size_t RecordAhead = 24;
constexpr std::size_t ValueAhead = 16;
constexpr std::size_t TextAhead = 8;

inline void PrefetchHint(const void* Address)
{
#if defined(__GNUC__) || defined(__clang__)
    // A prefetch is a mere hint and does not fault on a bad address, so the pointer needs no check
    // here.
    __builtin_prefetch(Address);
#else
    Q_UNUSED(Address);
#endif
}

} // namespace

// Records lie scattered over the heap; asking for the next ones ahead hides most of the wait.
template <typename TRecordAt>
void TFilterProgramVo::PrefetchAhead(const TRecordAt& RecordAt, std::size_t I, std::size_t Count) const
{
    if (I + RecordAhead < Count)
        PrefetchHint(RecordAt(I + RecordAhead));
    // Near the end of the range there is no such record, and nullptr skips the step.
    const TMemoryRecordVo* valuesOf = I + ValueAhead < Count ? RecordAt(I + ValueAhead) : nullptr;
    if (valuesOf) {
        const auto& data = valuesOf->Data();
        for (int c : FColumns)
            if (size_t(c) < data.size())
                PrefetchHint(&data[size_t(c)]);
    }
    const TMemoryRecordVo* textsOf = I + TextAhead < Count ? RecordAt(I + TextAhead) : nullptr;
    if (textsOf) {
        const auto& data = textsOf->Data();
        // Only strings have characters to fetch, and a column beyond the record is passed over
        // here, as the deciding code deals with it.
        for (int c : FTextColumns)
            if (size_t(c) < data.size() && data[size_t(c)].IsStr())
                PrefetchHint(data[size_t(c)].StringView().data());
    }
}

void TFilterProgramVo::ReadAhead(const TMemoryRecordVo& Rec) const
{
    const TRecordsListVo* list = Rec.RecordsList();
    // Without a list, a place in it or a column to read there is nothing to look ahead to. The
    // index test must precede the cast to size_t below, which would turn -1 into a huge position.
    if (!list || Rec.Index() < 0 || FColumns.empty())
        return;
    PrefetchAhead([list](std::size_t At) -> const TMemoryRecordVo* { return list->Rec(int(At)); },
                  std::size_t(Rec.Index()), std::size_t(list->Count()));
}

bool TFilterProgramVo::CanPrefilter() const
{
    // Only the root is looked at. A General node deeper down may still be skipped for some
    // records, when an AND or OR stops before reaching it.
    return !FInstrs.empty() && FInstrs.back().Kind != Op::General;
}

void TFilterProgramVo::PrefilterRange(const TMemoryRecordVo* const* Recs, std::size_t Count, bool IgnoreCase,
                                      std::uint8_t* Verdicts) const
{
    const int root = int(FInstrs.size()) - 1;
    for (std::size_t i = 0; i < Count; ++i) {
        // Count is that of this range, so the reading ahead stops at the end of the chunk and does
        // not run into the next one.
        PrefetchAhead([Recs](std::size_t At) { return Recs[At]; }, i, Count);
        std::uint8_t verdict = 2;
        // The catch must stay inside the loop: it limits a failure to one record, which keeps
        // verdict 2, and an exception that left a worker thread would end the process.
        try {
            // Made anew for each record, so that an undecided one does not mark those after it.
            const TGiveUp nodes;
            const TExprTruthVo t = Eval(root, TFilterMemRecordAccessVo{Recs[i]}, IgnoreCase, nodes);
            // Unknown becomes 0 like False, since a filter keeps a record only when its condition
            // is True.
            if (!nodes.Undecided)
                verdict = t == TExprTruthVo::True ? 1 : 0;
        } catch (...) {
            // Nothing here raises by design; a record that did is left to the record-by-record path.
        }
        Verdicts[i] = verdict;
    }
}

void TFilterProgramVo::Prefilter(const TMemoryRecordVo* const* Recs, std::size_t Count, bool IgnoreCase,
                                 std::uint8_t* Verdicts) const
{
    if (!CanPrefilter()) {
        std::fill(Verdicts, Verdicts + Count, std::uint8_t(2));
        return;
    }
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    const unsigned chunks = unsigned((Count + ChunkSize - 1) / ChunkSize);
    // For 70000 records on 16 cores there are 9 chunks and min(16, 8, 9) = 8 workers. Below 65536
    // records the calling thread works alone.
    const unsigned workers = Count < ParallelMinimum ? 1u : std::min({cores, MaxWorkers, chunks});
    std::atomic<std::size_t> next{0};
    // Each fetch_add hands out a different start, so no two threads write the same part of
    // Verdicts and no lock is needed. A quick worker simply claims more chunks. The captures are
    // references to locals, which is why all threads are joined before returning.
    const auto work = [&] {
        for (std::size_t from = next.fetch_add(ChunkSize); from < Count; from = next.fetch_add(ChunkSize))
            PrefilterRange(Recs + from, std::min(ChunkSize, Count - from), IgnoreCase, Verdicts + from);
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    try {
        // Counts from 1 because the calling thread is itself one of the workers.
        for (unsigned w = 1; w < workers; ++w)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread does the rest.
    }
    work();
    // This also covers the case where only some threads could be started; destroying a std::thread
    // that was not joined would end the process.
    for (std::thread& t : threads)
        t.join();
}

// ---- Text ----------------------------------------------------------------------------------------

namespace {

// Indexed by the distance from coEQ, so the names must follow the order of the operators in
// TCANOperator.
const char* const RelationNames[] = {"EQ", "NE", "GT", "LT", "GE", "LE"};

QString RelationName(TCANOperator op)
{
    if (op < coEQ || op > coLE)
        return QStringLiteral("OP%1").arg(int(op));
    return QLatin1String(RelationNames[op - coEQ]);
}

QString Quoted(const QString& s)
{
    // Doubles the quotes inside the text, so O'Hara is shown as 'O''Hara'. The replacement works
    // on a copy.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

// Writes the instruction and, by recursion, its operands. Fields appear with their one-based
// number, so column 2 is shown as #3.
QString TFilterProgramVo::InstrText(int Index) const
{
    const Instr& I = FInstrs[size_t(Index)];
    const QString field = QStringLiteral("#%1").arg(I.Column + 1);
    const char* const caseRules[] = {"ds", "cs", "ci"}; // CaseRule order
    const QString cs = QLatin1String(caseRules[int(I.Case)]);
    switch (I.Kind) {
    case Op::And:
    case Op::Or:
        return (I.Kind == Op::And ? QStringLiteral("AND(") : QStringLiteral("OR(")) + InstrText(I.Left)
               + QStringLiteral(", ") + InstrText(I.Right) + QLatin1Char(')');
    case Op::Not: return QStringLiteral("NOT(") + InstrText(I.Left) + QLatin1Char(')');
    case Op::General: return QStringLiteral("GENERAL(node %1)").arg(I.Node);
    case Op::Number:
        // Seventeen significant digits are enough to tell any two doubles apart.
        return QStringLiteral("NUM_%1(%2, %3)")
            .arg(RelationName(I.Relation), field,
                 I.FloatConst ? QString::number(I.DoubleConst, 'g', 17) : QString::number(I.IntConst));
    case Op::Time:
        return QStringLiteral("TIME_%1%2(%3, %4)")
            .arg(RelationName(I.Relation), I.WholeSecondsEq ? QStringLiteral("[s]") : QString(), field,
                 QString::number(I.DoubleConst, 'g', 17));
    case Op::Boolean:
        return QStringLiteral("BOOL_%1(%2, %3)")
            .arg(RelationName(I.Relation), field, I.BoolConst ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case Op::BooleanField: return QStringLiteral("FIELD(%1)").arg(field);
    case Op::Text:
        // The field and the constant are filled in by the last call, together, so a constant that
        // contains something like %1 is not taken for a placeholder.
        return QStringLiteral("TEXT_%1[%2,%3](%4, %5)")
            .arg(RelationName(I.Relation), cs)
            .arg(I.PartialLength)
            .arg(field, Quoted(FTexts[size_t(I.Text)]));
    case Op::Like: {
        const TLikePatternVo& p = FLikes[size_t(I.Text)];
        return QStringLiteral("LIKE[%1,%2](%3, %4)").arg(cs, p.Shape(), field, Quoted(p.Pattern()));
    }
    case Op::Blank: return QStringLiteral("ISBLANK(%1)").arg(field);
    case Op::NotBlank: return QStringLiteral("NOTBLANK(%1)").arg(field);
    }
    return QString();
}

QString TFilterProgramVo::ProgramText() const
{
    return FInstrs.empty() ? QString() : InstrText(int(FInstrs.size()) - 1);
}

} // namespace vorlane
