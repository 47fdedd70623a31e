#pragma once
// TAutoIncrementVo: the counter that generates auto-increment keys of a record store.
// Promote answers the current value and then steps it; with the defaults (step -1, initial
// value -1) keys run -1, -2, -3 … so they never collide with keys a server hands out.
#include <QtGlobal>

#include "platform/core/Persistent.h"

namespace vorlane {

class TAutoIncrementVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Step READ Step WRITE SetStep)
    Q_PROPERTY(qint64 InitValue READ InitValue WRITE SetInitValue)
    Q_CLASSINFO("Step", "default -1")
    Q_CLASSINFO("InitValue", "default -1")

public:
    explicit TAutoIncrementVo(QObject* Parent = nullptr) : TPersistent(Parent) { }

    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    qint64 InitValue() const { return FInitValue; }
    //! Also moves the current value while it still equals the old initial value.
    void SetInitValue(qint64 Value);
    qint64 CurValue() const { return FCurValue; }
    void SetCurValue(qint64 Value) { FCurValue = Value; }

    //! The current value; the counter then moves on by Step.
    qint64 Promote();
    //! Back to InitValue.
    void Reset() { FCurValue = FInitValue; }
    //! Copies Step and InitValue.
    void Assign(const TPersistent* Source) override;

private:
    int FStep = -1;
    qint64 FInitValue = -1;
    qint64 FCurValue = -1;
};

} // namespace vorlane
