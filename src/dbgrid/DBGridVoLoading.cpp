/*
 * The loading status: while an application loads data the grid shows a dimmed picture of
 * itself with a caption, reached and left by a cross-fade that runs on the library clock.
 *
 * Invariants: starts and finishes nest and only the outermost pair acts; a finish without a
 * start raises and changes nothing; the fade is driven by clock timers, never by a loop, so
 * input is never blocked; while loading (or fading) only the picture is painted.
 */
#include "dbgrid/DBGridVo.h"

#include "platform/core/Exceptions.h"
#include "settings/VorlaneLangConsts.h"

#include <QPainter>

namespace vorlane {

namespace {

constexpr int FadeFrameMs = 16;
constexpr int LoadingImageAlpha = 102;

//! A over B by Weight of 255.
QColor Mix(const QColor& A, const QColor& B, int Weight)
{
    auto part = [Weight](int a, int b) { return (a * Weight + b * (255 - Weight)) / 255; };
    return QColor(part(A.red(), B.red()), part(A.green(), B.green()), part(A.blue(), B.blue()));
}

} // namespace

QImage TCustomDBGridVo::GridImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorToQColor(Color(), palette()));
    render(&image);
    return image;
}

void TCustomDBGridVo::StartLoadingStatus(const QString& LoadingCaption, int RenderDuration, bool ShowCaption)
{
    if (++FLoadingStatusDepth > 1)
        return;
    FLoadingCaption = LoadingCaption.isEmpty() ? LibraryTexts()->GridLoadingModeTextVo() : LoadingCaption;
    const int duration = RenderDuration < 0 ? ActualStyle()->StartLoadingStatusRenderDuration() : RenderDuration;
    // The grid's own picture first: painting shows the loading picture from here on.
    FLoadingStatusDepth = 0;
    const QImage current = GridImage();
    FLoadingStatusDepth = 1;
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    {
        QPainter p(&picture);
        p.setOpacity(LoadingImageAlpha / 255.0);
        p.drawImage(0, 0, current);
        p.setOpacity(1);
        if (ShowCaption) {
            p.setFont(font());
            const QFontMetrics fm(font());
            QRect box(0, 0, fm.horizontalAdvance(FLoadingCaption) + 10, fm.height() + 2 + 10);
            box.moveCenter(picture.rect().center());
            const QColor fill = ColorToQColor(Color(), palette());
            const QColor text = palette().color(QPalette::WindowText);
            p.fillRect(box.adjusted(-1, -1, 1, 1), Mix(text, fill, 128));
            p.fillRect(box, fill);
            p.setPen(text);
            p.drawText(box, Qt::AlignCenter, FLoadingCaption);
        }
    }
    FLoadingPicture = picture;
    StartFade(current, FLoadingPicture, duration, false);
}

void TCustomDBGridVo::FinishLoadingStatus(int RenderDuration)
{
    if (FLoadingStatusDepth <= 0)
        throw Exception(QStringLiteral("FinishLoadingStatus occurred before StartLoadingStatus"));
    if (--FLoadingStatusDepth > 0)
        return;
    const int duration = RenderDuration < 0 ? ActualStyle()->FinishLoadingStatusRenderDuration() : RenderDuration;
    const QImage from = LoadingFadeRunning() ? FFadeTo : FLoadingPicture;
    FFadeTo = QImage();
    FFadeFrom = QImage();
    const QImage grid = GridImage();
    StartFade(from, grid, duration, true);
}

void TCustomDBGridVo::StartFade(QImage From, QImage To, int Duration, bool Finishing)
{
    FFadeFrom = std::move(From);
    FFadeTo = std::move(To);
    FFadeDuration = std::max(0, Duration);
    FFadeFinishing = Finishing;
    FFadeStart = Clock().TickCount();
    if (!FFadeTimer) {
        FFadeTimer = CreateTimerVo();
        FFadeTimer->OnTimer = [this] { Guarded([this] { FadeTick(); }); };
    }
    if (FFadeDuration == 0) {
        FadeTick();
        return;
    }
    FFadeTimer->SetSingleShot(false);
    FFadeTimer->Start(FadeFrameMs);
    update();
}

bool TCustomDBGridVo::LoadingFadeRunning() const
{
    return FFadeTimer && FFadeTimer->IsActive();
}

int TCustomDBGridVo::LoadingFadeWeight() const
{
    if (!LoadingFadeRunning() || FFadeDuration <= 0)
        return 255;
    const qint64 elapsed = Clock().TickCount() - FFadeStart;
    return int(std::clamp<qint64>(elapsed * 255 / FFadeDuration, 0, 255));
}

void TCustomDBGridVo::FadeTick()
{
    if (Clock().TickCount() - FFadeStart < FFadeDuration) {
        update();
        return;
    }
    if (FFadeTimer)
        FFadeTimer->Stop();
    FFadeFrom = QImage();
    FFadeTo = QImage();
    if (FFadeFinishing) {
        FFadeFinishing = false;
        FLoadingPicture = QImage();
        FLoadingCaption.clear();
        LayoutChanged();
    }
    update();
}

bool TCustomDBGridVo::PaintLoadingStatus(QPainter& p)
{
    if (LoadingFadeRunning() && !FFadeFrom.isNull()) {
        p.drawImage(0, 0, FFadeFrom);
        p.setOpacity(LoadingFadeWeight() / 255.0);
        p.drawImage(0, 0, FFadeTo);
        p.setOpacity(1);
        return true;
    }
    if (FLoadingStatusDepth > 0 && !FLoadingPicture.isNull()) {
        p.drawImage(0, 0, FLoadingPicture);
        return true;
    }
    return false;
}

} // namespace vorlane
