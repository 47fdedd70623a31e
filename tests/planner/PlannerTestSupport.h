#pragma once
// Helpers for the planner tests: dates, a data source whose storage calls are recorded, and
// items made the way a loader makes them.
#include "planner/PlannerDataVo.h"
#include "planner/PlannersVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QString>
#include <memory>
#include <vector>

namespace vorlane::test {

inline TDateTime At(int Y, int M, int D, int H = 0, int N = 0)
{
    return EncodeDateTime(Y, M, D, H, N, 0, 0);
}

//! One storage call: the status and the item's title at the time of the call.
struct TStorageCallVo
{
    TUpdateStatus Status;
    QString Title;
    bool operator==(const TStorageCallVo&) const = default;
};

inline void PrintTo(const TStorageCallVo& C, std::ostream* os)
{
    static const char* const Names[] = {"usUnmodified", "usModified", "usInserted", "usDeleted"};
    *os << Names[C.Status] << " " << C.Title.toStdString();
}

//! A data source that records its storage calls and counts its notifications.
class TRecordingSourceVo : public ISimpleChangeNotificationVo
{
public:
    TRecordingSourceVo()
    {
        Source->OnApplyUpdateToDataStorage = [this](TPlannerDataSourceVo*, TPlannerDataItemVo* Item, TUpdateStatus S) {
            if (FailNext) {
                FailNext = false;
                throw Exception(QStringLiteral("storage refused"));
            }
            Calls.push_back({S, Item->Title()});
        };
        Source->RegisterChanges(this);
    }
    ~TRecordingSourceVo() override
    {
        if (Source)
            Source->UnRegisterChanges(this);
    }
    void Change(QObject*) override { ++Notifications; }

    //! A listed item as a loader gives it: no storage call.
    TPlannerDataItemVo* Fetch(const QString& Title, TDateTime Start, TDateTime End,
                              const Variant& ResourceID = Variant())
    {
        TPlannerDataItemVo* Item = Source->NewItem();
        Item->SetTitle(Title);
        Item->SetStartTime(Start);
        Item->SetEndTime(End);
        if (!ResourceID.IsEmpty())
            Item->SetResourceID(ResourceID);
        Source->FetchTimePlanItem(Item);
        return Item;
    }

    std::unique_ptr<TPlannerDataSourceVo> Source = std::make_unique<TPlannerDataSourceVo>();
    std::vector<TStorageCallVo> Calls;
    int Notifications = 0;
    bool FailNext = false;
};

//! A planner control without its tool box (so the view fills it) over a recording source, with
//! a week view on the week of Wednesday 14 January 2015 (weeks start on Monday), English names.
class TPlannerFixtureVo
{
public:
    explicit TPlannerFixtureVo(QSize Size = QSize(800, 1200))
    {
        Control->SetOptions(Control->Options() - TPlannerViewOptionsVo{pvoPlannerToolBoxVo});
        Control->resize(Size);
        Week = Control->CreatePlannerGrid<TPlannerWeekViewVo>();
        Week->SetFirstWeekDayNum(2);
        Week->DataBarsArea()->SetRowHeight(20);
        Week->HoursColArea()->SetWidth(50);
        Control->SetPlannerDataSource(Data.Source.get());
        Control->SetCurrentTime(At(2015, 1, 14));
        Control->show();
        Week->SetTopPos(0);
    }

    //! The centre of the span of an item (logical = widget coordinates, left to right).
    QPoint SpanCentre(const TPlannerDataItemVo* Item) const
    {
        const TTimeSpanDisplayItemVo* Span = Week->SpanOfItem(Item);
        return Span ? Span->ClientRect().center() : QPoint(-1, -1);
    }
    //! The centre of a cell.
    QPoint CellCentre(int Col, int Row) const { return Week->CellRect(Col, Row).center(); }

    TPinnedFormatSettings English{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    TRecordingSourceVo Data;
    std::unique_ptr<TPlannerControlVo> Control = std::make_unique<TPlannerControlVo>();
    TPlannerWeekViewVo* Week = nullptr;
};

inline void SendMouseVo(QWidget* W, QEvent::Type Type, QPoint Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
    QMouseEvent E(Type, QPointF(Pos), W->mapToGlobal(QPointF(Pos)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

//! Presses at From, moves in steps to To and releases there, as a drag by hand does.
inline void DragVo(QWidget* W, QPoint From, QPoint To)
{
    SendMouseVo(W, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    const QPoint Half = From + (To - From) / 2;
    SendMouseVo(W, QEvent::MouseMove, Half, Qt::NoButton, Qt::LeftButton);
    SendMouseVo(W, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
    SendMouseVo(W, QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}

inline void SendKeyVo(QWidget* W, int Key)
{
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
}

} // namespace vorlane::test
