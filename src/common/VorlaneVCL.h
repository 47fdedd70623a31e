#pragma once
// VorlaneVCL: the shared helper layer, both halves: common/VorlaneVCLCore.h (no window needed)
// and common/VorlaneVCLWidgets.h (text drawing, cursors, controls). Code that needs no widget
// includes the core half alone.
#include "common/VorlaneVCLCore.h"
#include "common/VorlaneVCLWidgets.h"
