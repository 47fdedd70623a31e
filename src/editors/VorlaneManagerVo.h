#pragma once
/*
 * TVorlaneManager: the library-wide settings the edit controls, calendars and the planner read
 * (which form classes drop down for dates and numbers, calendar options, the working days of the
 * week, the alternative decimal separator).
 *
 * One instance is current (VorlaneManager()); SetVorlaneManager installs another and returns
 * the previous one so it can be restored. Changing the holiday highlighting or the working days
 * posts one theme-changed notice (TThemeChangeNoticeVo): however many changes come before it is
 * delivered, listeners hear it once, after control returns to the event loop.
 */
#include "editors/CurrentInstanceVo.h"
#include "platform/core/Component.h"
#include "platform/core/TSet.h"

#include <QChar>
#include <QObject>

namespace vorlane {

enum TWeekDayVo : int {
    wwdMondayVo,
    wwdTuesdayVo,
    wwdWednesdayVo,
    wwdThursdayVo,
    wwdFridayVo,
    wwdSaturdayVo,
    wwdSundayVo
};
using TWeekDaysVo = TSet<TWeekDayVo>;

//! The coalesced "settings that change how calendars look have changed" notice.
class TThemeChangeNoticeVo : public QObject
{
    Q_OBJECT

public:
    static TThemeChangeNoticeVo* Instance();
    //! Posts the notice unless one is already waiting.
    void Post();
    bool Pending() const { return FPending; }

signals:
    void ThemeChanged();

protected:
    bool event(QEvent* Event) override;

private:
    TThemeChangeNoticeVo() = default;
    bool FPending = false;
};

class TVorlaneManager : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString PopupDateTimePickerClass READ PopupDateTimePickerClass WRITE SetPopupDateTimePickerClass)
    Q_PROPERTY(QString PopupCalculatorClass READ PopupCalculatorClass WRITE SetPopupCalculatorClass)
    Q_PROPERTY(bool DateTimeCalendarPickerHighlightHolidays READ DateTimeCalendarPickerHighlightHolidays WRITE
                   SetDateTimeCalendarPickerHighlightHolidays)
    Q_CLASSINFO("DateTimeCalendarPickerHighlightHolidays", "default True")
    Q_PROPERTY(bool DateTimeCalendarPickerShowTimeSelectionPage READ DateTimeCalendarPickerShowTimeSelectionPage WRITE
                   SetDateTimeCalendarPickerShowTimeSelectionPage)
    Q_CLASSINFO("DateTimeCalendarPickerShowTimeSelectionPage", "default True")
    Q_PROPERTY(vorlane::TWeekDaysVo WeekWorkingDays READ WeekWorkingDays WRITE SetWeekWorkingDays)
    Q_PROPERTY(QChar AltDecimalSeparator READ AltDecimalSeparator WRITE SetAltDecimalSeparator)
    Q_PROPERTY(bool UseAlphaFormatInAlphaBlend READ UseAlphaFormatInAlphaBlend WRITE SetUseAlphaFormatInAlphaBlend)

public:
    explicit TVorlaneManager(QObject* AOwner = nullptr);

    //! Class name of the drop-down form of the date-time edit.
    const QString& PopupDateTimePickerClass() const { return FPopupDateTimePickerClass; }
    void SetPopupDateTimePickerClass(const QString& Value) { FPopupDateTimePickerClass = Value; }
    //! Class name of the drop-down calculator of the number edit.
    const QString& PopupCalculatorClass() const { return FPopupCalculatorClass; }
    void SetPopupCalculatorClass(const QString& Value) { FPopupCalculatorClass = Value; }
    bool DateTimeCalendarPickerHighlightHolidays() const { return FHighlightHolidays; }
    void SetDateTimeCalendarPickerHighlightHolidays(bool Value);
    bool DateTimeCalendarPickerShowTimeSelectionPage() const { return FShowTimeSelectionPage; }
    void SetDateTimeCalendarPickerShowTimeSelectionPage(bool Value) { FShowTimeSelectionPage = Value; }
    TWeekDaysVo WeekWorkingDays() const { return FWeekWorkingDays; }
    void SetWeekWorkingDays(TWeekDaysVo Value);
    QChar AltDecimalSeparator() const { return FAltDecimalSeparator; }
    void SetAltDecimalSeparator(QChar Value) { FAltDecimalSeparator = Value; }
    //! Alpha-blended drawing uses premultiplied colours (always available with Qt's raster engine).
    bool UseAlphaFormatInAlphaBlend() const { return FUseAlphaFormatInAlphaBlend; }
    void SetUseAlphaFormatInAlphaBlend(bool Value) { FUseAlphaFormatInAlphaBlend = Value; }

    void Assign(const TPersistent* Source) override;

private:
    QString FPopupDateTimePickerClass = QStringLiteral("TPopupDateTimeCalendarFormVo");
    QString FPopupCalculatorClass = QStringLiteral("TPopupCalculatorFormVo");
    bool FHighlightHolidays = true;
    bool FShowTimeSelectionPage = true;
    TWeekDaysVo FWeekWorkingDays{wwdMondayVo, wwdTuesdayVo, wwdWednesdayVo, wwdThursdayVo, wwdFridayVo};
    QChar FAltDecimalSeparator = u'.';
    bool FUseAlphaFormatInAlphaBlend = true;
};

//! The current library settings.
inline TVorlaneManager* VorlaneManager()
{
    return TCurrentInstanceVo<TVorlaneManager>::Get();
}
//! Installs Manager (null: the built-in one) and returns the one it replaces.
inline TVorlaneManager* SetVorlaneManager(TVorlaneManager* Manager)
{
    return TCurrentInstanceVo<TVorlaneManager>::Install(Manager);
}

} // namespace vorlane
