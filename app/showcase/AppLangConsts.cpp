// The showcase's texts component and its registration with the language manager.
#include "AppLangConsts.h"

#include <QCoreApplication>
#include <QPointer>

#include "settings/LanguageResManVo.h"

namespace vorlane::demo {

TApplicationLanguageConsts::TApplicationLanguageConsts(QObject* AOwner) : TComponent(AOwner)
{
    setObjectName(QStringLiteral("ApplicationLanguageConsts"));
// Runs over the same list as the enum, so no slot stays unset.
#define VORLANE_APP_TEXT_DEFAULT(Name, English) FTexts[atx##Name] = QStringLiteral(English);
    VORLANE_APP_TEXTS(VORLANE_APP_TEXT_DEFAULT)
#undef VORLANE_APP_TEXT_DEFAULT
}

QString TApplicationLanguageConsts::Text(int Id) const
{
    // atxCount is itself outside the range.
    return Id >= 0 && Id < atxCount ? FTexts[std::size_t(Id)] : QString();
}

TApplicationLanguageConsts* ApplicationTexts()
{
    // Turns null when the application object deletes the texts, so a later call does not return a
    // dangling pointer.
    static QPointer<TApplicationLanguageConsts> texts;
    if (!texts) {
        // The application object must already exist, or the texts would have no owner.
        texts = new TApplicationLanguageConsts(QCoreApplication::instance());
        // Inside the creation branch, so one instance is registered once.
        LanguageManager()->AddLocalizableObject(texts, QStringLiteral("TApplicationLanguageConsts"),
                                                QStringLiteral("AppLangConsts"), QStringLiteral("ENU"));
    }
    return texts;
}

QString ShowcaseVersionText()
{
    return QStringLiteral("Vorlane 9.5");
}

QString ShowcaseBuildText()
{
    return QStringLiteral("Build 9.5.012");
}

} // namespace vorlane::demo
