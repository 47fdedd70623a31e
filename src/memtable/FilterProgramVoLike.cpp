// TLikePatternVo: LIKE patterns compiled into a head, middle pieces and a tail.
#include "memtable/FilterProgramVoLike.h"

#include <QChar>
#include <array>

namespace vorlane {

namespace {

// Per character, so the text keeps its length (the matcher compares unit by unit).
QString UpperUnits(QString s)
{
    for (QChar& c : s)
        c = QChar(ExprUpperUnit(c.unicode()));
    return s;
}

QString Normalise(QString p, bool underscoreWild)
{
    // A pass can create a new pair, so passes repeat until one leaves the length unchanged. With
    // the wildcard "_", "a%_%b" becomes "a%%b" in the first pass and "a%b" in the second; the
    // third changes nothing and ends the loop.
    for (;;) {
        const qsizetype before = p.size();
        // One replace does not look again at the text it has just put in: "%%%" becomes "%%" and
        // needs another round.
        while (p.contains(QLatin1String("%%")))
            p.replace(QLatin1String("%%"), QLatin1String("%"));
        if (underscoreWild) {
            p.replace(QLatin1String("_%"), QLatin1String("%"));
            p.replace(QLatin1String("%_"), QLatin1String("%"));
        }
        if (p.size() == before)
            return p;
    }
}

// In ASCII only a-z have an upper case of their own (the Unicode case tables agree).
constexpr std::array<char16_t, 128> AsciiUpper = [] {
    std::array<char16_t, 128> t{};
    for (char16_t c = 0; c < 128; ++c)
        t[c] = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    return t;
}();

} // namespace

char16_t ExprUpperUnit(char16_t Unit) noexcept
{
    // The bound keeps the index inside the table. A character whose full upper case is longer than
    // one unit, such as "ß", stays as it is, so lengths never change.
    return Unit < 128 ? AsciiUpper[Unit] : QChar(Unit).toUpper().unicode();
}

// Expects a fresh form, since Middle is only appended to. "ab%cd%e" has its "%" at 2 and 5 and
// gives Head "ab", Middle {"cd"} and Tail "e".
void TLikePatternVo::TForm::Cut(const QString& Normal, bool UnderscoreWild)
{
    Whole = Normal;
    AnyText = Normal == QLatin1String("%");
    HasWild = UnderscoreWild && Normal.contains(u'_');
    const qsizetype first = Normal.indexOf(u'%');
    HasPercent = first >= 0;
    if (!HasPercent)
        return;
    const qsizetype last = Normal.lastIndexOf(u'%');
    Head = Normal.first(first);
    Tail = Normal.sliced(last + 1);
    // While start is not past last there is still a "%" to find, so next is never -1. With a
    // single "%" the loop does not run.
    for (qsizetype start = first + 1; start <= last;) {
        const qsizetype next = Normal.indexOf(u'%', start);
        if (next > start)
            Middle.push_back(Normal.sliced(start, next - start));
        start = next + 1;
    }
}

TLikePatternVo::TLikePatternVo(const QString& Pattern, bool UnderscoreWild) : FOriginal(Pattern), FWild(UnderscoreWild)
{
    const QString normal = Normalise(Pattern, UnderscoreWild);
    FExact.Cut(normal, UnderscoreWild);
    FUpper.Cut(UpperUnits(normal), UnderscoreWild);
}

bool TLikePatternVo::Matches(QStringView Value, bool IgnoreCase) const
{
    // An empty value matches an empty pattern only through this test, because MatchForm refuses
    // both.
    if (Value == FOriginal)
        return true;
    return MatchForm(Value, IgnoreCase ? FUpper : FExact, IgnoreCase);
}

bool TLikePatternVo::MatchForm(QStringView Value, const TForm& Form, bool IgnoreCase) const
{
    if (Form.AnyText)
        return true;
    // Must follow the AnyText test: "%" accepts an empty value, any other pattern does not.
    if (Value.isEmpty() || Form.Whole.isEmpty())
        return false;
    const bool wild = Form.HasWild;
    if (!Form.HasPercent)
        return Value.size() == Form.Whole.size() && SegmentAt(Value, 0, Form.Whole, IgnoreCase, wild);
    if (Value.size() < Form.Head.size() || !SegmentAt(Value, 0, Form.Head, IgnoreCase, wild))
        return false;
    qsizetype pos = Form.Head.size();
    // Taking the leftmost place for each piece leaves the most text for the later ones, so no
    // earlier choice ever has to be undone.
    for (const QString& piece : Form.Middle) {
        const qsizetype at = Find(Value, pos, piece, IgnoreCase, wild);
        if (at < 0)
            return false;
        pos = at + piece.size();
    }
    const qsizetype tail = Form.Tail.size();
    // The tail may not overlap text already used. For "a%bc%c", the value "abc" reaches pos 3 with
    // nothing left and fails, while "abcc" has one unit left and matches.
    return Value.size() - pos >= tail && SegmentAt(Value, Value.size() - tail, Form.Tail, IgnoreCase, wild);
}

bool TLikePatternVo::SegmentAt(QStringView Value, qsizetype At, QStringView Segment, bool IgnoreCase, bool Wild) const
{
    // The caller guarantees that At plus the segment's length stays within Value; nothing here
    // checks it.
    if (!IgnoreCase && !Wild)
        return Value.sliced(At, Segment.size()) == Segment;
    for (qsizetype k = 0; k < Segment.size(); ++k) {
        const char16_t p = Segment[k].unicode();
        if (Wild && p == u'_')
            continue;
        const char16_t v = Value[At + k].unicode();
        // Only the value's unit is upper-cased, so when ignoring case the segment has to come from
        // FUpper.
        if ((IgnoreCase ? ExprUpperUnit(v) : v) != p)
            return false;
    }
    return true;
}

qsizetype TLikePatternVo::Find(QStringView Value, qsizetype From, QStringView Segment, bool IgnoreCase, bool Wild) const
{
    if (!IgnoreCase && !Wild)
        return From > Value.size() ? -1 : Value.indexOf(Segment, From);
    for (qsizetype at = From; at + Segment.size() <= Value.size(); ++at)
        if (SegmentAt(Value, at, Segment, IgnoreCase, Wild))
            return at;
    return -1;
}

QString TLikePatternVo::Shape() const
{
    const TForm& f = FExact;
    if (f.AnyText)
        return QStringLiteral("any");
    // Once this test has failed, at most one middle piece is left, and Head and Tail are not both
    // filled.
    if (f.HasWild || f.Middle.size() > 1 || (f.HasPercent && !f.Head.isEmpty() && !f.Tail.isEmpty()))
        return QStringLiteral("pattern");
    if (!f.HasPercent)
        return QStringLiteral("exact");
    if (f.Middle.size() == 1)
        return f.Head.isEmpty() && f.Tail.isEmpty() ? QStringLiteral("infix") : QStringLiteral("pattern");
    return f.Head.isEmpty() ? QStringLiteral("suffix") : QStringLiteral("prefix");
}

} // namespace vorlane
