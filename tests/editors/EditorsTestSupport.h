#pragma once
// Helpers for the edit-control tests: a small open table of towns (Id, Name, City), mouse
// presses on widgets, and rendering a widget into an image.
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

namespace vorlane::test {

//! An open table: Id integer, Name and City wide strings, three rows, on the first.
inline std::unique_ptr<TMemTableVo> MakeTowns()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 20);
    Table->FieldDefs()->Add(QStringLiteral("City"), ftWideString, 20);
    Table->CreateDataSet();
    Table->AppendRecord({Variant(1), Variant(QStringLiteral("Ann")), Variant(QStringLiteral("Arden"))});
    Table->AppendRecord({Variant(2), Variant(QStringLiteral("Bob")), Variant(QStringLiteral("Belmar"))});
    Table->AppendRecord({Variant(3), Variant(QStringLiteral("Cy")), Variant(QStringLiteral("Corvel"))});
    Table->First();
    return Table;
}

inline void SendMouseTo(QWidget* W, QEvent::Type Type, QPoint Pos, Qt::MouseButtons Buttons)
{
    QMouseEvent E(Type, QPointF(Pos), W->mapToGlobal(QPointF(Pos)), Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}
inline void PressAt(QWidget* W, QPoint Pos)
{
    SendMouseTo(W, QEvent::MouseButtonPress, Pos, Qt::LeftButton);
}
inline void ReleaseAt(QWidget* W, QPoint Pos)
{
    SendMouseTo(W, QEvent::MouseButtonRelease, Pos, Qt::NoButton);
}

inline QImage Render(QWidget* W)
{
    QImage Image(W->size(), QImage::Format_ARGB32);
    Image.fill(Qt::white);
    W->render(&Image);
    return Image;
}

//! Pixels in R that differ from the colour at R's top-left corner.
inline int InkIn(const QImage& Image, const QRect& R)
{
    const QRgb Back = Image.pixel(R.topLeft());
    int Count = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            Count += Image.pixel(X, Y) != Back;
    return Count;
}

//! Collects the errors reported through the exception guard while it lives.
struct TReportedErrorsVo
{
    QStringList Messages;
    TExceptionHandlerScope Scope{[this](const QString&, const QString& Msg) { Messages.append(Msg); }};
};

} // namespace vorlane::test
