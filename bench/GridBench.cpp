/*
 * Case 9: the grid core painting a full viewport into a QImage, and scrolling by one page and
 * painting again, beside a QTableView over a model of the same size — at 1 000, 100 000 and
 * 1 000 000 rows, to show that the cost does not grow with the row count.
 * Both sides show the same texts, made by the same function from the generated records when a
 * cell is painted (rows past the generated records repeat them); neither stores a cell.
 */
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <map>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "grid/GridsVo.h"

namespace vorlane::bench {

namespace {

const QSize Viewport(1280, 800);
constexpr int RowHeight = 22;
constexpr int PaintIterations = 40;
const int RowCounts[] = {1'000, 100'000, 1'000'000};

QString CellText(int Record, int Column)
{
    const std::vector<TBenchRecord>& Rows = Records();
    const TBenchRecord& R = Rows[std::size_t(Record) % Rows.size()];
    if (R.IsNull(TBenchColumn(Column)))
        return QString();
    switch (Column) {
    case bcId: return QString::number(Record + 1);
    case bcCode: return QString::number(R.Code);
    case bcPrice: return QString::number(R.Price, 'f', 2);
    case bcName: return R.Name;
    case bcDay: return R.Date().toString(Qt::ISODate);
    default: return R.Flag ? QStringLiteral("True") : QStringLiteral("False");
    }
}

//! A grid with a title row and one column per bench column over Rows records.
class TBenchGridVo : public TCustomGridVo
{
public:
    explicit TBenchGridVo(int Rows)
    {
        BeginUpdateBoundaries();
        SetDefaultColWidth(180);
        SetDefaultRowHeight(RowHeight);
        SetColCount(bcColumnCount);
        SetRowCount(Rows + 1);
        // A default length only reaches cells made after it is set: the cells the grid was
        // created with get the same lengths, so both sides paint the same pixels.
        for (int Col = 0; Col < bcColumnCount; ++Col)
            SetColWidths(Col, 180);
        SetRowHeights(0, RowHeight);
        VertAxis()->FillRolCelLens(0, Rows, RowHeight);
        EndUpdateBoundaries();
    }

protected:
    QString CellLabel(int ACol, int ARow) override
    {
        if (ARow == 0)
            return QLatin1String(ColumnNames[ACol]);
        return CellText(ARow - 1, ACol);
    }
};

class TBenchModel : public QAbstractTableModel
{
public:
    explicit TBenchModel(int Rows) : FRows(Rows) { }
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : bcColumnCount; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        return Role == Qt::DisplayRole ? QVariant(CellText(Index.row(), Index.column())) : QVariant();
    }
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(Section, Orientation, Role);
        return QLatin1String(ColumnNames[Section]);
    }

private:
    int FRows;
};

//! One side's widget and how it scrolls a page.
struct TGridSide
{
    virtual ~TGridSide() = default;
    virtual QWidget* Widget() = 0;
    //! Scrolls one page down, back to the top at the end.
    virtual void PageDown() = 0;

    double Paint()
    {
        QImage Image(Viewport, QImage::Format_ARGB32_Premultiplied);
        return Seconds([&] { Widget()->render(&Image); });
    }
};

struct TOurGrid : TGridSide
{
    explicit TOurGrid(int Rows) : Grid(Rows) { }
    QWidget* Widget() override { return &Grid; }
    void PageDown() override
    {
        const std::int64_t Page = Grid.GridClientHeight() / RowHeight * RowHeight;
        const std::int64_t Before = Grid.TopPos();
        Grid.SetTopPos(Before + Page);
        if (Grid.TopPos() == Before)
            Grid.SetTopPos(0);
    }
    TBenchGridVo Grid;
};

struct TPeerView : TGridSide
{
    explicit TPeerView(int Rows) : Model(Rows)
    {
        View.verticalHeader()->setDefaultSectionSize(RowHeight);
        View.verticalHeader()->hide();
        View.horizontalHeader()->setDefaultSectionSize(180);
        View.setModel(&Model);
    }
    QWidget* Widget() override { return &View; }
    void PageDown() override
    {
        QScrollBar* Bar = View.verticalScrollBar();
        Bar->setValue(Bar->value() >= Bar->maximum() ? 0 : Bar->value() + Bar->pageStep());
    }
    TBenchModel Model;
    QTableView View;
};

template <typename TSide>
std::unique_ptr<TGridSide> MakeSide(int Rows)
{
    auto Side = std::make_unique<TSide>(Rows);
    Side->Widget()->resize(Viewport);
    Side->Widget()->show();
    QApplication::processEvents();
    return Side;
}

//! The widgets of the grid sides, by benchmark name: made on first use, freed by
//! ReleaseGridWidgets while the QApplication still exists.
std::map<std::string, std::unique_ptr<TGridSide>> GWidgets;

template <typename TSide>
TGridSide& WidgetFor(const std::string& Name, int Rows)
{
    std::unique_ptr<TGridSide>& Widget = GWidgets[Name];
    if (!Widget)
        Widget = MakeSide<TSide>(Rows);
    return *Widget;
}

template <typename TSide>
void AddGridSides(const std::string& Side, int Rows)
{
    const std::string Suffix = "/" + std::to_string(Rows) + "/" + Side;
    const std::string PaintName = "C9_GridPaint" + Suffix;
    AddTimed(
        PaintName, [PaintName, Rows](benchmark::State&) { return WidgetFor<TSide>(PaintName, Rows).Paint(); },
        PaintIterations);
    const std::string PageName = "C9_GridPageDown" + Suffix;
    AddTimed(
        PageName,
        [PageName, Rows](benchmark::State&) {
            TGridSide& Widget = WidgetFor<TSide>(PageName, Rows);
            return Seconds([&] { Widget.PageDown(); }) + Widget.Paint();
        },
        PaintIterations);
}

} // namespace

void ReleaseGridWidgets()
{
    GWidgets.clear();
}

void RegisterGridCases()
{
    for (const int Rows : RowCounts) {
        AddGridSides<TOurGrid>("ours", Rows);
        AddGridSides<TPeerView>("QTableView", Rows);
    }
}

} // namespace vorlane::bench
