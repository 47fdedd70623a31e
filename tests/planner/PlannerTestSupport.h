#pragma once
// Helpers for the planner tests: dates, a data source whose storage calls are recorded, and
// items made the way a loader makes them.
#include "planner/PlannerDataVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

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
    TPlannerDataItemVo* Fetch(const QString& Title, TDateTime Start, TDateTime End, const Variant& ResourceID = Variant())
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

} // namespace vorlane::test
