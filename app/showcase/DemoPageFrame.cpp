// A sample page in a frame.
#include "DemoPageFrame.h"

#include <QVBoxLayout>

namespace vorlane::demo {

TDemoPageFrameVo::TDemoPageFrameVo(TForm1* Form, const QString& Title, const TPageFactoryVo& CreatePage,
                                   QWidget* Parent)
    : TDemoFrameVo(Form, Title, Parent)
{
    ClientLayout()->setContentsMargins(0, 0, 0, 0);
    ClientLayout()->addWidget(CreatePage(ClientArea()), 1);
}

} // namespace vorlane::demo
