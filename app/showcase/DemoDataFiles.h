#pragma once
/*
 * Where the showcase finds its demo data, and how it opens what the data points at.
 * Files are looked for relative to the program, never the current folder: beside the program,
 * in "../Data", in "../../../Data", then in the installed "../share/vorlane/Data".
 * Opening a link taken from a record goes through OpenDataLink, which accepts only web
 * addresses (http, https) and files inside the demo-data folder: a crafted record cannot make
 * the showcase run a program or open a file elsewhere.
 */
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vorlane::demo {

//! The places a demo file named Name is looked for, in order (absolute, cleaned paths).
QStringList DemoDataCandidates(const QString& Name);
//! The first of DemoDataCandidates that exists; empty when none does.
QString FindDemoDataFile(const QString& Name);
//! The folder of the demo databases (where DBTest is found); empty when there is none.
QString DemoDataFolder();

//! The connection string of a desktop-database provider for the file at Path. The path is one
//! value of the string, quoted when it holds a separator or a quote, so it cannot add options.
QString DesktopDatabaseConnectionString(const QString& Path);

//! Whether OpenDataLink would open Link: an http or https URL with a host, or a file inside
//! DataFolder (after resolving "..", and symbolic links when the file exists).
bool IsAllowedDataLink(const QUrl& Link, const QString& DataFolder);
//! Opens Link with the desktop when IsAllowedDataLink (for the demo-data folder); false when
//! it is refused or the desktop cannot open it.
bool OpenDataLink(const QUrl& Link);

} // namespace vorlane::demo
