// The language files shipped in data/lang: the English file is exactly what the defaults write,
// every language of the showcase has a file, and every file reads cleanly, sets every text and
// keeps the placeholders of the English text.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "settings/LanguageResManVo.h"
#include "settings/VorlaneLangConsts.h"

using namespace vorlane;

namespace {

//! data/lang of the source tree: above the test program's folder, or above this file.
QString LanguageFolder()
{
    // The do loop tests the starting folder itself before it climbs, and cdUp returns false at the
    // root, which moves on to the second start. When neither chain holds data/lang the result is
    // empty, which the tests assert against first.
    for (QDir dir : {QDir(QCoreApplication::applicationDirPath()), QFileInfo(QStringLiteral(__FILE__)).absoluteDir()})
        do {
            if (QFileInfo(dir.filePath(QStringLiteral("data/lang"))).isDir())
                return dir.filePath(QStringLiteral("data/lang"));
        } while (dir.cdUp());
    return {};
}

// Keeps order and repeats, so "%d of %s" gives {"%d", "%s"} and a translation that swaps the two
// no longer compares equal. Other forms, such as %1 or %.2f, are not collected.
QStringList Placeholders(const QString& Text)
{
    QStringList found;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("%[sd]")).globalMatch(Text))
        found.append(m.captured());
    return found;
}

} // namespace

TEST(LanguageFiles, EnglishFileIsWhatTheDefaultsWrite)
{
    const QString folder = LanguageFolder();
    ASSERT_FALSE(folder.isEmpty()) << "data/lang not found";
    TVorlaneLanguageConsts defaults;
    // The object name is part of the first line of the text form, so it has to be set before the
    // component is written.
    defaults.setObjectName(QStringLiteral("VorlaneLanguageConsts"));
    const QByteArray expected = ComponentToString(&defaults).toUtf8();
    QFile file(folder + QStringLiteral("/VorlaneLangConsts.ENU.dfm"));
    // A missing file reads as empty and so takes the same path as a stale one: the text is
    // generated and the test fails.
    const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (stored != expected) {
        // Regenerated beside the test program, to be copied over the stale file.
        const QString fresh = QCoreApplication::applicationDirPath() + QStringLiteral("/VorlaneLangConsts.ENU.dfm");
        QFile out(fresh);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(expected);
        FAIL() << "data/lang/VorlaneLangConsts.ENU.dfm is not what the defaults write; the current text is in "
               << fresh.toStdString();
    }
}

TEST(LanguageFiles, EveryShowcaseLanguageReadsCompletelyWithTheEnglishPlaceholders)
{
    const QString folder = LanguageFolder();
    ASSERT_FALSE(folder.isEmpty()) << "data/lang not found";
    TLanguageResourceManagerVo manager;
    manager.SetResourceFolderPath(folder);
    manager.LoadListOfAvailableLanguages(QStringLiteral("VorlaneLangConsts"));
    QStringList languages = manager.LanguageList();
    // Sorted here so that the comparison does not depend on the order in which the manager lists
    // the languages.
    languages.sort();
    EXPECT_EQ(languages, QStringList({"BGR", "CHS", "CSY", "DEU", "ENU", "ESP", "FAR", "FRA", "JPN", "KOR", "PLK",
                                      "PTB", "RUS", "SKY", "TRK", "UKR"}));

    // A marker that no language file contains. The default text would not do, since a translation
    // may rightly equal the English word and would then look missing.
    const QString unset = QStringLiteral("\u0001unset");
    for (const QString& abbr : std::as_const(languages)) {
        SCOPED_TRACE(abbr.toStdString());
        QStringList errors;
        // Reading errors of the text form go to this handler instead of being thrown. It refers to
        // errors and is declared after it, so it is destroyed first; a new pair for each language
        // keeps the messages apart.
        TExceptionHandlerScope capture([&](const QString&, const QString& Message) { errors.append(Message); });
        TVorlaneLanguageConsts texts;
        for (int id = 0; id < TVorlaneLanguageConsts::TextCount; ++id)
            texts.SetText(id, unset);
        QFile file(folder + QStringLiteral("/VorlaneLangConsts.") + abbr + QStringLiteral(".dfm"));
        // A failure here ends the whole test, while the EXPECT checks below go on to the next text
        // and language.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TBytesStream stream(file.readAll());
        manager.ReadComponentFromStream(&texts, &stream);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        for (int id = 0; id < TVorlaneLanguageConsts::TextCount; ++id) {
            const QString& name = TVorlaneLanguageConsts::TextNames().at(id);
            EXPECT_NE(texts.Text(id), unset) << name.toStdString() << " is missing";
            EXPECT_EQ(Placeholders(texts.Text(id)), Placeholders(TVorlaneLanguageConsts::DefaultText(id)))
                << name.toStdString();
        }
        // A file made from the English one without changing its Language text is caught here; ENU
        // itself is exempt.
        if (abbr != QLatin1String("ENU")) {
            EXPECT_NE(texts.Language(), QStringLiteral("English")) << "the file does not name its language";
        }
    }
}

TEST(LanguageFiles, EmbeddedResourceListNamesEveryFile)
{
    const QString folder = LanguageFolder();
    ASSERT_FALSE(folder.isEmpty()) << "data/lang not found";
    // The list lies outside the folder: two levels up from data/lang is the source root.
    QFile qrc(folder + QStringLiteral("/../../src/settings/VorlaneLangConsts.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(qrc.readAll());
    const QStringList files = QDir(folder).entryList({QStringLiteral("VorlaneLangConsts.*.dfm")}, QDir::Files);
    // Also keeps the loop below from passing on an empty list. The number has to grow together
    // with the languages expected in the test above.
    EXPECT_EQ(files.size(), 16);
    for (const QString& file : files) {
        // Splitting "VorlaneLangConsts.DEU.dfm" at the dots gives "DEU" as section 1.
        const QString abbr = file.section(QLatin1Char('.'), 1, 1);
        // The entry is compared as exact text, so another attribute order or spacing in the list
        // fails too. The alias joins the class name and the abbreviation, the name form used for
        // embedded resources.
        EXPECT_TRUE(list.contains(
            QStringLiteral("<file alias=\"TVorlaneLanguageConsts_%1\">../../data/lang/%2</file>").arg(abbr, file)))
            << file.toStdString();
    }
}
