/*
 * TCustomDBAxisGridVo: drawing one data cell of a bar. Everything is read for the dataset's
 * active record, which the descendant sets for the row or column being painted; no dataset
 * state changes while painting.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"

#include "common/VorlaneVCL.h"
#include "editors/ImageListVo.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorlane {

namespace {

//! The largest rectangle of Size's shape inside Bounds, centred; never larger than Size.
QRect FitCentred(const QSize& Size, const QRect& Bounds)
{
    // A 200 x 100 picture in a 50 x 50 area becomes 50 x 25 and starts 12 below the top. One that
    // fits keeps its size and is only centred.
    QSize fitted = Size;
    if (fitted.width() > Bounds.width() || fitted.height() > Bounds.height())
        fitted = Size.scaled(Bounds.size(), Qt::KeepAspectRatio);
    return QRect(Bounds.left() + (Bounds.width() - fitted.width()) / 2,
                 Bounds.top() + (Bounds.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

} // namespace

void TCustomDBAxisGridVo::DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // With default drawing switched off, or for a cell without a bar, the base draws the cell.
    TAxisBarVo* bar = FDefaultDrawing ? AxisBarAt(ACol, ARow) : nullptr;
    if (bar)
        DefaultDrawDataCell(p, ACol, ARow, ARect, AState, bar);
    else
        TCustomGridVo::DrawCellArea(p, ACol, ARow, ARect, AState);
}

// Tints the background with red while a required field of the active record is still null.
void TCustomDBAxisGridVo::HighlightDataCellColor(int, int, TAxisBarVo* Bar, TGridDrawState, TColor& Background, QFont&)
{
    TField* field = Bar->Field();
    if (Bar->HighlightRequired() && field && field->Required() && field->IsNull() && DataSetActive())
        Background = MixColors(ColorToRGB(Background), clRed, 48);
}

void TCustomDBAxisGridVo::WriteDataCellText(QPainter& Canvas, const QRect& Rect, const QString& Text,
                                            TAlignment Alignment, TTextLayout Layout, bool WordWrap,
                                            bool EndEllipsis) const
{
    if (Text.isEmpty())
        return;
    TDrawTextParamsVo params;
    params.Alignment = Alignment;
    params.Layout = Layout;
    params.Wrap = WordWrap ? twWordBreakVo : twSingleLineVo;
    params.EndEllipsis = EndEllipsis;
    // The 2 pixels at the sides match the offset CalcCellDataLinkBounds uses for the text.
    DrawTextVo(Canvas, Text, Rect.adjusted(2, 1, -2, -1), params);
}

// Collects the cell's look from the bar, lets OnGetCellParams change it, then paints in layers:
// background, cell buttons, and the content in the space that is left.
void TCustomDBAxisGridVo::DefaultDrawDataCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect,
                                              TGridDrawState State, TAxisBarVo* Bar)
{
    const TAxisBarVoType type = Bar->GetBarType();
    TColCellParamsVo params;
    params.Col = ACol;
    params.Row = ARow;
    params.State = State;
    params.Alignment = Bar->Alignment();
    params.Background = Bar->Color();
    params.Font = Bar->Font();
    // False only asks whether the bar could be changed, so painting does not put the dataset into
    // edit state.
    params.ReadOnly = !Bar->CanModify(false);
    params.TextEditing = Bar->TextEditing();
    // These types draw a box or a picture instead of text, so the display text is not fetched for
    // them.
    params.Text = type == ctCheckboxes || type == ctGraphicData || type == ctKeyImageList ? QString()
                                                                                          : Bar->DisplayText();
    params.ImageIndex = Bar->ImageList() ? Bar->GetImageIndex() : -1;
    params.CheckboxState = type == ctCheckboxes ? Bar->GetCheckboxState() : Qt::Unchecked;
    params.TextIsLink = Bar->CellDataIsLink();
    params.ImageIsLink = Bar->GetCellImageIsLink();
    if (Bar->OnGetCellParams)
        Bar->OnGetCellParams(Bar, false, params);
    // This comes after the handler so that the tint is mixed into the background the handler
    // chose.
    HighlightDataCellColor(ACol, ARow, Bar, State, params.Background, params.Font);

    const bool current = State.Contains(gdCurrent);
    // A selected cell that is not current is highlighted. The current one is highlighted only with
    // goDrawFocusSelectedVo or goRowSelectVo set.
    const bool highlighted = State.Contains(gdSelected)
                             && (!current || Options().Contains(goDrawFocusSelectedVo)
                                 || Options().Contains(goRowSelectVo));
    // The fill covers the whole cell, so it must come before the buttons, which are drawn on top
    // of it.
    Canvas.fillRect(ARect, ColorToQColor(highlighted ? clHighlight : params.Background, palette()));
    QRect content = DrawCellButtons(Canvas, Bar, {ACol, ARow}, {ACol, ARow}, ARect);
    // Room is kept for the edit button that stays on show, except in the current cell while the
    // editor is visible there.
    if (Bar->AlwaysShowEditButton() && !(current && InplaceEditorVisible()))
        content.setRight(content.right() - Bar->EditButtonsWidth());

    // The clip keeps long text and large images off the buttons. The matching restore at the end
    // gives the painter back without the clip, font and pen set here.
    Canvas.save();
    Canvas.setClipRect(content);
    QFont font = params.Font;
    if (CellLinkIsHot(ACol, ARow))
        font.setUnderline(true);
    Canvas.setFont(font);
    Canvas.setPen(highlighted ? ColorToQColor(clHighlightText, palette()) : palette().color(QPalette::Text));
    TImageListVo* images = Bar->ImageList();
    switch (type) {
    case ctCheckboxes: {
        QStyleOptionButton option;
        option.initFrom(this);
        const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
        const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
        option.rect = FitCentred(QSize(w, h), content);
        // A value that is neither checked nor unchecked is drawn in the style's third state.
        option.state |= params.CheckboxState == Qt::Checked     ? QStyle::State_On
                        : params.CheckboxState == Qt::Unchecked ? QStyle::State_Off
                                                                : QStyle::State_NoChange;
        // A box that cannot be changed is drawn greyed, through the style's disabled look.
        if (params.ReadOnly)
            option.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Canvas, this);
        break;
    }
    case ctKeyImageList:
        if (images) {
            // The rectangle may have been shrunk to fit, but only its corner is passed on to Draw.
            const QRect r = FitCentred(images->ImageSize(), content);
            images->Draw(Canvas, r.left(), r.top(), params.ImageIndex);
        }
        break;
    case ctGraphicData: {
        const TGraphicVo picture = Bar->GetPictureFromBlobField();
        // The picture keeps a margin of 1 pixel on each side and is scaled down, never up.
        if (!picture.IsEmpty())
            Canvas.drawImage(FitCentred(picture.Image.size(), content.adjusted(1, 1, -1, -1)), picture.Image);
        break;
    }
    default: {
        QRect textRect = content;
        if (images && Bar->ShowImageAndText()) {
            const QSize size = images->ImageSize();
            // The image keeps its own size here. In a row that is too low the top offset turns
            // negative and the clip cuts both ends.
            images->Draw(Canvas, content.left() + 2, content.top() + (content.height() - size.height()) / 2,
                         params.ImageIndex);
            // Text begins where the image ends: with content at 0 and an image 16 wide, at 18,
            // before the text's own margin.
            textRect.setLeft(content.left() + 2 + size.width());
        }
        WriteDataCellText(Canvas, textRect, params.Text, params.Alignment, Bar->Layout(), Bar->CurLineWordWrap(),
                          Bar->EndEllipsis());
        break;
    }
    }
    Canvas.restore();
}

} // namespace vorlane
