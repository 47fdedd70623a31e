// Fuzz target for the connection-string parser and the mapping onto Qt driver settings. The first
// byte picks the program folder put in for "%PROJECT_PATH%" (bits 0-1) and the connection
// timeout (bits 2-7); the rest is the connection string as UTF-8.
// Findings: a crash, a hang, any exception other than EDatabaseError, and these broken promises:
//  - the text form of a parsed string parses back to the same pairs;
//  - the safe text shows no password value, and an error message names none;
//  - the driver options name only options the driver knows, each once per pair, so a value
//    cannot smuggle another option in;
//  - "%PROJECT_PATH%" expands to the folder wherever it stands, leaving no macro behind, and a
//    path after it is joined with one separator whether one was written or not.
// fuzz-libs: platform_core platform_db
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QSet>
#include <QString>

#include "platform/core/Exceptions.h"
#include "platform/db/SqlConnectionString.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

// Indexed by the two low bits of the input's first byte, so the four entries cover each index. The
// third folder holds text that looks like a pair of its own, which expansion has to carry along as
// plain path. The empty one turns the macro checks off.
const char* const ProjectPaths[] = {"/opt/app", "C:\\Program Files\\App", "/tmp/a;Password=x", ""};

// Both spellings count in any letter case, so "pwd" and "PASSWORD" match too.
bool IsPasswordKey(const QString& Key)
{
    return Key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0
           || Key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

// Order counts, and keys compare with their letter case: "A=1;B=2" and "B=2;A=1" are different
// here. The size test comes first because the loop uses A's index on B.
bool SamePairs(const TSQLConnectionString& A, const TSQLConnectionString& B)
{
    if (A.Pairs().size() != B.Pairs().size())
        return false;
    for (qsizetype i = 0; i < A.Pairs().size(); ++i)
        if (A.Pairs()[i].Key != B.Pairs()[i].Key || A.Pairs()[i].Value != B.Pairs()[i].Value)
            return false;
    return true;
}

//! Password values long enough that finding one in a message cannot be chance.
QStringList Secrets(const TSQLConnectionString& Parsed)
{
    QStringList Result;
    // The length is taken after trimming, so "abc" with blanks around it is left out. The trimmed
    // form is collected so that a text showing the value without its outer blanks still matches.
    for (const auto& Pair : Parsed.Pairs())
        if (IsPasswordKey(Pair.Key) && Pair.Value.trimmed().size() >= 6)
            Result << Pair.Value.trimmed();
    return Result;
}

// A value that the safe text holds as well is not counted, since it then stands somewhere other
// than in a password. With the password "SQLite" and the provider "SQLite", a message naming the
// provider passes.
bool ShowsSecret(const QString& Text, const QStringList& Secrets, const QString& SafeText)
{
    for (const QString& S : Secrets)
        if (Text.contains(S) && !SafeText.contains(S))
            return true;
    return false;
}

void CheckOptions(const TSQLConnectionSettings& S)
{
    // The sets stand in the order of the Driver index computed below: SQLite 0, PostgreSQL 1,
    // MySQL 2. A new driver needs its set and its index added together.
    static const QSet<QString> Known[] = {{"QSQLITE_BUSY_TIMEOUT", "QSQLITE_OPEN_READONLY", "QSQLITE_OPEN_URI",
                                           "QSQLITE_ENABLE_SHARED_CACHE", "QSQLITE_ENABLE_REGEXP"},
                                          {"connect_timeout",
                                           "sslmode",
                                           "sslcert",
                                           "sslkey",
                                           "sslrootcert",
                                           "sslcrl",
                                           "sslcompression",
                                           "requiressl",
                                           "application_name",
                                           "options",
                                           "keepalives",
                                           "keepalives_idle",
                                           "keepalives_interval",
                                           "keepalives_count",
                                           "tcp_user_timeout",
                                           "target_session_attrs",
                                           "service",
                                           "gssencmode",
                                           "krbsrvname",
                                           "channel_binding"},
                                          {"MYSQL_OPT_CONNECT_TIMEOUT", "MYSQL_OPT_READ_TIMEOUT",
                                           "MYSQL_OPT_WRITE_TIMEOUT", "SSL_KEY", "SSL_CERT", "SSL_CA", "SSL_CAPATH",
                                           "SSL_CIPHER", "CLIENT_COMPRESS", "UNIX_SOCKET", "CLIENT_FOUND_ROWS"}};
    const int Driver = S.DriverName == "QSQLITE" ? 0 : S.DriverName == "QPSQL" ? 1 : S.DriverName == "QMYSQL" ? 2 : -1;
    // Has to come before the loop, because -1 is no index into Known.
    Check(Driver >= 0, "unknown driver name");
    if (S.ConnectOptions.isEmpty())
        return;
    // Splitting at every ';' without regard to quotes is what exposes a smuggled option:
    // "sslmode='a;b'" falls into "sslmode='a" and "b'", and the second piece has no known name. An
    // empty piece fails in the same way.
    for (const QString& Option : S.ConnectOptions.split(u';')) {
        // An option written without '=' gives its whole text as the name, so bare flags are looked
        // up too.
        const QString Name = Option.section(u'=', 0, 0).trimmed();
        Check(Known[Driver].contains(Name), "a driver option the driver does not know");
        if (Driver == 1) {
            // libpq values are quoted: the value must be one quoted token.
            const QString Value = Option.section(u'=', 1);
            Check(Value.size() >= 2 && Value.startsWith(u'\'') && Value.endsWith(u'\''), "an unquoted libpq value");
            // Walks between the outer quotes. A backslash takes the next character with it, so
            // 'it\'s' passes, while 'a'b' fails at its middle quote.
            for (qsizetype i = 1; i + 1 < Value.size(); ++i) {
                if (Value[i] == u'\\')
                    ++i;
                else
                    Check(Value[i] != u'\'', "a libpq value ends early");
            }
        }
    }
    Check(S.Port == -1 || (S.Port >= 1 && S.Port <= 65535), "port out of range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Seeds A to D are written by Text(), so their quoting is the class's own, and each gets the
    // leading byte that the target splits into folder and timeout.
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        TSQLConnectionString A;
        A.SetValue("Provider", "Microsoft.Jet.OLEDB.4.0");
        A.SetValue("Data Source", "%PROJECT_PATH%\\Data\\DBTest.mdb");
        A.SetValue("Persist Security Info", "False");
        Seeds.append('\x00' + A.Text().toUtf8());
        TSQLConnectionString B;
        B.SetValue("Provider", "PostgreSQL");
        B.SetValue("Host", "127.0.0.1");
        B.SetValue("Port", "5432");
        B.SetValue("Database", "vorlane test");
        B.SetValue("User ID", "app");
        // Holds the pair separator and both kinds of quote, so Text() has to protect the value for
        // it to read back.
        B.SetValue("Password", "se;cr\"et'pw");
        B.SetValue("sslmode", "prefer");
        // The quote and the backslash exercise the libpq escaping that CheckOptions walks through.
        B.SetValue("application_name", "it's \\ mine");
        // 0x15 is 21: folder 21 & 3 = 1 and timeout 21 >> 2 = 5.
        Seeds.append('\x15' + B.Text().toUtf8());
        TSQLConnectionString C;
        C.SetValue("Provider", "MariaDB");
        C.SetValue("Server", "db.local");
        C.SetValue("UID", "root");
        C.SetValue("PWD", "longpassword");
        C.SetValue("Unix Socket", "/run/mysqld/mysqld.sock");
        C.SetValue("CLIENT_COMPRESS", "yes");
        C.SetValue("Connect Timeout", "7");
        // 0x22 is 34: folder 2, the one with a ';' in it, and timeout 8.
        Seeds.append('\x22' + C.Text().toUtf8());
        TSQLConnectionString D;
        D.SetValue("Provider", "SQLite");
        D.SetValue("Filename", " :memory: ");
        D.SetValue("QSQLITE_BUSY_TIMEOUT", "100");
        D.SetValue("QSQLITE_OPEN_READONLY", "");
        Seeds.append('\x03' + D.Text().toUtf8());
        // Typed by hand so that the blanks around '=' and the single quotes reach the parser as
        // they stand.
        Seeds.append(QByteArray("\x01 Provider = 'sqlite' ; Data Source=\"a \"\"b\"\" c\";;", 44));
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is read right below, so an empty input has to leave here.
    if (size == 0 || size > 4096)
        return 0;
    const QString ProjectPath = QString::fromUtf8(ProjectPaths[data[0] & 3]);
    // Six bits remain, so the timeout runs from 0 to 63.
    const int Timeout = data[0] >> 2;
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // Stays empty when the parser refuses the text. Other exception types are not caught and so
    // end the run as findings.
    std::optional<TSQLConnectionString> Parsed;
    try {
        Parsed.emplace(Text);
    } catch (const EDatabaseError&) {
    }
    if (Parsed) {
        const QString Written = Parsed->Text();
        try {
            Check(SamePairs(TSQLConnectionString(Written), *Parsed), "the text form parses to other pairs");
        } catch (const EDatabaseError&) {
            Check(false, "the text form does not parse");
        }
        const QString Safe = Parsed->SafeText();
        // Outside any try block on purpose of the check: a safe text that does not parse lets its
        // exception escape and counts as a finding.
        const TSQLConnectionString SafeParsed(Safe);
        for (const auto& Pair : SafeParsed.Pairs())
            if (IsPasswordKey(Pair.Key))
                Check(Pair.Value == "***", "the safe text shows a password");
    }
    // An empty folder is left out, so the checks below can count on a real replacement.
    if (Parsed && !ProjectPath.isEmpty()) {
        const QString Macro = QString::fromLatin1(ProjectPathMacro);
        for (const auto& Pair : Parsed->Pairs()) {
            const QString Expanded = ExpandProjectPath(Pair.Value, ProjectPath);
            Check(!Expanded.contains(Macro), "the macro stays behind");
            // Picks values such as "%PROJECT_PATH%Data", which must expand like
            // "%PROJECT_PATH%/Data". The size test guards the index after the macro.
            if (Pair.Value.startsWith(Macro) && Pair.Value.size() > Macro.size() && Pair.Value[Macro.size()] != u'/'
                && Pair.Value[Macro.size()] != u'\\')
                Check(ExpandProjectPath(Pair.Value, ProjectPath)
                          == ExpandProjectPath(Macro + u'/' + Pair.Value.mid(Macro.size()), ProjectPath),
                      "a separator after the macro changes the path");
        }
    }
    // For a refused string both stay empty, and ShowsSecret then has nothing to look for.
    const QStringList Hidden = Parsed ? Secrets(*Parsed) : QStringList();
    const QString Safe = Parsed ? Parsed->SafeText() : QString();
    try {
        // Takes the raw text, not Parsed, so the resolver's own reading is compared with the
        // parser's. Only one direction is required: a string that parses may still be refused here
        // with EDatabaseError.
        const TSQLConnectionSettings Settings = ResolveConnectionString(Text, ProjectPath, Timeout);
        Check(Parsed.has_value(), "a string the parser refuses resolves");
        CheckOptions(Settings);
        Check(!ShowsSecret(Settings.ConnectOptions, Hidden, Safe), "a password reaches the driver options");
    } catch (const EDatabaseError& E) {
        Check(!ShowsSecret(E.Message(), Hidden, Safe), "an error message shows a password");
    }
    return 0;
}
