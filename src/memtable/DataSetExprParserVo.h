#pragma once
// TDataSetExprParserVo: one compiled filter or aggregate expression of a memory table and its
// evaluation against one record (filter mode) or over the accountable records of a view
// (aggregate mode).
// Invariants:
//  - the text is parsed once, in ParseExpression; evaluation never re-parses. Everything that
//    can be settled then is settled then: field columns, constant values (date-times already cut
//    to whole seconds), function identities and argument counts, LIKE patterns with a constant
//    text, unsupported node classes and operators;
//  - a failed ParseExpression keeps the previous expression;
//  - evaluation reads records only through IExprRecordSourceVo (or a memory record's values, in
//    place) and keeps no state between calls, so one expression may be evaluated from nested
//    calls (an aggregate inside a filter pass);
//  - in filter mode the logic also has a fast form (TFilterProgramVo) that answers the filter
//    questions; it gives the general evaluator's answers and errors, and Evaluate always walks
//    the general steps.
// The dataset's filter options are read when parsing (partial compare, compare nodes) and again
// when evaluating (the case rule of plain comparisons, LIKE and IN).
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"
#include "platform/db/FilterExprParser.h"

namespace vorlane {

class TDataSet;
class TMemoryRecordVo;
class TRecordBuffer;

enum TDataSetExprParserTypeVo : int { dsptFilterVo, dsptAggregateVo };

//! Read access to the records an expression runs on: one record for a filter, the accountable
//! records of a view (in view order) for an aggregate.
class IExprRecordSourceVo
{
public:
    virtual ~IExprRecordSourceVo() = default;
    virtual int ExprRecordCount() const = 0;
    //! The current value of column FieldIndex (0-based, = field number - 1) of record Index.
    virtual const Variant& ExprFieldValue(int Index, int FieldIndex) const = 0;
};

//! What an expression needs from its dataset besides the records.
class IDataSetExprHostVo : public IFilterExprFieldSource
{
public:
    virtual TFilterOptions ExprFilterOptions() const = 0;
    //! The dataset's current value of a field, for field nodes evaluated without records.
    virtual Variant ExprCurrentFieldValue(int FieldNo, const QString& FieldName) const = 0;
};

class TDataSetExprParserVo
{
public:
    //! Fields are the dataset's data and internal calculated fields, FieldNo = record column + 1;
    //! options are its FilterOptions.
    TDataSetExprParserVo(TDataSet* DataSet, TDataSetExprParserTypeVo ExprParserType);
    //! For a store without a TDataSet; Host must outlive the expression.
    TDataSetExprParserVo(const IDataSetExprHostVo* Host, TDataSetExprParserTypeVo ExprParserType);
    ~TDataSetExprParserVo();
    TDataSetExprParserVo(const TDataSetExprParserVo&) = delete;
    TDataSetExprParserVo& operator=(const TDataSetExprParserVo&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    TDataSetExprParserTypeVo ExprParserType() const { return FExprParserType; }

    // --- Parsing -----------------------------------------------------------------------------
    //! Compiles Expr; an empty text leaves nothing parsed. Parse errors propagate
    //! (EFilterExprError and the messages of unsupported trees) and keep the previous expression.
    void ParseExpression(const QString& Expr);
    //! Takes a tree compiled elsewhere (kept or streamed); it is checked as a parsed one is, and
    //! an unsupported tree raises and keeps the previous expression.
    void SetExprData(TFilterExpr Expr);
    bool HasData() const { return FExprDataSize > 0; }
    //! Number of nodes of the compiled tree; 0 when nothing has been parsed.
    int ExprDataSize() const { return FExprDataSize; }
    const TFilterExpr& ExprData() const;

    // --- Filter mode -------------------------------------------------------------------------
    //! The expression on Rec's current values, as a Boolean (Null is False); False when nothing
    //! has been parsed. Asks the memory for the records that follow Rec in its list, for the
    //! caller that walks the list in order (a hint: nothing else is read).
    bool IsCurRecordInFilter(const TMemoryRecordVo* Rec) const;
    //! The same on record Index of any record source.
    bool IsRecordInFilter(const IExprRecordSourceVo& Source, int Index) const;
    //! The filter's answers for Count memory records (none null) at once, for a caller that
    //! filters a whole list: Verdicts[i] is 1 when Recs[i] is in the filter, 0 when it is not,
    //! and 2 when only IsCurRecordInFilter can tell (the general evaluator decides there, and may
    //! raise, so the caller asks record by record, in order). Raises nothing; a large batch is
    //! evaluated in parallel chunks with the same answers. The records must not change while it
    //! runs: a caller with record handlers that may change them filters record by record. All 2
    //! when nothing has been parsed or in aggregate mode.
    void PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts) const;
    //! The fast form of the filter, for tests and diagnostics (see TFilterProgramVo::ProgramText);
    //! empty when nothing has been parsed or in aggregate mode.
    QString FilterProgramText() const;
    //! Record buffers are not filtered here.
    bool IsCurRecordBufInFilter(const TRecordBuffer* Buffer) const;

    // --- Aggregate mode ----------------------------------------------------------------------
    //! The expression over the accountable records; False when nothing has been parsed.
    Variant CalcAggregateValue(const IExprRecordSourceVo& AccountableRecords) const;
    //! The same over Count records handed out by RecordAt (a view's GetAccountableRecord).
    Variant CalcAggregateValue(int Count, const std::function<const TMemoryRecordVo*(int)>& RecordAt) const;

    // --- Any mode ----------------------------------------------------------------------------
    //! The raw value on record Index of Source; with no Source field nodes read the dataset's
    //! current values. Unassigned when nothing has been parsed.
    Variant Evaluate(const IExprRecordSourceVo* Source, int Index) const;

    //! Module-wide: when set, "_" in LIKE patterns is an ordinary character. Off by default;
    //! patterns read it when they are compiled.
    static void SetLikeUnderscoreIsLiteral(bool Value);
    static bool LikeUnderscoreIsLiteral();

private:
    struct TProgram;

    TFilterOptions CurrentFilterOptions() const;
    template <typename TAccess>
    bool FastFilterAccepts(const TAccess& Record, const IExprRecordSourceVo& Source, int Index) const;

    TDataSet* FDataSet = nullptr;
    std::unique_ptr<IDataSetExprHostVo> FOwnedHost;
    const IDataSetExprHostVo* FHost = nullptr;
    TDataSetExprParserTypeVo FExprParserType;
    std::unique_ptr<TProgram> FExprData;
    int FExprDataSize = 0;
};

} // namespace vorlane
