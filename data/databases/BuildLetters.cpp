// The Letters database of the mail box: letters received over a few weeks, some read, some
// marked or important, some with attachments.
#include <QDate>
#include <QDateTime>

#include "DemoDataNames.h"
#include "DemoDatabases.h"
#include "DemoSqlite.h"
#include "common/DemoRandom.h"
#include "common/DemoWords.h"

namespace vorlane::demodata {

namespace {

constexpr int LetterCount = 240;

QString Subject(TDemoRandom& Random)
{
    static const char* const prefixes[] = {"", "", "", "Re: ", "Fwd: "};
    const QString prefix = QString::fromLatin1(Random.Pick(prefixes));
    QString text = Sentence(Random, 2, 6);
    text.chop(1); // subjects have no full stop
    return prefix + text;
}

QString Body(TDemoRandom& Random, const QString& Sender)
{
    QString body = QStringLiteral("Hello,\n\n");
    // The number of sentences is drawn once, into n. A draw in the loop condition would be
    // repeated on each pass and change both the length and all later letters.
    for (int i = 0, n = Random.Range(1, 4); i < n; ++i)
        body += Sentence(Random, 5, 16) + QLatin1Char(' ');
    // Trimming removes the space left after the last sentence, before the signature is added.
    return body.trimmed() + QStringLiteral("\n\nBest regards,\n") + Sender;
}

} // namespace

void BuildLetters(const QString& Path)
{
    TDemoRandom random(4242);
    TSqliteFile file(Path);
    file.Exec(std::string("CREATE TABLE ") + LettersTable
              + " (ID INTEGER PRIMARY KEY, Importance INTEGER, Attachment INTEGER, IsRead INTEGER, Marked INTEGER, "
                "Sender VARCHAR(40), SenderAddress VARCHAR(60), Subject VARCHAR(80), Received DATETIME, "
                "MessageSize INTEGER, Folder VARCHAR(20), Body MEMO)");
    TSqliteInsert insert(file.Db(), std::string("INSERT INTO ") + LettersTable + " VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    // Inbox holds three of the six entries, so it receives about half of the letters.
    static const char* const folders[] = {"Inbox", "Inbox", "Inbox", "Projects", "Orders", "Travel"};
    // Ages count back from this fixed moment and not from the clock, so each build gives the same
    // dates.
    const QDateTime latest(QDate(2015, 1, 14), QTime(17, 30));
    for (int id = 1; id <= LetterCount; ++id) {
        // First and last name are drawn separately because the sender's address joins them with a
        // dot, in lower case.
        const QString first = PersonFirstName(random);
        const QString last = PersonLastName(random);
        const QString sender = first + QLatin1Char(' ') + last;
        // Newer letters are more often unread.
        const int age = random.Range(0, 40 * 24 * 60);
        // The age is in minutes, up to 40 days. Below 4320 minutes, three days, a letter is read
        // with a chance of 40, otherwise 92. An age of 1500 puts the receipt 25 hours back, on 13
        // January at 16:30. The size is drawn on its own and does not follow from the body.
        insert.Bind(1, id)
            .Bind(2, random.Chance(12) ? 1 : 0)
            .Bind(3, random.Chance(25) ? 1 : 0)
            .Bind(4, random.Chance(age < 3 * 24 * 60 ? 40 : 92) ? 1 : 0)
            .Bind(5, random.Chance(10) ? 1 : 0)
            .Bind(6, sender)
            .Bind(7, (first + QLatin1Char('.') + last).toLower() + QStringLiteral("@example.com"))
            .Bind(8, Subject(random))
            .Bind(9, latest.addSecs(-qint64(age) * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .Bind(10, random.Range(2, 900) * 1024)
            .Bind(11, QString::fromLatin1(random.Pick(folders)))
            .Bind(12, Body(random, sender));
        insert.Step();
    }
    file.Commit();
}

} // namespace vorlane::demodata
