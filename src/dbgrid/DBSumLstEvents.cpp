/*
 * The chain behind TDataSetEventHookVo. The dataset's slot holds a small functor that shares the
 * chain; hooks hold it too, so a chain lives as long as either side needs it. Entries that leave
 * while the chain is running are only marked and swept when the outermost run ends.
 */
#include "dbgrid/DBSumLstEvents.h"

#include <exception>
#include <vector>

namespace vorlane {

class TDataSetEventChainVo
{
public:
    using TOrder = TDataSetEventHookVo::TOrder;

    //! The handler the slot held before the chain came (the application's).
    TDataSetNotifyEvent Own;

    int Add(TOrder Order, const TDataSetNotifyEvent& Handler)
    {
        FEntries.push_back({++FNextId, Order, std::make_shared<TDataSetNotifyEvent>(Handler), true});
        return FNextId;
    }

    void Remove(int Id)
    {
        for (TEntry& Entry : FEntries)
            if (Entry.Id == Id)
                Entry.Alive = false;
        Sweep();
    }

    bool Empty() const
    {
        for (const TEntry& Entry : FEntries)
            if (Entry.Alive)
                return false;
        return true;
    }

    //! The caller keeps the chain alive while it runs.
    void Fire(TDataSet* DataSet)
    {
        struct TDepthGuard
        {
            TDataSetEventChainVo* Chain;
            ~TDepthGuard()
            {
                --Chain->FDepth;
                Chain->Sweep();
            }
        } Guard{this};
        ++FDepth;
        std::exception_ptr FirstError;
        RunHooks(TDataSetEventHookVo::hoBeforeOwnHandler, DataSet, FirstError);
        if (Own) {
            // A copy: the handler may assign the slot (and so this chain's Own) while it runs.
            const TDataSetNotifyEvent Handler = Own;
            Handler(DataSet);
        }
        RunHooks(TDataSetEventHookVo::hoAfterOwnHandler, DataSet, FirstError);
        if (FirstError)
            std::rethrow_exception(FirstError);
    }

private:
    struct TEntry
    {
        int Id;
        TOrder Order;
        std::shared_ptr<TDataSetNotifyEvent> Handler;
        bool Alive;
    };

    void RunHooks(TOrder Order, TDataSet* DataSet, std::exception_ptr& FirstError)
    {
        // By index: a hook may join while the chain runs (the vector may grow).
        for (std::size_t i = 0; i < FEntries.size(); ++i) {
            if (!FEntries[i].Alive || FEntries[i].Order != Order)
                continue;
            const std::shared_ptr<TDataSetNotifyEvent> Handler = FEntries[i].Handler;
            try {
                (*Handler)(DataSet);
            } catch (...) {
                if (!FirstError)
                    FirstError = std::current_exception();
            }
        }
    }

    void Sweep()
    {
        if (FDepth > 0)
            return;
        std::erase_if(FEntries, [](const TEntry& Entry) { return !Entry.Alive; });
    }

    std::vector<TEntry> FEntries;
    int FNextId = 0;
    int FDepth = 0;
};

namespace {

//! What the dataset's slot holds while hooks are installed.
struct TChainCallVo
{
    std::shared_ptr<TDataSetEventChainVo> Chain;
    void operator()(TDataSet* DataSet) const
    {
        // The slot (and this functor) may be reassigned while the chain runs.
        const std::shared_ptr<TDataSetEventChainVo> Keep = Chain;
        Keep->Fire(DataSet);
    }
};

bool Usable(const TDataSet* DataSet)
{
    return DataSet && !DataSet->ComponentState().Contains(csDestroying);
}

TDataSetEventChainVo* InstalledChain(const TDataSetNotifyEvent& Slot)
{
    const TChainCallVo* Call = Slot.target<TChainCallVo>();
    return Call ? Call->Chain.get() : nullptr;
}

} // namespace

TDataSetEventHookVo::TDataSetEventHookVo(TDataSet* ADataSet, TEventSlot Event, TDataSetNotifyEvent Handler,
                                         TOrder Order)
    : FDataSet(ADataSet), FEvent(Event), FHandler(std::move(Handler)), FOrder(Order)
{
    Join();
}

TDataSetEventHookVo::~TDataSetEventHookVo()
{
    Reset();
}

TDataSetEventHookVo::TDataSetEventHookVo(TDataSetEventHookVo&& Other) noexcept
{
    *this = std::move(Other);
}

TDataSetEventHookVo& TDataSetEventHookVo::operator=(TDataSetEventHookVo&& Other) noexcept
{
    if (this != &Other) {
        Reset();
        FDataSet = Other.FDataSet;
        FEvent = Other.FEvent;
        FHandler = std::move(Other.FHandler);
        FOrder = Other.FOrder;
        FChain = std::move(Other.FChain);
        FId = Other.FId;
        Other.FChain.reset();
        Other.FDataSet = nullptr;
    }
    return *this;
}

void TDataSetEventHookVo::Join()
{
    TDataSet* Data = FDataSet.data();
    if (!Usable(Data) || !FEvent)
        return;
    TDataSetNotifyEvent& Slot = Data->*FEvent;
    if (const TChainCallVo* Call = Slot.target<TChainCallVo>()) {
        FChain = Call->Chain;
    } else {
        FChain = std::make_shared<TDataSetEventChainVo>();
        FChain->Own = std::move(Slot);
        Slot = TChainCallVo{FChain};
    }
    FId = FChain->Add(FOrder, FHandler);
}

void TDataSetEventHookVo::Reset()
{
    if (!FChain)
        return;
    const std::shared_ptr<TDataSetEventChainVo> Chain = std::move(FChain);
    FChain.reset();
    Chain->Remove(FId);
    TDataSet* Data = FDataSet.data();
    if (!Chain->Empty() || !Usable(Data))
        return;
    TDataSetNotifyEvent& Slot = Data->*FEvent;
    if (InstalledChain(Slot) == Chain.get())
        Slot = Chain->Own;
}

bool TDataSetEventHookVo::Verify()
{
    if (!FChain || !Usable(FDataSet.data()))
        return false;
    if (InstalledChain(FDataSet.data()->*FEvent) == FChain.get())
        return false;
    // The application assigned over the chain: leave the old chain (its slot is not ours any
    // more) and join whatever the slot holds now.
    FChain->Remove(FId);
    FChain.reset();
    Join();
    return true;
}

} // namespace vorlane
