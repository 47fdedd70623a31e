#pragma once
// TFilterProgramVo: the fast form of a filter expression's logic. AND, OR and NOT over
// conditions on one field against a constant (numbers, dates, Booleans, texts, LIKE, IS NULL)
// become instructions that read the record's stored values in place: no variant is copied and
// nothing is allocated per record.
// Invariants:
//  - the program answers exactly what the general evaluator answers (same Null rules, the same
//    conversions and comparisons, the same errors): an instruction decides a record only for the
//    value kinds it was written for and hands every other case (and every node it has no
//    instruction for) to the general evaluator, node by node;
//  - operands are evaluated left to right and AND / OR stop where the general evaluator stops,
//    so an error is raised by the same records;
//  - instructions point at their operands by index; the root is the last instruction;
//  - a batch (Prefilter) decides only what needs nothing but the stored values, leaves every
//    other record to Run, and gives the same answers on any thread and in any split.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "memtable/FilterProgramVoLike.h"
#include "platform/core/Variant.h"
#include "platform/db/FilterExprParser.h"

namespace vorlane {

class IExprRecordSourceVo;
class TMemoryRecordVo;

// ---- How expressions read values (shared with the general evaluator) ---------------------------

//! Three-valued truth: Null (and unassigned) is unknown.
enum class TExprTruthVo : quint8 { False, True, Unknown };

//! Null and unassigned are unknown, other values are read as Booleans (which may raise).
TExprTruthVo ExprTruthOf(const Variant& Value);
//! The text a comparison sees: strings as they are, Null and unassigned as empty text.
QString ExprTextOf(const Variant& Value);
//! Whether relation Op (coEQ … coLE) holds for a three-way result R.
bool ExprRelationHolds(TCANOperator Op, int R) noexcept;
bool ExprIsDateTimeValue(const Variant& Value) noexcept;
//! Whole seconds of a date-time, as a linear count (the milliseconds dropped).
qint64 ExprWholeSeconds(const Variant& Value);

// ---- Record access -----------------------------------------------------------------------------

//! The current values of a memory record; a column outside the record is left to the general
//! evaluator (which raises the list-index error).
struct TFilterMemRecordAccessVo
{
    const TMemoryRecordVo* Rec;
    const Variant* Value(int Column) const;
};

//! Record Index of a record source.
struct TFilterSourceAccessVo
{
    const IExprRecordSourceVo* Source;
    int Index;
    const Variant* Value(int Column) const;
};

//! The general evaluator, for the nodes the program hands over.
class IFilterProgramFallbackVo
{
public:
    virtual ~IFilterProgramFallbackVo() = default;
    //! The truth of tree node Node for the record being filtered.
    virtual TExprTruthVo NodeTruth(int Node) const = 0;
};

class TFilterProgramVo
{
public:
    //! Builds the program of a checked filter tree. Constants are the values the general
    //! evaluator reads for the constant nodes (by node index, unassigned for other nodes);
    //! UnderscoreWild is the LIKE rule the tree's constant patterns were compiled with.
    TFilterProgramVo(const TFilterExpr& Expr, const std::vector<Variant>& Constants, bool UnderscoreWild);

    //! The truth of the expression for one record. IgnoreCase is the dataset's case rule at this
    //! moment (read by plain text comparisons and LIKE; see UsesCaseRule).
    TExprTruthVo Run(const TFilterMemRecordAccessVo& Record, bool IgnoreCase,
                     const IFilterProgramFallbackVo& Fallback) const;
    TExprTruthVo Run(const TFilterSourceAccessVo& Record, bool IgnoreCase,
                     const IFilterProgramFallbackVo& Fallback) const;

    //! Answers for many records without the general evaluator: Verdicts[i] is 1 when Recs[i] is
    //! in the filter, 0 when not, and 2 when only Run can tell (a node or a value kind the
    //! program hands over, or a comparison through the collation). It reads the records and
    //! nothing else and raises nothing; a large batch runs in parallel chunks, and the answers
    //! do not depend on how it is split. The records must not change while it runs.
    void Prefilter(const TMemoryRecordVo* const* Recs, std::size_t Count, bool IgnoreCase,
                   std::uint8_t* Verdicts) const;
    //! A hint for a caller walking a records list in store order: asks the memory for the parts
    //! of the records after Rec that the program reads. Reads nothing that it decides on.
    void ReadAhead(const TMemoryRecordVo& Rec) const;
    //! Prefilter decides something for some records: the root is not left to the general evaluator.
    bool CanPrefilter() const;

    //! Some instruction reads the dataset's case rule when evaluating.
    bool UsesCaseRule() const { return FUsesCaseRule; }
    //! A readable form, for tests and diagnostics: AND(NUM_GT(#3, 500), LIKE[ci,prefix](#4, 'A%')),
    //! GENERAL(node) where the general evaluator decides.
    QString ProgramText() const;

private:
    struct TBuilder;
    friend struct TBuilder;

    enum class Op : quint8 {
        And,
        Or,
        Not,
        General,      //!< the general evaluator's truth of Node
        Number,       //!< numeric field against a number
        Time,         //!< date-time field against a date-time or a number
        Boolean,      //!< Boolean field against a Boolean
        BooleanField, //!< a Boolean field as a condition
        Text,         //!< text comparison through the locale's collation
        Like,         //!< field LIKE a constant pattern
        Blank,        //!< IS NULL (blank text counts)
        NotBlank
    };
    //! Where a text comparison or LIKE takes its case rule from.
    enum class CaseRule : quint8 { Dataset, Sensitive, Insensitive };
    //! A condition's answer for one value; Ask hands the node to the general evaluator.
    enum class Verdict : quint8 { False, True, Unknown, Ask };
    static_assert(int(Verdict::False) == int(TExprTruthVo::False) && int(Verdict::True) == int(TExprTruthVo::True)
                  && int(Verdict::Unknown) == int(TExprTruthVo::Unknown));

    struct Instr
    {
        Op Kind = Op::General;
        TCANOperator Relation = coNOTDEFINED;
        CaseRule Case = CaseRule::Dataset;
        bool FloatConst = false;     //!< Number: the constant is a float (else an integer)
        bool DoubleExact = false;    //!< Number: the constant is exactly a double
        bool WholeSecondsEq = false; //!< Time: "=" compares whole seconds
        bool BoolConst = false;
        int Node = -1;
        int Column = -1;
        int Left = -1;
        int Right = -1;
        int PartialLength = 0;
        int Text = -1; //!< Text: index into FTexts; Like: into FLikes
        qint64 IntConst = 0;
        double DoubleConst = 0;
        long double WideConst = 0;
        qint64 SecondsConst = 0;
    };

    struct TAskGeneral;
    struct TGiveUp;

    //! TNodes answers the nodes the program hands over (TAskGeneral or TGiveUp).
    template <typename TAccess, typename TNodes>
    TExprTruthVo Eval(int Index, const TAccess& Record, bool IgnoreCase, const TNodes& Nodes) const;
    //! Pure: decide only what needs nothing beyond the value (no collation, no value-to-text).
    Verdict Decide(const Instr& I, const Variant& V, bool IgnoreCase, bool Pure) const;
    //! Hints for the records RecordAt(I + k) a few places ahead (k below Count - I).
    template <typename TRecordAt>
    void PrefetchAhead(const TRecordAt& RecordAt, std::size_t I, std::size_t Count) const;
    void PrefilterRange(const TMemoryRecordVo* const* Recs, std::size_t Count, bool IgnoreCase,
                        std::uint8_t* Verdicts) const;
    Verdict NumberVerdict(const Instr& I, const Variant& V) const;
    Verdict TimeVerdict(const Instr& I, const Variant& V) const;
    Verdict TextVerdict(const Instr& I, const Variant& V, bool IgnoreCase) const;
    Verdict LikeVerdict(const Instr& I, const Variant& V, bool IgnoreCase) const;
    bool IgnoresCase(const Instr& I, bool DatasetIgnoresCase) const;

    QString InstrText(int Index) const;

    std::vector<Instr> FInstrs;
    std::vector<QString> FTexts;
    std::vector<TLikePatternVo> FLikes;
    bool FUsesCaseRule = false;
    //! The columns the instructions read; those whose texts they read.
    std::vector<int> FColumns;
    std::vector<int> FTextColumns;
};

} // namespace vorlane
