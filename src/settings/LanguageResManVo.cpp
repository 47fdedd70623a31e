// The language manager: language list, active language, registrations and notifications.
// Reading streams, files and resources is in LanguageResManVoRead.cpp.
#include "settings/LanguageResManVo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QWidget>
#include <algorithm>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "settings/SystemLanguagesVo.h"

// With VorlaneLangConsts.qrc built into the library, its resources are registered before the
// manager is first used (a static library's resources are not registered by themselves).
// Outside any namespace, as the resource's initialiser is.
static void InitEmbeddedLanguageFiles()
{
#if defined(VORLANE_EMBEDDED_LANGUAGE_FILES)
    Q_INIT_RESOURCE(VorlaneLangConsts);
#endif
}

namespace vorlane {

namespace {

const QString EnglishAbbr = QStringLiteral("ENU");
const QString LanguageFileExtension = QStringLiteral(".dfm");

//! "<Base>.<ABBR>.dfm" → "ABBR" (any case), else empty.
QString LanguageOfFileName(const QString& FileName, const QString& BaseFileName)
{
    const qsizetype expected = BaseFileName.size() + 1 + 3 + LanguageFileExtension.size();
    if (FileName.size() != expected || !FileName.startsWith(BaseFileName + QLatin1Char('.'), Qt::CaseInsensitive)
        || !FileName.endsWith(LanguageFileExtension, Qt::CaseInsensitive))
        return {};
    return FileName.mid(BaseFileName.size() + 1, 3);
}

//! A resource name without a trailing ".dfm".
QString ResourceNameOf(const QString& EntryName)
{
    if (EntryName.endsWith(LanguageFileExtension, Qt::CaseInsensitive))
        return EntryName.chopped(LanguageFileExtension.size());
    return EntryName;
}

} // namespace

// ---- TResObjectVo ----

TResObjectVo::TResObjectVo(QObject* Component, QString ResourceName, QString ExtResourceFileName,
                           QString DefaultResourceLanguage)
    : FRefResObject(Component),
      FIdentity(Component),
      FResourceName(std::move(ResourceName)),
      FExtResourceFileName(std::move(ExtResourceFileName)),
      FDefaultResourceLanguage(std::move(DefaultResourceLanguage))
{
}

TResObjectVo::~TResObjectVo()
{
    QObject::disconnect(FDestroyedConnection);
}

// ---- TLanguageResourceManagerVo: languages ----

TLanguageResourceManagerVo::TLanguageResourceManagerVo(QObject* Parent) : TPersistent(Parent) { }

TLanguageResourceManagerVo::~TLanguageResourceManagerVo()
{
    for (const TConsumer& consumer : std::as_const(FChangeNotifyConsumers))
        disconnect(consumer.DestroyedConnection);
}

void TLanguageResourceManagerVo::LoadListOfAvailableLanguages(const QString& BaseFileName)
{
    FLanguageList.clear();
    if (FResourcePlacement == lrpEmbeddedVo)
        LoadEmbeddedLanguages(BaseFileName);
    else
        LoadExternalLanguages(BaseFileName);
}

void TLanguageResourceManagerVo::LoadExternalLanguages(const QString& BaseFileName)
{
    if (FResourceFolderPath.isEmpty()) {
        const QString programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                   : QDir::currentPath();
        FResourceFolderPath = programFolder + QStringLiteral("/Res");
    }
    // Names are compared here rather than as wildcards, so a base name with wildcard characters
    // matches only itself.
    const QStringList files = QDir(FResourceFolderPath).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files)
        AddListedLanguage(LanguageOfFileName(file, BaseFileName));
}

void TLanguageResourceManagerVo::LoadEmbeddedLanguages(const QString& BaseFileName)
{
    const QString prefix = BaseFileName.toUpper() + QLatin1Char('_');
    const QStringList entries = QDir(FEmbeddedResourceRoot).entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        const QString name = ResourceNameOf(entry).toUpper();
        if (name.contains(prefix) && name.size() == prefix.size() + 3)
            AddListedLanguage(name.right(3));
    }
}

void TLanguageResourceManagerVo::AddListedLanguage(const QString& Abbr)
{
    if (Abbr.isEmpty() || !FindSystemLanguage(Abbr))
        return;
    const QString upper = Abbr.toUpper();
    if (!FLanguageList.contains(upper))
        FLanguageList.append(upper);
}

int TLanguageResourceManagerVo::IndexOfLanguage(const QString& LangID) const
{
    return int(FLanguageList.indexOf(LangID));
}

void TLanguageResourceManagerVo::SetActiveLanguageAbbr(const QString& Value)
{
    const QString abbr = Value.toUpper();
    if (abbr == FActiveLanguageAbbr)
        return;
    if (IndexOfLanguage(abbr) < 0)
        throw Exception(QStringLiteral("Language \"") + Value + QStringLiteral("\" is not supported"));
    FActiveLanguageAbbr = abbr;
    ChangeLanguage();
}

void TLanguageResourceManagerVo::ChangeLanguage()
{
    // A component may register or unregister others while it reloads: walk a copy and skip
    // what is gone by then.
    std::vector<TResObjectVo*> objects;
    objects.reserve(FLocObjects.size());
    for (const auto& object : FLocObjects)
        objects.push_back(object.get());
    for (TResObjectVo* object : objects)
        if (IsRegistered(object))
            ReadObjectResourceReported(object);
    NotifyAllConsumersChange();
}

void TLanguageResourceManagerVo::ReadObjectResourceReported(TResObjectVo* ObjectRes)
{
    try {
        ReadObjectResource(ObjectRes);
    } catch (const Exception&) {
        HandleException();
    }
}

bool TLanguageResourceManagerVo::IsRegistered(const TResObjectVo* ObjectRes) const
{
    return std::any_of(FLocObjects.begin(), FLocObjects.end(),
                       [ObjectRes](const auto& object) { return object.get() == ObjectRes; });
}

// ---- automatic choice and names ----

QString TLanguageResourceManagerVo::AutoselectLanguage(quint32 LCID) const
{
    for (const TSystemLanguageVo* language : {FindSystemLanguageByLCID(LCID), FindPrimarySystemLanguage(LCID)})
        if (language && IndexOfLanguage(language->Abbr) >= 0)
            return language->Abbr;
    if (IndexOfLanguage(EnglishAbbr) >= 0)
        return EnglishAbbr;
    return {};
}

QString TLanguageResourceManagerVo::AutoselectLanguage()
{
    QString abbr = AutoselectLanguage(LocaleToLCID(QLocale()));
    if (OnAutoselectLanguage)
        OnAutoselectLanguage(this, abbr);
    return abbr;
}

QString TLanguageResourceManagerVo::GetNativeLanguageName(const QString& LanguageAbbr)
{
    const TSystemLanguageVo* language = FindSystemLanguage(LanguageAbbr);
    return language ? language->NativeName : QString();
}

QString TLanguageResourceManagerVo::GetSuffixForLocale(quint32 LCID)
{
    const TSystemLanguageVo* language = FindSystemLanguageByLCID(LCID);
    return language ? language->Abbr : QString();
}

// ---- registrations ----

void TLanguageResourceManagerVo::AddLocalizableObject(QObject* Component, const QString& ResourceName,
                                                      const QString& ExtResourceFileName,
                                                      const QString& DefaultResourceLanguage)
{
    if (!Component)
        return;
    auto object = std::make_unique<TResObjectVo>(Component, ResourceName, ExtResourceFileName, DefaultResourceLanguage);
    object->SaveBuiltInTexts();
    object->FDestroyedConnection = connect(Component, &QObject::destroyed, this,
                                           [this](QObject* Gone) { DeleteLocalizableObject(Gone); });
    TResObjectVo* added = object.get();
    FLocObjects.push_back(std::move(object));
    if (!FActiveLanguageAbbr.isEmpty()
        && FActiveLanguageAbbr.compare(DefaultResourceLanguage, Qt::CaseInsensitive) != 0)
        ReadObjectResourceReported(added);
}

void TLanguageResourceManagerVo::DeleteLocalizableObject(QObject* Component)
{
    std::erase_if(FLocObjects, [Component](const auto& object) { return object->Refers(Component); });
}

TResObjectVo* TLanguageResourceManagerVo::GetResObject(int Index) const
{
    if (Index < 0 || Index >= ResObjectCount())
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Index);
    return FLocObjects[size_t(Index)].get();
}

// ---- change consumers ----

void TLanguageResourceManagerVo::AddChangeNotifyConsumer(QObject* Component, const QString& DefaultResourceLanguage)
{
    if (!Component)
        return;
    const bool known = std::any_of(FChangeNotifyConsumers.cbegin(), FChangeNotifyConsumers.cend(),
                                   [Component](const TConsumer& c) { return c.Identity == Component; });
    if (!known) {
        TConsumer consumer{Component, Component, {}};
        consumer.DestroyedConnection = connect(Component, &QObject::destroyed, this,
                                               [this](QObject* Gone) { DeleteChangeNotifyConsumer(Gone); });
        FChangeNotifyConsumers.append(consumer);
    }
    if (!FActiveLanguageAbbr.isEmpty()
        && FActiveLanguageAbbr.compare(DefaultResourceLanguage, Qt::CaseInsensitive) != 0)
        NotifyConsumerChange(Component);
}

void TLanguageResourceManagerVo::DeleteChangeNotifyConsumer(QObject* Component)
{
    FChangeNotifyConsumers.removeIf([Component](const TConsumer& c) {
        if (c.Identity != Component)
            return false;
        QObject::disconnect(c.DestroyedConnection);
        return true;
    });
}

void TLanguageResourceManagerVo::NotifyConsumerChange(QObject* Component)
{
    if (auto* consumer = dynamic_cast<ILanguageResourceLoadNotificationConsumer*>(Component))
        consumer->ResourceLanguageChanged();
}

void TLanguageResourceManagerVo::NotifyAllConsumersChange()
{
    QList<QPointer<QObject>> consumers;
    for (const TConsumer& consumer : std::as_const(FChangeNotifyConsumers))
        consumers.append(consumer.Object);
    for (const QPointer<QObject>& consumer : std::as_const(consumers))
        if (consumer)
            NotifyConsumerChange(consumer);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Handlers may close windows: every widget is held weakly while the event goes round.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::allWidgets())
        widgets.append(widget);
    for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
        if (!widget)
            continue;
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}

TLanguageResourceManagerVo* LanguageManager()
{
    static const std::unique_ptr<TLanguageResourceManagerVo> manager = [] {
        InitEmbeddedLanguageFiles();
        return std::make_unique<TLanguageResourceManagerVo>();
    }();
    return manager.get();
}

} // namespace vorlane
