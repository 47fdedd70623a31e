// TStrings / TStringList: the list operations, name=value pairs, whole-list texts, sorting
// and change events.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Copies the lines into a QStringList so that a whole list can be compared in one expectation.
QStringList Of(const TStrings& s)
{
    return s.ToStringList();
}

TEST(StringListTest, ObjectsFollowTheirStrings)
{
    TStringList list;
    // The objects are addresses of local variables, so the list must not delete them. Their
    // identity shows whether each pointer travels with its string.
    int one = 1, two = 2, three = 3;
    list.AddObject(QStringLiteral("b"), &two);
    list.AddObject(QStringLiteral("c"), &three);
    list.InsertObject(0, QStringLiteral("a"), &one);
    list.Exchange(0, 2);
    EXPECT_EQ(Of(list), QStringList({"c", "b", "a"}));
    EXPECT_EQ(list.ObjectAs<int>(0), &three);
    list.Sort();
    EXPECT_EQ(list.ObjectAs<int>(0), &one);
    // Move takes the item out and puts it in at the target index: a, b, c becomes b, c, a.
    // Deleting index 0 then leaves c and a, which is why "A" is found at 1.
    list.Move(0, 2);
    EXPECT_EQ(Of(list), QStringList({"b", "c", "a"}));
    EXPECT_EQ(list.Objects(2), &one);
    EXPECT_EQ(list.IndexOfObject(&three), 1);
    list.Delete(0);
    EXPECT_EQ(list.Objects(0), &three);
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 1); // ignores case by default
    try {
        list.Strings(5);
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (5)"));
    }
}

TEST(StringListTest, SortedListsAndDuplicates)
{
    // "banana" equals "Banana" when case is ignored, so it counts as a duplicate. dupIgnore drops
    // it silently, dupAccept keeps both, and dupError raises and leaves the list unchanged.
    const struct
    {
        TDuplicates Duplicates;
        QStringList Expected;
        bool Raises;
    } cases[] = {
        {dupIgnore, {"apple", "Banana", "cherry"}, false},
        {dupAccept, {"apple", "banana", "Banana", "cherry"}, false}, // goes before its equals
        {dupError, {"apple", "Banana", "cherry"}, true},
    };
    for (const auto& c : cases) {
        TStringList list;
        // Sorting and the duplicate rule are set before the first Add, so each string is placed
        // and checked as it arrives.
        list.SetSorted(true);
        list.SetDuplicates(c.Duplicates);
        for (const char* s : {"cherry", "Banana", "apple"})
            list.Add(QString::fromLatin1(s));
        bool raised = false;
        try {
            list.Add(QStringLiteral("banana"));
        } catch (const EStringListError& e) {
            raised = true;
            EXPECT_EQ(e.Message(), QStringLiteral("String list does not allow duplicates"));
        }
        EXPECT_EQ(raised, c.Raises);
        EXPECT_EQ(Of(list), c.Expected);
        int index = -1;
        // Among equal strings Find gives the first, index 1, even when dupAccept has put two
        // there.
        EXPECT_TRUE(list.Find(QStringLiteral("BANANA"), index));
        EXPECT_EQ(index, 1);
        // On a miss, index receives the place where the string would be inserted: "blueberry"
        // belongs before "cherry", at 2, or at 3 with the additional banana.
        EXPECT_FALSE(list.Find(QStringLiteral("blueberry"), index));
        EXPECT_EQ(index, c.Duplicates == dupAccept ? 3 : 2);
    }
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add(QStringLiteral("x"));
    // A sorted list chooses the positions itself, so inserting at an index or replacing an item is
    // refused, even where the result would be in order.
    EXPECT_THROW(sorted.Insert(0, QStringLiteral("a")), EStringListError);
    EXPECT_THROW(sorted.SetStrings(0, QStringLiteral("a")), EStringListError);
    sorted.SetCaseSensitive(true);
    EXPECT_EQ(sorted.IndexOf(QStringLiteral("X")), -1);
}

TEST(StringListTest, NamesAndValues)
{
    TStringList list;
    list.SetText(QStringLiteral("Host=db\nPort=5432\nflag\n=empty name\n"));
    EXPECT_EQ(list.Names(0), QStringLiteral("Host"));
    // A line without a separator has no name, and asking for its value gives an empty string. A
    // line starting with the separator has an empty name but still a value.
    EXPECT_EQ(list.Names(2), QString());
    EXPECT_EQ(list.Values(QStringLiteral("port")), QStringLiteral("5432"));
    EXPECT_EQ(list.ValueFromIndex(3), QStringLiteral("empty name"));
    EXPECT_EQ(list.Values(QStringLiteral("flag")), QString());
    // An unknown name is appended, while an existing one is replaced in its place.
    list.SetValues(QStringLiteral("User"), QStringLiteral("me"));
    list.SetValues(QStringLiteral("Host"), QStringLiteral("other"));
    list.SetValues(QStringLiteral("Port"), QString()); // an empty value deletes the pair
    EXPECT_EQ(Of(list), QStringList({"Host=other", "flag", "=empty name", "User=me"}));
    // The separator is applied when an item is read rather than when it is added, so from here on
    // the earlier "Host=other" no longer counts as a pair.
    list.SetNameValueSeparator(QLatin1Char(':'));
    list.Add(QStringLiteral("k:v"));
    EXPECT_EQ(list.Values(QStringLiteral("K")), QStringLiteral("v"));
}

TEST(StringListTest, TextSplitsAtAnyLineEnd)
{
    // A line break ends a line and does not start another, so a final one adds no empty item, and
    // "\r\n" alone is one empty line. A pair counts once: "a\r\r\nb" has a lone \r followed by a
    // pair, giving one empty line in between.
    const struct
    {
        QString Text;
        QStringList Lines;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {QStringLiteral("a\nb"), {"a", "b"}},
        {QStringLiteral("a\rb\n\nc"), {"a", "b", "", "c"}},
        {QStringLiteral("\r\n"), {""}},
        {QString(), {}},
        {QStringLiteral("a\r\r\nb"), {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(Of(list), c.Lines) << c.Text.toStdString();
    }
    TStringList list;
    list.SetText(QStringLiteral("x\r\ny"));
    // The breaks that were read are not remembered; Text joins the lines with the list's own
    // LineBreak and, unless switched off, puts one after the last line.
    EXPECT_EQ(list.Text(), QStringLiteral("x\ny\n"));
    list.SetLineBreak(QStringLiteral("\r\n"));
    list.SetTrailingLineBreak(false);
    EXPECT_EQ(list.Text(), QStringLiteral("x\r\ny"));
}

TEST(StringListTest, CommaAndDelimitedText)
{
    // Outside quotes a space separates items too, and a doubled quote stands for one. Back is the
    // text written again in normal form, so it can differ from the input: "b c" returns as "b,c",
    // and an unclosed quote disappears. A lone empty item is written as two quotes, which keeps it
    // distinct from an empty list.
    const struct
    {
        QString Text;
        QStringList Items;
        QString Back;
    } cases[] = {
        {QStringLiteral("a,b c,\"d,e\",\"f\"\"g\""),
         {"a", "b", "c", "d,e", "f\"g"},
         QStringLiteral("a,b,c,\"d,e\",\"f\"\"g\"")},
        {QStringLiteral("  a ,  b  "), {"a", "b"}, QStringLiteral("a,b")},
        {QStringLiteral("a,"), {"a", ""}, QStringLiteral("a,")},
        {QStringLiteral("\"\""), {""}, QStringLiteral("\"\"")},
        {QStringLiteral("\"open"), {"open"}, QStringLiteral("open")},
        {QStringLiteral(",,x"), {"", "", "x"}, QStringLiteral(",,x")},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(c.Text);
        EXPECT_EQ(Of(list), c.Items) << c.Text.toStdString();
        EXPECT_EQ(list.CommaText(), c.Back);
    }
    TStringList list;
    list.SetDelimiter(QLatin1Char(';'));
    list.SetQuoteChar(QLatin1Char('\''));
    // In strict mode only the delimiter separates, so spaces inside and around items belong to
    // them and survive the round trip.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(QStringLiteral(" a b ;'c;d'; e"));
    EXPECT_EQ(Of(list), QStringList({" a b ", "c;d", " e"}));
    EXPECT_EQ(list.DelimitedText(), QStringLiteral(" a b ;'c;d'; e"));
}

TEST(StringListTest, ChangeEventsFireOnceForAnUpdate)
{
    TStringList list;
    int changing = 0, changed = 0;
    // The handlers count calls; the first also checks that the list passes itself as the sender.
    list.OnChanging = [&](QObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changing;
    };
    list.OnChange = [&](QObject*) { ++changed; };
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(changed, 1);
    // Updates nest: OnChanging fires at the outermost BeginUpdate and OnChange at the matching
    // EndUpdate. With the first Add, that makes two calls of each, however many changes happen
    // inside.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.Clear();
    list.EndUpdate();
    EXPECT_EQ(changed, 1);
    list.EndUpdate();
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(changing, 2);
    // Replacing the text with three lines is still a single change.
    list.SetText(QStringLiteral("x\ny\nz"));
    EXPECT_EQ(changed, 3);
}

TEST(StringListTest, FilesKeepTextAndDetectEncodings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.txt"));
    TStringList list;
    list.SetText(QStringLiteral("\u00e9t\u00e9\nhiver"));
    // The second argument asks for a byte order mark, checked below as the three UTF-8 bytes at
    // the start of the file.
    list.SaveToFile(file, true);
    EXPECT_TRUE(ReadFileBytes(file).startsWith("\xEF\xBB\xBF"));
    TStringList back;
    back.LoadFromFile(file);
    EXPECT_EQ(Of(back), Of(list));

    const struct
    {
        // The first case is UTF-16 with the low byte first, recognized by its mark. Its literal is
        // split because the letter a would otherwise be read as part of the hexadecimal escape,
        // and it needs an explicit length because of the zero bytes. The last case has no mark but
        // is valid UTF-8, so it is not taken for Latin-1.
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {QByteArray("\xFF\xFE"
                    "a\0\n\0\xE9\0",
                    8),
         {"a", "\u00e9"}},
        {QByteArray("caf\xE9\r\n"), {"caf\u00e9"}}, // not UTF-8: Latin-1
        {QByteArray("caf\xC3\xA9"), {"caf\u00e9"}},
    };
    for (const auto& c : cases) {
        TBytesStream s(c.Bytes);
        TStringList l;
        l.LoadFromStream(&s);
        EXPECT_EQ(Of(l), c.Lines);
    }
}

TEST(StringListTest, AssignAndEquals)
{
    TStringList a;
    a.SetCommaText(QStringLiteral("x,y"));
    TStringList b;
    // Assign makes a copy of the items: adding to b afterwards leaves a as it was, so the two no
    // longer compare equal.
    b.Assign(&a);
    EXPECT_TRUE(b.Equals(&a));
    b.Add(QStringLiteral("z"));
    EXPECT_FALSE(b.Equals(&a));
}

} // namespace
