#pragma once
/*
 * The component a bar collection is streamed inside: a file of bars is the component-stream
 * form of one TAxisBarsStreamVo whose "Bars" property holds them. It only refers to the
 * collection; the collection's owner keeps it.
 */
#include "dbaxisgrid/AxisBarsVo.h"
#include "platform/core/Component.h"

namespace vorlane {

class TAxisBarsStreamVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TGridAxisBarsVo* Bars READ Bars)

public:
    explicit TAxisBarsStreamVo(TGridAxisBarsVo* ABars) : FBars(ABars) { }
    TGridAxisBarsVo* Bars() const { return FBars; }

private:
    TGridAxisBarsVo* FBars;
};

} // namespace vorlane
