/*
 * Footers of the data grid: the footer item and its sum item, the per-row collection, the footer
 * row parameters, the default painting of a footer cell and the grid's sum list. The footer texts
 * are in DBGridVoFootersText.cpp.
 */
#include "dbgrid/DBGridVoFooters.h"

#include "common/VorlaneVCL.h"
#include "dbgrid/DBGridVo.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorlane {

// Implements footer cells that resolve their look and totals through the grid's host interface.
// Alignment, colour, font and tooltips each carry an assigned flag; while it is unset, the getter
// asks the field, the footer parameters, the column or the host instead. Changing a footer's kind
// or field runs EnsureSumValue, which creates, retargets or deletes its item in the grid's sum
// collection. When results change, TDBGridVoSumList notifies the host. Row heights are computed
// only on UpdateRowHeights, and the drawing functions work from their parameters alone.
bool DBGridFootersEnumNamesRegistered()
{
    // The static initialiser runs once, on the first call; later calls only return the flag.
    static const bool Registered = [] {
        // A type that is already registered is left as it is. No values are passed with the names,
        // so the list has to follow the declaration order of TFooterValueType.
        if (!FindEnumTypeInfo(QMetaType::fromType<TFooterValueType>()))
            RegisterEnumType<TFooterValueType>(
                QStringLiteral("TFooterValueType"),
                {"fvtNon", "fvtSum", "fvtAvg", "fvtCount", "fvtFieldValue", "fvtStaticText"});
        return true;
    }();
    return Registered;
}

// =================================================================================================
// TColumnFooterVo
// =================================================================================================

TColumnFooterVo::TColumnFooterVo(TCollection* Collection) : TCollectionItem(Collection)
{
    DBGridFootersEnumNamesRegistered();
}

TColumnFooterVo::TColumnFooterVo(TColumnVo* AColumn) : TCollectionItem(nullptr), FColumn(AColumn)
{
    DBGridFootersEnumNamesRegistered();
    // As a Qt child the footer is deleted with its column, so FColumn does not outlive it.
    setParent(AColumn);
}

// FDBSum is a QPointer and turns null when the sum item is destroyed first; deleting null then
// does nothing.
TColumnFooterVo::~TColumnFooterVo()
{
    // The sum item goes with the footer; the sum list may already be gone with its grid.
    delete FDBSum.data();
}

TColumnVo* TColumnFooterVo::Column() const
{
    // The cast yields null for a footer outside a column's Footers, which then uses the FColumn
    // given at construction, or null.
    if (const auto* Footers = qobject_cast<const TColumnFootersVo*>(Collection()))
        return Footers->Column();
    return FColumn;
}

IDBGridFooterHostVo* TColumnFooterVo::Host() const
{
    const TColumnVo* Col = Column();
    // The grid need not implement the host interface. In that case the result is null and callers
    // use their plain defaults.
    return Col ? dynamic_cast<IDBGridFooterHostVo*>(Col->Grid()) : nullptr;
}

void TColumnFooterVo::Changed()
{
    // A footer in a collection reports through it, and TColumnFootersVo::Update asks for the
    // repaint; a single footer has to call the host itself.
    if (Collection())
        TCollectionItem::Changed(false);
    else if (IDBGridFooterHostVo* H = Host())
        H->InvalidateFooter();
}

// The fallback is resolved on each call, so a changed field alignment shows without touching the
// footer.
TAlignment TColumnFooterVo::Alignment() const
{
    if (FAlignmentAssigned)
        return FAlignment;
    const TColumnVo* Col = Column();
    const TField* Field = Col ? Col->Field() : nullptr;
    return Field ? Field->Alignment() : taLeftJustify;
}

void TColumnFooterVo::SetAlignment(TAlignment AValue)
{
    // The flag is part of the test because an unassigned footer already holds taLeftJustify.
    // Setting left on a right-aligned field must still pin the value instead of returning early.
    // SetColor and SetFont follow the same rule.
    if (FAlignmentAssigned && FAlignment == AValue)
        return;
    FAlignment = AValue;
    FAlignmentAssigned = true;
    Changed();
}

void TColumnFooterVo::ResetAlignment()
{
    // Only the flag is dropped; FAlignment keeps its old value, which the getter no longer reads.
    FAlignmentAssigned = false;
    Changed();
}

TColor TColumnFooterVo::Color() const
{
    if (FColorAssigned)
        return FColor;
    const IDBGridFooterHostVo* H = Host();
    return H && H->FooterParams() ? H->FooterParams()->Color() : clWindow;
}

void TColumnFooterVo::SetColor(TColor AValue)
{
    if (FColorAssigned && FColor == AValue)
        return;
    FColor = AValue;
    FColorAssigned = true;
    Changed();
}

void TColumnFooterVo::ResetColor()
{
    FColorAssigned = false;
    Changed();
}

// Sources in order: the footer's own font, the grid's footer parameters, the column's font, and
// Qt's default font when there is no column.
QFont TColumnFooterVo::Font() const
{
    if (FFontAssigned)
        return FFont;
    const IDBGridFooterHostVo* H = Host();
    if (H && H->FooterParams())
        return H->FooterParams()->Font();
    const TColumnVo* Col = Column();
    return Col ? Col->Font() : QFont();
}

void TColumnFooterVo::SetFont(const QFont& AValue)
{
    if (FFontAssigned && FFont == AValue)
        return;
    FFont = AValue;
    FFontAssigned = true;
    Changed();
}

void TColumnFooterVo::ResetFont()
{
    FFontAssigned = false;
    Changed();
}

bool TColumnFooterVo::ToolTips() const
{
    if (FToolTipsAssigned)
        return FToolTips;
    const IDBGridFooterHostVo* H = Host();
    return H && H->FooterToolTipsDefault();
}

// Stores the value without calling Changed(), so no repaint follows.
void TColumnFooterVo::SetToolTips(bool AValue)
{
    FToolTips = AValue;
    FToolTipsAssigned = true;
}

void TColumnFooterVo::ResetToolTips()
{
    FToolTipsAssigned = false;
}

void TColumnFooterVo::SetEndEllipsis(bool AValue)
{
    if (FEndEllipsis == AValue)
        return;
    FEndEllipsis = AValue;
    Changed();
}

void TColumnFooterVo::SetWordWrap(bool AValue)
{
    if (FWordWrap == AValue)
        return;
    FWordWrap = AValue;
    Changed();
}

void TColumnFooterVo::SetDisplayFormat(const QString& AValue)
{
    if (FDisplayFormat == AValue)
        return;
    FDisplayFormat = AValue;
    Changed();
}

void TColumnFooterVo::SetFieldName(const QString& AValue)
{
    if (FFieldName == AValue)
        return;
    FFieldName = AValue;
    // The sum item is brought up to date before Changed(), so a repaint reads the item for the new
    // field.
    EnsureSumValue();
    Changed();
}

QString TColumnFooterVo::ActualFieldName() const
{
    const TColumnVo* Col = Column();
    if (!FFieldName.isEmpty() || !Col)
        return FFieldName;
    return Col->FieldName();
}

void TColumnFooterVo::SetValue(const QString& AValue)
{
    if (FValue == AValue)
        return;
    FValue = AValue;
    Changed();
}

void TColumnFooterVo::SetValueType(TFooterValueType AValue)
{
    if (FValueType == AValue)
        return;
    FValueType = AValue;
    EnsureSumValue();
    Changed();
}

// Derives the wanted operation and field from the footer's kind, then makes the owned sum item
// match. It runs from the setters here and from Assign. A change of the column's field or grid
// does not pass through those, so the code making such a change has to call this method itself.
void TColumnFooterVo::EnsureSumValue()
{
    TGroupOperation Operation = goSum;
    QString Field;
    switch (FValueType) {
    case fvtSum:
        Operation = goSum;
        Field = ActualFieldName();
        break;
    case fvtAvg:
        Operation = goAvg;
        Field = ActualFieldName();
        break;
    // A count leaves Field empty, which also makes the comparison further down match an existing
    // count item.
    case fvtCount: Operation = goCount; break;
    // The other kinds own no sum item. Deleting it also nulls the QPointer.
    default: delete FDBSum.data(); return;
    }
    const IDBGridFooterHostVo* H = Host();
    TDBSumCollection* Sums = H && H->SumList() ? H->SumList()->SumCollection() : nullptr;
    // An item in another collection, or one left without a host, can't be retargeted. It is
    // deleted, and the null FDBSum makes the code below add a new one.
    if (FDBSum && (!Sums || FDBSum->Collection() != Sums))
        delete FDBSum.data();
    if (!Sums)
        return;
    // A matching item is kept, which avoids a needless recalculation. Field names compare without
    // case, so "Price" and "PRICE" are the same field.
    if (FDBSum && FDBSum->GroupOperation() == Operation && FDBSum->FieldName().compare(Field, Qt::CaseInsensitive) == 0)
        return;
    // One update: a single recalculation for the new item and its settings (which may raise,
    // for a field the dataset does not have).
    Sums->BeginUpdate();
    if (!FDBSum)
        FDBSum = Sums->Add();
    FDBSum->SetGroupOperation(Operation);
    FDBSum->SetFieldName(Field);
    Sums->EndUpdate();
}

Variant TColumnFooterVo::GetSumValue() const
{
    return FDBSum ? FDBSum->ResultValue() : Variant::Null();
}

void TColumnFooterVo::RestoreDefaults()
{
    FAlignmentAssigned = false;
    FColorAssigned = false;
    FFontAssigned = false;
    FToolTipsAssigned = false;
    Changed();
}

void TColumnFooterVo::Assign(const TPersistent* Source)
{
    const auto* Other = qobject_cast<const TColumnFooterVo*>(Source);
    if (!Other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Values are copied with their assigned flags, so a look the source inherits stays inherited
    // here, from this footer's own column and grid.
    FAlignment = Other->FAlignment;
    FAlignmentAssigned = Other->FAlignmentAssigned;
    FColor = Other->FColor;
    FColorAssigned = Other->FColorAssigned;
    FFont = Other->FFont;
    FFontAssigned = Other->FFontAssigned;
    FToolTips = Other->FToolTips;
    FToolTipsAssigned = Other->FToolTipsAssigned;
    FEndEllipsis = Other->FEndEllipsis;
    FWordWrap = Other->FWordWrap;
    FDisplayFormat = Other->FDisplayFormat;
    FFieldName = Other->FFieldName;
    FValue = Other->FValue;
    FValueType = Other->FValueType;
    // Must follow the copy of FFieldName and FValueType, which it reads. FDBSum itself is not
    // copied: each footer deletes its own item, so two must not share one.
    EnsureSumValue();
    Changed();
}

QString TColumnFooterVo::DisplayName() const
{
    return FFieldName.isEmpty() ? TCollectionItem::DisplayName() : FFieldName;
}

// =================================================================================================
// TColumnFootersVo
// =================================================================================================

TColumnFootersVo::TColumnFootersVo(TColumnVo* AColumn)
    : TCollection(TCollectionItemClass::Of<TColumnFooterVo>(), AColumn), FColumn(AColumn)
{
}

// With two items, rows 0 and 1 use their own footer, while row 2 and a negative row get Single.
TColumnFooterVo* TColumnFootersVo::ForRow(int Row, TColumnFooterVo* Single) const
{
    return Row >= 0 && Row < Count() ? Items(Row) : Single;
}

void TColumnFootersVo::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    IDBGridFooterHostVo* H = FColumn ? dynamic_cast<IDBGridFooterHostVo*>(FColumn->Grid()) : nullptr;
    if (H)
        H->InvalidateFooter();
}

// =================================================================================================
// TDBGridFooterParamsVo
// =================================================================================================

TDBGridFooterParamsVo::TDBGridFooterParamsVo(IDBGridFooterHostVo* Host, QObject* Owner)
    : TPersistent(Owner), FHost(Host)
{
    DBGridEnumNamesRegistered();
}

// Font, row height, row lines and horizontal lines count as layout; colours, fill style and
// vertical lines only need a repaint.
void TDBGridFooterParamsVo::Changed(bool LayoutAffected)
{
    if (!FHost)
        return;
    if (LayoutAffected)
        FHost->FooterLayoutChanged();
    else
        FHost->InvalidateFooter();
}

void TDBGridFooterParamsVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    Changed(false);
}

void TDBGridFooterParamsVo::SetFillStyle(TGridCellFillStyleVo Value)
{
    if (FFillStyle == Value)
        return;
    FFillStyle = Value;
    Changed(false);
}

QFont TDBGridFooterParamsVo::Font() const
{
    // Without a host there is no grid font to inherit, so FFont is used even while FParentFont is
    // set.
    if (FParentFont && FHost)
        return FHost->FooterGridFont();
    return FFont;
}

void TDBGridFooterParamsVo::SetFont(const QFont& Value)
{
    // While the grid font is inherited, FFont may be stale. An equal value must therefore still
    // switch FParentFont off.
    if (!FParentFont && FFont == Value)
        return;
    FFont = Value;
    FParentFont = false;
    Changed(true);
}

void TDBGridFooterParamsVo::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    // Runs while FParentFont is still true, so Font() returns the grid's font and the footer keeps
    // its look when it stops inheriting. After the assignment below it would only copy FFont to
    // itself.
    if (!Value)
        FFont = Font();
    FParentFont = Value;
    Changed(true);
}

void TDBGridFooterParamsVo::SetHorzLineColor(TColor Value)
{
    if (FHorzLineColor == Value)
        return;
    FHorzLineColor = Value;
    Changed(false);
}

void TDBGridFooterParamsVo::SetVertLineColor(TColor Value)
{
    if (FVertLineColor == Value)
        return;
    FVertLineColor = Value;
    Changed(false);
}

bool TDBGridFooterParamsVo::HorzLines() const
{
    if (FHorzLinesStored || !FHost)
        return FHorzLines;
    return FHost->FooterGridRowLines();
}

void TDBGridFooterParamsVo::SetHorzLines(bool Value)
{
    // There is no test for an equal value: setting what the grid already gives still has to mark
    // it as stored, so that later grid changes don't override it.
    FHorzLines = Value;
    FHorzLinesStored = true;
    Changed(true);
}

void TDBGridFooterParamsVo::ResetHorzLines()
{
    FHorzLinesStored = false;
    Changed(true);
}

bool TDBGridFooterParamsVo::VertLines() const
{
    if (FVertLinesStored || !FHost)
        return FVertLines;
    return FHost->FooterGridColLines();
}

void TDBGridFooterParamsVo::SetVertLines(bool Value)
{
    FVertLines = Value;
    FVertLinesStored = true;
    Changed(false);
}

void TDBGridFooterParamsVo::ResetVertLines()
{
    FVertLinesStored = false;
    Changed(false);
}

void TDBGridFooterParamsVo::SetRowHeight(int Value)
{
    // Negative values become 0, which CalcRowHeight treats as not set.
    Value = std::max(0, Value);
    if (FRowHeight == Value)
        return;
    FRowHeight = Value;
    Changed(true);
}

void TDBGridFooterParamsVo::SetRowLines(int Value)
{
    Value = std::max(0, Value);
    if (FRowLines == Value)
        return;
    FRowLines = Value;
    Changed(true);
}

int TDBGridFooterParamsVo::CalcRowHeight(int DefaultRowHeight, int Interlinear) const
{
    const QFontMetrics Metrics(Font());
    // RowHeight is added to the text lines: RowHeight 4 and RowLines 2 with a line spacing of 15
    // give 34, and RowHeight 20 alone gives 20. Interlinear is not added in this branch.
    if (FRowLines > 0 || FRowHeight > 0)
        return FRowHeight + FRowLines * Metrics.lineSpacing();
    const QFont GridFont = FHost ? FHost->FooterGridFont() : QFont();
    // Only the heights are compared, so a different typeface of equal height keeps the data rows'
    // height.
    if (QFontMetrics(GridFont).height() == Metrics.height())
        return DefaultRowHeight;
    return Metrics.boundingRect(QStringLiteral("Wg")).height() + Interlinear;
}

void TDBGridFooterParamsVo::UpdateRowHeights(int RowCount, int DefaultRowHeight, int Interlinear)
{
    // All footer rows get the same height, and a negative count gives an empty list. The setters
    // don't refresh this list, so it must be recomputed after a layout change.
    FCalculatedRowHeights.assign(std::size_t(std::max(0, RowCount)), CalcRowHeight(DefaultRowHeight, Interlinear));
}

void TDBGridFooterParamsVo::Assign(const TPersistent* Source)
{
    const auto* Other = qobject_cast<const TDBGridFooterParamsVo*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = Other->FColor;
    FFillStyle = Other->FFillStyle;
    FFont = Other->FFont;
    FParentFont = Other->FParentFont;
    FHorzLineColor = Other->FHorzLineColor;
    FVertLineColor = Other->FVertLineColor;
    FHorzLines = Other->FHorzLines;
    FHorzLinesStored = Other->FHorzLinesStored;
    FVertLines = Other->FVertLines;
    FVertLinesStored = Other->FVertLinesStored;
    FRowHeight = Other->FRowHeight;
    FRowLines = Other->FRowLines;
    // FHost and the calculated heights stay this object's own. The copied font and line settings
    // can alter the height, so the change is reported as a layout change.
    Changed(true);
}

// =================================================================================================
// Painting a footer cell
// =================================================================================================

QRect FooterCellTextRectVo(const QRect& CellRect, bool Footer3D, bool Flat)
{
    const int Inset = Footer3D ? 1 : 0;
    // Left and right lose Inset + Margin: 2 pixels for 3-D, 1 for 3-D and flat, 2 for plain, 1 for
    // plain and flat. A plain cell 100 wide leaves 96 for text. Top and bottom lose only Inset.
    const int Margin = std::max(0, (Footer3D ? 1 : 2) - (Flat ? 1 : 0));
    return CellRect.adjusted(Inset + Margin, Inset, -(Inset + Margin), -Inset);
}

void DrawFooterCellVo(QPainter& Canvas, const QRect& CellRect, const TFooterCellDrawParamsVo& Params)
{
    // With 3-D footers the outermost pixel on each side is left unpainted here.
    const QRect Fill = Params.Footer3D ? CellRect.adjusted(1, 1, -1, -1) : CellRect;
    Canvas.fillRect(Fill, ColorToQColor(Params.Background));
    const QRect TextRect = FooterCellTextRectVo(CellRect, Params.Footer3D, Params.Flat);
    // The background is filled before this exit, so empty cells still get their colour. A very
    // narrow cell has no room for text: a plain one 3 pixels wide gives a width of -1.
    if (Params.Text.isEmpty() || TextRect.width() <= 0 || TextRect.height() <= 0)
        return;
    // Font and pen belong to the caller's painter. The early return comes before save(), so save
    // and restore stay paired.
    Canvas.save();
    Canvas.setFont(Params.Font);
    Canvas.setPen(ColorToQColor(Params.FontColor));
    TDrawTextParamsVo Text;
    Text.Alignment = Params.Alignment;
    // Wrapped text starts at the top so that its first lines remain visible; a single line is
    // centred vertically.
    Text.Layout = Params.WordWrap ? tlTop : tlCenter;
    Text.Wrap = Params.WordWrap ? twWordBreakVo : twSingleLineVo;
    Text.EndEllipsis = Params.EndEllipsis;
    DrawTextVo(Canvas, Params.Text, TextRect, Text);
    Canvas.restore();
}

// =================================================================================================
// TDBGridVoSumList
// =================================================================================================

TDBGridVoSumList::TDBGridVoSumList(IDBGridFooterHostVo* AHost, QObject* Owner) : TDBSumListProducer(Owner), FHost(AHost)
{
    SetDesignTimeWork(true);
    Deactivate(false);
}

void TDBGridVoSumList::DetachHost()
{
    // Cleared before Deactivate, so a change reported during deactivation no longer reaches the
    // departing grid.
    FHost = nullptr;
    Deactivate(false);
}

bool TDBGridVoSumList::CanHookEvents() const
{
    const TDataSet* Data = DataSet();
    // The design state is read from the dataset, not from this list; without a dataset there is
    // nothing to hook.
    return TDBSumListProducer::CanHookEvents() && Data && !Data->ComponentState().Contains(csDesigning);
}

void TDBGridVoSumList::DoSumListChanged()
{
    // The inherited handling runs before the host is told. FHost is null after DetachHost or when
    // the list was created without a grid.
    TDBSumListProducer::DoSumListChanged();
    if (FHost)
        FHost->FooterSumsChanged();
}

} // namespace vorlane
