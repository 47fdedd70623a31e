// The BioLife database: one table "biolife" of fish facts. The names, groups and usual lengths
// are common knowledge; the notes are composed from them and each picture is drawn here, a fish
// outline in colours chosen from the fish's number.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "DemoDatabases.h"
#include "DemoSqlite.h"
#include "common/DemoRandom.h"
#include "common/DemoWords.h"

namespace vorlane::demodata {

namespace {

// Writes a SQLite table of fish with a composed note and a drawn picture for each. BuildBioLife
// walks the fixed fish list once, binding one row per entry. Notes and FishPicture draw from the
// same generator, which starts from a constant seed, so a row's text and colours depend on all the
// rows before it. The measurements and names come straight from the list, without chance.
struct TFish
{
    const char* Category;
    const char* CommonName;
    const char* SpeciesName;
    double LengthCm;
    const char* Habitat;
};

// The order of the entries matters: it decides the SpeciesId and which random numbers an entry
// receives. An entry inserted in the middle changes the ids, notes and pictures of those after it,
// while one added at the end leaves the earlier rows as they are.
const TFish Fishes[] = {
    {"Cod", "Atlantic Cod", "Gadus morhua", 200, "cold waters of the North Atlantic"},
    {"Salmon", "Atlantic Salmon", "Salmo salar", 150, "rivers and the North Atlantic"},
    {"Trout", "Rainbow Trout", "Oncorhynchus mykiss", 120, "cool rivers and lakes"},
    {"Trout", "Brook Trout", "Salvelinus fontinalis", 86, "clear streams of eastern North America"},
    {"Pike", "Northern Pike", "Esox lucius", 150, "weedy lakes and slow rivers"},
    {"Perch", "European Perch", "Perca fluviatilis", 60, "lakes and rivers of Europe"},
    {"Perch", "Zander", "Sander lucioperca", 100, "large lakes and rivers"},
    {"Perch", "Walleye", "Sander vitreus", 107, "lakes of North America"},
    {"Carp", "Common Carp", "Cyprinus carpio", 120, "warm, slow waters"},
    {"Herring", "Atlantic Herring", "Clupea harengus", 45, "open waters of the North Atlantic"},
    {"Mackerel", "Atlantic Mackerel", "Scomber scombrus", 60, "shelf seas of the North Atlantic"},
    {"Tuna", "Yellowfin Tuna", "Thunnus albacares", 239, "warm open oceans"},
    {"Eel", "European Eel", "Anguilla anguilla", 133, "rivers of Europe and the Sargasso Sea"},
    {"Damselfish", "Clown Anemonefish", "Amphiprion percula", 11, "anemones on tropical reefs"},
    {"Surgeonfish", "Yellow Tang", "Zebrasoma flavescens", 20, "reefs of the central Pacific"},
    {"Angelfish", "Queen Angelfish", "Holacanthus ciliaris", 45, "reefs of the western Atlantic"},
    {"Scorpionfish", "Red Lionfish", "Pterois volitans", 38, "tropical reefs"},
    {"Barracuda", "Great Barracuda", "Sphyraena barracuda", 200, "warm coastal waters"},
    {"Billfish", "Swordfish", "Xiphias gladius", 455, "open oceans"},
    {"Billfish", "Atlantic Sailfish", "Istiophorus albicans", 315, "warm waters of the Atlantic"},
    {"Molas", "Ocean Sunfish", "Mola mola", 333, "temperate and tropical oceans"},
    {"Shark", "Whale Shark", "Rhincodon typus", 1800, "warm open oceans"},
    {"Shark", "Great Hammerhead", "Sphyrna mokarran", 610, "warm coastal waters"},
    {"Ray", "Giant Manta", "Mobula birostris", 700, "tropical and subtropical oceans"},
    {"Dolphinfish", "Mahi-mahi", "Coryphaena hippurus", 210, "warm surface waters"},
    {"Wolffish", "Atlantic Wolffish", "Anarhichas lupus", 150, "rocky bottoms of the North Atlantic"},
    {"Flatfish", "European Plaice", "Pleuronectes platessa", 100, "sandy bottoms of European seas"},
    {"Flatfish", "Atlantic Halibut", "Hippoglossus hippoglossus", 470, "deep cold waters"},
    {"Sunfish", "Largemouth Bass", "Micropterus salmoides", 97, "warm lakes and ponds"},
    {"Sunfish", "Bluegill", "Lepomis macrochirus", 41, "ponds and lakes of North America"},
    {"Snapper", "Red Snapper", "Lutjanus campechanus", 100, "reefs of the Gulf of Mexico"},
    {"Grouper", "Nassau Grouper", "Epinephelus striatus", 122, "reefs of the Caribbean"},
};

//! A fish facing right on a sea-blue ground, as a PNG.
QByteArray FishPicture(TDemoRandom& Random)
{
    QImage image(240, 150, QImage::Format_RGB32);
    QLinearGradient sea(0, 0, 0, image.height());
    sea.setColorAt(0, QColor(172, 214, 236));
    sea.setColorAt(1, QColor(40, 96, 150));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A new QImage has undefined pixels, so the gradient must cover the whole area before anything
    // else is drawn.
    p.fillRect(image.rect(), sea);
    const QColor body = QColor::fromHsv(Random.Range(0, 359), Random.Range(120, 230), Random.Range(170, 250));
    // A factor of 140 divides the brightness by 1.4, so the fins keep the body's hue in a darker
    // shade.
    const QColor fin = body.darker(140);
    // This is half the body's height, measured from the centre line at y = 75. At the maximum of
    // 50 the body reaches from 25 to 125, inside the 150 pixels of the image.
    const double height = Random.Real(28, 50);
    // Tail and back fin are painted before the body, so that the ellipse covers their inner edges.
    // The body starts at x = 57 and the tail reaches to 62, which leaves no gap between them.
    QPainterPath tail;
    tail.moveTo(62, 75);
    tail.lineTo(22, 75 - height * 0.8);
    tail.lineTo(30, 75);
    tail.lineTo(22, 75 + height * 0.8);
    tail.closeSubpath();
    p.setPen(QPen(fin.darker(130), 1.5));
    p.setBrush(fin);
    p.drawPath(tail);
    QPainterPath dorsal;
    dorsal.moveTo(100, 75 - height + 4);
    dorsal.quadTo(130, 75 - height - 22, 160, 75 - height + 6);
    p.drawPath(dorsal);
    p.setBrush(body);
    p.drawEllipse(QPointF(125, 75), 68, height);
    p.setPen(QPen(fin, 3));
    // The number of stripes is drawn once, in the initialiser; in the condition it would be drawn
    // again on each pass. Up to three stripes stand at x = 105, 127 and 149, where 0.8 of the
    // height still lies within the ellipse.
    for (int stripe = 0, n = Random.Range(0, 3); stripe < n; ++stripe) {
        const double x = 105 + stripe * 22;
        p.drawLine(QPointF(x, 75 - height * 0.8), QPointF(x, 75 + height * 0.8));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(170, 68), 7, 7);
    p.setBrush(Qt::black);
    // The pupil sits two pixels to the right of the white's centre, so the eye looks ahead.
    p.drawEllipse(QPointF(172, 68), 3.5, 3.5);
    // Painting has to be finished before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

QString Notes(const TFish& Fish, TDemoRandom& Random)
{
    const QString name = QString::fromUtf8(Fish.CommonName);
    // The first row begins: Atlantic Cod (Gadus morhua) is a cod of cold waters of the North
    // Atlantic. It grows to about 200 cm.
    QString notes = name + QStringLiteral(" (") + QString::fromUtf8(Fish.SpeciesName) + QStringLiteral(") is a ")
                    + QString::fromUtf8(Fish.Category).toLower() + QStringLiteral(" of ")
                    + QString::fromUtf8(Fish.Habitat) + QStringLiteral(". It grows to about ")
                    + QString::number(Fish.LengthCm) + QStringLiteral(" cm.");
    return notes + QLatin1Char(' ') + Sentence(Random, 6, 14);
}

} // namespace

void BuildBioLife(const QString& Path)
{
    // The constant seed makes each build produce the same notes and pictures.
    TDemoRandom random(1958);
    TSqliteFile file(Path);
    file.Exec("CREATE TABLE biolife (SpeciesId INTEGER PRIMARY KEY, Category VARCHAR(15), CommonName VARCHAR(30), "
              "ScientificName VARCHAR(40), LengthCm FLOAT, LengthIn FLOAT, Habitat VARCHAR(60), Notes MEMO, "
              "Graphic BLOB)");
    // The values go in by position, so the nine placeholders and the bind numbers below must
    // follow the column order of the CREATE TABLE statement.
    TSqliteInsert insert(file.Db(), "INSERT INTO biolife VALUES (?,?,?,?,?,?,?,?,?)");
    int number = 90010;
    for (const TFish& fish : Fishes) {
        // The chained calls run from left to right, so the note takes its random numbers before
        // the picture does; swapping the two would change both. The length in inches is rounded to
        // two decimals: 200 cm gives 78.74.
        insert.Bind(1, number)
            .Bind(2, QString::fromUtf8(fish.Category))
            .Bind(3, QString::fromUtf8(fish.CommonName))
            .Bind(4, QString::fromUtf8(fish.SpeciesName))
            .Bind(5, fish.LengthCm)
            .Bind(6, std::round(fish.LengthCm / 2.54 * 100) / 100)
            .Bind(7, QString::fromUtf8(fish.Habitat))
            .Bind(8, Notes(fish, random))
            .BindBlob(9, FishPicture(random));
        insert.Step();
        // Ids rise in steps of ten: 90010, 90020 and so on.
        number += 10;
    }
    file.Commit();
}

} // namespace vorlane::demodata
