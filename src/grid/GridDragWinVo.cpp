/*
 * Drag feedback windows; see GridDragWinVo.h.
 */
#include "grid/GridDragWinVo.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace vorlane {
namespace {

// Created on first use without a parent (a top-level window); freed when the event loop ends,
// while the application object still exists.
template <typename T>
T* SharedInstance(QPointer<T>& instance)
{
    if (!instance) {
        instance = new T(nullptr);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, instance.data(), &QObject::deleteLater);
    }
    return instance.data();
}

} // namespace

// --- TGridDragWinVo --------------------------------------------------------------------------

TGridDragWinVo::TGridDragWinVo(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    ApplyWindowFlags();
    setWindowOpacity(FAlphaBlendValue / 255.0);
}

void TGridDragWinVo::SetColor(TColor value)
{
    FColor = value;
    ContentChanged();
}

void TGridDragWinVo::SetAlphaBlendValue(int value)
{
    FAlphaBlendValue = std::clamp(value, 0, 255);
    setWindowOpacity(FAlphaBlendValue / 255.0);
}

void TGridDragWinVo::SetTransparentColor(bool value)
{
    FTransparentColor = value;
    ContentChanged();
}

void TGridDragWinVo::SetTransparentColorValue(TColor value)
{
    FTransparentColorValue = value;
    ContentChanged();
}

void TGridDragWinVo::SetDropShadow(bool value)
{
    FDropShadow = value;
    ApplyWindowFlags();
}

void TGridDragWinVo::ApplyWindowFlags()
{
    // Changing the flags of a shown window re-creates (and hides) it, so wait until hidden.
    if (!isVisible() && windowFlags().testFlag(Qt::NoDropShadowWindowHint) == FDropShadow)
        setWindowFlag(Qt::NoDropShadowWindowHint, !FDropShadow);
}

void TGridDragWinVo::StartShow(QWidget* Control, const QRect& Rect)
{
    const QRect global = Control ? QRect(Control->mapToGlobal(Rect.topLeft()), Rect.size()) : Rect;
    FStarted = true;
    FTemporaryHidden = false;
    setGeometry(global);
    Show();
}

void TGridDragWinVo::MoveToFor(QWidget* Control, const QPoint& Pos)
{
    move(Control ? Control->mapToGlobal(Pos) : Pos);
    if (FStarted && !FTemporaryHidden && !isVisible())
        Show();
}

void TGridDragWinVo::Show()
{
    if (!FStarted)
        return;
    FTemporaryHidden = false;
    ApplyWindowFlags();
    show();
    raise();
}

void TGridDragWinVo::TemporaryHide()
{
    if (!FStarted)
        return;
    FTemporaryHidden = true;
    hide();
}

void TGridDragWinVo::Hide()
{
    FStarted = false;
    FTemporaryHidden = false;
    hide();
}

void TGridDragWinVo::Paint(QPainter& p)
{
    p.fillRect(rect(), ColorToQColor(FColor, palette()));
}

void TGridDragWinVo::ContentChanged()
{
    UpdateMask();
    update();
}

void TGridDragWinVo::UpdateMask()
{
    if (!FTransparentColor || size().isEmpty()) {
        clearMask();
        return;
    }
    // Render the content once and keep every pixel that is not the key colour. Painting is
    // not antialiased, so the key is matched exactly.
    QImage image(size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        Paint(p);
    }
    const QRgb key = ColorToQColor(FTransparentColorValue, palette()).rgb();
    // The key pixels come out as colour-0 bits of the bitmap, the ones a widget mask cuts away.
    setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
}

void TGridDragWinVo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

void TGridDragWinVo::resizeEvent(QResizeEvent*)
{
    UpdateMask();
}

// --- TGridDragFormVo -------------------------------------------------------------------------

TGridDragFormVo::TGridDragFormVo(QWidget* owner) : TGridDragWinVo(owner)
{
    SetColor(clWindow);
    SetAlphaBlendValue(255);
    SetDropShadow(true);
}

// --- TGridDragBoxVo --------------------------------------------------------------------------

TGridDragBoxVo::TGridDragBoxVo(QWidget* owner) : TGridDragWinVo(owner)
{
    // A key no frame colour is likely to be, so only the inside is cut away.
    SetTransparentColorValue(clFuchsia);
    SetTransparentColor(true);
}

TGridDragBoxVo* TGridDragBoxVo::Shared()
{
    static QPointer<TGridDragBoxVo> instance;
    return SharedInstance(instance);
}

void TGridDragBoxVo::SetFrameWidth(int value)
{
    FFrameWidth = std::max(1, value);
    ContentChanged();
}

void TGridDragBoxVo::Paint(QPainter& p)
{
    const QColor frame = ColorToQColor(Color(), palette());
    p.fillRect(rect(), ColorToQColor(TransparentColorValue(), palette()));
    const int w = std::min({FFrameWidth, width(), height()});
    p.fillRect(0, 0, width(), w, frame);
    p.fillRect(0, height() - w, width(), w, frame);
    p.fillRect(0, 0, w, height(), frame);
    p.fillRect(width() - w, 0, w, height(), frame);
}

// --- TGridMoveLineVo -------------------------------------------------------------------------

TGridMoveLineVo::TGridMoveLineVo(QWidget* owner) : TGridDragFormVo(owner)
{
    SetDropShadow(false);
    SetTransparentColorValue(clWhite);
    SetTransparentColor(true);
    setMinimumSize(LineBreadth, LineBreadth);
    resize(LineBreadth, LineBreadth);
}

TGridMoveLineVo* TGridMoveLineVo::Shared()
{
    static QPointer<TGridMoveLineVo> instance;
    return SharedInstance(instance);
}

void TGridMoveLineVo::SetLineColor(TColor value)
{
    FLineColor = value;
    ContentChanged();
}

void TGridMoveLineVo::SetVertical(bool value)
{
    if (FVertical == value)
        return;
    FVertical = value;
    resize(height(), width());
    ContentChanged();
}

QRect TGridMoveLineVo::LineRect(int Pos, int Start, int Length) const
{
    const int len = std::max(LineBreadth, Length);
    const int across = Pos - LineBreadth / 2;
    return FVertical ? QRect(across, Start, LineBreadth, len) : QRect(Start, across, len, LineBreadth);
}

void TGridMoveLineVo::ShowAtEdge(QWidget* Control, int Pos, int Start, int Length)
{
    StartShow(Control, LineRect(Pos, Start, Length));
}

void TGridMoveLineVo::Paint(QPainter& p)
{
    p.fillRect(rect(), ColorToQColor(TransparentColorValue(), palette()));
    const QColor line = ColorToQColor(FLineColor, palette());
    const int len = FVertical ? height() : width();
    const int mid = LineBreadth / 2;
    // Draws a run across the marker at distance along from its start, breadth pixels wide.
    auto run = [&](int along, int from, int breadth) {
        if (FVertical)
            p.fillRect(from, along, breadth, 1, line);
        else
            p.fillRect(along, from, 1, breadth, line);
    };
    for (int along = 0; along < len; ++along)
        run(along, mid, 1);
    // Arrow heads at both ends, pointing at the line.
    for (int i = 0; i <= mid; ++i) {
        run(i, i, LineBreadth - 2 * i);
        run(len - 1 - i, i, LineBreadth - 2 * i);
    }
}

} // namespace vorlane
