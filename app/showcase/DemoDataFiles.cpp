// Locating the demo data and opening links from it.
#include "DemoDataFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "DemoDataNames.h"
#include "platform/db/SqlConnectionString.h"

namespace vorlane::demo {

// Finds the demo files through a fixed list of places around the program and decides which links
// from the data may be opened. FindDemoDataFile takes the first match, DemoDataFolder derives the
// folder from where DBTestFile is found, and OpenDataLink tests a link against that folder before
// the desktop gets it. No result is cached, so each search looks at the disk again.
QStringList DemoDataCandidates(const QString& Name)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString folder = QString::fromLatin1(demodata::FolderName);
    QStringList paths;
    for (const QString& relative : {Name, QStringLiteral("../") + folder + QLatin1Char('/') + Name,
                                    QStringLiteral("../../../") + folder + QLatin1Char('/') + Name,
                                    QStringLiteral("../share/vorlane/") + folder + QLatin1Char('/') + Name})
        paths << QDir::cleanPath(program.absoluteFilePath(relative));
    return paths;
}

QString FindDemoDataFile(const QString& Name)
{
    for (const QString& path : DemoDataCandidates(Name))
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

QString DemoDataFolder()
{
    const QString found = FindDemoDataFile(QString::fromLatin1(demodata::DBTestFile));
    return found.isEmpty() ? QString() : QFileInfo(found).absolutePath();
}

QString DesktopDatabaseConnectionString(const QString& Path)
{
    TSQLConnectionString text;
    text.SetValue(QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    text.SetValue(QStringLiteral("User ID"), QStringLiteral("Admin"));
    text.SetValue(QStringLiteral("Data Source"), Path);
    text.SetValue(QStringLiteral("Mode"), QStringLiteral("Share Deny None"));
    text.SetValue(QStringLiteral("Jet OLEDB:System database"), QString());
    return text.Text();
}

bool IsAllowedDataLink(const QUrl& Link, const QString& DataFolder)
{
    if (!Link.isValid())
        return false;
    const QString scheme = Link.scheme().toLower();
    // An address such as "http:page" parses with no host and is refused.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !Link.host().isEmpty();
    if (!Link.isLocalFile() || DataFolder.isEmpty())
        return false;
    const QFileInfo file(Link.toLocalFile());
    const QString folder = QFileInfo(DataFolder).canonicalFilePath();
    // A file that does not exist has no canonical path, so its absolute path is cleaned of ".." as
    // text instead.
    const QString path = file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
    // The folder is empty here when it does not exist, which refuses the link. The added slash
    // keeps the match on whole names: with folder /d/Data, /d/Data/a.txt passes but /d/Data2/a.txt
    // does not.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

bool OpenDataLink(const QUrl& Link)
{
    return IsAllowedDataLink(Link, DemoDataFolder()) && QDesktopServices::openUrl(Link);
}

} // namespace vorlane::demo
