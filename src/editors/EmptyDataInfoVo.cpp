/*
 * The empty-control placeholder; see EmptyDataInfoVo.h.
 */
#include "editors/EmptyDataInfoVo.h"

#include <QPainter>

namespace vorlane {

// Holds the look of an empty control's placeholder and paints it. Each setter stores its value and
// raises OnChange, even when the value is unchanged, so a handler that calls a setter re-enters.
// Paint does not test whether the control is empty; that answer comes from Showing, which the
// caller passes the control's state.
TCustomControlEmptyDataInfoVo::TCustomControlEmptyDataInfoVo(QObject* Parent) : TPersistent(Parent) { }

void TCustomControlEmptyDataInfoVo::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCustomControlEmptyDataInfoVo::SetColor(TColor Value)
{
    FColor = Value;
    Changed();
}

void TCustomControlEmptyDataInfoVo::SetText(const QString& Value)
{
    FText = Value;
    Changed();
}

void TCustomControlEmptyDataInfoVo::SetFont(const QFont& Value)
{
    FFont = Value;
    // An explicit font ends the inheritance, or PaintFont would ignore it; SetParentFont(true)
    // later keeps FFont but stops using it.
    FParentFont = false;
    Changed();
}

void TCustomControlEmptyDataInfoVo::SetParentFont(bool Value)
{
    FParentFont = Value;
    Changed();
}

void TCustomControlEmptyDataInfoVo::SetFontColor(TColor Value)
{
    FFontColor = Value;
    Changed();
}

void TCustomControlEmptyDataInfoVo::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    // Even taLeftJustify counts as stored once set, which keeps it apart from the unset default.
    FAlignmentStored = true;
    Changed();
}

bool TCustomControlEmptyDataInfoVo::Showing(bool ControlEmpty) const
{
    return ControlEmpty && (!FText.isEmpty() || FColor != clDefault);
}

QFont TCustomControlEmptyDataInfoVo::PaintFont(const QFont& ControlFont) const
{
    if (!FParentFont)
        return FFont;
    // The control's family and size; nothing else of its style.
    QFont F;
    F.setFamily(ControlFont.family());
    // Qt reports a point size of -1 for a font sized in pixels, so the pixel size is copied then.
    if (ControlFont.pointSizeF() > 0)
        F.setPointSizeF(ControlFont.pointSizeF());
    else
        F.setPixelSize(ControlFont.pixelSize());
    return F;
}

void TCustomControlEmptyDataInfoVo::Paint(QPainter& Canvas, const QRect& Client, int TextMargin,
                                          const QFont& ControlFont, const QPalette& Palette, bool RightToLeft,
                                          bool Background) const
{
    if (Background && FColor != clDefault)
        Canvas.fillRect(Client, ColorToQColor(FColor, Palette));
    if (FText.isEmpty())
        return;
    // Mirroring changes only this local copy: under right-to-left a stored taLeftJustify paints at
    // the right edge, and centred text stays centred.
    TAlignment A = Alignment();
    if (RightToLeft && A != taCenter)
        A = A == taLeftJustify ? taRightJustify : taLeftJustify;
    const Qt::Alignment H = A == taLeftJustify    ? Qt::AlignLeft
                            : A == taRightJustify ? Qt::AlignRight
                                                  : Qt::AlignHCenter;
    Canvas.save();
    Canvas.setFont(PaintFont(ControlFont));
    Canvas.setPen(ColorToQColor(FFontColor, Palette));
    Canvas.drawText(Client.adjusted(TextMargin, 0, -TextMargin, 0), int(H | Qt::AlignVCenter | Qt::TextSingleLine),
                    FText);
    Canvas.restore();
}

void TCustomControlEmptyDataInfoVo::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TCustomControlEmptyDataInfoVo*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    // Fields are copied directly because SetFont would clear FParentFont and SetAlignment would
    // mark the alignment stored; this also raises OnChange just once.
    FColor = S->FColor;
    FText = S->FText;
    FFont = S->FFont;
    FParentFont = S->FParentFont;
    FFontColor = S->FFontColor;
    FAlignment = S->FAlignment;
    FAlignmentStored = S->FAlignmentStored;
    Changed();
}

} // namespace vorlane
