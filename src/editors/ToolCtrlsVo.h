#pragma once
/*
 * The shared pieces of the edit controls, in one include: edit buttons and their box, speed
 * buttons with state images, the drop-down form call protocol, the list of recently used texts,
 * the library settings and the working-time calendar, the special row of lookup lists, the
 * distinct values of a field, the size grip and picture placement. Each lives in its own header;
 * include that one where only one piece is needed.
 */
#include "editors/DatasetFieldValueListVo.h"
#include "editors/DropDownFormCallVo.h"
#include "editors/EditButtonsVo.h"
#include "editors/MRUListVo.h"
#include "editors/SizeGripVo.h"
#include "editors/SpecRowVo.h"
#include "editors/SpeedButtonVo.h"
#include "editors/VorlaneManagerVo.h"
#include "editors/WorkingTimeCalendarVo.h"
#include "grid/ImagePlacementVo.h"
