#pragma once
// TLanguageResourceManagerVo: the languages the program can show, the active one, and the
// components whose texts follow it. Switching the language re-reads every registered
// component from its language file (or embedded resource), then tells the change consumers and
// sends QEvent::LanguageChange to every widget so open windows re-text themselves.
//
// Invariants:
// - LanguageList() holds upper-case abbreviations the language table knows, each once; the
//   active abbreviation is empty or one of them, so file and resource names built from it
//   cannot leave the resource folder.
// - A registered component gets its built-in texts back before a language is applied to it:
//   a language file that lacks some texts never leaves those of the previous language.
// - Registrations and consumers are dropped when their object is destroyed.
// - Language files are untrusted: a reader only assigns published properties of the component
//   and of its existing named children; it never creates objects.
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Persistent.h"

class QDir;

namespace vorlane {

class TPropertyInfo;
class TStream;

//! What a component implements to hear that its texts were reloaded or the language changed.
class ILanguageResourceLoadNotificationConsumer
{
public:
    virtual ~ILanguageResourceLoadNotificationConsumer() = default;
    virtual void ResourceLanguageChanged() = 0;
};

enum TLanguageResourcePlacementVo : int { lrpExternalVo, lrpEmbeddedVo };

class TLanguageResourceManagerVo;
//! Lets the program override the automatic choice (LanguageAbbr may be changed).
using TAutoselectResourceLanguageVo = std::function<void(TLanguageResourceManagerVo* Sender, QString& LanguageAbbr)>;

//! One localizable component. The manager owns it; it refers to the component without owning it.
class TResObjectVo
{
public:
    TResObjectVo(QObject* Component, QString ResourceName, QString ExtResourceFileName,
                 QString DefaultResourceLanguage);
    TResObjectVo(const TResObjectVo&) = delete;
    TResObjectVo& operator=(const TResObjectVo&) = delete;
    ~TResObjectVo();

    //! Null once the component is gone.
    QObject* RefResObject() const { return FRefResObject.data(); }
    const QString& ResourceName() const { return FResourceName; }
    //! Base name of its language files ("VorlaneLangConsts" → VorlaneLangConsts.RUS.dfm).
    const QString& ExtResourceFileName() const { return FExtResourceFileName; }
    //! The language its built-in texts are in.
    const QString& DefaultResourceLanguage() const { return FDefaultResourceLanguage; }

    //! True while this registration is for Component (also while it is being destroyed).
    bool Refers(const QObject* Component) const { return Component && FIdentity == Component; }
    //! Puts back the string properties the component had when it was registered.
    void RestoreBuiltInTexts() const;

private:
    friend class TLanguageResourceManagerVo;
    struct TSavedText
    {
        QPointer<QObject> Object;
        const TPropertyInfo* Info;
        QString Value;
    };

    void SaveBuiltInTexts();

    QPointer<QObject> FRefResObject;
    const QObject* FIdentity;
    QString FResourceName;
    QString FExtResourceFileName;
    QString FDefaultResourceLanguage;
    std::vector<TSavedText> FBuiltInTexts;
    QMetaObject::Connection FDestroyedConnection;
};

class TLanguageResourceManagerVo : public TPersistent
{
    Q_OBJECT

public:
    explicit TLanguageResourceManagerVo(QObject* Parent = nullptr);
    ~TLanguageResourceManagerVo() override;

    // ---- languages ----
    //! Clears the list, then collects the languages of BaseFileName's files (external
    //! placement: "<Base>.<ABBR>.dfm" in ResourceFolderPath, which becomes "<program folder>/Res"
    //! when empty) or resources (embedded: "<BASE>_<ABBR>" below EmbeddedResourceRoot).
    void LoadListOfAvailableLanguages(const QString& BaseFileName);
    const QStringList& LanguageList() const { return FLanguageList; }
    //! Position by exact comparison; -1 when absent.
    int IndexOfLanguage(const QString& LangID) const;
    QString ActiveLanguageAbbr() const { return FActiveLanguageAbbr; }
    //! Raises 'Language "XYZ" is not supported' for a value not in the list (nothing changes);
    //! an unchanged value does nothing; otherwise re-reads every registered component and
    //! notifies. Compared ignoring case.
    void SetActiveLanguageAbbr(const QString& Value);

    // ---- automatic choice and names ----
    //! The locale's abbreviation when listed, else its primary language's, else "ENU" when
    //! listed, else empty.
    QString AutoselectLanguage(quint32 LCID) const;
    //! The same for the program's locale (QLocale()), then OnAutoselectLanguage.
    QString AutoselectLanguage();
    //! What the language of Abbr calls itself ("Deutsch"), empty when unknown.
    static QString GetNativeLanguageName(const QString& LanguageAbbr);
    //! The abbreviation of a locale id, empty when unknown.
    static QString GetSuffixForLocale(quint32 LCID);
    TAutoselectResourceLanguageVo OnAutoselectLanguage;

    // ---- where the texts are ----
    QString ResourceFolderPath() const { return FResourceFolderPath; }
    void SetResourceFolderPath(const QString& Value) { FResourceFolderPath = Value; }
    TLanguageResourcePlacementVo ResourcePlacement() const { return FResourcePlacement; }
    void SetResourcePlacement(TLanguageResourcePlacementVo Value) { FResourcePlacement = Value; }
    //! The Qt resource folder embedded language resources are listed in (":/lang").
    QString EmbeddedResourceRoot() const { return FEmbeddedResourceRoot; }
    void SetEmbeddedResourceRoot(const QString& Value) { FEmbeddedResourceRoot = Value; }

    // ---- reading ----
    //! Reads the active language into Component from its file (external, base ResourceName)
    //! or its resource (embedded).
    void ReadComponentResource(QObject* Component, const QString& ResourceName);
    //! The resource "<ClassName>_<ABBR>" below EmbeddedResourceRoot, when there is one; then
    //! ResourceLanguageChanged.
    void ReadComponentEmbeddedResource(QObject* Component);
    //! The file "<ResourceName>.<ABBR>.dfm" of the resource folder, when there is one; raises
    //! "ActiveLanguage is not defined" without an active language.
    void ReadComponentExternalResource(QObject* Component, const QString& ResourceName);
    //! Assigns the values of a component stream (binary or text form) to Component and its
    //! named children; only properties present in the stream change. Not a component stream:
    //! "Invalid stream format.". In the text form a value that cannot be assigned (a property
    //! the component lacks) is reported through the application's error handler and the rest of
    //! the stream is skipped; other errors, and every error of the binary form, propagate.
    void ReadComponentFromStream(QObject* Component, TStream* Stream);
    //! Built-in texts back, then the active language's texts of that registration.
    void ReadObjectResource(TResObjectVo* ObjectRes);

    // ---- registrations ----
    //! Registers a component whose texts follow the language; reads it at once when a language
    //! is active and differs from DefaultResourceLanguage.
    void AddLocalizableObject(QObject* Component, const QString& ResourceName, const QString& ExtResourceFileName,
                              const QString& DefaultResourceLanguage);
    //! Removes every registration of Component.
    void DeleteLocalizableObject(QObject* Component);
    int ResObjectCount() const { return int(FLocObjects.size()); }
    //! Raises EListError "List index out of bounds (%d)".
    TResObjectVo* GetResObject(int Index) const;
    TResObjectVo* ResObject(int Index) const { return GetResObject(Index); }

    // ---- change consumers ----
    //! Notifies Component at once when a language is active and differs from
    //! DefaultResourceLanguage.
    void AddChangeNotifyConsumer(QObject* Component, const QString& DefaultResourceLanguage);
    void DeleteChangeNotifyConsumer(QObject* Component);
    //! ResourceLanguageChanged of Component, when it implements it.
    void NotifyConsumerChange(QObject* Component);
    //! Every consumer, then QEvent::LanguageChange to every widget.
    void NotifyAllConsumersChange();

private:
    void LoadExternalLanguages(const QString& BaseFileName);
    void LoadEmbeddedLanguages(const QString& BaseFileName);
    void AddListedLanguage(const QString& Abbr);
    void ChangeLanguage();
    //! ReadObjectResource with its errors reported, so one bad file spoils no other.
    void ReadObjectResourceReported(TResObjectVo* ObjectRes);
    bool IsRegistered(const TResObjectVo* ObjectRes) const;
    void ReadStreamFile(QObject* Component, const QString& FilePath);
    void ReadMatchingFile(QObject* Component, const QDir& Folder, const QStringList& Names);

    QStringList FLanguageList;
    std::vector<std::unique_ptr<TResObjectVo>> FLocObjects;
    struct TConsumer
    {
        QPointer<QObject> Object;
        const QObject* Identity;
        QMetaObject::Connection DestroyedConnection;
    };
    QList<TConsumer> FChangeNotifyConsumers;
    QString FActiveLanguageAbbr;
    QString FResourceFolderPath;
    TLanguageResourcePlacementVo FResourcePlacement = lrpExternalVo;
    QString FEmbeddedResourceRoot = QStringLiteral(":/lang");
};

//! The process-wide manager, created on first use and freed when the program ends.
TLanguageResourceManagerVo* LanguageManager();

} // namespace vorlane
