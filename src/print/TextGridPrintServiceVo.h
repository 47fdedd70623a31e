#pragma once
/*
 * TTextGridPrintServiceVo: the grid print service over a table of texts that a callback gives
 * cell by cell — the simplest descendant of TBaseGridPrintServiceVo, for printing any model
 * whose cells are texts (and for checking the service itself).
 * Column widths and the row height are screen pixels; they are printed at the printer's
 * resolution (times ScaleX / ScaleY), so the printout looks as large as the screen. The first
 * FixedRowCount rows are titles: bold on a grey ground. Every cell has a bottom and a right
 * line; the first row and column of a page get their top and left lines.
 * Invariant: nothing is stored per cell; a print costs the cells it prints.
 */
#include "print/PrintUtilsVo.h"

#include <QFont>
#include <QPen>
#include <functional>
#include <vector>

namespace vorlane {

class TTextGridPrintServiceVo : public TBaseGridPrintServiceVo
{
    Q_OBJECT

public:
    explicit TTextGridPrintServiceVo(QObject* AOwner = nullptr);

    std::function<QString(int ACol, int ARow)> OnGetCellText;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value) { FRowCount = std::max(0, Value); }
    int FixedRowCount() const { return FFixedRowCount; }
    void SetFixedRowCount(int Value) { FFixedRowCount = std::max(0, Value); }
    //! Screen pixels.
    int ColWidth(int ACol) const { return FScreenColWidths.at(std::size_t(ACol)); }
    void SetColWidth(int ACol, int Value) { FScreenColWidths.at(std::size_t(ACol)) = std::max(0, Value); }
    int RowHeight() const { return FScreenRowHeight; }
    void SetRowHeight(int Value) { FScreenRowHeight = std::max(1, Value); }
    //! Alignment of a column's texts (left by default).
    void SetColAlignment(int ACol, Qt::Alignment Value) { FAlignments.at(std::size_t(ACol)) = Value; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont& Value) { FFont = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value) { FFixedColor = Value; }
    //! The screen device the widths are measured on (its resolution sets ScaleX / ScaleY); the
    //! primary screen when none is set.
    void SetControl(QPaintDevice* Value) { FControl = Value; }
    QPaintDevice* ControlCanvas() const override { return FControl; }

protected:
    void InitColWidthsAndRowHeights() override;
    void GetCellLineParams(int ACol, int ARow, TCellSideVo Side, bool& HasLine, int& LineWidth,
                           TColor& LineColor) override;
    void PrintGridCells() override;
    void PrintCellData(int ACol, int ARow, const QRect& ARect) override;

private:
    int FColCount = 0;
    int FRowCount = 0;
    int FFixedRowCount = 0;
    std::vector<int> FScreenColWidths;
    std::vector<Qt::Alignment> FAlignments;
    int FScreenRowHeight = 20;
    QFont FFont;
    QFont FBoldFont;
    TColor FLineColor = clGray;
    TColor FFixedColor = clSilver;
    QPen FTextPen;
    int FPadding = 0;
    QPaintDevice* FControl = nullptr; // not owned
};

} // namespace vorlane
