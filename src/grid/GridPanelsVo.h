#pragma once
/*
 * The child panels of a grid's border: a scroll-bar panel holding one platform scroll bar, and
 * the size grip that resizes the grid's top-level window. Both are plain children of the grid
 * and take no focus. The scroll-bar panel speaks the platform's scroll codes and a Max that is
 * the last content position, converting to QScrollBar's range (Max = last thumb position).
 */
#include "grid/GridTypesVo.h"

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

class QScrollBar;

namespace vorlane {

class TGridScrollBarPanelControlVo : public QWidget
{
    Q_OBJECT

public:
    TGridScrollBarPanelControlVo(Qt::Orientation kind, QWidget* parent);

    QScrollBar* ScrollBar() const { return FScrollBar; }
    //! Applies position, range and page size; disables the bar when nothing can scroll.
    void SetParams(int APosition, int AMin, int AMax, int APageSize);
    void GetParams(int& APosition, int& AMin, int& AMax, int& APageSize) const;

    //! Scroll code and thumb position of a user action on the bar.
    std::function<void(int code, int pos)> OnScroll;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ActionTriggered(int action);

    QScrollBar* FScrollBar;
    int FPageSize = 0;
    bool FUpdating = false;
};

class TSizeGripPanelVo : public QWidget
{
    Q_OBJECT

public:
    explicit TSizeGripPanelVo(QWidget* parent);

    TSizeGripPosition Position() const { return FPosition; }
    void SetPosition(TSizeGripPosition value);
    TGripActiveStatusVo GripActiveStatus() const { return FStatus; }
    void SetGripActiveStatus(TGripActiveStatusVo value);
    //! The window the grip resizes: the nearest top-level ancestor, none while it is minimized
    //! or maximized.
    QWidget* TargetWindow() const;
    bool IsActive() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void UpdateCursor();

    TSizeGripPosition FPosition = sgpBottomRight;
    TGripActiveStatusVo FStatus = gasAutoVo;
    bool FDragging = false;
    QRect FStartGeometry;
    QPoint FStartMouse;
};

} // namespace vorlane
