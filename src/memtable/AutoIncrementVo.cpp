// TAutoIncrementVo: the key counter of a record store.
#include "memtable/AutoIncrementVo.h"

namespace vorlane {

void TAutoIncrementVo::SetInitValue(qint64 Value)
{
    // Compared before FInitValue is overwritten. A counter that has already moved, say to -5 from
    // an initial -1, stays where it is.
    if (FCurValue == FInitValue)
        FCurValue = Value;
    FInitValue = Value;
}

qint64 TAutoIncrementVo::Promote()
{
    const qint64 Result = FCurValue;
    FCurValue += FStep;
    return Result;
}

void TAutoIncrementVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TAutoIncrementVo*>(Source)) {
        SetStep(Other->Step());
        // The source's current value is not taken over; this counter moves only under the rule in
        // SetInitValue.
        SetInitValue(Other->InitValue());
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace vorlane
