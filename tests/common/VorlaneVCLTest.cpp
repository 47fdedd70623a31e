/*
 * Calls the text, string, variant, cursor and list helpers directly and compares them with literal
 * results or with a second route to the same answer. The drawing tests paint into off-screen
 * images and judge the pixels, so no window is needed for them. Three things here are shared by
 * the whole process: the glyph cache switch, the default locale and the cursor registry. A test
 * that changes one of them puts it back before its normal end, because later tests read the same
 * state. The list tests count destructor calls to tell who owns an item.
 */
#include "common/VorlaneVCL.h"
#include "common/TextRunCacheVo.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane;

// ---- text layout and drawing ----

TEST(VorlaneVCLText, LayoutTop)
{
    struct Case
    {
        QRect rect;
        int height;
        TTextLayout layout;
        // Expected y of the text's top, in the same coordinates as rect. Bottom layout gives 0 +
        // 40 - 16 = 24. In the offset case the half of 45 / 2 is dropped, which gives 22.
        int top;
    } cases[] = {
        {QRect(0, 0, 100, 40), 16, tlCenter, 12}, {QRect(0, 0, 100, 40), 16, tlBottom, 24},
        {QRect(0, 0, 100, 40), 16, tlTop, 0},     {QRect(5, 10, 100, 41), 16, tlCenter, 22}, // (10 + 51 - 16) / 2
        {QRect(0, 0, 100, 10), 16, tlCenter, -3}, // taller than the rectangle: centred, clipped
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLayoutTopVo(c.rect, c.height, c.layout), c.top) << c.layout;
}

// The last argument asks for an ellipsis; wrapping is chosen by the mode before it.
TEST(VorlaneVCLText, LineBreaking)
{
    const QFont font;
    const QFontMetrics fm(font);
    const int wide = 10000;
    // A carriage return followed by a line feed is one break, so no empty line appears between "a"
    // and "b". A lone carriage return breaks as well.
    EXPECT_EQ(BreakTextLinesVo(font, "a\r\nb\nc\rd", wide, twNoneVo, false), (QStringList{"a", "b", "c", "d"}));
    // In single-line mode each break turns into one space, and the two-character break also gives
    // just one.
    EXPECT_EQ(BreakTextLinesVo(font, "a\r\nb\nc", wide, twSingleLineVo, false), QStringList{"a b c"});
    // Empty text still yields one empty line, so callers can count on a first entry here.
    EXPECT_EQ(BreakTextLinesVo(font, "", wide, twWordBreakVo, false), QStringList{""});

    // One pixel more than the first two words need: "alpha beta" fits, "gamma" has to wrap. The
    // space at the break belongs to neither line.
    const int width = fm.horizontalAdvance("alpha beta") + 1;
    EXPECT_EQ(BreakTextLinesVo(font, "alpha beta gamma", width, twWordBreakVo, false),
              (QStringList{"alpha beta", "gamma"}));
    // Without wrapping and without ellipsis the width has no say; the line comes back whole
    // although it is too wide.
    EXPECT_EQ(BreakTextLinesVo(font, "alpha beta gamma", width, twNoneVo, false), QStringList{"alpha beta gamma"});
    // Three lines: "alpha beta", "gamma" from the wrap, and "x" from the explicit break.
    EXPECT_EQ(CalcTextHeightVo(font, "alpha beta gamma\nx", width, twWordBreakVo), 3 * fm.height());

    const QStringList elided = BreakTextLinesVo(font, "alpha beta gamma", width, twNoneVo, true);
    ASSERT_EQ(elided.size(), 1);
    EXPECT_LE(fm.horizontalAdvance(elided[0]), width);
    // Which of the two endings appears depends on whether the font has the ellipsis character, so
    // both pass.
    EXPECT_TRUE(elided[0].endsWith(QChar(0x2026)) || elided[0].endsWith("...")) << elided[0].toStdString();
}

TEST(VorlaneVCLText, MeasuringFontAndExtent)
{
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics fm(font);
    EXPECT_EQ(GetFontHeightVo(font, false), fm.height());
    // Some fonts report a negative leading; it counts as 0, so the height with leading is not less
    // than the height without.
    EXPECT_EQ(GetFontHeightVo(font, true), fm.height() + std::max(0, fm.leading()));

    const TTextExtentVo e = GetTextExtentVo(font, "Hello");
    EXPECT_EQ(e.Size.height(), fm.height());
    // One right edge per character, measured from the start of the text: five entries for "Hello",
    // rising from left to right.
    ASSERT_EQ(e.CharEnds.size(), 5u);
    EXPECT_TRUE(std::is_sorted(e.CharEnds.begin(), e.CharEnds.end()));
    EXPECT_GT(e.CharEnds[0], 0);
    // The last edge and the total width may differ by a pixel of rounding.
    EXPECT_NEAR(e.CharEnds.back(), e.Size.width(), 1);

    // Character ends stop at the extent limit; the size is still the whole text's.
    const QString longText(4000, u'W');
    const TTextExtentVo l = GetTextExtentVo(font, longText);
    // The text has to be wider than the limit, or the checks below would say nothing about where
    // the list stops.
    EXPECT_GT(l.Size.width(), TextExtentLimitVo);
    ASSERT_LT(l.CharEnds.size(), size_t(longText.size()));
    EXPECT_LE(l.CharEnds.back(), TextExtentLimitVo);
    // One more letter would pass the limit, so the list ends at the last character that fits and
    // not earlier.
    EXPECT_GT(l.CharEnds.back() + fm.horizontalAdvance(u'W'), TextExtentLimitVo);
}

namespace {

// Rows and columns of the image that hold dark pixels.
QRect InkBounds(const QImage& img)
{
    // Starts as a null rectangle. Uniting it with the first dark pixel gives that pixel's square,
    // and each further one widens it; an image without ink returns it still null, which isEmpty()
    // reports. Antialiased edge pixels lighter than mid grey do not count.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// The 200 by 80 canvas is larger than the rectangles the callers pass, so ink outside them would
// show up in the bounds instead of being lost at the image's edge.
QImage Draw(const QString& text, const QRect& rect, const TDrawTextParamsVo& params)
{
    QImage img(200, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font;
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    DrawTextVo(p, text, rect, params);
    return img;
}

} // namespace

TEST(VorlaneVCLText, DrawsAlignedAndClipped)
{
    // The right edge is 20 + 160 - 1 = 179, as QRect::right() names the last column inside.
    const QRect rect(20, 10, 160, 40);
    TDrawTextParamsVo params;
    params.Alignment = taRightJustify;
    params.Layout = tlCenter;
    const QRect ink = InkBounds(Draw("Wg", rect, params));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), rect.right());
    // A glyph may leave a few empty columns at its side, so ink ending anywhere from 174 to 179
    // counts as right-aligned.
    EXPECT_GT(ink.right(), rect.right() - 6);
    // The glyphs sit inside the centred line box.
    QFont font;
    font.setPixelSize(16);
    // Metrics taken for an image match the resolution that Draw paints with; those of the screen
    // could give another line height.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int h = QFontMetrics(font, &probe).height();
    const int top = TextLayoutTopVo(rect, h, tlCenter);
    EXPECT_GE(ink.top(), top);
    // Allows one row more than the box, whose last row is top + h - 1.
    EXPECT_LE(ink.bottom(), top + h);

    // A long text is cut at the rectangle, never drawn beyond it.
    params.Alignment = taLeftJustify;
    // Twelve wide letters at 16 pixels need far more than these 30 columns. An image with no ink
    // would fail too, because QRect::contains() is false for a null rectangle.
    const QRect narrow(20, 10, 30, 40);
    const QRect cut = InkBounds(Draw("WWWWWWWWWWWW", narrow, params));
    EXPECT_TRUE(narrow.contains(cut)) << cut.x() << "," << cut.width();

    // With a painted background the line box takes the brush; without, the image stays white.
    TDrawTextParamsVo opaque;
    opaque.PaintBackground = true;
    QImage img(200, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setBrush(QColor(0, 0, 255));
        // A space leaves no glyph pixels, so the blue found at (1, 1) can come from the background
        // fill alone.
        DrawTextVo(p, " ", QRect(0, 0, 100, 40), opaque);
    }
    EXPECT_EQ(img.pixel(1, 1), QColor(0, 0, 255).rgb());
    // Column 150 lies right of the rectangle, which ends at 99: the fill must not spread beyond
    // it.
    EXPECT_EQ(img.pixel(150, 1), QColor(Qt::white).rgb());
}

TEST(VorlaneVCLText, OneLineFromTheGlyphCacheDrawsLikeTheGeneralPath)
{
    // The same calls with the glyph cache on and off: equal pixels and heights, for texts the
    // cache lays out (elided or not) and for those it leaves to the general path.
    const QStringList texts{"Plain",
                            "  spaced out  ",
                            "AVATAR To WAVE and more text than the room",
                            "Wéèg jqy",
                            "two\nlines",
                            "tab\tstop",
                            "x",
                            "",
                            "alpha beta gamma delta"};
    // Room for the short texts, a width that cuts the longer ones, a box lower than a line of the
    // 14-pixel font, and no width at all.
    const QRect rects[] = {QRect(20, 10, 160, 40), QRect(20, 10, 47, 40), QRect(5, 3, 12, 9), QRect(20, 10, 0, 20)};
    struct Param
    {
        TAlignment alignment;
        TTextLayout layout;
        TTextWrapVo wrap;
        bool ellipsis;
        bool background;
    };
    const Param params[] = {
        {taLeftJustify, tlTop, twNoneVo, false, false},      {taRightJustify, tlCenter, twNoneVo, false, true},
        {taCenter, tlBottom, twSingleLineVo, false, false},  {taLeftJustify, tlCenter, twNoneVo, true, false},
        {taRightJustify, tlTop, twSingleLineVo, true, true}, {taCenter, tlCenter, twWordBreakVo, false, false},
        {taLeftJustify, tlTop, twWordBreakVo, true, true},
    };
    // Builds a fresh image, painter and font for each call, so that the cache switch is the one
    // thing that differs between the two runs of a pair. The height goes out by reference because
    // the image is the return value.
    auto draw = [&](const QString& text, const QRect& rect, const Param& param, int& height) {
        QImage img(200, 80, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        QFont font;
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::black);
        // A colour other than white, so a background box of the wrong size changes pixels and is
        // noticed.
        p.setBrush(QColor(255, 230, 150));
        TDrawTextParamsVo params;
        params.Alignment = param.alignment;
        params.Layout = param.layout;
        params.Wrap = param.wrap;
        params.EndEllipsis = param.ellipsis;
        params.PaintBackground = param.background;
        height = DrawTextVo(p, text, rect, params);
        return img;
    };
    // Nine texts, four rectangles and seven parameter sets make 252 pairs of images.
    for (const QString& text : texts)
        for (const QRect& rect : rects)
            for (const Param& param : params) {
                int cachedHeight = 0;
                int generalHeight = 0;
                const QImage cached = draw(text, rect, param, cachedHeight);
                // The switch is static and affects later tests too. It is turned on again before
                // the assertions, since a failing ASSERT_EQ leaves the test at once and would
                // otherwise keep the cache off.
                TTextRunCacheVo::SetEnabled(false);
                const QImage general = draw(text, rect, param, generalHeight);
                TTextRunCacheVo::SetEnabled(true);
                EXPECT_EQ(cachedHeight, generalHeight) << text.toStdString();
                ASSERT_EQ(cached, general) << text.toStdString() << " width " << rect.width() << " ellipsis "
                                           << param.ellipsis << " wrap " << param.wrap;
            }
}

// ---- strings ----

TEST(VorlaneVCLStrings, LocaleComparison)
{
    struct Case
    {
        QString a, b;
        // Number of leading characters to compare, with 0 for the whole texts. "abC" and "ABd" are
        // equal at 2 when case is ignored, as "ab" meets "AB", but differ at 0, where "c" comes
        // before "d".
        int partial;
        bool ignoreCase;
        // The exact result and not just its sign: the functions answer -1, 0 or 1.
        int expected;
    } cases[] = {
        {"abC", "ABd", 2, true, 0},     {"abC", "ABd", 0, true, -1}, {"abC", "ABd", 2, false, -1},
        {"a", "B", 0, false, -1}, // collation, not code units ('a' > 'B' by code)
        {"a", "A", 0, true, 0},         {"b", "a", 0, false, 1},     {"", "a", 0, false, -1},
        {"abc", "abd", 10, false, -1}, // a partial length beyond both texts compares all
        {"Zebra", "zebra", 0, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleCompareStrVo(c.a, c.b, c.partial, c.ignoreCase), c.expected)
            << c.a.toStdString() << " / " << c.b.toStdString();
        // With the texts swapped the result must change its sign, which also ties the wide version
        // to the same order.
        EXPECT_EQ(LocaleCompareWideStrVo(c.b, c.a, c.partial, c.ignoreCase), -c.expected);
    }
    EXPECT_EQ(AnsiCompareTextVo("Name", "NAME"), 0);
    // Only the difference is checked, not which spelling comes first.
    EXPECT_NE(AnsiCompareStrVo("Name", "NAME"), 0);
}

TEST(VorlaneVCLStrings, SortKeysOrderLikeTheComparison)
{
    // Includes the empty text, an accented letter, letters that differ in case alone, and "a" as
    // the beginning of "ab".
    const QStringList words{"b", "A", "a", "B", "ä", "Z", "", "ab"};
    // Runs all 64 ordered pairs in both case modes, including each word against itself, where the
    // keys must compare as 0. Sorting by stored keys may replace the direct comparison just as
    // long as the two agree.
    for (bool ignoreCase : {false, true})
        for (const QString& x : words)
            for (const QString& y : words)
                EXPECT_EQ(CompareSortKeysVo(LocaleSortKeyVo(x, ignoreCase), LocaleSortKeyVo(y, ignoreCase)),
                          LocaleCompareStrVo(x, y, 0, ignoreCase))
                    << x.toStdString() << " " << y.toStdString();
}

TEST(VorlaneVCLStrings, CaseAndHex)
{
    EXPECT_EQ(AnsiUpperCaseVo("abc äö"), "ABC ÄÖ");
    EXPECT_EQ(AnsiLowerCaseVo("ABC ÄÖ"), "abc äö");

    EXPECT_EQ(HexToBinVo("0aFF10"), QByteArray("\x0a\xff\x10", 3));
    // A last digit without a partner is dropped: "AB" becomes the byte 0xab and "C" adds nothing.
    EXPECT_EQ(HexToBinVo("ABC"), QByteArray("\xab", 1));
    EXPECT_EQ(HexToBinVo(""), QByteArray());
    // Output digits are upper case, though input is accepted in both cases.
    EXPECT_EQ(BinToHexVo(QByteArray("\x0a\xff\x10", 3)), "0AFF10");
    for (const char* bad : {"zz", "0g", "é1"})
        EXPECT_THROW(HexToBinVo(QString::fromUtf8(bad)), EConvertError) << bad;
    try {
        // Positions count characters from 1. The pair "00" is read first, then "x" stands at
        // position 3.
        HexToBinVo("00x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid hexadecimal digit at position 3");
    }
}

// ---- values ----

TEST(VorlaneVCLValues, VariantText)
{
    // Null and Unassigned both turn into empty text instead of raising a conversion error.
    EXPECT_EQ(VarToAnsiStrVo(Null()), "");
    EXPECT_EQ(VarToAnsiStrVo(Unassigned()), "");
    EXPECT_EQ(VarToAnsiStrVo(Variant(5)), "5");
    EXPECT_EQ(VarToAnsiStrVo(Variant("abc")), "abc");
}

TEST(VorlaneVCLValues, ObjectReferenceInVariant)
{
    auto object = std::make_unique<QObject>();
    // Becomes null by itself when the object is destroyed, which shows whether a variant has freed
    // it.
    QPointer<QObject> watch(object.get());
    {
        Variant v = RefObjectToVariantVo(object.get());
        EXPECT_EQ(v.VarType(), varUnknown);
        EXPECT_EQ(VariantToRefObjectVo(v), object.get());
        // The copy must go on naming the object after the original is cleared; the two do not
        // share one state.
        const Variant copy = v;
        v.Clear();
        EXPECT_EQ(VariantToRefObjectVo(copy), object.get());
    }
    EXPECT_FALSE(watch.isNull()); // clearing the variants did not free the object

    // The variant does not keep the object alive. After the reset it must answer null and not the
    // old address.
    const Variant dangling = RefObjectToVariantVo(object.get());
    object.reset();
    EXPECT_EQ(VariantToRefObjectVo(dangling), nullptr);

    EXPECT_EQ(VariantToRefObjectVo(RefObjectToVariantVo(nullptr)), nullptr);
    EXPECT_EQ(VariantToRefObjectVo(Null()), nullptr);
    EXPECT_EQ(VariantToRefObjectVo(Unassigned()), nullptr);
    // Null and Unassigned count as "no object", but a value of another kind is an error and not a
    // null result.
    EXPECT_THROW(VariantToRefObjectVo(Variant(5)), EVariantError);

    // A variant made by the value type's own object wrapping unwraps the same way.
    QObject other;
    EXPECT_EQ(VariantToRefObjectVo(Variant::FromObject(&other)), &other);
}

// ---- system queries ----

TEST(VorlaneVCLSystem, FirstDayOfWeekFollowsTheLocale)
{
    // Days count from 0 for Monday to 6 for Sunday, one less than Qt::DayOfWeek. The check relies
    // on en_US being the default locale before the test starts.
    EXPECT_EQ(GetFirstDayOfWeekVo(), 6); // en_US: Sunday
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetFirstDayOfWeekVo(), 0); // Monday
    // The default locale belongs to the process, so it is set back for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(VorlaneVCLSystem, ClientRectLessMargins)
{
    QWidget w;
    w.resize(100, 50);
    w.setContentsMargins(2, 3, 4, 5);
    // The margins are left 2, top 3, right 4, bottom 5: the width is 100 - 2 - 4 = 94 and the
    // height 50 - 3 - 5 = 42.
    EXPECT_EQ(GetClientRectVo(&w), QRect(2, 3, 94, 42));
}

TEST(VorlaneVCLSystem, CursorRegistry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.png");
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(path));

    const int first = LoadRegisterCursorVo(path);
    // Loading the same file again takes a new index; equal paths do not share an entry.
    const int second = LoadRegisterCursorVo(path);
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(IsCursorRegisteredVo(first));
    EXPECT_EQ(GetRegisteredCursorVo(first).pixmap().size(), QSize(16, 16));
    UnregisterCursorVo(first);
    // An index that is no longer registered gives the arrow and no exception.
    EXPECT_EQ(GetRegisteredCursorVo(first).shape(), Qt::ArrowCursor);
    EXPECT_EQ(RegisterCursorVo(QCursor(Qt::CrossCursor), "x"), first); // the freed index again

    try {
        LoadRegisterCursorVo("NoSuchCursor");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot load cursor resource");
    }

    // Fills each free index up to the maximum and remembers which ones it took, so that the
    // clean-up below does not remove cursors registered elsewhere.
    std::vector<int> filled;
    for (int i = 1; i <= MaxRegisteredCursorIndexVo; ++i)
        if (!IsCursorRegisteredVo(i))
            filled.push_back(RegisterCursorVo(QCursor(Qt::CrossCursor), "x"));
    try {
        // The picture itself loaded fine above, so a failure now can only mean that no index is
        // left. The message carries the path in quotes.
        LoadRegisterCursorVo(path);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "LoadRegisterCursorVo could not register cursor - \"" + path + "\"");
    }
    for (int i : filled)
        UnregisterCursorVo(i);
    // This index holds the cross cursor registered after the first release, so it has to be
    // released once more.
    UnregisterCursorVo(first);
    UnregisterCursorVo(second);
}

// ---- object list ----

namespace {

// Reports its destruction through a counter that the test owns; the counter must outlive the
// items. The sort test stores the original position in tag to tell equal keys apart.
struct Item
{
    int key;
    int tag;
    int* deaths;
    ~Item() { ++*deaths; }
};

} // namespace

TEST(VorlaneVCLLists, OwningAndNonOwning)
{
    int deaths = 0;
    {
        TObjectListVo<Item> owning(true);
        auto* a = new Item{1, 0, &deaths};
        owning.Add(a);
        owning.Add(new Item{2, 0, &deaths});
        owning.Add(new Item{3, 0, &deaths});
        EXPECT_EQ(owning.Extract(a), a); // taken out, not deleted
        EXPECT_EQ(deaths, 0);
        // After the extraction the item with key 2 stands at index 0, and an owning list destroys
        // what it deletes.
        owning.Delete(0);
        EXPECT_EQ(deaths, 1);
        EXPECT_THROW(owning.Items(5), EListError);
        // An extracted item belongs to the caller again, who has to delete it.
        delete a;
        EXPECT_EQ(deaths, 2);
    }
    EXPECT_EQ(deaths, 3); // the last one went with the list

    // Lives on the stack, so a list that deleted it would corrupt memory. By default a list does
    // not own its items.
    Item kept{1, 0, &deaths};
    {
        TObjectListVo<Item> list;
        list.Add(&kept);
        list.Delete(0);
        list.Add(&kept);
    }
    // Neither Delete nor the end of the list touched the item, which is destroyed later, when the
    // test returns.
    EXPECT_EQ(deaths, 3);
    try {
        TObjectListVo<Item>().Delete(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}

TEST(VorlaneVCLLists, SortKeepsEqualItemsInOrder)
{
    int deaths = 0;
    TObjectListVo<Item> list(true);
    // Repeated keys make the order of equals visible: the three 1s stand at positions 1, 3 and 5,
    // the two 3s at 0 and 4.
    const int keys[] = {3, 1, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i)
        list.Add(new Item{keys[i], i, &deaths});
    // The comparison is negative, zero or positive in the usual way; plain subtraction cannot
    // overflow with keys this small.
    list.Sort([](Item* a, Item* b) { return a->key - b->key; });
    std::vector<std::pair<int, int>> order;
    for (Item* item : list)
        order.push_back({item->key, item->tag});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {1, 5}, {2, 2}, {3, 0}, {3, 4}}));
    // Takes the first item out and puts it at index 5 while the others move down one place: the
    // tags become 3, 5, 2, 0, 4, 1.
    list.Move(0, 5);
    EXPECT_EQ(list.Last()->tag, 1);
    // Swaps just the two ends, so tag 1 is first again and tag 3 last. It does not undo the move.
    list.Exchange(0, 5);
    EXPECT_EQ(list.First()->tag, 1);
}
