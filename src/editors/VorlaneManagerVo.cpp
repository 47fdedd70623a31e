/*
 * The library settings and the coalesced theme-changed notice; see VorlaneManagerVo.h.
 */
#include "editors/VorlaneManagerVo.h"

#include "platform/core/PropertyInfo.h"

#include <QCoreApplication>
#include <QEvent>

namespace vorlane {

namespace {

// The initializer registers the enum during static initialization. The names are listed in the
// order of the enum's values, Monday first.
const bool EnumsRegistered = [] {
    RegisterEnumType<TWeekDayVo>(QStringLiteral("TWeekDayVo"),
                                 {"wwdMondayVo", "wwdTuesdayVo", "wwdWednesdayVo", "wwdThursdayVo", "wwdFridayVo",
                                  "wwdSaturdayVo", "wwdSundayVo"});
    return true;
}();

// Qt hands out an unused event number at run time, so event() can tell this notice from other
// events.
const QEvent::Type ThemeChangeEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

// ---- TThemeChangeNoticeVo ----------------------------------------------------------------------

TThemeChangeNoticeVo* TThemeChangeNoticeVo::Instance()
{
    static TThemeChangeNoticeVo* Notice = new TThemeChangeNoticeVo; // lives as long as the process
    return Notice;
}

void TThemeChangeNoticeVo::Post()
{
    if (FPending)
        return;
    // Without an application object there is no event loop to deliver through, so listeners are
    // called at once, each Post emits separately and FPending stays false.
    if (!QCoreApplication::instance()) {
        emit ThemeChanged();
        return;
    }
    FPending = true;
    // Qt takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(this, new QEvent(ThemeChangeEvent));
}

bool TThemeChangeNoticeVo::event(QEvent* Event)
{
    if (Event->type() != ThemeChangeEvent)
        return QObject::event(Event);
    // The flag is cleared before the signal so that a listener changing a setting can post a
    // further notice. Cleared afterwards, that Post would be swallowed.
    FPending = false;
    emit ThemeChanged();
    return true;
}

// ---- TVorlaneManager ---------------------------------------------------------------------------

TVorlaneManager::TVorlaneManager(QObject* AOwner) : TComponent(AOwner)
{
    Q_UNUSED(EnumsRegistered);
}

void TVorlaneManager::SetDateTimeCalendarPickerHighlightHolidays(bool Value)
{
    if (FHighlightHolidays == Value)
        return;
    FHighlightHolidays = Value;
    TThemeChangeNoticeVo::Instance()->Post();
}

void TVorlaneManager::SetWeekWorkingDays(TWeekDaysVo Value)
{
    if (FWeekWorkingDays == Value)
        return;
    FWeekWorkingDays = Value;
    TThemeChangeNoticeVo::Instance()->Post();
}

void TVorlaneManager::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TVorlaneManager*>(Source);
    // A null source or one of another type is left to the base class.
    if (!S) {
        TComponent::Assign(Source);
        return;
    }
    FPopupDateTimePickerClass = S->FPopupDateTimePickerClass;
    FPopupCalculatorClass = S->FPopupCalculatorClass;
    // This setting and the working days go through their setters, so listeners hear of real
    // changes. If both differ, the second Post finds the first pending and one notice results.
    SetDateTimeCalendarPickerHighlightHolidays(S->FHighlightHolidays);
    FShowTimeSelectionPage = S->FShowTimeSelectionPage;
    SetWeekWorkingDays(S->FWeekWorkingDays);
    FAltDecimalSeparator = S->FAltDecimalSeparator;
    FUseAlphaFormatInAlphaBlend = S->FUseAlphaFormatInAlphaBlend;
}

} // namespace vorlane
