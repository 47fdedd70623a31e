#pragma once
/*
 * TImageListVo: a list of equally sized images that buttons, list boxes and cells draw by index.
 * Controls refer to a list without owning it; a list that is freed reads as none through the
 * QPointer every user keeps. Draw paints nothing for an index outside the list.
 */
#include "platform/core/Component.h"

#include <QPixmap>
#include <QSize>
#include <vector>

class QPainter;

namespace vorlane {

class TImageListVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "default 16")
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_CLASSINFO("Height", "default 16")

public:
    explicit TImageListVo(QObject* AOwner = nullptr);

    int Width() const { return FSize.width(); }
    void SetWidth(int Value);
    int Height() const { return FSize.height(); }
    void SetHeight(int Value);
    QSize ImageSize() const { return FSize; }

    int Count() const { return int(FImages.size()); }
    //! Appends an image, scaled to the list's size when it differs; answers its index.
    int Add(const QPixmap& Image);
    void Clear();
    //! The image at Index, or a null pixmap outside the list.
    QPixmap Image(int Index) const;
    //! Draws image Index with its top-left corner at (X, Y); greyed when not Enabled.
    void Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled = true) const;

signals:
    void Changed();

private:
    QSize FSize{16, 16};
    std::vector<QPixmap> FImages;
};

} // namespace vorlane
