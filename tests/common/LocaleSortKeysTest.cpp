// Locale sort key columns: keys order exactly like the locale comparison (Null first) on texts
// that trip up keys — accents, case, empty and ignorable texts, shared beginnings longer than the
// inline prefix — in a few locales and both case modes; slots follow inserts, erases, moves and
// changes; a build on several threads gives the keys a single thread gives.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "common/LocaleSortKeysVo.h"
#include "common/VorlaneVCL.h"

using namespace vorlane;

namespace {

using TText = std::optional<QString>;

// Switches the process-wide default locale for one scope. Keys and the comparison they are checked
// against both have to be made while the guard lives, or they could follow different locales.
class DefaultLocaleGuard
{
public:
    explicit DefaultLocaleGuard(const QLocale& Locale) { QLocale::setDefault(Locale); }
    ~DefaultLocaleGuard() { QLocale::setDefault(FSaved); }

private:
    // Default-constructed, so it copies the default locale in force before the constructor body
    // replaces it.
    QLocale FSaved;
};

//! Null first, then the locale comparison.
int ExpectedOrder(const TText& A, const TText& B, bool IgnoreCase)
{
    // With a Null on either side only presence counts: Null against "a" is 0 - 1 = -1, and two
    // Nulls give 0. Null also sorts before an empty text, so the two are not the same.
    if (!A || !B)
        return int(bool(A)) - int(bool(B));
    return LocaleCompareStrVo(*A, *B, 0, IgnoreCase);
}

// Built on the first call and shared by reference; a test that wants further texts copies the list
// first.
const std::vector<TText>& TrickyTexts()
{
    static const std::vector<TText> Texts = {
        std::nullopt,
        QString(),
        QStringLiteral("\u200B"),
        QStringLiteral("\u200B\u200B"),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("á"),
        QStringLiteral("Á"),
        QStringLiteral("a\u0301"), // the same as "á" once normalized
        QStringLiteral("b"),
        QStringLiteral("B"),
        QStringLiteral("ab"),
        QStringLiteral("aB"),
        QStringLiteral("æ"),
        QStringLiteral("ae"),
        QStringLiteral("ß"),
        QStringLiteral("ss"),
        QStringLiteral("SS"),
        QStringLiteral(" a"),
        QStringLiteral("-a"),
        QStringLiteral("a-"),
        QStringLiteral("9"),
        QStringLiteral("10"),
        QStringLiteral("a9"),
        QStringLiteral("a10"),
        QStringLiteral("z"),
        QStringLiteral("Z"),
        QStringLiteral("å"),
        QStringLiteral("Åland"),
        QStringLiteral("Aland"),
        QStringLiteral("ö"),
        QStringLiteral("öl"),
        QStringLiteral("ol"),
        QStringLiteral("Øre"),
        QStringLiteral("ch"),
        QStringLiteral("cz"),
        QStringLiteral("h"),
        // Beginnings shared far beyond eight key bytes, and differences only after them.
        QStringLiteral("Straßenbahnhaltestelle"),
        QStringLiteral("Straßenbahnhaltestelle Nord"),
        QStringLiteral("Straßenbahnhaltestelle nord"),
        QStringLiteral("STRASSENBAHNHALTESTELLE NORD"),
        QStringLiteral("Straßenbahnhaltestelle Nordost"),
        QStringLiteral("abcdefghijklmnop"),
        QStringLiteral("abcdefghijklmnoq"),
        QStringLiteral("abcdefghijklmnoP"),
        QStringLiteral("abcdefghijklmnóp"),
        QStringLiteral("abcdefghijklmnop "),
        QStringLiteral("abcdefgh"),
        QStringLiteral("abcdefgH"),
        QStringLiteral("漢字"),
        QStringLiteral("あ"),
        QStringLiteral("ア"),
    };
    return Texts;
}

TLocaleSortKeysVo KeysOf(const std::vector<TText>& Texts, bool IgnoreCase, int MaxThreads = 1)
{
    TLocaleSortKeysVo Keys(IgnoreCase);
    // The views point into the strings of Texts, so the scratch string offered by the callback is
    // not needed. Texts has to stay unchanged until Assign returns.
    Keys.Assign(
        int(Texts.size()),
        [&Texts](int i, QString&) -> std::optional<QStringView> {
            const TText& Text = Texts[std::size_t(i)];
            return Text ? std::optional<QStringView>(*Text) : std::nullopt;
        },
        MaxThreads);
    return Keys;
}

//! Every pair of slots against the locale comparison; prefixes never contradict it.
void ExpectOrderOfAllPairs(const TLocaleSortKeysVo& Keys, const std::vector<TText>& Texts)
{
    ASSERT_EQ(Keys.Count(), int(Texts.size()));
    for (int i = 0; i < Keys.Count(); ++i) {
        const TText& A = Texts[std::size_t(i)];
        ASSERT_EQ(Keys.IsNull(i), !A);
        for (int j = 0; j < Keys.Count(); ++j) {
            const TText& B = Texts[std::size_t(j)];
            const int Expected = ExpectedOrder(A, B, Keys.IgnoreCase());
            // Compared for equality, not just for sign, so Compare has to return exactly what the
            // locale comparison returns, including 0 for texts that count as equal.
            ASSERT_EQ(Keys.Compare(i, j), Expected)
                << A.value_or("(Null)").toStdString() << " vs " << B.value_or("(Null)").toStdString();
            if (!Keys.HasPrefixes() || !A || !B)
                continue;
            if (Keys.Prefix(i) != Keys.Prefix(j)) {
                // Two different prefixes must settle the order on their own. Equal ones settle
                // nothing, and the branch below then expects the rest of the key to give the full
                // answer, 0 included.
                ASSERT_EQ(Keys.Prefix(i) < Keys.Prefix(j) ? -1 : 1, Expected);
            } else {
                ASSERT_EQ(Keys.CompareAfterPrefix(i, j), Expected);
            }
        }
    }
}

TEST(LocaleSortKeysTest, KeysOrderLikeTheLocaleComparison)
{
    const QLocale Locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden),
                               QLocale(QLocale::Czech, QLocale::CzechRepublic),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    for (const QLocale& Locale : Locales) {
        // Created anew in each round, so each locale is undone before the next one is set.
        const DefaultLocaleGuard Guard(Locale);
        for (const bool IgnoreCase : {false, true}) {
            SCOPED_TRACE(Locale.name().toStdString() + (IgnoreCase ? " ignoring case" : " with case"));
            ExpectOrderOfAllPairs(KeysOf(TrickyTexts(), IgnoreCase), TrickyTexts());
        }
    }
}

// The C locale compares as QString does (UTF-16 units, or their case folds): the keys there order
// every pair the same way, case mode included.
TEST(LocaleSortKeysTest, KeysInTheCLocaleOrderLikeItsComparison)
{
    const DefaultLocaleGuard Guard(QLocale::c());
    std::vector<TText> Texts = TrickyTexts();
    // Some of these separate UTF-16 order from code point order: U+1F600 is stored as D83D DE00
    // and so sorts before U+E000, although its code point is higher. Others meet only when case is
    // ignored: U+212A folds to "k", and U+00B5 to U+03BC.
    for (const char16_t* Extra : {u"ABC", u"abc", u"\uFF21", u"\uFF41", u"\U0001F600", u"\U0001F600a", u"\U00010400",
                                  u"\U00010428", u"\u017F", u"\u212A", u"k", u"\uE000", u"\u00B5", u"\u03BC"})
        Texts.push_back(QString::fromUtf16(Extra));
    // Lone surrogates.
    Texts.push_back(QString(QChar(0xD800)));
    Texts.push_back(QStringLiteral("a") + QChar(0xDC00));
    for (const bool IgnoreCase : {false, true}) {
        SCOPED_TRACE(IgnoreCase ? "ignoring case" : "with case");
        TLocaleSortKeysVo Keys = KeysOf(Texts, IgnoreCase);
        // Without prefixes the helper below would silently skip its prefix checks, so their
        // presence is asserted here.
        EXPECT_TRUE(Keys.HasPrefixes());
        ExpectOrderOfAllPairs(Keys, Texts);
    }
    // The slots start as "b", Null, "a", empty. Move(0, 3) gives Null, "a", empty, "b", and
    // Erase(0) leaves "a", empty, "b", so slot 2 is "b" and slot 0 is "a".
    TLocaleSortKeysVo Keys = KeysOf({QStringLiteral("b"), std::nullopt, QStringLiteral("a"), QString()}, false);
    Keys.Move(0, 3);
    Keys.Erase(0);
    EXPECT_EQ(Keys.Compare(2, 0), 1); // "b" after "a"
}

// Each random step is applied both to a plain vector and to the keys, and the two are compared
// from time to time. The fixed seed makes a failing step repeatable.
TEST(LocaleSortKeysTest, SlotsFollowInsertEraseMoveAndSet)
{
    // Long texts make the tails large, so replaced keys pile up and get compacted on the way.
    std::mt19937 Rng(7);
    // Gives a number from 0 to N - 1, so N must not be 0.
    auto Pick = [&Rng](int N) { return int(Rng() % unsigned(N)); };
    const std::vector<TText>& Pool = TrickyTexts();
    auto RandomText = [&]() -> TText {
        TText Text = Pool[std::size_t(Pick(int(Pool.size())))];
        // About half of the texts that are not Null get a tail of 200 to 249 equal letters, one of
        // a, b or c.
        if (Text && Pick(2))
            Text = QString(*Text).append(QString(200 + Pick(50), QChar(u'a' + Pick(3))));
        return Text;
    };
    for (const bool IgnoreCase : {false, true}) {
        std::vector<TText> Model = {RandomText(), RandomText()};
        TLocaleSortKeysVo Keys = KeysOf(Model, IgnoreCase);
        for (int Step = 0; Step < 3000; ++Step) {
            const int Count = int(Model.size());
            // Below three slots the step is an insert. Erasing therefore starts from at least
            // three and leaves at least two, so Pick(Count) is not called with 0.
            switch (Count < 3 ? 0 : Pick(4)) {
            case 0: {
                // Count + 1 positions, because inserting behind the last slot is allowed. The new
                // slot is Null on both sides until a later step sets it.
                const int Pos = Pick(Count + 1);
                Model.push_back(std::nullopt);
                std::rotate(Model.begin() + Pos, Model.end() - 1, Model.end());
                Keys.Insert(Pos);
                break;
            }
            case 1: {
                const int Pos = Pick(Count);
                Model.erase(Model.begin() + Pos);
                Keys.Erase(Pos);
                break;
            }
            case 2: {
                const int From = Pick(Count);
                const int To = Pick(Count);
                // To is the position the slot has afterwards. In a, b, c, d, e, moving 1 to 3
                // rotates b, c, d into c, d, b and gives a, c, d, b, e; moving 3 to 1 takes the
                // other branch and gives a, d, b, c, e. Equal positions change nothing.
                if (From < To)
                    std::rotate(Model.begin() + From, Model.begin() + From + 1, Model.begin() + To + 1);
                else
                    std::rotate(Model.begin() + To, Model.begin() + From, Model.begin() + From + 1);
                Keys.Move(From, To);
                break;
            }
            default: {
                const int Pos = Pick(Count);
                Model[std::size_t(Pos)] = RandomText();
                const TText& Text = Model[std::size_t(Pos)];
                Keys.Set(Pos, Text ? std::optional<QStringView>(*Text) : std::nullopt);
                break;
            }
            }
            // Checking all pairs is quadratic, so it is done at every 250th step and once more
            // after the last.
            if (Step % 250 == 0 || Step == 2999) {
                // An ASSERT inside the helper only leaves the helper; this wrapper makes the test
                // stop as well.
                ASSERT_NO_FATAL_FAILURE(ExpectOrderOfAllPairs(Keys, Model)) << "step " << Step;
            }
        }
    }
}

TEST(LocaleSortKeysTest, ABuildOnThreadsGivesTheKeysOfOneThread)
{
    std::mt19937 Rng(3);
    std::vector<TText> Texts;
    const std::vector<TText>& Pool = TrickyTexts();
    for (int i = 0; i < 20000; ++i) {
        TText Text = Pool[Rng() % Pool.size()];
        if (Text)
            Text->append(QString::number(Rng() % 1000));
        Texts.push_back(Text);
    }
    const TLocaleSortKeysVo One = KeysOf(Texts, true, 1);
    const TLocaleSortKeysVo Several = KeysOf(Texts, true, 4);
    ASSERT_EQ(Several.Count(), One.Count());
    for (int i = 0; i < One.Count(); ++i) {
        // All pairs of 20000 slots would be 400 million comparisons, so each slot is checked
        // against one random partner.
        const int j = int(Rng() % unsigned(One.Count()));
        ASSERT_EQ(Several.IsNull(i), One.IsNull(i)) << i;
        ASSERT_EQ(Several.Compare(i, j), One.Compare(i, j)) << i << " vs " << j;
        ASSERT_EQ(Several.Compare(i, j), ExpectedOrder(Texts[std::size_t(i)], Texts[std::size_t(j)], true));
        if (One.HasPrefixes() && !One.IsNull(i)) {
            // The prefix values themselves must match, not merely the order they give.
            ASSERT_EQ(Several.Prefix(i), One.Prefix(i)) << i;
        }
    }
}

TEST(LocaleSortKeysTest, AFailingTextLeavesEverySlotNull)
{
    TLocaleSortKeysVo Keys(false);
    // The text is made on the fly, so it goes into the caller's scratch string: the returned view
    // would dangle if it pointed to a local.
    auto TextAt = [](int i, QString& Scratch) -> std::optional<QStringView> {
        if (i == 1234)
            throw std::runtime_error("bad value");
        Scratch = QString::number(i);
        return QStringView(Scratch);
    };
    // The exception must reach the caller of Assign even when the build may use several threads.
    EXPECT_THROW(Keys.Assign(5000, TextAt, 4), std::runtime_error);
    ASSERT_EQ(Keys.Count(), 5000);
    // Samples 52 slots, from 0 to 4947, on both sides of the failing 1234, so texts that were read
    // without trouble must be Null as well.
    for (int i = 0; i < Keys.Count(); i += 97)
        EXPECT_TRUE(Keys.IsNull(i)) << i;
}

} // namespace
