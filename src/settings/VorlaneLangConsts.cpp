// The library texts component and its process-wide instance.
#include "settings/VorlaneLangConsts.h"

#include <memory>

#include "platform/core/Exceptions.h"
#include "settings/LanguageResManVo.h"

namespace vorlane {

namespace {

const std::array<QString, ltxCount>& Defaults()
{
    static const std::array<QString, ltxCount> defaults = {
#define VORLANE_TEXT_DEFAULT(Name, English) QStringLiteral(English),
        VORLANE_LIBRARY_TEXTS(VORLANE_TEXT_DEFAULT)
#undef VORLANE_TEXT_DEFAULT
    };
    return defaults;
}

} // namespace

TVorlaneLanguageConsts::TVorlaneLanguageConsts(QObject* AOwner) : TComponent(AOwner), FTexts(Defaults()) { }

TVorlaneLanguageConsts::~TVorlaneLanguageConsts() = default;

const QStringList& TVorlaneLanguageConsts::TextNames()
{
    static const QStringList names = {
#define VORLANE_TEXT_NAME(Name, English) QStringLiteral(#Name),
        VORLANE_LIBRARY_TEXTS(VORLANE_TEXT_NAME)
#undef VORLANE_TEXT_NAME
    };
    return names;
}

void TVorlaneLanguageConsts::CheckId(int Id)
{
    if (Id < 0 || Id >= ltxCount)
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Id);
}

QString TVorlaneLanguageConsts::DefaultText(int Id)
{
    CheckId(Id);
    return Defaults()[size_t(Id)];
}

QString TVorlaneLanguageConsts::Text(int Id) const
{
    CheckId(Id);
    return FTexts[size_t(Id)];
}

void TVorlaneLanguageConsts::SetText(int Id, const QString& Value)
{
    CheckId(Id);
    FTexts[size_t(Id)] = Value;
}

void TVorlaneLanguageConsts::RestoreDefaults()
{
    FTexts = Defaults();
}

TVorlaneLanguageConsts* LibraryTexts()
{
    static const std::unique_ptr<TVorlaneLanguageConsts> texts = [] {
        auto created = std::make_unique<TVorlaneLanguageConsts>();
        created->setObjectName(QStringLiteral("VorlaneLanguageConsts"));
        // The manager outlives the texts (it is created first), and drops the registration
        // when they go.
        LanguageManager()->AddLocalizableObject(created.get(), ClassNameOf(created.get()),
                                                QStringLiteral("VorlaneLangConsts"), QStringLiteral("ENU"));
        return created;
    }();
    return texts.get();
}

} // namespace vorlane
