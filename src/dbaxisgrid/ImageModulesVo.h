#pragma once
/*
 * The image modules a data-aware grid can include (IncludeImageModules): each adds a provider
 * to the shared graphic-provider list, so pictures stored as PNG or GIF are recognised by their
 * first bytes next to bitmaps and JPEG. Registering is process-wide and idempotent; a module once
 * included stays for the process.
 */
#include "common/GraphicProvidersVo.h"
#include "dbaxisgrid/DBAxisGridTypesVo.h"

namespace vorlane {

//! Recognises "\x89PNG\r\n\x1a\n".
class TPNGGraphicProviderVo : public TGraphicProviderVo
{
public:
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override;
};

//! Recognises "GIF87a" and "GIF89a".
class TGIFGraphicProviderVo : public TGraphicProviderVo
{
public:
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override;
};

const TGraphicClassVo* PNGGraphicClassVo();
const TGraphicClassVo* GIFGraphicClassVo();

//! Registers the providers of the modules in Modules (JPEG is always there).
void IncludeImageModulesVo(TIncludeImageModulesVo Modules);

} // namespace vorlane
