// Splitting and writing SQL names (see SqlNames.h).
#include "platform/db/SqlNames.h"

#include <QSet>
#include <QStringList>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace vorlane {

namespace {

// Turns a name typed by a program into parts that can be put into SQL. SplitSQLName walks the text
// once with a single index, which ReadQuoted moves past a quoted part, and marks each part as
// plain, quoted or literal. AnsiQualifiedName uses that mark to choose between AnsiIdentifier,
// which keeps a plain non-keyword bare, and DoubleQuoted. Text that breaks the rules ends in
// NotAName, which throws, so callers get either a complete list of parts or an exception. The
// keyword set is the one piece of shared state, and it isn't changed once built.
[[noreturn]] void NotAName(const QString& Text)
{
    throw EDatabaseError(Format(QStringLiteral("'%s' is not a valid SQL name"), Text));
}

bool IsQuoteOpen(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[');
}

// Counts the closing bracket too, so that a stray one in a bare part, as in a]b, is refused
// although it can't open a quote.
bool IsQuoteChar(QChar c)
{
    return IsQuoteOpen(c) || c == QLatin1Char(']');
}

//! The quoted part starting at From (its opening quote); advances From past the closing quote.
QString ReadQuoted(const QString& Text, qsizetype& From)
{
    const QChar open = Text[From];
    // A bracket closes with its counterpart, while the other two quotes close with themselves.
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    QString name;
    for (qsizetype i = From + 1; i < Text.size(); ++i) {
        if (Text[i] != close) {
            name += Text[i];
            continue;
        }
        // A doubled closing quote stands for one such character in the name: "a""b" gives a"b, and
        // [a]]b] gives a]b. The extra step of i skips the second of the pair, which would
        // otherwise be taken as the end.
        if (i + 1 < Text.size() && Text[i + 1] == close) {
            name += close;
            ++i;
            continue;
        }
        From = i + 1;
        return name;
    }
    // Reached when the text ran out before a closing quote. NotAName doesn't return, so no value
    // is needed here.
    NotAName(Text);
}

// Keywords that need quotes as names on at least one of the servers: standard SQL's reserved
// words and the keywords of SQLite, PostgreSQL and MariaDB.
const char* const Keywords =
    "ABORT ABS ACCESSIBLE ACTION ADD AFTER ALL ALLOCATE ALTER ALWAYS ANALYSE ANALYZE AND ANY ARE ARRAY AS ASC "
    "ASENSITIVE ASYMMETRIC AT ATOMIC ATTACH AUTHORIZATION AUTOINCREMENT BEFORE BEGIN BETWEEN BIGINT BINARY BIT "
    "BLOB BOOLEAN BOTH BY CALL CALLED CASCADE CASCADED CASE CAST CHANGE CHAR CHARACTER CHECK CLOSE COALESCE "
    "COLLATE COLLATION COLUMN COMMIT CONCURRENTLY CONDITION CONFLICT CONNECT CONSTRAINT CONTINUE CONVERT "
    "CORRESPONDING CREATE CROSS CUBE CURRENT CURRENT_CATALOG CURRENT_DATE CURRENT_ROLE CURRENT_SCHEMA CURRENT_TIME "
    "CURRENT_TIMESTAMP CURRENT_USER CURSOR CYCLE DATABASE DATABASES DATE DAY DAY_HOUR DAY_MICROSECOND DAY_MINUTE "
    "DAY_SECOND DEALLOCATE DEC DECIMAL DECLARE DEFAULT DEFERRABLE DEFERRED DELAYED DELETE DEREF DESC DESCRIBE "
    "DETACH DETERMINISTIC DISCONNECT DISTINCT DISTINCTROW DIV DO DOUBLE DROP DUAL DYNAMIC EACH ELEMENT ELSE "
    "ELSEIF ENCLOSED END ESCAPE ESCAPED EXCEPT EXCLUDE EXCLUSIVE EXEC EXECUTE EXISTS EXIT EXPLAIN EXTERNAL "
    "EXTRACT FAIL FALSE FETCH FILTER FIRST FLOAT FLOAT4 FLOAT8 FOLLOWING FOR FORCE FOREIGN FREE FREEZE FROM FULL "
    "FULLTEXT FUNCTION GENERAL GENERATED GET GLOB GLOBAL GRANT GREATEST GROUP GROUPING GROUPS HAVING HIGH_PRIORITY "
    "HOLD HOUR HOUR_MICROSECOND HOUR_MINUTE HOUR_SECOND IDENTITY IF IGNORE ILIKE IMMEDIATE IN INDEX INDEXED INFILE "
    "INITIALLY INNER INOUT INSENSITIVE INSERT INSTEAD INT INT1 INT2 INT3 INT4 INT8 INTEGER INTERSECT INTERVAL INTO "
    "IS ISNULL ITERATE JOIN KEY KEYS KILL LANGUAGE LARGE LAST LATERAL LEADING LEAST LEAVE LEFT LIKE LIMIT LINEAR "
    "LINES LOAD LOCAL LOCALTIME LOCALTIMESTAMP LOCK LONG LONGBLOB LONGTEXT LOOP LOW_PRIORITY MATCH MATERIALIZED "
    "MAXVALUE MEDIUMBLOB MEDIUMINT MEDIUMTEXT MEMBER MERGE METHOD MIDDLEINT MINUTE MINUTE_MICROSECOND "
    "MINUTE_SECOND MOD MODIFIES MODULE MONTH MULTISET NATIONAL NATURAL NCHAR NCLOB NEW NO NONE NORMALIZE NOT "
    "NOTHING NOTNULL NO_WRITE_TO_BINLOG NULL NULLIF NULLS NUMERIC OF OFFSET OLD ON ONLY OPEN OPTIMIZE OPTION "
    "OPTIONALLY OR ORDER OTHERS OUT OUTER OUTFILE OVER OVERLAPS OVERLAY PARAMETER PARTITION PLACING PLAN POSITION "
    "PRAGMA PRECEDING PRECISION PREPARE PRIMARY PROCEDURE PURGE QUERY RAISE RANGE READ READS READ_WRITE REAL "
    "RECURSIVE REFERENCES REGEXP REINDEX RELEASE RENAME REPEAT REPLACE REQUIRE RESIGNAL RESTRICT RESULT RETURN "
    "RETURNING RETURNS REVOKE RIGHT RLIKE ROLLBACK ROLLUP ROW ROWS ROW_NUMBER SAVEPOINT SCHEMA SCHEMAS SCOPE "
    "SCROLL SEARCH SECOND SECOND_MICROSECOND SELECT SENSITIVE SEPARATOR SESSION_USER SET SETOF SHOW SIGNAL "
    "SIMILAR SMALLINT SOME SPATIAL SPECIFIC SQL SQLEXCEPTION SQLSTATE SQLWARNING SQL_BIG_RESULT "
    "SQL_CALC_FOUND_ROWS SQL_SMALL_RESULT SSL START STARTING STATIC STRAIGHT_JOIN SUBMULTISET SUBSTRING SYMMETRIC "
    "SYSTEM SYSTEM_USER TABLE TABLESAMPLE TEMP TEMPORARY TERMINATED THEN TIES TIME TIMESTAMP TINYBLOB TINYINT "
    "TINYTEXT TO TRAILING TRANSACTION TRANSLATION TREAT TRIGGER TRIM TRUE UNBOUNDED UNDO UNION UNIQUE UNKNOWN "
    "UNLOCK UNSIGNED UPDATE USAGE USE USER USING UTC_DATE UTC_TIME UTC_TIMESTAMP VACUUM VALUE VALUES VARBINARY "
    "VARCHAR VARCHARACTER VARIADIC VARYING VERBOSE VIEW VIRTUAL WHEN WHERE WHILE WINDOW WITH WITHIN WITHOUT WRITE "
    "XOR YEAR YEAR_MONTH ZEROFILL";

// Inner double quotes are doubled so they can't end the identifier early: a"b is written "a""b".
QString DoubleQuoted(const QString& Name)
{
    QString quoted = Name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Each round of the loop reads one part and then expects the end of the text or a dot. For
// sales."Order Items" the first round gives a plain part and stops at the dot, and the second
// gives a quoted part and returns.
QList<TSQLNamePart> SplitSQLName(const QString& Text, int MaxParts)
{
    QList<TSQLNamePart> parts;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    // Checked over the whole text up front, because ReadQuoted would accept a control character
    // inside quotes.
    for (const QChar c : Text)
        if (c.category() == QChar::Other_Control)
            NotAName(Text);
    for (;;) {
        while (i < n && Text[i].isSpace())
            ++i;
        if (i >= n)
            NotAName(Text); // empty, or nothing after a dot
        TSQLNamePart part;
        if (IsQuoteOpen(Text[i])) {
            part.Name = ReadQuoted(Text, i);
            part.Kind = snpQuotedVo;
            // Moves over blanks between a closing quote and the dot, so "a" . b still splits into
            // two parts.
            while (i < n && Text[i].isSpace())
                ++i;
        } else {
            const qsizetype start = i;
            // Inner blanks belong to the part, so a bare Order Items is read whole and becomes a
            // literal part instead of an error.
            while (i < n && Text[i] != QLatin1Char('.')) {
                if (IsQuoteChar(Text[i]))
                    NotAName(Text); // a quote inside a bare name: misplaced quoting
                ++i;
            }
            part.Name = Text.mid(start, i - start).trimmed();
            part.Kind = IsPlainSQLIdentifier(part.Name) ? snpPlainVo : snpLiteralVo;
        }
        // Catches the middle of a..b, where the bare part has no length, and also an empty pair of
        // quotes.
        if (part.Name.isEmpty())
            NotAName(Text);
        parts.append(part);
        if (parts.size() > MaxParts)
            NotAName(Text);
        if (i >= n)
            return parts;
        if (Text[i] != QLatin1Char('.'))
            NotAName(Text); // text after a closing quote
        ++i;
    }
}

// The ranges are spelled out in ASCII because QChar's own letter test would let accented and other
// Unicode letters through; such names have to be quoted.
bool IsPlainSQLIdentifier(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const char16_t c = Name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit passes from the second character on: x2 is plain, 2x is not.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

bool IsSQLKeyword(const QString& Word)
{
    // Built on the first call and kept, so later calls cost one hash lookup. The list is in
    // capitals, which is why the word is raised to upper case before the search.
    static const QSet<QString> words = [] {
        const QStringList list = QString::fromLatin1(Keywords).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QSet<QString>(list.begin(), list.end());
    }();
    return words.contains(Word.toUpper());
}

QString AnsiIdentifier(const QString& Name)
{
    // Total stays Total, while Order (a keyword) and Unit Price (a space) come out in double
    // quotes.
    return IsPlainSQLIdentifier(Name) && !IsSQLKeyword(Name) ? Name : DoubleQuoted(Name);
}

QString AnsiQualifiedName(const QString& Text)
{
    QStringList parts;
    // A part that was quoted stays quoted even if it looks plain, since without quotes the server
    // could fold its case: sales."Orders" keeps its second part exact.
    for (const TSQLNamePart& part : SplitSQLName(Text))
        parts << (part.Kind == snpPlainVo ? AnsiIdentifier(part.Name) : DoubleQuoted(part.Name));
    return parts.join(QLatin1Char('.'));
}

} // namespace vorlane
