#pragma once
/*
 * TSizeGripVo: a small grip in one corner of a host control that resizes the host as it is
 * dragged (drop-down forms and pop-up lists use it). It keeps itself in its corner when the host
 * changes size and, as a triangle window, takes only the triangle towards its corner.
 * Size: the scroll-bar width square; colour: button face; a diagonal sizing cursor.
 */
#include "grid/GridTypesVo.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace vorlane {

class TSizeGripVo : public QWidget
{
    Q_OBJECT

public:
    //! A grip on Host (its parent widget when Host is null).
    explicit TSizeGripVo(QWidget* Parent, QWidget* Host = nullptr);

    TSizeGripPosition Position() const { return FPosition; }
    void SetPosition(TSizeGripPosition Value);
    bool TriangleWindow() const { return FTriangleWindow; }
    void SetTriangleWindow(bool Value);
    QWidget* HostControl() const { return FHostControl; }
    void SetHostControl(QWidget* Value);

    //! The host's new geometry after the mouse moved by Delta from the press, for a host that
    //! had Start then.
    static QRect ResizedHostRect(const QRect& Start, QPoint Delta, TSizeGripPosition Position, const QSize& MinSize);
    //! Puts the grip into its corner of the host.
    void UpdatePosition();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateShape();
    QPolygon Triangle() const;

    TSizeGripPosition FPosition = sgpBottomRight;
    bool FTriangleWindow = true;
    QPointer<QWidget> FHostControl;
    bool FDragging = false;
    QPoint FInitScreenMousePos;
    QRect FParentRect;
};

} // namespace vorlane
