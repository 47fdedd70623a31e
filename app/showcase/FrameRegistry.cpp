// The frame registry and the frames this library registers.
#include "FrameRegistry.h"

#include "FrameDataSetTextExporter.h"
#include "FrameDataSetTextImporter.h"
#include "FrameLiveRestructure.h"
#include "FrameMainGrid.h"
#include "FrameMasterDetail.h"
#include "FrameMemTableSaveLoad.h"
#include "FrameWorkingWithHugeData.h"
#include "ToDoFrame.h"

namespace vorlane::demo {

namespace {

template <typename Frame>
TFrameFactoryVo FactoryOf()
{
    return [](TForm1* Form, QWidget* Parent) -> QWidget* { return new Frame(Form, Parent); };
}

} // namespace

void TFrameRegistryVo::Register(const QString& ClassName, TFrameFactoryVo Factory)
{
    FFactories.insert(ClassName, std::move(Factory));
}

TFrameFactoryVo TFrameRegistryVo::Factory(const QString& ClassName) const
{
    return FFactories.value(ClassName);
}

TFrameRegistryVo TFrameRegistryVo::ShowcaseFrames()
{
    TFrameRegistryVo registry;
    registry.Register(QStringLiteral("TfrMainGrid"), FactoryOf<TfrMainGrid>());
    registry.Register(QStringLiteral("TfrMasterDetail"), FactoryOf<TfrMasterDetail>());
    registry.Register(QStringLiteral("TfrMemTableSaveLoad"), FactoryOf<TfrMemTableSaveLoad>());
    registry.Register(QStringLiteral("TfrLiveRestructure"), FactoryOf<TfrLiveRestructure>());
    registry.Register(QStringLiteral("TfrWorkingWithHugeData"), FactoryOf<TfrWorkingWithHugeData>());
    registry.Register(QStringLiteral("TfrDataSetExporter"), FactoryOf<TfrDataSetExporter>());
    registry.Register(QStringLiteral("TfrDataSetImporter"), FactoryOf<TfrDataSetImporter>());
    return registry;
}

TFrameClassVo::TFrameClassVo(const QString& ClassName, TFrameFactoryVo Factory, QObject* Parent)
    : QObject(Parent), FClassName(ClassName), FFactory(std::move(Factory))
{
    setObjectName(ClassName);
}

QWidget* TFrameClassVo::CreateFrame(TForm1* Form, QWidget* Parent) const
{
    if (FFactory)
        return FFactory(Form, Parent);
    return new TToDoFrameVo(FClassName, Parent);
}

} // namespace vorlane::demo
