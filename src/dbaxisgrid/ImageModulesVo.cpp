/*
 * PNG and GIF providers for the shared graphic-provider list.
 */
#include "dbaxisgrid/ImageModulesVo.h"

namespace vorlane {

namespace {
const TGraphicClassVo kPNGClass{"TPngImage", "PNG"};
const TGraphicClassVo kGIFClass{"TGIFImage", "GIF"};
} // namespace

const TGraphicClassVo* PNGGraphicClassVo()
{
    return &kPNGClass;
}

const TGraphicClassVo* GIFGraphicClassVo()
{
    return &kGIFClass;
}

const TGraphicClassVo* TPNGGraphicProviderVo::GetImageClassForStream(QByteArrayView Start) const
{
    // The explicit length of 8 makes the comparison cover the whole signature; a stream start
    // shorter than that gives nullptr.
    return Start.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)) ? &kPNGClass : nullptr;
}

const TGraphicClassVo* TGIFGraphicProviderVo::GetImageClassForStream(QByteArrayView Start) const
{
    // The two tests are joined before the conditional operator applies, so either signature yields
    // the GIF class.
    return Start.startsWith("GIF87a") || Start.startsWith("GIF89a") ? &kGIFClass : nullptr;
}

void IncludeImageModulesVo(TIncludeImageModulesVo Modules)
{
    // The modules are tested independently: a set holding both registers both, and an empty set
    // registers nothing.
    if (Modules.Contains(iimPNGImageModuleVo))
        RegisterGraphicProviderVo<TPNGGraphicProviderVo>();
    if (Modules.Contains(iimGIFImageModuleVo))
        RegisterGraphicProviderVo<TGIFGraphicProviderVo>();
}

} // namespace vorlane
