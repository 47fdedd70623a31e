// TTextRunCacheVo: learning characters and pairs from Qt's layout, replaying them, drawing the
// replayed line as one glyph run. See the header for when a text is served here.
#include "common/TextRunCacheVo.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace vorlane {
namespace {

// What a UTF-16 code unit can be in a replayed line; the script classes name a context each.
enum TCharClassVo : std::uint8_t { ccComplex, ccCommon, ccLatin, ccGreek, ccCyrillic };

constexpr qint16 UnknownChar = -1;
constexpr qint16 ComplexChar = -2;
constexpr qint32 ComplexPair = std::numeric_limits<qint32>::min();
//! Characters one context learns; past it, new characters take Qt's path.
constexpr int MaxContextChars = 512;
//! Longer texts take Qt's path: its layout splits very long items, which a replay would not.
constexpr qsizetype MaxTextLength = 1000;
constexpr std::size_t MaxFonts = 32;
//! Glyphs drawn larger than this (font size times the painter's scale) may be drawn by Qt as
//! outlines rather than from its glyph cache; those stay on Qt's path. Qt's limit is 64 pixels
//! unless QT_MAX_CACHED_GLYPH_SIZE says otherwise.
qreal MaxCachedPixelSize()
{
    static const qreal limit = [] {
        const int qtLimit = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return qtLimit > 0 ? std::min<qreal>(48, qtLimit * 0.9) : qreal(48);
    }();
    return limit;
}

//! Anti-aliasing and rounding reach a little past a glyph's outline box.
constexpr qint32 InkMargin = 2 * 64;

std::atomic<bool> GEnabled{true};
//! Bumped when the font database changes: every cache learned from the old faces is dropped.
std::atomic<quint64> GFontGeneration{0};

std::uint8_t ClassifyChar(char16_t u)
{
    const QChar ch(u);
    if (ch.isSurrogate() || u == QChar::ObjectReplacementCharacter)
        return ccComplex;
    switch (ch.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return ccComplex;
    default: break;
    }
    switch (ch.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: break;
    default: return ccComplex;
    }
    if (ch.joiningType() != QChar::Joining_None)
        return ccComplex;
    switch (ch.script()) {
    case QChar::Script_Common: return ccCommon;
    case QChar::Script_Latin: return ccLatin;
    case QChar::Script_Greek: return ccGreek;
    case QChar::Script_Cyrillic: return ccCyrillic;
    default: return ccComplex;
    }
}

const std::uint8_t* CharClasses()
{
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(0x10000);
        for (int u = 0; u < 0x10000; ++u)
            t[std::size_t(u)] = ClassifyChar(char16_t(u));
        return t;
    }();
    return table.data();
}

qint32 ToFixed(qreal v)
{
    return qint32(std::lround(v * 64));
}

QString Chars(std::initializer_list<char16_t> chars)
{
    QString s;
    for (const char16_t c : chars)
        s += QChar(c);
    return s;
}

} // namespace

// ---- Learned answers of one script ---------------------------------------------------------

struct TTextRunCacheVo::TContext
{
    std::array<std::unique_ptr<std::array<qint16, 256>>, 256> Pages;
    std::vector<char16_t> Chars;
    std::vector<quint32> Glyphs;
    //! The advance of a character that ends the line.
    std::vector<qint32> Advances;
    std::vector<qint32> InkLeft, InkRight, InkTop, InkBottom;
    //! Pen advance from the first character of a pair to the second, Cap × Cap.
    std::vector<qint32> Pairs;
    int Cap = 0;
    bool Unreliable = false;

    int Count() const { return int(Chars.size()); }
    qint16 IndexOf(char16_t c) const
    {
        const auto& page = Pages[c >> 8];
        return page ? (*page)[c & 0xFF] : UnknownChar;
    }
    void SetIndex(char16_t c, qint16 index)
    {
        auto& page = Pages[c >> 8];
        if (!page) {
            page = std::make_unique<std::array<qint16, 256>>();
            page->fill(UnknownChar);
        }
        (*page)[c & 0xFF] = index;
    }
    qint32 Pair(int a, int b) const { return Pairs[std::size_t(a) * std::size_t(Cap) + std::size_t(b)]; }
    qint32& Pair(int a, int b) { return Pairs[std::size_t(a) * std::size_t(Cap) + std::size_t(b)]; }

    int Add(char16_t c, quint32 glyph, qint32 advance, const QRectF& ink)
    {
        const int index = Count();
        if (index >= Cap)
            Grow(std::max(32, Cap * 2));
        Chars.push_back(c);
        Glyphs.push_back(glyph);
        Advances.push_back(advance);
        InkLeft.push_back(qint32(std::floor(ink.left() * 64)) - InkMargin);
        InkRight.push_back(qint32(std::ceil(ink.right() * 64)) + InkMargin);
        InkTop.push_back(qint32(std::floor(ink.top() * 64)) - InkMargin);
        InkBottom.push_back(qint32(std::ceil(ink.bottom() * 64)) + InkMargin);
        SetIndex(c, qint16(index));
        return index;
    }

    void Grow(int cap)
    {
        std::vector<qint32> pairs(std::size_t(cap) * std::size_t(cap), ComplexPair);
        for (int a = 0; a < Count(); ++a)
            for (int b = 0; b < Count(); ++b)
                pairs[std::size_t(a) * std::size_t(cap) + std::size_t(b)] = Pair(a, b);
        Pairs.swap(pairs);
        Cap = cap;
    }
};

struct TTextRunCacheVo::TShaped
{
    std::vector<quint32> Glyphs;
    std::vector<qint32> X;
    qint32 Width = 0;
};

// ---- Per-thread registry of caches ---------------------------------------------------------

struct TTextRunCacheRegistryVo
{
    struct TEntry
    {
        QFont Font;
        int Dpi = 0;
        std::unique_ptr<TTextRunCacheVo> Cache; // nullptr: a font the cache never serves
    };
    std::vector<TEntry> Entries;
    std::size_t Last = 0;
    quint64 Generation = 0;

    TTextRunCacheVo* Find(const QFont& Font, const QPaintDevice& Device);
    void Clear()
    {
        Entries.clear();
        Last = 0;
    }
    static std::unique_ptr<TTextRunCacheVo> Make(const QFont& Font);
};

namespace {

thread_local TTextRunCacheRegistryVo GRegistry;

void WatchFontDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The fonts of the thread that runs the application go before Qt's own font caches do.
        qAddPostRoutine([] { GRegistry.Clear(); });
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app,
                             [] { GFontGeneration.fetch_add(1, std::memory_order_relaxed); });
    });
}

} // namespace

TTextRunCacheVo* TTextRunCacheRegistryVo::Find(const QFont& Font, const QPaintDevice& Device)
{
    const quint64 generation = GFontGeneration.load(std::memory_order_relaxed);
    if (generation != Generation) {
        Clear();
        Generation = generation;
    }
    // The painter's font stays the same object from cell to cell: one pointer comparison.
    if (Last < Entries.size() && Entries[Last].Font.isCopyOf(Font))
        return Entries[Last].Cache.get();
    WatchFontDatabase();
    const int dpi = Device.logicalDpiY();
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        TEntry& e = Entries[i];
        if (e.Dpi == dpi && e.Font == Font) {
            e.Font = Font;
            Last = i;
            return e.Cache.get();
        }
    }
    if (Entries.size() >= MaxFonts)
        Clear();
    Entries.push_back(TEntry{Font, dpi, Make(Font)});
    Last = Entries.size() - 1;
    return Entries[Last].Cache.get();
}

std::unique_ptr<TTextRunCacheVo> TTextRunCacheRegistryVo::Make(const QFont& Font)
{
    // Decorations and spacing are drawn or measured apart from the glyphs: Qt's path keeps them.
    if (Font.underline() || Font.overline() || Font.strikeOut() || Font.letterSpacing() != 0 || Font.wordSpacing() != 0
        || Font.capitalization() != QFont::MixedCase)
        return nullptr;
    const QRawFont raw = QRawFont::fromFont(Font);
    if (!raw.isValid())
        return nullptr;
    return std::unique_ptr<TTextRunCacheVo>(new TTextRunCacheVo(Font, raw));
}

// ---- The cache -----------------------------------------------------------------------------

TTextRunCacheVo::TTextRunCacheVo(const QFont& Font, const QRawFont& RawFont) : FFont(Font), FRawFont(RawFont)
{
    const QFontMetricsF fm(Font);
    FAscent = ToFixed(fm.ascent());
    FDescent = ToFixed(fm.descent());
    for (auto& context : FContexts)
        context = std::make_unique<TContext>();
    FGlyphRun.setRawFont(FRawFont);
}

TTextRunCacheVo::~TTextRunCacheVo() = default;

TTextRunCacheVo* TTextRunCacheVo::ForPainter(QPainter& Canvas)
{
    if (!Enabled())
        return nullptr;
    const QPaintDevice* device = Canvas.device();
    return device ? GRegistry.Find(Canvas.font(), *device) : nullptr;
}

void TTextRunCacheVo::SetEnabled(bool Value)
{
    GEnabled.store(Value, std::memory_order_relaxed);
}

bool TTextRunCacheVo::Enabled()
{
    return GEnabled.load(std::memory_order_relaxed);
}

bool TTextRunCacheVo::Layout(QStringView Text, TTextRunVo& Run)
{
    if (Text.isEmpty() || Text.size() > MaxTextLength || !Enabled())
        return false;
    const std::uint8_t* classes = CharClasses();
    int script = ccCommon;
    for (const QChar ch : Text) {
        const std::uint8_t c = classes[ch.unicode()];
        if (c == ccComplex)
            return false;
        if (c != ccCommon && c != script) {
            if (script != ccCommon)
                return false; // two scripts: two shaping items, which pairs do not describe
            script = c;
        }
    }
    TContext& context = *FContexts[std::size_t(script - ccCommon)];
    if (context.Unreliable)
        return false;
    TReplay r = Replay(context, Text, Run);
    if (r != rpUnknown)
        return r == rpDone;
    Learn(context, script, Text);
    if (context.Unreliable)
        return false;
    r = Replay(context, Text, Run);
    if (r == rpDone && !Matches(Text, Run)) {
        context.Unreliable = true;
        return false;
    }
    return r == rpDone;
}

TTextRunCacheVo::TReplay TTextRunCacheVo::Replay(const TContext& Context, QStringView Text, TTextRunVo& Run) const
{
    const std::size_t n = std::size_t(Text.size());
    Run.Glyphs.resize(n);
    Run.X.resize(n);
    Run.InkLeft.resize(n);
    Run.InkRight.resize(n);
    qint32 top = 0;
    qint32 bottom = 0;
    qint32 x = 0;
    int previous = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const int index = Context.IndexOf(Text[qsizetype(i)].unicode());
        if (index < 0)
            return index == UnknownChar ? rpUnknown : rpComplex;
        if (previous >= 0) {
            const qint32 advance = Context.Pair(previous, index);
            if (advance == ComplexPair)
                return rpComplex;
            x += advance;
        }
        Run.Glyphs[i] = Context.Glyphs[std::size_t(index)];
        Run.X[i] = x;
        Run.InkLeft[i] = Context.InkLeft[std::size_t(index)];
        Run.InkRight[i] = Context.InkRight[std::size_t(index)];
        top = std::min(top, Context.InkTop[std::size_t(index)]);
        bottom = std::max(bottom, Context.InkBottom[std::size_t(index)]);
        previous = index;
    }
    Run.Width = x + Context.Advances[std::size_t(previous)];
    Run.InkTop = top;
    Run.InkBottom = bottom;
    return rpDone;
}

void TTextRunCacheVo::Learn(TContext& Context, int Script, QStringView Text)
{
    const std::uint8_t* classes = CharClasses();
    // A common character is learned beside a letter of the script, so that it is shaped in the
    // script it takes in the text; the letters are learned first.
    char16_t contextChar = 0;
    if (Script != ccCommon) {
        for (const QChar ch : Text)
            if (classes[ch.unicode()] == Script) {
                contextChar = ch.unicode();
                break;
            }
    }
    for (const bool letters : {true, false}) {
        if (!letters && Script != ccCommon && Context.IndexOf(contextChar) < 0)
            return; // the script's letter itself is not in the face: the text takes Qt's path
        for (const QChar ch : Text) {
            const char16_t c = ch.unicode();
            if ((classes[c] != ccCommon) != letters || Context.IndexOf(c) != UnknownChar)
                continue;
            LearnChar(Context, Script, c, contextChar);
            if (Context.Unreliable)
                return;
        }
    }
}

void TTextRunCacheVo::LearnChar(TContext& Context, int Script, char16_t Char, char16_t ContextChar)
{
    if (Context.Count() >= MaxContextChars) {
        Context.SetIndex(Char, ComplexChar);
        return;
    }
    const bool needsContext = Script != ccCommon && CharClasses()[Char] == ccCommon;
    const QString alone = needsContext ? Chars({ContextChar, u' ', Char}) : Chars({Char});
    TShaped shaped;
    if (!Shape(alone, shaped)) {
        Context.SetIndex(Char, ComplexChar);
        return;
    }
    const std::size_t last = shaped.Glyphs.size() - 1;
    const quint32 glyph = shaped.Glyphs[last];
    const qint32 advance = shaped.Width - shaped.X[last];
    const int index = Context.Add(Char, glyph, advance, FRawFont.boundingRect(glyph));

    // One layout teaches every pair with the known characters: c k0 c k1 … c kN-1 c c.
    QString bulk;
    bulk.reserve(2 * index + 2);
    for (int k = 0; k < index; ++k) {
        bulk += QChar(Char);
        bulk += QChar(Context.Chars[std::size_t(k)]);
    }
    bulk += QChar(Char);
    bulk += QChar(Char);
    if (!Shape(bulk, shaped)) {
        LearnPairsOneByOne(Context, Script, index, ContextChar); // a ligature somewhere in it
        return;
    }
    auto glyphAt = [&](int i) { return shaped.Glyphs[std::size_t(i)]; };
    auto xAt = [&](int i) { return shaped.X[std::size_t(i)]; };
    for (int k = 0; k < index; ++k) {
        if (glyphAt(2 * k) != glyph || glyphAt(2 * k + 1) != Context.Glyphs[std::size_t(k)]) {
            Context.Unreliable = true; // glyphs change with their neighbours
            return;
        }
        Context.Pair(index, k) = xAt(2 * k + 1) - xAt(2 * k);
        Context.Pair(k, index) = xAt(2 * k + 2) - xAt(2 * k + 1);
    }
    const int n = 2 * index;
    if (glyphAt(n) != glyph || glyphAt(n + 1) != glyph || shaped.Width - xAt(n + 1) != advance) {
        Context.Unreliable = true;
        return;
    }
    Context.Pair(index, index) = xAt(n + 1) - xAt(n);
}

void TTextRunCacheVo::LearnPairsOneByOne(TContext& Context, int Script, int Index, char16_t ContextChar)
{
    const std::uint8_t* classes = CharClasses();
    TShaped shaped;
    auto learn = [&](int a, int b) {
        const char16_t ca = Context.Chars[std::size_t(a)];
        const char16_t cb = Context.Chars[std::size_t(b)];
        const bool needsContext = Script != ccCommon && classes[ca] == ccCommon && classes[cb] == ccCommon;
        const QString pair = needsContext ? Chars({ca, cb, u' ', ContextChar}) : Chars({ca, cb});
        const bool twoGlyphs = Shape(pair, shaped) && shaped.Glyphs[0] == Context.Glyphs[std::size_t(a)]
                               && shaped.Glyphs[1] == Context.Glyphs[std::size_t(b)];
        Context.Pair(a, b) = twoGlyphs ? shaped.X[1] - shaped.X[0] : ComplexPair;
    };
    for (int k = 0; k < Index; ++k) {
        learn(Index, k);
        learn(k, Index);
    }
    learn(Index, Index);
}

bool TTextRunCacheVo::Matches(QStringView Text, const TTextRunVo& Run) const
{
    TShaped shaped;
    return Shape(Text.toString(), shaped) && shaped.Glyphs == Run.Glyphs && shaped.X == Run.X
           && shaped.Width == Run.Width;
}

bool TTextRunCacheVo::Shape(const QString& Text, TShaped& Out) const
{
    Out.Glyphs.clear();
    Out.X.clear();
    QTextLayout layout(Text, FFont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    line.setLineWidth(0x01000000); // no wrapping, as QPainter lays out an unwrapped text
    layout.endLayout();
    if (layout.lineCount() != 1 || line.textLength() != Text.size() || ToFixed(line.ascent()) != FAscent
        || ToFixed(line.descent()) != FDescent)
        return false;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        if (run.rawFont() != FRawFont || run.isRightToLeft())
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.size() != positions.size())
            return false;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (ToFixed(positions[i].y()) != FAscent)
                return false;
            Out.Glyphs.push_back(glyphs[i]);
            Out.X.push_back(ToFixed(positions[i].x()));
        }
    }
    Out.Width = ToFixed(line.horizontalAdvance());
    return qsizetype(Out.Glyphs.size()) == Text.size();
}

// ---- Drawing -------------------------------------------------------------------------------

bool TTextRunCacheVo::CanDraw(const QPainter& Canvas) const
{
    const QPen& pen = Canvas.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern)
        return false;
    // Qt maps each glyph position through the painter's transform and draws the glyph from its
    // cache of rendered glyphs: the same positions and pixels as a glyph run, for whole-pixel
    // offsets and for scales (a high-dpi screen) that keep the glyphs small enough to be cached.
    // Larger, mirrored, rotated or sheared glyphs Qt draws as outlines, which stays Qt's work.
    const QTransform& t = Canvas.deviceTransform();
    if (t.type() > QTransform::TxScale || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    // Shrunk glyphs are left to Qt too: the ink margins that let glyphs be culled are in logical
    // pixels, which must not be smaller than device pixels.
    return t.m11() >= 1 && t.m22() >= 1 && FRawFont.pixelSize() * std::sqrt(t.m11() * t.m22()) < MaxCachedPixelSize();
}

void TTextRunCacheVo::Draw(QPainter& Canvas, const TTextRunVo& Run, qint64 X, qint64 Y, const QRect* Clip)
{
    int first = 0;
    int last = Run.Size();
    bool clip = false;
    if (Clip) {
        if (Clip->isEmpty())
            return;
        const qint64 left = qint64(Clip->left()) * 64;
        const qint64 right = (qint64(Clip->right()) + 1) * 64;
        const qint64 top = qint64(Clip->top()) * 64;
        const qint64 bottom = (qint64(Clip->bottom()) + 1) * 64;
        if (Y + Run.InkBottom <= top || Y + Run.InkTop >= bottom)
            return;
        // Glyphs whose ink lies wholly outside would be clipped away: leave them out.
        while (first < last && X + Run.X[std::size_t(first)] + Run.InkRight[std::size_t(first)] <= left)
            ++first;
        while (last > first && X + Run.X[std::size_t(last - 1)] + Run.InkLeft[std::size_t(last - 1)] >= right)
            --last;
        if (first == last)
            return;
        clip = Y + Run.InkTop < top || Y + Run.InkBottom > bottom;
        for (int i = first; i < last && !clip; ++i) {
            const qint64 x = X + Run.X[std::size_t(i)];
            clip = x + Run.InkLeft[std::size_t(i)] < left || x + Run.InkRight[std::size_t(i)] > right;
        }
    }
    const std::size_t count = std::size_t(last - first);
    FPositions.resize(count);
    const qreal y = qreal(Y) / 64;
    for (std::size_t i = 0; i < count; ++i)
        FPositions[i] = QPointF(qreal(X + Run.X[std::size_t(first) + i]) / 64, y);
    FGlyphRun.setRawData(Run.Glyphs.data() + first, FPositions.data(), int(count));
    if (clip) {
        Canvas.save();
        Canvas.setClipRect(*Clip, Qt::IntersectClip);
    }
    Canvas.drawGlyphRun(QPointF(0, 0), FGlyphRun);
    if (clip)
        Canvas.restore();
}

} // namespace vorlane
