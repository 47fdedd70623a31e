#pragma once
// A small grid for widget tests: it keeps edited texts in a map and counts painted cells.
#include "grid/GridsVo.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <map>

namespace vorlane::test {

//! Borderless, so that cells start at the widget's corner; the border has tests of its own.
class TTestGrid : public TCustomGridVo
{
public:
    explicit TTestGrid(QWidget* parent = nullptr) : TCustomGridVo(parent) { SetBorderStyle(bsNoneVo); }
    using TCustomGridVo::GetEditText;

    std::map<std::pair<int, int>, QString> Texts;
    int PaintedCells = 0;
    bool AllowTabStops = true;
    bool ThrowOnStore = false;

protected:
    QString GetEditText(int ACol, int ARow) override
    {
        auto it = Texts.find({ACol, ARow});
        return it == Texts.end() ? QString() : it->second;
    }
    void SetEditText(int ACol, int ARow, const QString& Value) override
    {
        if (ThrowOnStore)
            throw Exception(QStringLiteral("store failed"));
        Texts[{ACol, ARow}] = Value;
    }
    bool TabStops(int) override { return AllowTabStops; }
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override
    {
        ++PaintedCells;
        TCustomGridVo::DrawCell(p, ACol, ARow, ARect, AState);
    }
};

//! Sends a mouse event with the given buttons held, as a real drag would.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = {})
{
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
}
inline void MoveHeld(QWidget* w, QPoint pos)
{
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint pos)
{
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

//! Shows the widget in an active window with the focus, as the user would see it.
inline bool ShowFocused(QWidget* w)
{
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return false;
    w->setFocus();
    return w->hasFocus();
}

} // namespace vorlane::test
