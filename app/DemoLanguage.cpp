/*
 * The language menu of the showcase. The language folder is found once: "Res" beside the
 * program or one or two levels up, then the installed data folder, then the source tree's
 * data/lang above the build folder; a folder counts when it holds the English library texts.
 */
#include "DemoLanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "settings/LanguageResManVo.h"
#include "settings/VorlaneLangConsts.h"

namespace vorlane::demo {

namespace {

const QString TextsBase = QStringLiteral("VorlaneLangConsts");
const QString SettingsKey = QStringLiteral("LanguageResources/ActiveLanguage");

bool HoldsLanguageFiles(const QString& Folder)
{
    return QFileInfo::exists(Folder + QLatin1Char('/') + TextsBase + QStringLiteral(".ENU.dfm"));
}

QString FindLanguageFolder()
{
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString relative : {"Res", "../Res", "../../Res", "../share/vorlane/lang"}) {
        const QString folder = QDir::cleanPath(program.filePath(relative));
        if (HoldsLanguageFiles(folder))
            return folder;
    }
    for (QDir up = program; !up.isRoot() && up.cdUp();)
        if (HoldsLanguageFiles(up.filePath(QStringLiteral("data/lang"))))
            return up.filePath(QStringLiteral("data/lang"));
    return {};
}

//! The program's path with its extension replaced by ".Ini".
QString SettingsFilePath()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.path() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".Ini");
}

class TLanguageMenuVo : public QMenu
{
public:
    explicit TLanguageMenuVo(QWidget* parent) : QMenu(QStringLiteral("&Language"), parent)
    {
        LibraryTexts(); // registered before the first switch
        TLanguageResourceManagerVo* manager = LanguageManager();
        manager->SetResourcePlacement(lrpExternalVo);
        manager->SetResourceFolderPath(FindLanguageFolder());
        manager->LoadListOfAvailableLanguages(TextsBase);
        BuildEntries();
        Choose(QSettings(SettingsFilePath(), QSettings::IniFormat).value(SettingsKey).toString());
    }

private:
    void BuildEntries()
    {
        auto* group = new QActionGroup(this);
        for (const QString& abbr : LanguageManager()->LanguageList()) {
            // No automatic hot keys: the caption is shown as it is.
            QString caption = TLanguageResourceManagerVo::GetNativeLanguageName(abbr) + QStringLiteral(" (") + abbr
                              + QLatin1Char(')');
            QAction* action = addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setCheckable(true);
            action->setData(abbr);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, abbr] { Remember(abbr); });
        }
        addSeparator();
        FAuto = addAction(QStringLiteral("Auto (") + LanguageManager()->AutoselectLanguage() + QLatin1Char(')'));
        FAuto->setCheckable(true);
        group->addAction(FAuto);
        connect(FAuto, &QAction::triggered, this, [this] { Remember(QString()); });
    }

    void Remember(const QString& Abbr)
    {
        QSettings(SettingsFilePath(), QSettings::IniFormat).setValue(SettingsKey, Abbr);
        Choose(Abbr);
    }

    //! A known abbreviation becomes active; anything else means the automatic choice.
    void Choose(const QString& Abbr)
    {
        TLanguageResourceManagerVo* manager = LanguageManager();
        const bool automatic = manager->IndexOfLanguage(Abbr.toUpper()) < 0;
        const QString language = automatic ? manager->AutoselectLanguage() : Abbr;
        try {
            if (!language.isEmpty())
                manager->SetActiveLanguageAbbr(language);
        } catch (const Exception&) {
            HandleException();
        }
        for (QAction* action : actions())
            if (action->isCheckable())
                action->setChecked(automatic ? action == FAuto
                                             : action->data().toString() == manager->ActiveLanguageAbbr());
    }

    QAction* FAuto = nullptr;
};

} // namespace

QMenu* CreateLanguageMenu(QWidget* parent)
{
    return new TLanguageMenuVo(parent);
}

} // namespace vorlane::demo
