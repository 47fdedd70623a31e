/*
 * Where a cell lies (indicator or data box, titles, filter rows, data or footers), the record
 * numbers of the indicator column and their labels.
 *
 * Invariants: area types follow the layout's TopDataOffset and footer rows, never the dataset;
 * a record number is read for its own row only (instant read over a view, the window's record
 * otherwise), so painting the indicator costs O(visible rows).
 */
#include "dbgrid/DBGridVo.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"

#include <QPainter>

namespace vorlane {

// The first, last and current records keep their number whatever the step. With Step 10, record 20
// gives "20", record 25 a dash and record 23 a dot.
QString RecNoLabelVo(int RecNo, int Step, int LastRecNo, int CurrentRecNo)
{
    if (RecNo == 1 || Step <= 1 || RecNo % Step == 0 || RecNo == LastRecNo || RecNo == CurrentRecNo)
        return QString::number(RecNo);
    // An odd step has no exact middle, so with Step 5 the records between two numbers get dots and
    // no dash.
    if (Step % 2 == 0 && RecNo % Step == Step / 2)
        return QStringLiteral("-");
    return QString(QChar(0x00B7));
}

// Shares a title's text area between caption, sort marker and sort index, handing out room from
// the right edge. Without a marker the caption keeps the whole area, even if IndexWidth is given.
TTitleSortLayoutVo LayoutTitleSortVo(const QRect& TextArea, bool HasMarker, int IndexWidth, int MinTextWidth)
{
    constexpr int MarkerArea = 16;
    constexpr int MarkerWidth = 14;
    TTitleSortLayoutVo layout;
    layout.TextRect = TextArea;
    if (!HasMarker)
        return layout;
    const int indexArea = IndexWidth > 0 ? IndexWidth + 2 : 0;
    // The marker is tested with the index's room already taken off, so it gives way first. With
    // IndexWidth 8 and MinTextWidth 40, a width of 66 shows both, while 60 leaves 34 for the
    // marker test and 50 for the index test, so the index stands alone.
    layout.ShowMarker = TextArea.width() - MarkerArea - indexArea >= MinTextWidth;
    layout.ShowIndex = indexArea > 0
                       && TextArea.width() - (layout.ShowMarker ? MarkerArea : 0) - indexArea >= MinTextWidth;
    int right = TextArea.right();
    if (layout.ShowMarker) {
        layout.MarkerRect = QRect(right - MarkerWidth, TextArea.top(), MarkerWidth, TextArea.height());
        right -= MarkerArea;
    }
    if (layout.ShowIndex) {
        layout.IndexRect = QRect(right - IndexWidth, TextArea.top(), IndexWidth, TextArea.height());
        right -= indexArea;
    }
    layout.TextRect.setRight(right);
    return layout;
}

// Turns grid coordinates into an area type plus a row and column counted from that area's start.
// With one title row, one subtitle row, 12 rows and one contra row, row 5 is data row 3 and row 11
// is footer row 0.
TCellAreaTypeVo TCustomDBGridVo::GetCellAreaType(int ACol, int ARow, int& AreaRow, int& AreaCol) const
{
    TCellAreaTypeVo area;
    if (ACol < FIndicatorOffset) {
        area.HorzType = hctIndicatorVo;
        AreaCol = ACol;
    } else {
        area.HorzType = hctDataVo;
        AreaCol = ACol - FIndicatorOffset;
    }
    const int titles = FOptions.Contains(dgTitles) ? 1 : 0;
    const int subTitles = SubTitleRowCount();
    const int footerStart = RowCount() - ContraRowCount();
    if (ARow < titles) {
        area.VertType = vctTitleVo;
        AreaRow = ARow;
    } else if (ARow < titles + subTitles) {
        area.VertType = vctSubTitleVo;
        AreaRow = ARow - titles;
    } else if (ARow < FTopDataOffset) {
        // Reached when FTopDataOffset exceeds the title and subtitle rows counted now. LayoutRows
        // sets it to their sum, so both must change together through a layout.
        throw Exception(QStringLiteral("Algorithm error in TCustomDBGridVo.GetCellType"));
    } else if (ARow < footerStart) {
        area.VertType = vctDataVo;
        AreaRow = ARow - FTopDataOffset;
    } else {
        area.VertType = vctFooterVo;
        AreaRow = ARow - footerStart;
    }
    return area;
}

void TCustomDBGridVo::DrawRecNoArea(QPainter& p, int ARow, const QRect& Area)
{
    TDataSet* ds = DataSet();
    if (!FOptionsVo.Contains(dghShowRecNo) || !ds || !DataSetActive() || !ds->IsSequenced() || Area.width() <= 0)
        return;
    const bool inserting = ds->State() == dsInsert;
    const int footerStart = RowCount() - ContraRowCount();
    QString text;
    if (ARow == footerStart && ContraRowCount() > 0) {
        // The first footer row tells how many records there are.
        const int count = ViewScrollActive() ? DataRecordCount() : ds->RecordCount();
        if (count > 0 && !inserting)
            text = QString::number(count);
    } else if (ARow >= FTopDataOffset && ARow < footerStart) {
        const int dataRow = ARow - FTopDataOffset;
        const int current = CurrentDataRow();
        // Rows past the last record stay blank, and so does the row being inserted, which has no
        // record number yet.
        if (dataRow >= DataRecordCount() || (inserting && dataRow == current))
            return;
        // Over a view, data rows count from the first record. Otherwise they count from the
        // window's start: with FPaintFirstRecNo 40, data row 2 is record 43.
        const int first = ViewScrollActive() ? 0 : FPaintFirstRecNo;
        const int recNo = first + dataRow + 1;
        const int last = ViewScrollActive() ? DataRecordCount() : ds->RecordCount();
        text = RecNoLabelVo(recNo, FIndicatorParams->RecNoShowStep(), last, first + current + 1);
    }
    if (text.isEmpty())
        return;
    QFont small = font();
    // A font sized in pixels reports a point size of -1 and is left as it is; the test also keeps
    // the reduced size above zero.
    if (small.pointSizeF() > 1)
        small.setPointSizeF(small.pointSizeF() - 1);
    p.save();
    p.setFont(small);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(Area.adjusted(1, 0, -1, 0), int(Qt::AlignRight | Qt::AlignVCenter), text);
    p.restore();
}

} // namespace vorlane
