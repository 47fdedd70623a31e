#pragma once
/*
 * TDataSetEventHookVo: lets several listeners share one of a dataset's notify events
 * (AfterPost, BeforeDelete, …), which the dataset layer holds as a single handler each.
 *
 * The first hook of an event installs a chain in the dataset's handler slot; the chain keeps the
 * handler that was there (the application's) and calls it between the hooks that run before it
 * and the hooks that run after it. Later hooks of the same slot join that chain instead of
 * wrapping it, so hooks can come and go in any order.
 *
 * Invariants:
 *  - a hook never loses the application's handler: when the last hook leaves, the slot gets the
 *    handler back, unless the application has put another handler there meanwhile (then the slot
 *    is left alone: a stale handler is never restored over a newer one);
 *  - when the application replaced the chain, Verify() joins the hook again and keeps the new
 *    handler as the one to call;
 *  - hooks of one slot run in the order they joined; one that raises does not keep the others
 *    or the application's handler from running, and the first error is raised at the end. An
 *    error of the application's handler stops the chain (it may be an abort of the operation);
 *  - nothing is touched on a dataset that is gone or being destroyed.
 */
#include <QPointer>
#include <memory>

#include "platform/db/DataSet.h"

namespace vorlane {

class TDataSetEventChainVo;

class TDataSetEventHookVo
{
public:
    //! Whether a hook runs before or after the handler the application assigned.
    enum TOrder { hoBeforeOwnHandler, hoAfterOwnHandler };
    using TEventSlot = TDataSetNotifyEvent TDataSet::*;

    TDataSetEventHookVo() = default;
    TDataSetEventHookVo(TDataSet* ADataSet, TEventSlot Event, TDataSetNotifyEvent Handler, TOrder Order);
    ~TDataSetEventHookVo();
    TDataSetEventHookVo(TDataSetEventHookVo&& Other) noexcept;
    TDataSetEventHookVo& operator=(TDataSetEventHookVo&& Other) noexcept;
    TDataSetEventHookVo(const TDataSetEventHookVo&) = delete;
    TDataSetEventHookVo& operator=(const TDataSetEventHookVo&) = delete;

    //! Leaves the chain (see the file notes for what happens to the slot).
    void Reset();
    bool Hooked() const { return FChain != nullptr; }
    TDataSet* DataSet() const { return FDataSet.data(); }
    //! Joins the slot's chain again when the application assigned over it; answers whether the
    //! hook had to be renewed.
    bool Verify();

private:
    void Join();

    QPointer<TDataSet> FDataSet;
    TEventSlot FEvent = nullptr;
    TDataSetNotifyEvent FHandler;
    TOrder FOrder = hoAfterOwnHandler;
    std::shared_ptr<TDataSetEventChainVo> FChain;
    int FId = 0;
};

} // namespace vorlane
