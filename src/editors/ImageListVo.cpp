/*
 * The image list; see ImageListVo.h. Disabled images are drawn through the style's disabled
 * pixmap so they follow the platform's look.
 */
#include "editors/ImageListVo.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vorlane {

// Holds pixmaps brought to one common size and paints them by index. Add scales an image to FSize
// before appending it, and Draw fetches it through the bounds check in Image. A new width or
// height empties the list, because its images were made for the previous size. Changed is emitted
// after an image is added or a filled list is emptied.
TImageListVo::TImageListVo(QObject* AOwner) : TComponent(AOwner) { }

void TImageListVo::SetWidth(int Value)
{
    if (Value <= 0 || Value == FSize.width())
        return;
    FSize.setWidth(Value);
    Clear();
}

void TImageListVo::SetHeight(int Value)
{
    if (Value <= 0 || Value == FSize.height())
        return;
    FSize.setHeight(Value);
    Clear();
}

int TImageListVo::Add(const QPixmap& Image)
{
    // A null pixmap is stored as it is; it still takes an index, and Draw paints nothing for it.
    FImages.push_back(Image.size() == FSize || Image.isNull()
                          ? Image
                          : Image.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    emit Changed();
    return Count() - 1;
}

void TImageListVo::Clear()
{
    // An empty list stays silent, so resizing it before the first Add emits no Changed.
    if (FImages.empty())
        return;
    FImages.clear();
    emit Changed();
}

QPixmap TImageListVo::Image(int Index) const
{
    return Index >= 0 && Index < Count() ? FImages[size_t(Index)] : QPixmap();
}

void TImageListVo::Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled) const
{
    const QPixmap Pic = Image(Index);
    if (Pic.isNull())
        return;
    if (Enabled) {
        Canvas.drawPixmap(X, Y, Pic);
        return;
    }
    QStyleOption Opt;
    Opt.palette = QApplication::palette();
    Canvas.drawPixmap(X, Y, QApplication::style()->generatedIconPixmap(QIcon::Disabled, Pic, &Opt));
}

} // namespace vorlane
