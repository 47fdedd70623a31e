// The language manager: which languages a folder offers, switching, reading language files
// (and refusing bad ones), registrations, notifications and the automatic choice.
#include "settings/LanguageResManVo.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "settings/SystemLanguagesVo.h"
#include "settings/VorlaneLangConsts.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

const QString Base = QStringLiteral("VorlaneLangConsts");

//! A language file in the text form with the given "Name = 'value'" lines.
QByteArray LanguageText(const QStringList& Lines, const QString& ClassName = QStringLiteral("TVorlaneLanguageConsts"))
{
    // The class name in the header must suit the component that is read; StreamReadingErrors
    // passes another one on purpose. Without lines the result is still a valid file, one that sets
    // no text and so leaves the defaults.
    QString text = QStringLiteral("object VorlaneLanguageConsts: ") + ClassName + QLatin1Char('\n');
    for (const QString& line : Lines)
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    return (text + QStringLiteral("end\n")).toUtf8();
}

//! Counts the notifications it gets.
class TProbeTexts : public TVorlaneLanguageConsts, public ILanguageResourceLoadNotificationConsumer
{
public:
    using TVorlaneLanguageConsts::TVorlaneLanguageConsts;
    // Reached in two ways: after the object's own texts were read, and as a consumer added with
    // AddChangeNotifyConsumer. An object that uses both therefore counts two for one switch.
    void ResourceLanguageChanged() override { ++Notified; }
    int Notified = 0;
};

//! An open window that takes its caption from a texts component on every language change.
class TProbeWindow : public QWidget
{
public:
    // The texts are not owned and must outlive the window, so the tests declare them before it.
    explicit TProbeWindow(const TVorlaneLanguageConsts* Texts) : FTexts(Texts) { setWindowTitle(Texts->Preview()); }
    int Changes = 0;

protected:
    void changeEvent(QEvent* Event) override
    {
        if (Event->type() == QEvent::LanguageChange) {
            ++Changes;
            // The caption is fetched while the event is handled, so it is right only if the texts
            // were read before the event was sent.
            setWindowTitle(FTexts->Preview());
        }
        QWidget::changeEvent(Event);
    }

private:
    const TVorlaneLanguageConsts* FTexts;
};

// Gives each test a folder, a manager and an error list of its own, so that nothing carries over
// between tests. The usual order is to write files, offer the languages, register objects and then
// switch.
class LanguageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        FManager.SetResourceFolderPath(FFolder.path());
    }

    void Write(const QString& FileName, const QByteArray& Bytes)
    {
        QFile file(FFolder.filePath(FileName));
        // The file is closed when it goes out of scope, so the manager finds the complete content
        // afterwards.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    void WriteLanguage(const QString& Abbr, const QStringList& Lines)
    {
        Write(Base + "." + Abbr + ".dfm", LanguageText(Lines));
    }
    //! Offers exactly these languages (empty files unless written before).
    void Offer(const QStringList& Abbrs)
    {
        // Files written earlier keep their lines, so special content must be written before this
        // call. The list is loaded last, when every file is there.
        for (const QString& abbr : Abbrs)
            if (!QFile::exists(FFolder.filePath(Base + "." + abbr + ".dfm")))
                WriteLanguage(abbr, {});
        FManager.LoadListOfAvailableLanguages(Base);
    }
    // ENU is given as the language of the built-in texts whatever the file base is. It decides
    // whether a registration reads a file at once or leaves the texts as they are.
    void Register(QObject* Texts, const QString& FileBase = Base)
    {
        FManager.AddLocalizableObject(Texts, QStringLiteral("TVorlaneLanguageConsts"), FileBase, QStringLiteral("ENU"));
    }

    QTemporaryDir FFolder;
    TLanguageResourceManagerVo FManager;
    QStringList FErrors;
    // Collects the errors that are reported rather than thrown; thrown ones are caught in the
    // tests by ErrorMessageOf. Being the last member it is destroyed first, while FErrors still
    // exists.
    TExceptionHandlerScope FCapture{[this](const QString&, const QString& Message) { FErrors.append(Message); }};
};

} // namespace

TEST_F(LanguageManagerTest, ListsTheKnownLanguagesOfTheBaseNameFilesOnly)
{
    // Only the first two names add a language. The lower-case rus must not give a second RUS, XYZ
    // is no known abbreviation, FRAX has four letters, and the others differ in extension or base
    // name.
    for (const QString name : {"VorlaneLangConsts.ENU.dfm", "VorlaneLangConsts.RUS.dfm", "VorlaneLangConsts.rus.dfm",
                               "VorlaneLangConsts.XYZ.dfm", "VorlaneLangConsts.FRAX.dfm", "VorlaneLangConsts.FRA.txt",
                               "Other.DEU.dfm", "VorlaneLangConstsX.DEU.dfm"})
        Write(name, LanguageText({}));
    // A folder with a fitting name must not count as a language file.
    ASSERT_TRUE(QDir(FFolder.path()).mkdir(QStringLiteral("VorlaneLangConsts.DEU.dfm")));
    FManager.LoadListOfAvailableLanguages(Base);
    EXPECT_EQ(FManager.LanguageList(), QStringList({"ENU", "RUS"}));
    EXPECT_EQ(FManager.IndexOfLanguage(QStringLiteral("RUS")), 1);
    // The index lookup is case-sensitive, unlike SetActiveLanguageAbbr, which accepts "rus".
    EXPECT_EQ(FManager.IndexOfLanguage(QStringLiteral("rus")), -1);

    // Loading again replaces the list: ENU and RUS are gone, not joined by DEU.
    FManager.LoadListOfAvailableLanguages(QStringLiteral("Other"));
    EXPECT_EQ(FManager.LanguageList(), QStringList({"DEU"}));
}

TEST_F(LanguageManagerTest, DefaultFolderIsResBesideTheProgram)
{
    // The fixture's manager already has a folder, so the default can be seen only on a new one.
    TLanguageResourceManagerVo manager;
    manager.LoadListOfAvailableLanguages(Base);
    EXPECT_EQ(manager.ResourceFolderPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Res"));
}

TEST_F(LanguageManagerTest, SwitchingReadsEveryRegistrationOnceAndRetextsOpenWindows)
{
    // Cut is left out on purpose, to show that a text the file does not name keeps its default.
    WriteLanguage("RUS", {"Copy = '\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u0442\u044c'",
                          "Preview = '\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440'"});
    Offer({"ENU", "RUS"});
    TProbeTexts texts;
    Register(&texts);
    FManager.AddChangeNotifyConsumer(&texts, QStringLiteral("ENU"));
    TProbeWindow window(&texts);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preview"));

    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u0442\u044c"));
    EXPECT_EQ(texts.Cut(), QStringLiteral("Cut"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440"));
    // Read once (its own notification) plus once as a consumer.
    EXPECT_EQ(texts.Notified, 2);
    EXPECT_EQ(window.Changes, 1);

    // Marks the text so that a second reading would show: it would put the file's word back.
    // Choosing the active language again, in whatever case, must neither read nor notify.
    texts.SetCopy(QStringLiteral("changed since"));
    FManager.SetActiveLanguageAbbr(QStringLiteral("rus"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("changed since"));
    EXPECT_EQ(texts.Notified, 2);
    EXPECT_EQ(window.Changes, 1);
    // The abbreviation stays in the form of the list, not as the caller typed it.
    EXPECT_EQ(FManager.ActiveLanguageAbbr(), QStringLiteral("RUS"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

TEST_F(LanguageManagerTest, AnUnsupportedLanguageChangesNothing)
{
    WriteLanguage("RUS", {"Copy = 'Kopirovat'"});
    Offer({"ENU", "RUS"});
    TVorlaneLanguageConsts texts;
    Register(&texts);
    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    // DEU is a known language that this folder does not offer. The last two values show that path
    // parts are refused instead of ending up in a file name.
    for (const QString value : {"XYZ", "DEU", "", "../../etc", "RUS/.."}) {
        EXPECT_EQ(ErrorMessageOf<Exception>([&] { FManager.SetActiveLanguageAbbr(value); }),
                  QStringLiteral("Language \"%1\" is not supported").arg(value));
        EXPECT_EQ(FManager.ActiveLanguageAbbr(), QStringLiteral("RUS"));
        EXPECT_EQ(texts.Copy(), QStringLiteral("Kopirovat"));
    }
}

TEST_F(LanguageManagerTest, AnIncompleteLanguageLeavesNoTextOfThePreviousOne)
{
    WriteLanguage("RUS", {"Copy = 'Kopirovat'", "Paste = 'Vstavit'"});
    // Leaves out Paste, which the Russian file sets. After the switch it has to read "Paste" again
    // and not "Vstavit".
    WriteLanguage("DEU", {"Copy = 'Kopieren'"});
    Offer({"RUS", "DEU", "FRA"});
    QFile::remove(FFolder.filePath(Base + ".FRA.dfm")); // listed, then gone
    TVorlaneLanguageConsts texts;
    Register(&texts);

    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(texts.Paste(), QStringLiteral("Vstavit"));
    FManager.SetActiveLanguageAbbr(QStringLiteral("DEU"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("Kopieren"));
    EXPECT_EQ(texts.Paste(), QStringLiteral("Paste"));
    // A listed file that has vanished is no error: the switch goes through and the texts return to
    // their defaults.
    FManager.SetActiveLanguageAbbr(QStringLiteral("FRA"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("Copy"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

TEST_F(LanguageManagerTest, AnUnknownPropertyStopsThatFileOnlyAndIsReportedOnce)
{
    // Lines take effect in file order. Copy and Paste stand before the unknown name and stay,
    // while Cut comes after it, is not reached and keeps its default.
    WriteLanguage("RUS", {"Copy = 'Kopirovat'", "Paste = 'Vstavit'", "NoSuchText = 'x'", "Cut = 'Vyrezat'"});
    Write(QStringLiteral("Second.RUS.dfm"), LanguageText({"Delete = 'Udalit'"}));
    Offer({"ENU", "RUS"});
    TVorlaneLanguageConsts first;
    TVorlaneLanguageConsts second;
    Register(&first);
    Register(&second, QStringLiteral("Second"));

    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(first.Copy(), QStringLiteral("Kopirovat"));
    EXPECT_EQ(first.Paste(), QStringLiteral("Vstavit"));
    EXPECT_EQ(first.Cut(), QStringLiteral("Cut"));
    EXPECT_EQ(second.Delete(), QStringLiteral("Udalit"));
    // One entry for the one bad file; the second registration was still read.
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_TRUE(FErrors.first().contains(QStringLiteral("Property NoSuchText does not exist")))
        << FErrors.first().toStdString();
}

TEST_F(LanguageManagerTest, BadFilesAreRefusedAndReportedWithoutStoppingTheSwitch)
{
    // The length is needed because the data begins with a zero byte, at which a plain literal
    // would end and leave an empty array. It counts two control bytes and seven letters.
    Write(Base + ".RUS.dfm", QByteArray("\x00\x01garbage", 9));
    Write(QStringLiteral("Broken.RUS.dfm"), "object X: TVorlaneLanguageConsts\n  Copy = 'unterminated\nend\n");
    Write(QStringLiteral("Second.RUS.dfm"), LanguageText({"Delete = 'Udalit'"}));
    Offer({"ENU", "RUS"});
    TVorlaneLanguageConsts first;
    TVorlaneLanguageConsts broken;
    TVorlaneLanguageConsts second;
    Register(&first);
    Register(&broken, QStringLiteral("Broken"));
    Register(&second, QStringLiteral("Second"));

    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(second.Delete(), QStringLiteral("Udalit"));
    EXPECT_EQ(broken.Copy(), QStringLiteral("Copy"));
    ASSERT_EQ(FErrors.size(), 2);
    // Errors arrive in the order of registration, so the first belongs to the garbage file and the
    // second to the unterminated string.
    EXPECT_EQ(FErrors.at(0), QStringLiteral("Invalid stream format."));
    // The language becomes active although two of the three files could not be read.
    EXPECT_EQ(FManager.ActiveLanguageAbbr(), QStringLiteral("RUS"));
}

TEST_F(LanguageManagerTest, StreamReadingErrors)
{
    TVorlaneLanguageConsts texts;
    // Every call gets a new stream but reads into the same texts, so what one call sets is still
    // there for the next.
    auto read = [&](const QByteArray& Bytes) {
        TBytesStream stream(Bytes);
        FManager.ReadComponentFromStream(&texts, &stream);
    };
    // Data that is neither form, empty data included, is thrown to the caller and does not reach
    // the handler; the single entry in FErrors further down relies on that.
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { read("Copy = 'x'"); }), QStringLiteral("Invalid stream format."));
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { read({}); }), QStringLiteral("Invalid stream format."));
    // The file name needs the abbreviation of the active language, and none has been chosen yet.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { FManager.ReadComponentExternalResource(&texts, Base); }),
              QStringLiteral("ActiveLanguage is not defined"));

    // A stream of another class is a read error of the text path: reported, nothing changes.
    read(LanguageText({"Copy = 'x'"}, QStringLiteral("TComponent")).replace("TComponent", "TStringList"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("Copy"));
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_EQ(FErrors.first(), QStringLiteral("Cannot read a TStringList into a TVorlaneLanguageConsts"));

    // The binary form passes its errors on.
    TVorlaneLanguageConsts other;
    other.setObjectName(QStringLiteral("Other"));
    other.SetCopy(QStringLiteral("Binary copy"));
    read(ComponentToBytes(&other));
    EXPECT_EQ(texts.Copy(), QStringLiteral("Binary copy"));
    // The stream carries the name "Other", but the component read into keeps its own, here empty,
    // name.
    EXPECT_EQ(texts.objectName(), QString());
    QByteArray truncated = ComponentToBytes(&other);
    // Cuts the data off before its end. The check accepts any EReadError message and fails only if
    // nothing was thrown.
    truncated.chop(40);
    EXPECT_NE(ErrorMessageOf<EReadError>([&] { read(truncated); }), QStringLiteral("<no error>"));
}

TEST_F(LanguageManagerTest, FilesReachExistingNamedChildrenAndCreateNothing)
{
    TVorlaneLanguageConsts outer;
    // Owned by outer through the parent, so it is not deleted here.
    auto* inner = new TVorlaneLanguageConsts(&outer);
    inner->setObjectName(QStringLiteral("Inner"));
    const QByteArray nested = "object Outer: TVorlaneLanguageConsts\n  Copy = 'outer'\n"
                              "  object Inner: TVorlaneLanguageConsts\n    Copy = 'inner'\n  end\nend\n";
    // The child is found by its object name. The root needs no match: outer has no name, yet it
    // takes the texts under the header "Outer" without an error.
    TBytesStream stream(nested);
    FManager.ReadComponentFromStream(&outer, &stream);
    EXPECT_EQ(outer.Copy(), QStringLiteral("outer"));
    EXPECT_EQ(inner->Copy(), QStringLiteral("inner"));
    EXPECT_TRUE(FErrors.isEmpty());

    const QByteArray stranger = "object Outer: TVorlaneLanguageConsts\n"
                                "  object Stranger: TVorlaneLanguageConsts\n    Copy = 'x'\n  end\nend\n";
    TBytesStream strangerStream(stranger);
    FManager.ReadComponentFromStream(&outer, &strangerStream);
    // Still only Inner: an unknown child is reported, not created.
    EXPECT_EQ(outer.children().size(), 1);
    EXPECT_EQ(FErrors, QStringList({"Component Stranger not found"}));
}

TEST_F(LanguageManagerTest, RegistrationReadsAtOnceOnlyForAnotherLanguage)
{
    // Differs from the built-in "Copy", so the checks can tell a text read from the file from an
    // untouched default.
    WriteLanguage("ENU", {"Copy = 'English file'"});
    WriteLanguage("RUS", {"Copy = 'Kopirovat'"});
    Offer({"ENU", "RUS"});
    TVorlaneLanguageConsts anchor;
    Register(&anchor);
    // An explicit switch reads the file even for the default language, as the text of anchor
    // shows.
    FManager.SetActiveLanguageAbbr(QStringLiteral("ENU"));
    EXPECT_EQ(anchor.Copy(), QStringLiteral("English file"));

    TProbeTexts english;
    // The active language equals the default given at registration, so the built-in texts count as
    // right: nothing is read and nobody is notified.
    Register(&english);
    FManager.AddChangeNotifyConsumer(&english, QStringLiteral("ENU"));
    EXPECT_EQ(english.Copy(), QStringLiteral("Copy"));
    EXPECT_EQ(english.Notified, 0);

    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    TProbeTexts late;
    // Here RUS is active and ENU the default, so registering reads the file at once and notifies,
    // which makes one. Adding the object as a consumer below notifies at once for the same reason,
    // which makes two.
    Register(&late);
    EXPECT_EQ(late.Copy(), QStringLiteral("Kopirovat"));
    EXPECT_EQ(late.Notified, 1);
    FManager.AddChangeNotifyConsumer(&late, QStringLiteral("ENU"));
    EXPECT_EQ(late.Notified, 2);
}

TEST_F(LanguageManagerTest, DestroyedObjectsDropTheirRegistrations)
{
    WriteLanguage("RUS", {"Copy = 'Kopirovat'"});
    Offer({"ENU", "RUS"});
    TVorlaneLanguageConsts kept;
    Register(&kept);
    auto* gone = new TProbeTexts;
    Register(gone);
    // The same object may be registered with several files, and each counts as an entry: one for
    // kept and two for gone make 3.
    Register(gone, QStringLiteral("Second"));
    FManager.AddChangeNotifyConsumer(gone, QStringLiteral("ENU"));
    EXPECT_EQ(FManager.ResObjectCount(), 3);
    // Has to remove both entries and the consumer, as the switch below would otherwise reach a
    // destroyed object.
    delete gone;
    EXPECT_EQ(FManager.ResObjectCount(), 1);
    EXPECT_EQ(FManager.ResObject(0)->RefResObject(), &kept);
    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(kept.Copy(), QStringLiteral("Kopirovat"));

    FManager.DeleteLocalizableObject(&kept);
    EXPECT_EQ(FManager.ResObjectCount(), 0);
    EXPECT_EQ(ErrorMessageOf<EListError>([&] { FManager.GetResObject(0); }),
              QStringLiteral("List index out of bounds (0)"));
}

TEST_F(LanguageManagerTest, AutomaticChoice)
{
    // The abbreviations that have a file, the program's locale, and the language to be chosen,
    // empty when there is none.
    struct Case
    {
        QStringList Offered;
        QString Locale;
        QString Expected;
    };
    // The exact language comes first, then its primary language, then English. For de_AT, DEA wins
    // when offered, otherwise DEU; fr_FR without a French file gives ENU, and with only RUS on
    // offer the answer is empty.
    const Case cases[] = {
        {{"ENU", "DEU"}, "de_AT", "DEU"}, // the primary language
        {{"ENU", "DEU", "DEA"}, "de_AT", "DEA"}, {{"ENU", "DEU"}, "fr_FR", "ENU"}, {{"RUS"}, "fr_FR", ""},
        {{"ENU", "CHS"}, "zh_TW", "CHS"},        {{"ENU", "ESP"}, "es_ES", "ESP"}, {{"ENU", "PTB"}, "pt_PT", "PTB"},
        {{"UKR", "ENU"}, "uk_UA", "UKR"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        TLanguageResourceManagerVo manager;
        manager.SetResourceFolderPath(folder.path());
        for (const QString& abbr : c.Offered) {
            // Opening for writing creates the file, and it may stay empty: the choice goes by the
            // listed names, not by content.
            QFile file(folder.filePath(Base + "." + abbr + ".dfm"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        manager.LoadListOfAvailableLanguages(Base);
        EXPECT_EQ(manager.AutoselectLanguage(LocaleToLCID(QLocale(c.Locale))), c.Expected) << c.Locale.toStdString();
    }
}

TEST_F(LanguageManagerTest, AutomaticChoiceFollowsTheProgramLocaleAndTheEvent)
{
    Offer({"ENU", "DEU"});
    // Holds the default locale of the process, which has to be put back for the other tests. The
    // checks in between are EXPECT and do not return, so the restoring line is reached even when
    // one fails.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_CH")));
    EXPECT_EQ(FManager.AutoselectLanguage(), QStringLiteral("DEU"));
    // The handler has the last word: the locale is still de_CH, which alone gives DEU, but the
    // value it writes into Abbr is returned.
    FManager.OnAutoselectLanguage = [](TLanguageResourceManagerVo*, QString& Abbr) { Abbr = QStringLiteral("ENU"); };
    EXPECT_EQ(FManager.AutoselectLanguage(), QStringLiteral("ENU"));
    QLocale::setDefault(saved);
}

TEST(SystemLanguages, NamesAndLocaleIds)
{
    EXPECT_EQ(TLanguageResourceManagerVo::GetNativeLanguageName(QStringLiteral("DEU")), QStringLiteral("Deutsch"));
    EXPECT_EQ(TLanguageResourceManagerVo::GetNativeLanguageName(QStringLiteral("rus")),
              QStringLiteral("\u0420\u0443\u0441\u0441\u043a\u0438\u0439"));
    EXPECT_EQ(TLanguageResourceManagerVo::GetNativeLanguageName(QStringLiteral("XYZ")), QString());
    // The low ten bits of a locale id are the primary language and the rest the sublanguage:
    // 0x0C07 is language 7 with sublanguage 3. Without a sublanguage, as in 0x0007, there is no
    // abbreviation.
    EXPECT_EQ(TLanguageResourceManagerVo::GetSuffixForLocale(0x0C07), QStringLiteral("DEA"));
    EXPECT_EQ(TLanguageResourceManagerVo::GetSuffixForLocale(0x0007), QString());
    EXPECT_EQ(LocaleToLCID(QLocale(QStringLiteral("de_BE"))), 0x0407u); // a territory without entry
    // A language without an entry gives 0, while an unlisted territory of a known language falls
    // back to an id of that language.
    EXPECT_EQ(LocaleToLCID(QLocale(QStringLiteral("sw_KE"))), 0u);
    // Every language the showcase offers is known, with a name of its own.
    for (const QString abbr : {"BGR", "CHS", "CSY", "DEU", "ENU", "ESP", "FAR", "FRA", "JPN", "KOR", "PLK", "PTB",
                               "RUS", "SKY", "TRK", "UKR"}) {
        const TSystemLanguageVo* language = FindSystemLanguage(abbr);
        // Ends the test on an unknown abbreviation, because the next lines use the pointer.
        ASSERT_NE(language, nullptr) << abbr.toStdString();
        EXPECT_FALSE(language->NativeName.isEmpty());
        EXPECT_EQ(FindPrimarySystemLanguage(language->LCID)->Abbr.isEmpty(), false);
    }
}

TEST_F(LanguageManagerTest, EmbeddedResourcesByClassName)
{
    // The embedded store is read through QDir, as Qt resources are; a folder stands in here.
    QTemporaryDir root;
    // Embedded names join the class name and the abbreviation with an underscore. Case and a .dfm
    // ending make no difference, so the first two are found; XYZ is unknown, RUSX too long, and
    // Other_FRA belongs to another base.
    for (const QString name : {"TVorlaneLanguageConsts_RUS", "TVORLANELANGUAGECONSTS_DEU.dfm",
                               "TVorlaneLanguageConsts_XYZ", "TVorlaneLanguageConsts_RUSX", "Other_FRA"}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file sets Copy to its own name, so the text shows later which file was read.
        file.write(LanguageText({"Copy = '" + name + "'"}));
    }
    // Placement and root come before the loading, which looks for the languages there.
    FManager.SetResourcePlacement(lrpEmbeddedVo);
    FManager.SetEmbeddedResourceRoot(root.path());
    FManager.LoadListOfAvailableLanguages(QStringLiteral("TVorlaneLanguageConsts"));
    EXPECT_EQ(FManager.LanguageList(), QStringList({"DEU", "RUS"}));
    TProbeTexts texts;
    // The file base passed on by this helper matches none of the names here; embedded resources
    // are found by the class name of the registration.
    Register(&texts);
    FManager.SetActiveLanguageAbbr(QStringLiteral("DEU"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("TVORLANELANGUAGECONSTS_DEU.dfm"));
    // One only, for the reading, as the object was not added as a consumer.
    EXPECT_EQ(texts.Notified, 1);
    FManager.SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(texts.Copy(), QStringLiteral("TVorlaneLanguageConsts_RUS"));
}

TEST(LibraryTextsRegistration, FollowsTheProcessWideManager)
{
    TLanguageResourceManagerVo* manager = LanguageManager();
    TVorlaneLanguageConsts* texts = LibraryTexts();
    bool registered = false;
    // Other objects may be registered with the shared manager too, so the entry is searched for
    // instead of expected at a fixed index.
    for (int i = 0; i < manager->ResObjectCount(); ++i)
        if (manager->ResObject(i)->RefResObject() == texts) {
            registered = true;
            EXPECT_EQ(manager->ResObject(i)->ResourceName(), QStringLiteral("TVorlaneLanguageConsts"));
            EXPECT_EQ(manager->ResObject(i)->ExtResourceFileName(), QStringLiteral("VorlaneLangConsts"));
            EXPECT_EQ(manager->ResObject(i)->DefaultResourceLanguage(), QStringLiteral("ENU"));
        }
    EXPECT_TRUE(registered);

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("VorlaneLangConsts.RUS.dfm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LanguageText({"Copy = 'Kopirovat'"}));
    // The file object lives until the end of the test, so without closing it the bytes could still
    // sit in its buffer when the manager reads the file.
    file.close();
    QFile english(folder.filePath(QStringLiteral("VorlaneLangConsts.ENU.dfm")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    // Sets no text, but the file has to exist for ENU to be offered and so accepted below.
    english.write(LanguageText({}));
    english.close();
    // The manager is shared by the whole process, so its folder is kept here and put back at the
    // end.
    const QString savedFolder = manager->ResourceFolderPath();
    manager->SetResourceFolderPath(folder.path());
    manager->LoadListOfAvailableLanguages(QStringLiteral("VorlaneLangConsts"));
    manager->SetActiveLanguageAbbr(QStringLiteral("RUS"));
    EXPECT_EQ(texts->Copy(), QStringLiteral("Kopirovat"));
    // Also brings the shared library texts back to English, so that tests running later do not
    // meet the Russian word.
    manager->SetActiveLanguageAbbr(QStringLiteral("ENU"));
    EXPECT_EQ(texts->Copy(), QStringLiteral("Copy"));
    manager->SetResourceFolderPath(savedFolder);
}
