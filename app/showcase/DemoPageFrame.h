#pragma once
/*
 * TDemoPageFrameVo: a page of the sample program shown as a catalogue frame, under the title
 * panel the frames have. The page is made by its own function when the frame is made.
 */
#include <functional>

#include "DemoFrame.h"

namespace vorlane::demo {

class TDemoPageFrameVo : public TDemoFrameVo
{
    Q_OBJECT

public:
    using TPageFactoryVo = std::function<QWidget*(QWidget* Parent)>;

    TDemoPageFrameVo(TForm1* Form, const QString& Title, const TPageFactoryVo& CreatePage, QWidget* Parent);
};

} // namespace vorlane::demo
