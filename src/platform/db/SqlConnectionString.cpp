// Connection-string parsing and the mapping of providers onto Qt SQL drivers.
// Messages name keys and positions, never values: a badly quoted password must not end up in an
// error box or a log.
#include "platform/db/SqlConnectionString.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace vorlane {

namespace {

// The parser relies on this never returning: after each check it goes on as if the condition held,
// for example stepping past '=' without testing the position again.
[[noreturn]] void ConnectionStringError(const QString& Detail)
{
    throw EDatabaseError(QStringLiteral("Invalid connection string: ") + Detail);
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// SafeText masks exactly the keys matched here. The list has to cover each alias that
// ResolveServerLogin reads as the password; an alias added there but not here would be printed in
// clear.
bool IsPasswordKey(const QString& Key)
{
    return Key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0
           || Key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

// Writes a value so that the parsing constructor reads back the same text. Quotes are needed for
// ';', for either quote character and for outer blanks, which the parser trims from unquoted
// values. The value a"b;c comes out as "a""b;c"; an empty value stays bare, as in "PWD=".
QString QuoteValue(const QString& Value)
{
    const bool plain = !Value.contains(QLatin1Char(';')) && !Value.contains(QLatin1Char('"'))
                       && !Value.contains(QLatin1Char('\'')) && Value.trimmed() == Value;
    if (plain)
        return Value;
    QString quoted = Value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// ---- TSQLConnectionString -------------------------------------------------------------------

TSQLConnectionString::TSQLConnectionString(const QString& Text)
{
    // A single pass in which i only moves forward. Each round of the loop reads one key and one
    // value and stops at the ';' or at the end, and the next round skips that ';'.
    const int n = int(Text.size());
    int i = 0;
    int segment = 0;
    while (i < n) {
        // Runs of blanks and ';' are skipped before a segment is counted, so empty segments and a
        // trailing ';' are accepted. In ";;a=1;b" the part "b" is reported as segment 2.
        while (i < n && (Text[i].isSpace() || Text[i] == QLatin1Char(';')))
            ++i;
        if (i >= n)
            break;
        ++segment;
        const int keyStart = i;
        while (i < n && Text[i] != QLatin1Char('=') && Text[i] != QLatin1Char(';'))
            ++i;
        // Stopping at ';' as well as '=' keeps a key from swallowing the next pair: "abc;x=1"
        // fails on "abc" instead of giving the key "abc;x".
        if (i >= n || Text[i] != QLatin1Char('='))
            ConnectionStringError(Format(QStringLiteral("segment %d has no '='"), segment));
        const QString key = Text.mid(keyStart, i - keyStart).trimmed();
        if (key.isEmpty())
            ConnectionStringError(Format(QStringLiteral("segment %d has an empty key"), segment));
        ++i;
        // Blanks before the value are dropped here so that a quote after them is still seen as an
        // opening quote, as in PWD= "a;b".
        while (i < n && Text[i] != QLatin1Char(';') && Text[i].isSpace())
            ++i;
        QString value;
        if (i < n && IsQuote(Text[i])) {
            const QChar quote = Text[i++];
            bool closed = false;
            while (i < n) {
                if (Text[i] == quote) {
                    // A doubled quote adds one quote and the value goes on, so 'it''s' gives it's.
                    // The quote character of the other kind is ordinary text inside the value. The
                    // pair has to be tested before the single quote is taken as the closing one.
                    if (i + 1 < n && Text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += Text[i++];
            }
            if (!closed)
                ConnectionStringError(Format(QStringLiteral("unterminated quote in the value of '%s'"), key));
            // Only blanks may stand between the closing quote and the next ';'. Blanks inside the
            // quotes were kept, unlike those around an unquoted value.
            while (i < n && Text[i].isSpace())
                ++i;
            if (i < n && Text[i] != QLatin1Char(';'))
                ConnectionStringError(Format(QStringLiteral("text after the quoted value of '%s'"), key));
        } else {
            // An unquoted value runs to the next ';', so further '=' signs and quotes after its
            // first character belong to it: "options=a=b" gives the value "a=b".
            const int valueStart = i;
            while (i < n && Text[i] != QLatin1Char(';'))
                ++i;
            value = Text.mid(valueStart, i - valueStart).trimmed();
        }
        // Storing through SetValue rather than appending keeps keys unique, which IndexOf and
        // DriverOptions count on.
        SetValue(key, value);
    }
}

// A linear scan that keeps the order of the pairs as written; -1 means the key is absent.
// Returning the first match is enough because SetValue never adds a key that is already there in
// another case.
int TSQLConnectionString::IndexOf(const QString& Key) const
{
    for (int i = 0; i < FPairs.size(); ++i)
        if (FPairs[i].Key.compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An absent key and a key with an empty value look the same here; Contains tells them apart.
QString TSQLConnectionString::Value(const QString& Key) const
{
    const int index = IndexOf(Key);
    return index >= 0 ? FPairs[index].Value : QString();
}

// The order of Keys is the priority, not the order in the text. Presence decides, not content:
// with "UID=;User=bob" and the keys UID, User the result is empty, not "bob".
QString TSQLConnectionString::Value(const QStringList& Keys) const
{
    for (const QString& key : Keys)
        if (Contains(key))
            return Value(key);
    return QString();
}

bool TSQLConnectionString::Contains(const QString& Key) const
{
    return IndexOf(Key) >= 0;
}

void TSQLConnectionString::SetValue(const QString& Key, const QString& Value)
{
    // A repeated key replaces the earlier value, keeping its place.
    const int index = IndexOf(Key);
    // The first spelling of the key stays as well: "pwd=a;PWD=b" leaves one pair with the key
    // "pwd" and the value "b".
    if (index >= 0)
        FPairs[index].Value = Value;
    else
        FPairs.append({Key, Value});
}

void TSQLConnectionString::ExpandProjectPathMacro(const QString& Folder)
{
    for (TPair& pair : FPairs)
        pair.Value = ExpandProjectPath(pair.Value, Folder);
}

QString ExpandProjectPath(const QString& Text, const QString& Folder)
{
    const QString macro = QString::fromLatin1(ProjectPathMacro);
    if (!Text.contains(macro))
        return Text;
    QString folder = Folder;
    // Trailing separators go so that exactly one can be added below: "/srv/app//" becomes
    // "/srv/app". The size test keeps the root folder "/" from being emptied.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    QString result;
    qsizetype from = 0;
    // The search runs over Text, never over the result, so a folder whose own name contains the
    // macro is not expanded again and the loop ends.
    for (qsizetype at = Text.indexOf(macro); at >= 0; at = Text.indexOf(macro, from)) {
        result += QStringView(Text).mid(from, at - from);
        result += folder;
        from = at + macro.size();
        // With nothing after the macro no separator is added. With an empty folder the rest is
        // left as it is: "%PROJECT_PATH%data.db" becomes the relative "data.db", where an added
        // "/" would point to the root.
        if (from >= Text.size() || folder.isEmpty())
            continue;
        while (from < Text.size() && isSeparator(Text[from]))
            ++from;
        // The root folder still ends in "/" after the trimming above; without this test it would
        // give "//data.db".
        if (!folder.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
    }
    result += QStringView(Text).mid(from);
    return result;
}

QString TSQLConnectionString::Text() const
{
    QStringList parts;
    for (const TPair& pair : FPairs)
        parts << pair.Key + QLatin1Char('=') + QuoteValue(pair.Value);
    return parts.join(QLatin1Char(';'));
}

QString TSQLConnectionString::SafeText() const
{
    QStringList parts;
    for (const TPair& pair : FPairs)
        parts << pair.Key + QLatin1Char('=')
                     + (IsPasswordKey(pair.Key) ? QStringLiteral("***") : QuoteValue(pair.Value));
    return parts.join(QLatin1Char(';'));
}

// ---- Providers ------------------------------------------------------------------------------

namespace {

enum TProviderKind : int { pkUnknown, pkSQLite, pkDesktopFile, pkPostgreSQL, pkMySQL };

// Matches whole names after trimming and lower-casing, so " MariaDB " selects pkMySQL. Entries in
// the tables must be written in lower case or they can never match.
TProviderKind ProviderKind(const QString& Provider)
{
    const QString name = Provider.trimmed().toLower();
    static const char* const sqlite[] = {"", "sqlite", "sqlite3", "qsqlite"};
    // Desktop-database providers: their files are SQLite files of the same tables here.
    static const char* const desktop[] = {"microsoft.jet.oledb.4.0", "microsoft.ace.oledb.12.0"};
    static const char* const postgres[] = {"postgresql", "postgres", "qpsql", "postgresql ole db provider",
                                           "postgresql.1"};
    static const char* const mysql[] = {"mysql", "mariadb", "qmysql", "mysqlprov"};
    for (const char* s : sqlite)
        if (name == QLatin1String(s))
            return pkSQLite;
    for (const char* s : desktop)
        if (name == QLatin1String(s))
            return pkDesktopFile;
    for (const char* s : postgres)
        if (name == QLatin1String(s))
            return pkPostgreSQL;
    for (const char* s : mysql)
        if (name == QLatin1String(s))
            return pkMySQL;
    return pkUnknown;
}

const QStringList& DataSourceKeys()
{
    static const QStringList keys{"Data Source", "Database", "DBQ", "Filename"};
    return keys;
}

// One option a driver may receive. The tables of these act as allow lists: DriverOptions passes on
// a key only if it is found in the table for that driver.
struct TDriverOption
{
    // Compared without case, but written to the driver in this spelling, which HasOption depends
    // on.
    const char* Name;
    bool Flag; //!< given by its name alone; otherwise "name=value"
    bool Numeric;
};

// Options the Qt SQLite driver understands (it ignores others, but we pass none it does not know).
constexpr TDriverOption SQLiteOptions[] = {
    {"QSQLITE_BUSY_TIMEOUT", false, true},  {"QSQLITE_OPEN_READONLY", true, false},
    {"QSQLITE_OPEN_URI", true, false},      {"QSQLITE_ENABLE_SHARED_CACHE", true, false},
    {"QSQLITE_ENABLE_REGEXP", true, false},
};

// Connection keywords of the PostgreSQL client library that Qt passes through unchanged.
constexpr TDriverOption PostgresOptions[] = {
    {"connect_timeout", false, true},
    {"sslmode", false, false},
    {"sslcert", false, false},
    {"sslkey", false, false},
    {"sslrootcert", false, false},
    {"sslcrl", false, false},
    {"sslcompression", false, true},
    {"requiressl", false, true},
    {"application_name", false, false},
    {"options", false, false},
    {"keepalives", false, true},
    {"keepalives_idle", false, true},
    {"keepalives_interval", false, true},
    {"keepalives_count", false, true},
    {"tcp_user_timeout", false, true},
    {"target_session_attrs", false, false},
    {"service", false, false},
    {"gssencmode", false, false},
    {"krbsrvname", false, false},
    {"channel_binding", false, false},
};

// Options of the Qt MySQL driver, read from its ';'-separated option text.
constexpr TDriverOption MySQLOptions[] = {
    {"MYSQL_OPT_CONNECT_TIMEOUT", false, true},
    {"MYSQL_OPT_READ_TIMEOUT", false, true},
    {"MYSQL_OPT_WRITE_TIMEOUT", false, true},
    {"SSL_KEY", false, false},
    {"SSL_CERT", false, false},
    {"SSL_CA", false, false},
    {"SSL_CAPATH", false, false},
    {"SSL_CIPHER", false, false},
    {"CLIENT_COMPRESS", true, false},
};

// An empty text is not a number here, and neither is one with a sign, so "-1" is refused as a
// timeout or a port.
bool IsDigits(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    for (QChar c : Text)
        if (!c.isDigit())
            return false;
    return true;
}

//! Some driver options go through Qt's ';'-separated option text; a value holding ';' would be
//! cut in two there.
void CheckOptionValue(const TDriverOption& Option, const QString& Value)
{
    // An empty value passes for a text option but fails for a numeric one.
    const bool bad = Value.contains(QLatin1Char(';')) || (Option.Numeric && !IsDigits(Value));
    if (bad)
        throw EDatabaseError(
            Format(QStringLiteral("Invalid value for connection option '%s'"), QString::fromLatin1(Option.Name)));
}

//! A flag is on for an empty value or a yes-like value, off for a no-like one.
bool FlagIsOn(const TDriverOption& Option, const QString& Value)
{
    const QString v = Value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    throw EDatabaseError(
        Format(QStringLiteral("Invalid value for connection option '%s'"), QString::fromLatin1(Option.Name)));
}

//! A libpq keyword value in single quotes, so that blanks and quotes stay inside it.
QString LibpqQuote(QString Value)
{
    // Backslashes must be doubled before quotes are escaped. For a'b this gives a\'b; in the other
    // order the backslash just added would be doubled too, and the quote would end the value
    // early.
    Value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    Value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + Value + QLatin1Char('\'');
}

// Builds the option list in the order of the pairs in the string. Keys outside the table, such as
// Provider or the login keys, are skipped without an error. N is deduced from the table, so a
// table can grow without a separate count.
template <size_t N>
QStringList DriverOptions(const TSQLConnectionString& Parsed, const TDriverOption (&Known)[N], bool Libpq)
{
    QStringList result;
    for (const TSQLConnectionString::TPair& pair : Parsed.Pairs()) {
        for (const TDriverOption& option : Known) {
            if (pair.Key.compare(QLatin1String(option.Name), Qt::CaseInsensitive) != 0)
                continue;
            const QString name = QString::fromLatin1(option.Name);
            if (option.Flag) {
                // A flag that is off adds nothing, because its mere name would turn it on:
                // "QSQLITE_OPEN_READONLY=no" has the same effect as leaving the key out.
                if (FlagIsOn(option, pair.Value))
                    result << name;
            } else {
                CheckOptionValue(option, pair.Value);
                result << name + QLatin1Char('=') + (Libpq ? LibpqQuote(pair.Value) : pair.Value);
            }
        }
    }
    return result;
}

// Fills only the driver, file and option fields; host, login and port keep their defaults. A plain
// SQLite path is passed on with just its outer blanks removed, while a desktop path is also
// normalized: "C:\app\db\..\x.mdb" becomes "C:/app/x.mdb".
void ResolveFileDatabase(TSQLConnectionSettings& Settings, const TSQLConnectionString& Parsed, bool Desktop)
{
    Settings.DriverName = QStringLiteral("QSQLITE");
    QString file = Parsed.Value(DataSourceKeys()).trimmed();
    if (Desktop) {
        // Connection strings written for desktop-database files use Windows separators.
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!file.isEmpty())
            file = QDir::cleanPath(file);
        Settings.FileMustExist = true;
    }
    if (file.isEmpty() && !Desktop)
        throw EDatabaseError(QStringLiteral("The connection string has no Data Source"));
    Settings.DatabaseName = file;
    Settings.ConnectOptions = DriverOptions(Parsed, SQLiteOptions, false).join(QLatin1Char(';'));
}

//! Host, database, user, password and port: the keys every server provider shares.
void ResolveServerLogin(TSQLConnectionSettings& Settings, const TSQLConnectionString& Parsed)
{
    // For servers "Data Source" names the host, whereas the file providers read it as a path. User
    // name and password are not trimmed, since blanks kept by quoting may be part of them.
    Settings.HostName = Parsed.Value(QStringList{"Host", "Server", "Data Source", "Address", "Addr"}).trimmed();
    Settings.DatabaseName = Parsed.Value(QStringList{"Database", "Initial Catalog", "dbname"}).trimmed();
    Settings.UserName = Parsed.Value(QStringList{"User ID", "UID", "User", "User Name", "Username"});
    Settings.Password = Parsed.Value(QStringList{"Password", "PWD"});
    const QString port = Parsed.Value(QStringLiteral("Port")).trimmed();
    if (!port.isEmpty()) {
        // The length limit keeps the number small enough for toInt, and a text that fails either
        // test becomes 0, which the range check rejects. "5432" passes; "70000" has five digits
        // but is above 65535; "000080" is refused for its length. Without a port the field stays
        // -1.
        const int number = IsDigits(port) && port.size() <= 5 ? port.toInt() : 0;
        if (number < 1 || number > 65535)
            throw EDatabaseError(QStringLiteral("Invalid value for connection option 'Port'"));
        Settings.Port = number;
    }
}

//! The connection timeout in seconds as text: the string's own "Connect Timeout", else
//! ConnectionTimeout; empty for none.
QString TimeoutText(const TSQLConnectionString& Parsed, int ConnectionTimeout)
{
    QString timeout = Parsed.Value(QStringList{"Connect Timeout", "Connection Timeout", "Timeout"}).trimmed();
    // The argument is only a fallback, and zero or less means none. An explicit "Connect
    // Timeout=0" is not empty, so it wins over an argument of 30 and yields "0".
    if (timeout.isEmpty() && ConnectionTimeout > 0)
        timeout = QString::number(ConnectionTimeout);
    if (!timeout.isEmpty() && !IsDigits(timeout))
        throw EDatabaseError(QStringLiteral("Invalid value for connection option 'Connect Timeout'"));
    return timeout;
}

// Looks for "name=" including the '=', so a longer name with the same beginning does not match.
// The case-sensitive test works because DriverOptions writes names in the spelling of the table.
bool HasOption(const QStringList& Options, const char* Name)
{
    const QString prefix = QString::fromLatin1(Name) + QLatin1Char('=');
    return std::any_of(Options.begin(), Options.end(), [&](const QString& o) { return o.startsWith(prefix); });
}

void ResolvePostgreSQL(TSQLConnectionSettings& Settings, const TSQLConnectionString& Parsed, int ConnectionTimeout)
{
    Settings.DriverName = QStringLiteral("QPSQL");
    ResolveServerLogin(Settings, Parsed);
    QStringList options = DriverOptions(Parsed, PostgresOptions, true);
    // The driver's own keyword takes precedence over the general timeout keys:
    // "connect_timeout=5;Timeout=9" passes 5, and "Timeout" is not even looked at.
    if (!HasOption(options, "connect_timeout")) {
        const QString timeout = TimeoutText(Parsed, ConnectionTimeout);
        if (!timeout.isEmpty())
            options << QStringLiteral("connect_timeout=") + LibpqQuote(timeout);
    }
    Settings.ConnectOptions = options.join(QLatin1Char(';'));
}

void ResolveMySQL(TSQLConnectionSettings& Settings, const TSQLConnectionString& Parsed, int ConnectionTimeout)
{
    Settings.DriverName = QStringLiteral("QMYSQL");
    ResolveServerLogin(Settings, Parsed);
    QStringList options = DriverOptions(Parsed, MySQLOptions, false);
    const QString socket = Parsed.Value(QStringList{"Unix Socket", "Socket", "UNIX_SOCKET"}).trimmed();
    if (!socket.isEmpty()) {
        // The socket path is not in the option table, so it gets the ';' check here; the temporary
        // entry supplies the name for the error message.
        CheckOptionValue({"Unix Socket", false, false}, socket);
        options << QStringLiteral("UNIX_SOCKET=") + socket;
    }
    // As for PostgreSQL, the driver's own option wins over the general timeout, but the value goes
    // in without quotes.
    if (!HasOption(options, "MYSQL_OPT_CONNECT_TIMEOUT")) {
        const QString timeout = TimeoutText(Parsed, ConnectionTimeout);
        if (!timeout.isEmpty())
            options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + timeout;
    }
    // Rows affected count the rows an UPDATE matched, not only those it changed: writing a value
    // a row already has must not look like a row that is gone.
    options << QStringLiteral("CLIENT_FOUND_ROWS");
    Settings.ConnectOptions = options.join(QLatin1Char(';'));
}

} // namespace

// Parses first and expands afterwards, so a project folder containing ';' or a quote stays inside
// its value and cannot change how the string is split. Expansion also comes before any key is
// read, so each resolver sees final values.
TSQLConnectionSettings ResolveConnectionString(const QString& Text, const QString& ProjectPath, int ConnectionTimeout)
{
    TSQLConnectionString parsed(Text);
    parsed.ExpandProjectPathMacro(ProjectPath);
    TSQLConnectionSettings settings;
    settings.Provider = parsed.Value(QStringLiteral("Provider")).trimmed();
    switch (ProviderKind(settings.Provider)) {
    case pkSQLite: ResolveFileDatabase(settings, parsed, false); break;
    case pkDesktopFile: ResolveFileDatabase(settings, parsed, true); break;
    case pkPostgreSQL: ResolvePostgreSQL(settings, parsed, ConnectionTimeout); break;
    case pkMySQL: ResolveMySQL(settings, parsed, ConnectionTimeout); break;
    case pkUnknown: throw EDatabaseError(Format(QStringLiteral("Provider '%s' is not supported"), settings.Provider));
    }
    return settings;
}

} // namespace vorlane
