/*
 * TDBGridVoCenter: the default actions of data grids that an application may replace by
 * installing a subclass (SetDBGridVoCenter).
 */
#include "dbgrid/DBGridVo.h"

#include "dbgrid/DBUtilsVo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace vorlane {

TDBGridVoCenter::~TDBGridVoCenter() = default;

bool TDBGridVoCenter::ColumnValueTypeIsComparable(TColumnVo* Column)
{
    TField* field = Column ? Column->Field() : nullptr;
    // A column without a field, or no column at all, counts as comparable; just a known field type
    // can rule it out.
    return !field || IsSortComparableFieldTypeVo(field->DataType());
}

TSortMarkerVo TDBGridVoCenter::GetFirstSortMarkerState(TColumnVo* Column)
{
    TField* field = Column ? Column->Field() : nullptr;
    return field ? FirstSortMarkerStateVo(field->DataType()) : smUpVo;
}

QString TDBGridVoCenter::GetSortOrderForSortMarker(TSortMarkerVo Marker)
{
    return SortOrderForSortMarkerVo(Marker);
}

void TDBGridVoCenter::DefaultApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen)
{
    // Sorting is left to the features object found for the data set. Without one the call does
    // nothing, and the order of the records stays as it is.
    if (TDatasetFeaturesVo* features = GetDatasetFeaturesForDataSet(DataSet))
        features->ApplySorting(Grid, DataSet, IsReopen);
}

void TDBGridVoCenter::CellMouseClick(TCustomDBGridVo* Grid, TGridCoord Cell, Qt::MouseButton Button,
                                     Qt::KeyboardModifiers Shift)
{
    // An assigned handler replaces the default action; a handler that wants both has to call
    // DefaultCellMouseClick itself.
    if (Grid->OnCellMouseClick)
        Grid->OnCellMouseClick(Grid, Cell, Button, Shift);
    else
        DefaultCellMouseClick(Grid, Cell, Button, Shift);
}

int TDBGridVoCenter::CalcIndicatorRowNumAreaWidth(TCustomDBGridVo* Grid, int RecordCount)
{
    QFont font = Grid->font();
    // Qt reports −1 as the point size of a font set in pixels; such a font keeps its size, as
    // setPointSizeF needs a positive value.
    if (font.pointSizeF() > 1)
        font.setPointSizeF(font.pointSizeF() - 1);
    const int digits = std::clamp(int(QString::number(std::max(0, RecordCount)).size()), 1, 102);
    // Measured with as many zeros as the count has digits, so 1250 records reserve the width of
    // "0000" plus 2 pixels. A count of 0 or less reserves one digit.
    return QFontMetrics(font).horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2;
}

void TDBGridVoCenter::Changed()
{
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TCustomDBGridVo*>(w))
            w->update();
}

namespace {

// A function-local static is created on first use, so the center can be requested during static
// initialisation elsewhere.
std::unique_ptr<TDBGridVoCenter>& CenterSlot()
{
    static std::unique_ptr<TDBGridVoCenter> center;
    return center;
}

} // namespace

TDBGridVoCenter* DBGridVoCenter()
{
    std::unique_ptr<TDBGridVoCenter>& slot = CenterSlot();
    if (!slot)
        slot = std::make_unique<TDBGridVoCenter>();
    // The slot keeps ownership. Callers should not store the pointer, since SetDBGridVoCenter can
    // replace the object behind it.
    return slot.get();
}

std::unique_ptr<TDBGridVoCenter> SetDBGridVoCenter(std::unique_ptr<TDBGridVoCenter> Center)
{
    std::unique_ptr<TDBGridVoCenter>& slot = CenterSlot();
    // Moved out first, because assigning to the slot would destroy the old center. The caller
    // receives it and may put it back later; it is null if no center had been made yet. Passing
    // null installs the default one.
    std::unique_ptr<TDBGridVoCenter> previous = std::move(slot);
    slot = Center ? std::move(Center) : std::make_unique<TDBGridVoCenter>();
    return previous;
}

} // namespace vorlane
