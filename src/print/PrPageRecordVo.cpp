/*
 * Recording painter commands of a preview page and playing them back; see PrPageRecordVo.h.
 * The recording engine takes the painter's state changes as they come (transform and clip in
 * the painter's own terms) and writes one command per change or drawing into a byte list; the
 * player re-issues them on the target painter under the target's transform at the start.
 */
#include "print/PrPageRecordVo.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <optional>
#include <vector>

namespace vorlane {
namespace {

// The position in this list is the byte stored in front of each command, and the player's switch
// reads it back. Inserting or moving an entry changes the meaning of lists recorded earlier.
enum TPageCommand : quint8 {
    pcPen,
    pcBrush,
    pcBrushOrigin,
    pcBackground,
    pcBackgroundMode,
    pcTransform,
    pcClipEnabled,
    pcClipRegion,
    pcClipPath,
    pcHints,
    pcComposition,
    pcOpacity,
    pcRectsInt,
    pcRects,
    pcLines,
    pcEllipse,
    pcPath,
    pcPoints,
    pcPolygon,
    pcImage,
    pcTiled,
    pcText
};

// Recorder and player must use the same version, as it fixes the byte layout of pens, paths,
// images and the other Qt types.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

// Declares all features, so the painter hands over transforms, clips and brushes as state instead
// of working them into the shapes. Shapes are thus recorded in logical coordinates, and pens,
// brushes and fonts go into the shared style tables.
class TRecordingEngineVo final : public QPaintEngine
{
public:
    explicit TRecordingEngineVo(TRecordedStylesVo& Styles) : QPaintEngine(AllFeatures), FStyles(Styles) { Restart(); }

    // Hands over the commands recorded so far and starts an empty list. The stream is detached and
    // the buffer closed first, because a QBuffer does not accept a new byte array while it is
    // open.
    QByteArray Take()
    {
        FStream.setDevice(nullptr);
        FBuffer.close();
        QByteArray data = std::exchange(FData, QByteArray());
        data.squeeze();
        Restart();
        return data;
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Records just the states marked as changed, so a list depends on its earlier commands and has
    // to be played from the start. The transform precedes the clips because the player sets a clip
    // in the coordinates valid at that moment.
    void updateState(const QPaintEngineState& S) override
    {
        const DirtyFlags f = S.state();
        // Pens and brushes are stored as an index into the shared styles, so a pen used on many
        // pages is kept once. The background brush, in contrast, is stored whole.
        if (f & DirtyPen)
            Put(pcPen) << qint32(FStyles.AddPen(S.pen()));
        if (f & DirtyBrush)
            Put(pcBrush) << qint32(FStyles.AddBrush(S.brush()));
        if (f & DirtyBrushOrigin)
            Put(pcBrushOrigin) << S.brushOrigin();
        if (f & DirtyBackground)
            Put(pcBackground) << S.backgroundBrush();
        if (f & DirtyBackgroundMode)
            Put(pcBackgroundMode) << quint8(S.backgroundMode());
        if (f & DirtyTransform)
            Put(pcTransform) << S.transform();
        if (f & DirtyClipEnabled)
            Put(pcClipEnabled) << S.isClipEnabled();
        // The operation travels with the shape, since the same region can replace the current clip
        // or be intersected with it.
        if (f & DirtyClipRegion)
            Put(pcClipRegion) << S.clipRegion() << quint8(S.clipOperation());
        if (f & DirtyClipPath)
            Put(pcClipPath) << S.clipPath() << quint8(S.clipOperation());
        if (f & DirtyHints)
            Put(pcHints) << qint32(S.renderHints());
        if (f & DirtyCompositionMode)
            Put(pcComposition) << qint32(S.compositionMode());
        if (f & DirtyOpacity)
            Put(pcOpacity) << double(S.opacity());
    }

    // Integer rectangles keep a command of their own and are stored as position and size, the four
    // numbers from which RectsInt rebuilds them.
    void drawRects(const QRect* R, int N) override
    {
        QDataStream& s = Put(pcRectsInt);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << qint32(R[i].x()) << qint32(R[i].y()) << qint32(R[i].width()) << qint32(R[i].height());
    }
    void drawRects(const QRectF* R, int N) override
    {
        QDataStream& s = Put(pcRects);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << R[i];
    }
    // Integer lines are widened to floating point, so both overloads share one command and the
    // player needs one reader. Points, ellipses and polygons do the same.
    void drawLines(const QLine* L, int N) override
    {
        QDataStream& s = Put(pcLines);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << QLineF(L[i]);
    }
    void drawLines(const QLineF* L, int N) override
    {
        QDataStream& s = Put(pcLines);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << L[i];
    }
    void drawEllipse(const QRectF& R) override { Put(pcEllipse) << R; }
    void drawEllipse(const QRect& R) override { Put(pcEllipse) << QRectF(R); }
    void drawPath(const QPainterPath& P) override { Put(pcPath) << P; }
    void drawPoints(const QPointF* P, int N) override
    {
        QDataStream& s = Put(pcPoints);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << P[i];
    }
    void drawPoints(const QPoint* P, int N) override
    {
        QDataStream& s = Put(pcPoints);
        s << qint32(N);
        for (int i = 0; i < N; ++i)
            s << QPointF(P[i]);
    }
    void drawPolygon(const QPointF* P, int N, PolygonDrawMode Mode) override
    {
        QDataStream& s = Put(pcPolygon);
        // The mode comes before the count here, unlike in the other shape lists; Polygon reads
        // them in this order.
        s << quint8(Mode) << qint32(N);
        for (int i = 0; i < N; ++i)
            s << P[i];
    }
    void drawPolygon(const QPoint* P, int N, PolygonDrawMode Mode) override
    {
        QDataStream& s = Put(pcPolygon);
        s << quint8(Mode) << qint32(N);
        for (int i = 0; i < N; ++i)
            s << QPointF(P[i]);
    }
    void drawPixmap(const QRectF& R, const QPixmap& Pm, const QRectF& Sr) override
    {
        // A pixmap is stored as an image and shares the image command, with AutoColor filling the
        // place of the conversion flags.
        Put(pcImage) << R << Pm.toImage() << Sr << qint32(Qt::AutoColor);
    }
    void drawImage(const QRectF& R, const QImage& Image, const QRectF& Sr, Qt::ImageConversionFlags Flags) override
    {
        Put(pcImage) << R << Image << Sr << qint32(Flags);
    }
    void drawTiledPixmap(const QRectF& R, const QPixmap& Pm, const QPointF& P) override
    {
        Put(pcTiled) << R << Pm.toImage() << P;
    }
    void drawTextItem(const QPointF& P, const QTextItem& Ti) override
    {
        const QString text = Ti.text();
        if (text.isEmpty()) {
            QPaintEngine::drawTextItem(P, Ti); // glyphs without characters: drawn as a path
            return;
        }
        // The direction and the laid-out width are kept because the font alone cannot reproduce
        // them: the player uses the width to recognise justified text.
        const quint8 rtl = Ti.renderFlags().testFlag(QTextItem::RightToLeft) ? 1 : 0;
        Put(pcText) << P << text << qint32(FStyles.AddFont(Ti.font())) << rtl << double(Ti.width());
    }

private:
    // Requires a closed buffer and an empty FData, as at construction and at the end of Take. The
    // version is set here as well, before the first command is written.
    void Restart()
    {
        FBuffer.setBuffer(&FData);
        FBuffer.open(QIODevice::WriteOnly);
        FStream.setDevice(&FBuffer);
        FStream.setVersion(StreamVersion);
    }

    // Writes the command byte and returns the stream for the arguments. Their number, types and
    // order must match what TPagePlayerVo::Command reads, as nothing in the list marks where a
    // command ends.
    QDataStream& Put(TPageCommand C)
    {
        FStream << quint8(C);
        return FStream;
    }

    TRecordedStylesVo& FStyles;
    QByteArray FData;
    QBuffer FBuffer;
    QDataStream FStream;
};

//! Plays one page's commands; every read is checked, and a broken list ends the page.
class TPagePlayerVo
{
public:
    // Keeps the painter's transform at the start as the base for the whole page and makes one
    // empty slot for each recorded font. The styles must therefore not gain fonts that these
    // commands use while the player exists.
    TPagePlayerVo(QPainter& Painter, const TRecordedStylesVo& Styles, int RecordedDpiY)
        : FP(Painter), FStyles(Styles), FBase(Painter.worldTransform()), FTargetFonts(std::size_t(Styles.FontCount()))
    {
        const int targetDpi = Painter.device() ? Painter.device()->logicalDpiY() : RecordedDpiY;
        // A point size yields fewer pixels on a coarser device, while the shapes keep their
        // recorded pixels. Recorded at 600 dpi and played at 96 dpi, the factor is 6.25: a
        // 12-point font becomes 75 points, which at 96 dpi is 100 pixels, the same as 12 points at
        // 600 dpi.
        FFontScale = targetDpi > 0 && RecordedDpiY > 0 ? double(RecordedDpiY) / targetDpi : 1.0;
    }

    void Play(const QByteArray& Commands)
    {
        QDataStream s(Commands);
        s.setVersion(StreamVersion);
        while (!s.atEnd()) {
            quint8 c = 0;
            s >> c;
            // The status is tested after the command byte and again after the arguments. When
            // playing stops early, what has been drawn up to then remains on the target.
            if (s.status() != QDataStream::Ok || !Command(s, TPageCommand(c)) || s.status() != QDataStream::Ok)
                return;
        }
    }

private:
    // Refuses a negative count before it is converted to an unsigned size, and one above
    // 16,777,216 before memory is reserved for it.
    static bool CountOk(qint32 N) { return N >= 0 && N <= (1 << 24); }

    bool Command(QDataStream& S, TPageCommand C)
    {
        switch (C) {
        case pcPen: {
            qint32 i = -1;
            S >> i;
            // An index outside the table ends the page, which also happens when the list is played
            // with styles other than those it was recorded with.
            if (i < 0 || i >= FStyles.PenCount())
                return false;
            FP.setPen(FStyles.Pen(i));
            return true;
        }
        case pcBrush: {
            qint32 i = -1;
            S >> i;
            if (i < 0 || i >= FStyles.BrushCount())
                return false;
            FP.setBrush(FStyles.Brush(i));
            return true;
        }
        case pcBrushOrigin: {
            QPointF v;
            S >> v;
            FP.setBrushOrigin(v);
            return true;
        }
        case pcBackground: {
            QBrush v;
            S >> v;
            FP.setBackground(v);
            return true;
        }
        case pcBackgroundMode: {
            quint8 v = 0;
            S >> v;
            FP.setBackgroundMode(Qt::BGMode(v));
            return true;
        }
        case pcTransform: {
            QTransform v;
            S >> v;
            // The recorded transform is complete, not a step from the previous one, so it is
            // combined with the base afresh each time. With a recorded shift of 100 and a base
            // scale of 0.5, x = 10 goes to 110 and then to 55. Swapping the factors would give
            // 105.
            FP.setWorldTransform(v * FBase);
            return true;
        }
        case pcClipEnabled: {
            bool v = false;
            S >> v;
            FP.setClipping(v);
            return true;
        }
        case pcClipRegion: {
            QRegion r;
            quint8 op = 0;
            S >> r >> op;
            FP.setClipRegion(r, Qt::ClipOperation(op));
            return true;
        }
        case pcClipPath: {
            QPainterPath p;
            quint8 op = 0;
            S >> p >> op;
            FP.setClipPath(p, Qt::ClipOperation(op));
            return true;
        }
        case pcHints: {
            qint32 v = 0;
            S >> v;
            // setRenderHints changes only the hints named in its argument, so all are switched off
            // first. Otherwise a hint from an earlier command or from the target painter would
            // stay on.
            FP.setRenderHints(QPainter::RenderHints(~0), false);
            FP.setRenderHints(QPainter::RenderHints(v), true);
            return true;
        }
        case pcComposition: {
            qint32 v = 0;
            S >> v;
            FP.setCompositionMode(QPainter::CompositionMode(v));
            return true;
        }
        case pcOpacity: {
            double v = 1;
            S >> v;
            FP.setOpacity(v);
            return true;
        }
        case pcRectsInt: return RectsInt(S);
        case pcRects:
            return Many<QRectF>(S, [this](const std::vector<QRectF>& v) { FP.drawRects(v.data(), int(v.size())); });
        case pcLines:
            return Many<QLineF>(S, [this](const std::vector<QLineF>& v) { FP.drawLines(v.data(), int(v.size())); });
        case pcPoints:
            return Many<QPointF>(S, [this](const std::vector<QPointF>& v) { FP.drawPoints(v.data(), int(v.size())); });
        case pcEllipse: {
            QRectF r;
            S >> r;
            FP.drawEllipse(r);
            return true;
        }
        case pcPath: {
            QPainterPath p;
            S >> p;
            FP.drawPath(p);
            return true;
        }
        case pcPolygon: return Polygon(S);
        case pcImage: {
            QRectF r, sr;
            QImage image;
            qint32 flags = 0;
            S >> r >> image >> sr >> flags;
            FP.drawImage(r, image, sr, Qt::ImageConversionFlags(flags));
            return true;
        }
        case pcTiled: {
            QRectF r;
            QImage image;
            QPointF p;
            S >> r >> image >> p;
            FP.drawTiledPixmap(r, QPixmap::fromImage(image), p);
            return true;
        }
        case pcText: return Text(S);
        }
        // Reached for a byte that is no known command. As the length of its arguments cannot be
        // known, there is no way to skip it, and the page ends.
        return false;
    }

    bool RectsInt(QDataStream& S)
    {
        qint32 n = 0;
        S >> n;
        if (!CountOk(n))
            return false;
        // Reuses the member vector, so a page with many rectangle commands does not allocate for
        // each of them.
        FRects.resize(std::size_t(n));
        for (QRect& r : FRects) {
            qint32 x = 0, y = 0, w = 0, h = 0;
            S >> x >> y >> w >> h;
            r = QRect(x, y, w, h);
        }
        // Checked before drawing, so a list that breaks off in the middle draws none of its
        // rectangles instead of some with zero values.
        if (S.status() != QDataStream::Ok)
            return false;
        FP.drawRects(FRects.data(), n);
        return true;
    }

    // Reads a count and then that many items, and passes them to Draw in a single call. T must be
    // the type the recorder wrote, because the items carry no type of their own.
    template <typename T, typename F>
    bool Many(QDataStream& S, F&& Draw)
    {
        qint32 n = 0;
        S >> n;
        if (!CountOk(n))
            return false;
        std::vector<T> items(static_cast<std::size_t>(n));
        for (T& item : items)
            S >> item;
        if (S.status() != QDataStream::Ok)
            return false;
        Draw(items);
        return true;
    }

    bool Polygon(QDataStream& S)
    {
        quint8 mode = 0;
        qint32 n = 0;
        S >> mode >> n;
        if (!CountOk(n))
            return false;
        QPolygonF poly(n);
        for (QPointF& p : poly)
            S >> p;
        if (S.status() != QDataStream::Ok)
            return false;
        // A polyline stays open and is not filled. Of the closed modes, only winding needs its own
        // fill rule; the odd-even and convex modes share the last case.
        switch (QPaintEngine::PolygonDrawMode(mode)) {
        case QPaintEngine::PolylineMode: FP.drawPolyline(poly); break;
        case QPaintEngine::WindingMode: FP.drawPolygon(poly, Qt::WindingFill); break;
        default: FP.drawPolygon(poly, Qt::OddEvenFill); break;
        }
        return true;
    }

    bool Text(QDataStream& S)
    {
        QPointF p;
        QString text;
        qint32 font = 0;
        quint8 rtl = 0;
        double width = 0;
        S >> p >> text >> font >> rtl >> width;
        if (S.status() != QDataStream::Ok || font < 0 || font >= FStyles.FontCount())
            return false;
        // The font has to be set before the metrics are taken, since the natural width below is
        // measured with the painter's current font and device.
        FP.setFont(TargetFont(font));
        const Qt::LayoutDirection saved = FP.layoutDirection();
        FP.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QFontMetricsF fm(FP.font(), FP.device());
        const double natural = fm.horizontalAdvance(text);
        // Text is stretched only if its width is off by more than one unit and there are spaces to
        // widen. A run recorded at 500 that measures 480 is justified; one that measures 499.5, or
        // a single word, is drawn from its starting point with normal spacing.
        if (width > 0 && std::abs(natural - width) > 1.0 && text.contains(u' ')) {
            // A justified run: spread the spaces over the recorded width.
            const QRectF r(p.x(), p.y() - fm.ascent(), width, fm.height());
            // The recorded point lies on the baseline, while this call places text in a rectangle.
            // The rectangle therefore starts one ascent above the point, which brings the text
            // back onto the recorded baseline.
            FP.drawText(r, Qt::AlignJustify | Qt::TextJustificationForced | Qt::TextSingleLine | Qt::TextDontClip,
                        text);
        } else {
            FP.drawText(p, text);
        }
        // The direction belongs to this one text and is not among the recorded painter states, so
        // it must not carry over to later commands.
        FP.setLayoutDirection(saved);
        return true;
    }

    // Makes the scaled copy at first use and returns the same one afterwards. The slots are not
    // resized while playing, so the reference stays valid.
    const QFont& TargetFont(int Index)
    {
        std::optional<QFont>& f = FTargetFonts[std::size_t(Index)];
        if (!f) {
            f = FStyles.Font(Index);
            // A font set in pixels reports a point size of -1 and is left alone, because its size
            // does not depend on the device resolution.
            if (f->pointSizeF() > 0)
                f->setPointSizeF(f->pointSizeF() * FFontScale);
        }
        return *f;
    }

    QPainter& FP;
    const TRecordedStylesVo& FStyles;
    QTransform FBase;
    double FFontScale = 1;
    std::vector<std::optional<QFont>> FTargetFonts;
    std::vector<QRect> FRects;
};

} // namespace

// --- Styles -----------------------------------------------------------------------------------

template <typename T>
int TRecordedStylesVo::Intern(const T& Value, QList<T>& List, QHash<QByteArray, int>& Index, T& Last, int& LastIndex)
{
    // Painters often set the same style several times in a row; comparing with the last value
    // avoids serializing it again. A negative LastIndex means there is no last value yet.
    if (LastIndex >= 0 && Value == Last)
        return LastIndex;
    // The serialized bytes act as the lookup key, so values that serialize alike share one entry.
    // Adding A, B and A again returns 0, 1 and 0.
    QByteArray key;
    {
        QDataStream s(&key, QIODevice::WriteOnly);
        s.setVersion(StreamVersion);
        s << Value;
    }
    auto it = Index.find(key);
    if (it == Index.end()) {
        // Entries are appended and not moved, so an index already written into a command list
        // keeps pointing at the same style.
        List.append(Value);
        it = Index.insert(key, int(List.size() - 1));
    }
    Last = Value;
    LastIndex = *it;
    return LastIndex;
}

int TRecordedStylesVo::AddFont(const QFont& Font)
{
    if (FLastFontIndex >= 0 && Font == FLastFont)
        return FLastFontIndex;
    QFont plain = Font;
    // Underline, overline and strike-out are removed before the lookup, so fonts that differ only
    // in these share one entry and are played back without them.
    plain.setUnderline(false);
    plain.setOverline(false);
    plain.setStrikeOut(false);
    const QString key = plain.key();
    auto it = FFontIndex.find(key);
    if (it == FFontIndex.end()) {
        FFonts.append(plain);
        it = FFontIndex.insert(key, int(FFonts.size() - 1));
    }
    // Remembers the font as it was passed in, not the plain copy; otherwise the quick comparison
    // at the top would miss for a font with an underline.
    FLastFont = Font;
    FLastFontIndex = *it;
    return FLastFontIndex;
}

int TRecordedStylesVo::AddPen(const QPen& Pen)
{
    return Intern(Pen, FPens, FPenIndex, FLastPen, FLastPenIndex);
}

int TRecordedStylesVo::AddBrush(const QBrush& Brush)
{
    return Intern(Brush, FBrushes, FBrushIndex, FLastBrush, FLastBrushIndex);
}

// Makes the indexes in existing command lists meaningless, so those lists have to be dropped too.
// The object itself stays in place, and recording engines that refer to it remain connected.
void TRecordedStylesVo::Clear()
{
    *this = TRecordedStylesVo();
}

// --- Page -------------------------------------------------------------------------------------

TPreviewPageVo::TPreviewPageVo(const TPrinterPageMetricsVo& Metrics, TRecordedStylesVo& Styles)
    : FMetrics(Metrics), FEngine(std::make_unique<TRecordingEngineVo>(Styles))
{
}

TPreviewPageVo::~TPreviewPageVo() = default;

QPaintEngine* TPreviewPageVo::paintEngine() const
{
    // The painter sends its states and drawings straight to this engine; the page itself holds no
    // picture.
    return FEngine.get();
}

int TPreviewPageVo::metric(PaintDeviceMetric Metric) const
{
    return PrinterPageMetric(FMetrics, Metric);
}

QByteArray TPreviewPageVo::TakeCommands()
{
    // The cast holds because the constructor creates exactly this engine type. The commands are
    // moved out, so a second call without drawing in between returns an empty list.
    return static_cast<TRecordingEngineVo*>(FEngine.get())->Take();
}

void PlayRecordedPageVo(QPainter& Painter, const QByteArray& Commands, const TRecordedStylesVo& Styles,
                        int RecordedDpiY)
{
    // The page is placed by the transform the painter has on entry. Saving and restoring keeps the
    // page's pens, clips, fonts and transforms from reaching whatever the caller draws next, even
    // when playing stops early.
    Painter.save();
    TPagePlayerVo(Painter, Styles, RecordedDpiY).Play(Commands);
    Painter.restore();
}

} // namespace vorlane
