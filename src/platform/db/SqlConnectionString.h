#pragma once
// Connection strings of the SQL components: "Provider=…;Data Source=…;User ID=…;Password=…".
// TSQLConnectionString splits the text into key/value pairs (keys compared without case,
// values may be quoted with ' or " so that they can hold ';', a doubled quote stands for
// itself); ResolveConnectionString turns the pairs into the settings of a Qt SQL driver.
// Invariants: parsing never guesses — a malformed text raises EDatabaseError; no message ever
// contains the password; options reach the Qt driver only when the driver knows them, so a
// value cannot smuggle further options in.
#include <QList>
#include <QString>
#include <QStringList>

namespace vorlane {

class TSQLConnectionString
{
public:
    struct TPair
    {
        QString Key;
        QString Value;
    };

    TSQLConnectionString() = default;
    //! Raises EDatabaseError on an unterminated quote, text after a closing quote, a part
    //! without '=' or an empty key.
    explicit TSQLConnectionString(const QString& Text);

    const QList<TPair>& Pairs() const { return FPairs; }
    //! The value of Key (case-insensitive; the last one wins), empty when absent.
    QString Value(const QString& Key) const;
    //! The first of Keys that is present (aliases such as "User ID" / "UID").
    QString Value(const QStringList& Keys) const;
    bool Contains(const QString& Key) const;
    void SetValue(const QString& Key, const QString& Value);
    //! Every value with each "%PROJECT_PATH%" (case-sensitive) expanded for Folder (see
    //! ExpandProjectPath).
    void ExpandProjectPathMacro(const QString& Folder);
    //! The text form, quoting values that need it.
    QString Text() const;
    //! The text form with every password value replaced by "***", for logs and messages.
    QString SafeText() const;

private:
    int IndexOf(const QString& Key) const;

    QList<TPair> FPairs;
};

//! The Qt driver a connection string asks for, with everything QSqlDatabase needs.
struct TSQLConnectionSettings
{
    QString Provider;     //!< as written in the string (empty for the default)
    QString DriverName;   //!< "QSQLITE", "QPSQL" or "QMYSQL"
    QString DatabaseName; //!< the SQLite file (or ":memory:") / the server's database
    QString HostName;
    int Port = -1;
    QString UserName;
    QString Password;
    QString ConnectOptions; //!< QSqlDatabase::setConnectOptions text
    //! Desktop-database providers open existing files only (they never create one).
    bool FileMustExist = false;
};

//! The macro replaced in connection strings by the program's folder.
inline constexpr const char* ProjectPathMacro = "%PROJECT_PATH%";

//! Text with every "%PROJECT_PATH%" (case-sensitive) replaced by Folder, the program's folder
//! without a trailing separator. What follows the macro is a path inside the folder, joined with
//! exactly one "/" whether it starts with a separator or not: "%PROJECT_PATH%data.db",
//! "%PROJECT_PATH%/data.db" and "%PROJECT_PATH%\data.db" all name Folder + "/data.db", so strings
//! written for either habit open the same file. The macro alone is Folder itself; an empty
//! Folder replaces the macro by nothing.
QString ExpandProjectPath(const QString& Text, const QString& Folder);

//! Settings for Text, with "%PROJECT_PATH%" expanded for ProjectPath and ConnectionTimeout (in
//! seconds, 0 = none) passed to servers that accept one. Raises EDatabaseError for an unknown
//! provider, a missing data source and option values the driver cannot take.
TSQLConnectionSettings ResolveConnectionString(const QString& Text, const QString& ProjectPath,
                                               int ConnectionTimeout = 0);

} // namespace vorlane
