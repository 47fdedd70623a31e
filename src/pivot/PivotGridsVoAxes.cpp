// PivotGridsVo: the axis tables and the two aggregate passes.
// Every table comes from one ordered walk over base positions sorted by the keys it needs:
// ordering is by key codes (counting sorts, stable), comparing is by key codes, and only
// emitted lines turn codes back into values.
// Invariants: an axis table lists for K keys each distinct key tuple (%RecType 0), then after
// each group its subtotal lines innermost first (%RecType = number of total keys) and the grand
// total (%RecType K) last; an aggregate line for a prefix of L keys holds the values of exactly
// the records sharing that prefix, and carries "%RowRecType"/"%ColRecType" besides "%RecType" 1.
#include <QHash>
#include <QList>
#include <algorithm>
#include <numeric>

#include "memtable/MemTableDataVo.h"
#include "pivot/PivotGridsVo.h"
#include "pivot/PivotGridsVo_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

constexpr int TickEvery = 16384;

using TTickVo = std::function<void()>;
using TCalculatorSetVo = std::vector<std::unique_ptr<TPivotGridAggregateFunctionCalculatorVo>>;

TPivotColumnDefVo IntegerColumn(const QString& Name)
{
    return {Name, ftInteger, 0, 0, QString()};
}

//! Sorts Positions by the codes of Keys, the first key outermost.
void SortByKeys(const TPivotBuildStateVo& S, std::vector<quint32>& Positions, const std::vector<int>& Keys,
                const TTickVo& Tick)
{
    for (auto It = Keys.rbegin(); It != Keys.rend(); ++It) {
        SortPositionsByCodeVo(Positions, S.KeyCodes[std::size_t(*It)], S.KeyRanges[std::size_t(*It)]);
        Tick();
    }
}

std::vector<int> KeyRange(int From, int Count)
{
    std::vector<int> Keys(std::size_t(std::max(0, Count)));
    std::iota(Keys.begin(), Keys.end(), From);
    return Keys;
}

//! The lines of an axis table over Keys for Positions sorted by them. Extra, when set, fills the
//! columns after "%RecType" of each line.
void FillAxisTable(TPivotMemTableVo* Table, const TPivotBuildStateVo& S, const std::vector<int>& Keys,
                   const std::vector<quint32>& Positions, int ExtraCount,
                   const std::function<void(std::vector<Variant>& Values)>& Extra, const TTickVo& Tick)
{
    const int K = int(Keys.size());
    std::vector<Variant> Values(std::size_t(K + 1 + ExtraCount));
    auto Emit = [&](quint32 Pos, int SetKeys, int RecType) {
        for (int j = 0; j < K; ++j) {
            const int Key = Keys[std::size_t(j)];
            Values[std::size_t(j)] = j < SetKeys ? S.KeyValue(Key, S.KeyCodes[std::size_t(Key)][Pos]) : Variant::Null();
        }
        Values[std::size_t(K)] = Variant(RecType);
        if (Extra)
            Extra(Values);
        Table->AppendValues(Values.data(), int(Values.size()));
    };
    auto FirstDifference = [&](quint32 A, quint32 B) {
        for (int j = 0; j < K; ++j) {
            const std::vector<quint32>& Codes = S.KeyCodes[std::size_t(Keys[std::size_t(j)])];
            if (Codes[A] != Codes[B])
                return j;
        }
        return K;
    };
    auto CloseGroups = [&](quint32 Last, int Down) {
        Emit(Last, K, 0);
        for (int k = K - 2; k >= Down; --k)
            Emit(Last, k + 1, K - 1 - k);
    };
    Table->BeginFill();
    const auto Finish = MakeScopeExit([&] { Table->EndFill(); });
    for (std::size_t i = 1; i < Positions.size(); ++i) {
        const int D = FirstDifference(Positions[i - 1], Positions[i]);
        if (D < K)
            CloseGroups(Positions[i - 1], D);
        if (i % TickEvery == 0)
            Tick();
    }
    if (!Positions.empty()) {
        CloseGroups(Positions.back(), 0);
        Emit(Positions.back(), 0, K);
    }
}

//! One ordered aggregate pass. KeyOrder gives the state key at each position of the key vector;
//! keys where Active is false never break a group. Sets[L] (SetLo <= L <= Hi) gathers the
//! records since the first L keys last changed; when the keys first differ at position D, levels
//! Hi down to max(D + 1, Lo) are handed to Emit and reset; after the last record Hi down to Lo.
struct TAggregatePassVo
{
    const TPivotBuildStateVo& S;
    const TRecordsListVo* Records;
    std::vector<int> KeyOrder;
    std::vector<bool> Active;
    int Lo = 1;
    int Hi = 0;
    int SetLo = 1;
    std::function<void(quint32 Prev, int L, const std::vector<Variant>& Values)> Emit;
    TTickVo Tick;

    //! Answers the final values of set SetLo (all records, when SetLo < Lo).
    std::vector<Variant> Run(const std::vector<quint32>& Positions)
    {
        const int V = int(S.ValueFunctions.size());
        std::vector<TCalculatorSetVo> Sets(std::size_t(Hi + 1));
        for (int L = SetLo; L <= Hi; ++L)
            for (int v = 0; v < V; ++v)
                Sets[std::size_t(L)].push_back(CreatePivotCalculatorVo(S.ValueFunctions[std::size_t(v)]));
        std::vector<Variant> Values(static_cast<std::size_t>(V));
        auto EmitLevel = [&](quint32 Prev, int L) {
            TCalculatorSetVo& Set = Sets[std::size_t(L)];
            for (int v = 0; v < V; ++v) {
                Values[std::size_t(v)] = Set[std::size_t(v)]->FinalizeAggregation();
                Set[std::size_t(v)]->ResetAggrHolder();
            }
            Emit(Prev, L, Values);
        };
        const int N = int(KeyOrder.size());
        std::vector<const std::vector<quint32>*> Codes;
        std::vector<int> Breaking;
        for (int t = 0; t < N; ++t)
            if (Active[std::size_t(t)]) {
                Codes.push_back(&S.KeyCodes[std::size_t(KeyOrder[std::size_t(t)])]);
                Breaking.push_back(t);
            }
        for (std::size_t i = 0; i < Positions.size(); ++i) {
            const quint32 Pos = Positions[i];
            if (i > 0) {
                const quint32 Prev = Positions[i - 1];
                int D = N;
                for (std::size_t b = 0; b < Codes.size(); ++b)
                    if ((*Codes[b])[Prev] != (*Codes[b])[Pos]) {
                        D = Breaking[b];
                        break;
                    }
                for (int L = Hi; L >= std::max(D + 1, Lo); --L)
                    EmitLevel(Prev, L);
            }
            const TRecDataValues& Data = Records->Rec(int(Pos))->Data();
            for (int v = 0; v < V; ++v) {
                const Variant& Value = Data[std::size_t(S.ValueColumns[std::size_t(v)])];
                for (int L = SetLo; L <= Hi; ++L)
                    Sets[std::size_t(L)][std::size_t(v)]->AggrValue(Value);
            }
            if ((i + 1) % TickEvery == 0)
                Tick();
        }
        if (!Positions.empty())
            for (int L = Hi; L >= Lo; --L)
                EmitLevel(Positions.back(), L);
        std::vector<Variant> Totals(static_cast<std::size_t>(V), Variant::Null());
        if (SetLo < Lo && !Positions.empty())
            for (int v = 0; v < V; ++v)
                Totals[std::size_t(v)] = Sets[std::size_t(SetLo)][std::size_t(v)]->FinalizeAggregation();
        return Totals;
    }
};

} // namespace

// ---- Axis tables ------------------------------------------------------------------------------------

void TPivotDataSourceVo::MakeColsRowsTables()
{
    const TPivotBuildStateVo& S = *FState;
    const TTickVo Tick = [this] { ProgressTick(); };
    auto KeyDefs = [this](const std::vector<int>& Keys) {
        std::vector<TPivotColumnDefVo> Columns;
        for (const int Key : Keys) {
            const TField* Field = FBaseTable->Fields()->Fields(Key);
            Columns.push_back(FBaseTable->ColumnDef(Field->FieldName(), Field->DisplayLabel()));
        }
        Columns.push_back(IntegerColumn(PivotNames::RecType));
        return Columns;
    };
    const std::vector<int> RowKeys = KeyRange(0, S.RowKeyCount);
    const std::vector<int> ColKeys = KeyRange(S.RowKeyCount, S.ColKeyCount);

    ReportProgress(16);
    MakeBaseColsTable();
    const std::vector<quint32> Visible = S.VisiblePositions();
    std::vector<quint32> ByCols = Visible;
    SortByKeys(S, ByCols, ColKeys, Tick);
    FColsTable->Recreate(KeyDefs(ColKeys));
    FillAxisTable(FColsTable, S, ColKeys, ByCols, 0, nullptr, Tick);
    ReportProgress(17);

    ReportProgress(36);
    FRowsTable->Recreate(KeyDefs(RowKeys));
    FillAxisTable(FRowsTable, S, RowKeys, Visible, 0, nullptr, Tick);
    ReportProgress(37);
}

void TPivotDataSourceVo::MakeBaseColsTable()
{
    const TPivotBuildStateVo& S = *FState;
    const TTickVo Tick = [this] { ProgressTick(); };
    const int C = S.ColKeyCount;

    // The expanded states of the last build survive for the same column fields, by key tuple
    // and level (a Null key and a total line are told apart by %RecType).
    QHash<QList<Variant>, Variant> OldWidths;
    if (FBaseColsTable->Active()) {
        std::vector<TPivotColumnDefVo> Columns;
        for (const TField* Field : *FBaseColsTable->Fields())
            Columns.push_back(FBaseColsTable->ColumnDef(Field->FieldName(), Field->DisplayLabel()));
        FOldBaseColsTable->Recreate(Columns);
        const TRecordsListVo* Old = FBaseColsTable->MemTableData()->RecordsList();
        FOldBaseColsTable->BeginFill();
        for (int r = 0; r < Old->Count(); ++r)
            FOldBaseColsTable->AppendValues(Old->Rec(r)->Data().data(), int(Columns.size()));
        FOldBaseColsTable->EndFill();
        QStringList OldNames;
        for (int i = 0; i + 2 < int(Columns.size()); ++i)
            OldNames.append(Columns[std::size_t(i)].Name);
        if (OldNames.join(QLatin1Char(';')).compare(FColsFieldNames, Qt::CaseInsensitive) == 0)
            for (int r = 0; r < Old->Count(); ++r) {
                const TRecDataValues& Data = Old->Rec(r)->Data();
                OldWidths.insert(QList<Variant>(Data.begin(), Data.begin() + C + 1), Data[std::size_t(C + 1)]);
            }
    }

    std::vector<TPivotColumnDefVo> Columns;
    const std::vector<int> ColKeys = KeyRange(S.RowKeyCount, C);
    for (const int Key : ColKeys) {
        const TField* Field = FBaseTable->Fields()->Fields(Key);
        Columns.push_back(FBaseTable->ColumnDef(Field->FieldName(), Field->DisplayLabel()));
    }
    Columns.push_back(IntegerColumn(PivotNames::RecType));
    Columns.push_back(IntegerColumn(PivotNames::Width));
    FBaseColsTable->Recreate(Columns);
    std::vector<quint32> All(std::size_t(S.BaseCount()));
    std::iota(All.begin(), All.end(), 0u);
    SortByKeys(S, All, ColKeys, Tick);
    const Variant Expanded(-1);
    FillAxisTable(
        FBaseColsTable, S, ColKeys, All, 1,
        [&](std::vector<Variant>& Values) {
            Values[std::size_t(C + 1)] = OldWidths.value(QList<Variant>(Values.begin(), Values.begin() + C + 1),
                                                         Expanded);
        },
        Tick);
}

// ---- Aggregate tables -------------------------------------------------------------------------------

namespace {

//! The aggregate column of value field i: typed by its function.
TPivotColumnDefVo ValueColumnDef(TPivotMemTableVo* Base, const TPivotBuildStateVo& S, int i)
{
    const TField* Field = Base->Fields()->Fields(S.ValueColumns[std::size_t(i)]);
    TPivotColumnDefVo Column = Base->ColumnDef(Field->FieldName(), Field->DisplayLabel());
    const TFieldType Type = PivotResultFieldType(S.ValueFunctions[std::size_t(i)], Column.DataType);
    if (Type != Column.DataType) {
        Column.DataType = Type;
        Column.Size = 0;
        Column.Precision = 0;
    }
    return Column;
}

TPivotColumnDefVo KeyColumnDef(TPivotMemTableVo* Base, int Key)
{
    const TField* Field = Base->Fields()->Fields(Key);
    return Base->ColumnDef(Field->FieldName(), Field->DisplayLabel());
}

} // namespace

void TPivotDataSourceVo::MakeResultAggrTable()
{
    const TPivotBuildStateVo& S = *FState;
    const int R = S.RowKeyCount;
    const int C = S.ColKeyCount;
    const int N = S.KeyCount();
    const int V = int(S.ValueFunctions.size());
    std::vector<TPivotColumnDefVo> Columns;
    for (int K = 0; K < N; ++K)
        Columns.push_back(KeyColumnDef(FBaseTable, K));
    for (int i = 0; i < V; ++i)
        Columns.push_back(ValueColumnDef(FBaseTable, S, i));
    for (const QString& Name : {PivotNames::RecType, PivotNames::RowRecType, PivotNames::ColRecType})
        Columns.push_back(IntegerColumn(Name));
    FResultAggrTable->Recreate(Columns);

    std::vector<Variant> Line(Columns.size());
    TAggregatePassVo Pass{S,
                          FBaseTable->MemTableData()->RecordsList(),
                          KeyRange(0, N),
                          std::vector<bool>(std::size_t(N), true),
                          1,
                          N,
                          0,
                          nullptr,
                          [this] { ProgressTick(); }};
    Pass.Emit = [&](quint32 Prev, int L, const std::vector<Variant>& Values) {
        for (int K = 0; K < N; ++K)
            Line[std::size_t(K)] = K < L ? S.KeyValue(K, S.KeyCodes[std::size_t(K)][Prev]) : Variant::Null();
        std::copy(Values.begin(), Values.end(), Line.begin() + N);
        Line[std::size_t(N + V)] = Variant(1);
        Line[std::size_t(N + V + 1)] = Variant(R - std::min(L, R));
        Line[std::size_t(N + V + 2)] = Variant(C - std::max(0, L - R));
        FResultAggrTable->AppendValues(Line.data(), int(Line.size()));
    };
    FResultAggrTable->BeginFill();
    const auto Finish = MakeScopeExit([&] { FResultAggrTable->EndFill(); });
    const std::vector<Variant> GrandTotals = Pass.Run(S.VisiblePositions());
    // The grand-total row: one line per column line, its level in the first value column;
    // the last one (the grand total of both axes) takes the totals of all records.
    const TRecordsListVo* ColLines = FColsTable->MemTableData()->RecordsList();
    for (int r = 0; r < ColLines->Count(); ++r) {
        const TRecDataValues& Axis = ColLines->Rec(r)->Data();
        std::fill(Line.begin(), Line.end(), Variant::Null());
        std::copy(Axis.begin(), Axis.begin() + C, Line.begin() + R);
        const bool Last = r == ColLines->Count() - 1;
        if (Last)
            std::copy(GrandTotals.begin(), GrandTotals.end(), Line.begin() + N);
        else
            Line[std::size_t(N)] = Axis[std::size_t(C)];
        Line[std::size_t(N + V)] = Variant(1);
        Line[std::size_t(N + V + 1)] = Variant(R);
        Line[std::size_t(N + V + 2)] = Axis[std::size_t(C)];
        try {
            FResultAggrTable->AppendValues(Line.data(), int(Line.size()));
        } catch (const EVariantError&) {
            // A value column that cannot hold the level keeps it in "%ColRecType" only.
            Line[std::size_t(N)] = Variant::Null();
            FResultAggrTable->AppendValues(Line.data(), int(Line.size()));
        }
    }
}

void TPivotDataSourceVo::MakeTransResultAggrTable()
{
    const TPivotBuildStateVo& S = *FState;
    const int R = S.RowKeyCount;
    const int C = S.ColKeyCount;
    const int N = S.KeyCount();
    const int V = int(S.ValueFunctions.size());
    const TTickVo Tick = [this] { ProgressTick(); };
    // The key vector: column keys in front of the row keys.
    std::vector<int> KeyOrder = KeyRange(R, C);
    for (int K = 0; K < R; ++K)
        KeyOrder.push_back(K);
    std::vector<TPivotColumnDefVo> Columns;
    for (const int Key : KeyOrder)
        Columns.push_back(KeyColumnDef(FBaseTable, Key));
    for (int i = 0; i < V; ++i)
        Columns.push_back(ValueColumnDef(FBaseTable, S, i));
    for (const QString& Name :
         {PivotNames::RecType, PivotNames::ForGridAggrLevel, PivotNames::RowRecType, PivotNames::ColRecType})
        Columns.push_back(IntegerColumn(Name));
    FTransResultAggrTable->Recreate(Columns);

    ReportProgress(40);
    const std::vector<quint32> Visible = S.VisiblePositions();
    std::vector<Variant> Line(Columns.size());
    FTransResultAggrTable->BeginFill();
    try {
        for (int d = C; d >= 1; --d) {
            const int Lo = d == C ? 1 : C + 1;
            if (Lo > N - 1)
                continue;
            std::vector<bool> Active(static_cast<std::size_t>(N), true);
            for (int t = d; t < C; ++t)
                Active[std::size_t(t)] = false;
            std::vector<quint32> Order = Visible;
            SortByKeys(S, Order, std::vector<int>(KeyOrder.begin(), KeyOrder.begin() + d), Tick);
            TAggregatePassVo Pass{
                S, FBaseTable->MemTableData()->RecordsList(), KeyOrder, Active, Lo, N - 1, Lo, nullptr, Tick};
            Pass.Emit = [&](quint32 Prev, int L, const std::vector<Variant>& Values) {
                for (int t = 0; t < N; ++t) {
                    const int Key = KeyOrder[std::size_t(t)];
                    Line[std::size_t(t)] = t < L && Active[std::size_t(t)]
                                               ? S.KeyValue(Key, S.KeyCodes[std::size_t(Key)][Prev])
                                               : Variant::Null();
                }
                std::copy(Values.begin(), Values.end(), Line.begin() + N);
                Line[std::size_t(N + V)] = Variant(1);
                Line[std::size_t(N + V + 1)] = Variant(d);
                Line[std::size_t(N + V + 2)] = Variant(R - std::max(0, L - C));
                Line[std::size_t(N + V + 3)] = Variant(C - std::min(L, d));
                FTransResultAggrTable->AppendValues(Line.data(), int(Line.size()));
            };
            Pass.Run(Order);
            ReportProgress(d == C ? 60 : FPercent);
        }
    } catch (...) {
        FTransResultAggrTable->EndFill();
        throw;
    }
    FTransResultAggrTable->EndFill();
    ReportProgress(80);
}

} // namespace vorlane
