#pragma once
/*
 * Printing the vertical grid: TCustomDBVertGridPrintServiceVo prints the card of the current
 * record — the label column and the data column, category rows across both — on the grid print
 * service, which lays it out on pages (scaling, page breaks, header and footer).
 * TDBVertGridPrintServiceVo is the published class the grid creates as its "PrintService".
 * Widths and heights are the grid's on screen, printed at the printer's resolution. Nothing
 * moves the dataset: the card printed is the record current when printing starts.
 * Printing without a grid raises "TPrintDBVertGridVo.Grid property is not assigned" before
 * anything reaches the printer.
 */
#include "platform/db/DB.h"
#include "print/PrintUtilsVo.h"

#include <QFont>
#include <QPointer>

namespace vorlane {

class TCustomDBVertGridVo;

class TCustomDBVertGridPrintServiceVo : public TBaseGridPrintServiceVo
{
    Q_OBJECT

public:
    explicit TCustomDBVertGridPrintServiceVo(QObject* AOwner = nullptr);

    TCustomDBVertGridVo* Grid() const { return FGrid.data(); }
    void SetGrid(TCustomDBVertGridVo* Value) { FGrid = Value; }
    //! The grid's widget (its screen resolution sets ScaleX / ScaleY).
    QPaintDevice* ControlCanvas() const override;
    void PrintTo(TVirtualPrinter* VPrinter) override;

protected:
    void InitColWidthsAndRowHeights() override;
    void GetCellLineParams(int ACol, int ARow, TCellSideVo Side, bool& HasLine, int& LineWidth,
                           TColor& LineColor) override;
    void PrintCellData(int ACol, int ARow, const QRect& ARect) override;

private:
    void CheckGrid() const;
    //! A font of the screen at the printer's size (point sizes carry over; pixel sizes scale).
    QFont PrinterFont(const QFont& ScreenFont) const;
    void PrintLabelCell(int ARow, const QRect& ARect);
    void PrintDataCell(int ARow, const QRect& ARect);
    void PrintCategoryCell(int ACol, int ARow, const QRect& ARect);
    //! A background in the colour schema (nothing in black and white).
    void FillBackground(const QRect& ARect, TColor Color);
    void PrintText(const QRect& ARect, const QString& Text, const QFont& Font, TAlignment Alignment, bool WordWrap);

    QPointer<TCustomDBVertGridVo> FGrid;
    int FPadding = 0;
    //! Grid columns by printed column (the label column may be absent).
    int FFirstGridCol = 0;
};

class TDBVertGridPrintServiceVo : public TCustomDBVertGridPrintServiceVo
{
    Q_OBJECT

public:
    explicit TDBVertGridPrintServiceVo(QObject* AOwner = nullptr) : TCustomDBVertGridPrintServiceVo(AOwner) { }
};

} // namespace vorlane
