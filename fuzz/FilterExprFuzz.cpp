// Fuzz target for the filter-expression parser and the expression evaluator. The first byte
// picks the mode and filter options (bit 0 aggregate mode, bit 1 case-insensitive, bit 2 no
// partial compare); the rest is the expression as UTF-8. Texts that parse are evaluated on a
// few records. Library exceptions are the expected outcome of bad input; a crash, a hang, a
// tree whose operands do not precede their node, or any other exception is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "memtable/DataSetExprParserVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

using namespace vorlane;

namespace {

class FuzzHost : public IDataSetExprHostVo
{
public:
    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        static const struct
        {
            const char* Name;
            TFieldType Type;
        } Fields[] = {{"Id", ftInteger},     {"Name", ftWideString}, {"Price", ftFloat},  {"Born", ftDate},
                      {"Stamp", ftDateTime}, {"Active", ftBoolean},  {"Qty", ftSmallint}, {"Tm", ftTime}};
        for (int i = 0; i < int(std::size(Fields)); ++i)
            if (Name.compare(QLatin1String(Fields[i].Name), Qt::CaseInsensitive) == 0)
                return TFilterExprFieldInfo{i + 1, Fields[i].Type};
        return std::nullopt;
    }
    TFilterOptions ExprFilterOptions() const override { return Options; }
    Variant ExprCurrentFieldValue(int, const QString&) const override { return Variant::Null(); }

    TFilterOptions Options;
};

class FuzzRows : public IExprRecordSourceVo
{
public:
    FuzzRows()
    {
        Data.push_back({Variant(1), Variant(QStringLiteral("abc")), Variant(2.5),
                        Variant::FromDateTime(EncodeDate(2020, 1, 15)),
                        Variant::FromDateTime(EncodeDateTime(2020, 1, 15, 10, 30, 0, 250)), Variant(true),
                        Variant(short(3)), Variant::FromDateTime(EncodeTime(10, 30, 0, 0))});
        Data.push_back(std::vector<Variant>(8, Variant::Null()));
        Data.push_back({Variant(-7), Variant(QString()), Variant(0.0), Variant::FromDateTime(0),
                        Variant::FromDateTime(-1.25), Variant(false), Variant(short(0)), Variant::FromDateTime(0.5)});
    }
    int ExprRecordCount() const override { return int(Data.size()); }
    const Variant& ExprFieldValue(int Index, int FieldIndex) const override
    {
        return Data.at(size_t(Index)).at(size_t(FieldIndex));
    }
    std::vector<std::vector<Variant>> Data;
};

void CheckTree(const TFilterExpr& e)
{
    for (int i = 0; i < int(e.Nodes.size()); ++i)
        if (e.Node(i).Left >= i || e.Node(i).Right >= i)
            std::abort();
    if (!e.IsEmpty() && e.Root != int(e.Nodes.size()) - 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    static FuzzHost host;
    static const FuzzRows rows;
    const uint8_t flags = data[0];
    host.Options = {};
    if (flags & 2)
        host.Options.Include(foCaseInsensitive);
    if (flags & 4)
        host.Options.Include(foNoPartialCompare);
    const bool aggregate = flags & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TDataSetExprParserVo expr(&host, aggregate ? dsptAggregateVo : dsptFilterVo);
    try {
        expr.ParseExpression(text);
    } catch (const Exception&) {
        return 0;
    }
    CheckTree(expr.ExprData());
    (void)expr.ExprData().TreeText();
    try {
        if (aggregate) {
            (void)expr.CalcAggregateValue(rows);
        } else {
            for (int i = 0; i < rows.ExprRecordCount(); ++i)
                (void)expr.IsRecordInFilter(rows, i);
        }
    } catch (const Exception&) {
    }
    return 0;
}
