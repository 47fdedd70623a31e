// Word lists of the demo data and the generators that combine them.
#include "DemoWords.h"

#include <QStringList>

namespace vorlane::demodata {

namespace {

// Holds fixed word lists and combines random picks from them into names, addresses, phone numbers
// and sentences. The public functions keep no state of their own: what they return depends on the
// lists and on the generator passed in, which each draw advances. The order and number of draws
// are thus part of the result, and a change to either, or to the length of a list, alters the data
// generated from the same seed.
const char* const FirstNames[] = {"Anna",  "Ben",   "Chiara", "Daniel", "Elena", "Farid",  "Greta", "Hiro",
                                  "Ines",  "Jonas", "Kira",   "Luca",   "Maya",  "Nils",   "Olga",  "Pablo",
                                  "Quinn", "Rosa",  "Samir",  "Tara",   "Umar",  "Vera",   "Wen",   "Ximena",
                                  "Yusuf", "Zoe",   "Amara",  "Bruno",  "Celia", "Dmitri", "Esme",  "Felix"};
const char* const LastNames[] = {"Adler",   "Baker",    "Costa",   "Dalton",   "Eriksen",   "Fischer", "Garcia",
                                 "Hale",    "Ivanova",  "Jensen",  "Kowalski", "Lindqvist", "Moreau",  "Novak",
                                 "Okafor",  "Patel",    "Quiroga", "Rossi",    "Silva",     "Tanaka",  "Uribe",
                                 "Varga",   "Walsh",    "Yilmaz",  "Zimmer",   "Brandt",    "Conti",   "Duarte",
                                 "Ekström", "Ferreira", "Haas",    "Iqbal"};
const char* const CompanyFirst[] = {"Harbour", "Coral",  "Blue",   "Northern", "Silver", "Deep",    "Tidal", "Reef",
                                    "Pacific", "Anchor", "Lagoon", "Island",   "Marlin", "Seaside", "Kelp",  "Current"};
const char* const CompanySecond[] = {"Light", "Gate", "Wave",  "Point", "Bay",   "Stone", "Star",   "Ridge",
                                     "Line",  "Wind", "Shore", "Crest", "Field", "Cove",  "Harbor", "Rock"};
const char* const CompanyKinds[] = {"Supply",  "Traders",  "Outfitters", "Industries", "Imports",   "Works",
                                    "Company", "Partners", "Depot",      "Marine",     "Equipment", "Systems"};
const char* const StreetNames[] = {"Mill", "Station", "Church", "Harbour", "Garden",  "Market", "Bridge", "Lake",
                                   "Park", "Forest",  "Castle", "Meadow",  "Orchard", "River",  "Quarry", "Hill"};
const char* const StreetKinds[] = {"Street", "Road", "Lane", "Avenue", "Way", "Drive", "Place", "Square"};
const char* const ProductAdjectives[] = {"Compact", "Deluxe", "Standard", "Heavy", "Light", "Marine", "Pro",
                                         "Travel",  "Basic",  "Premium",  "Mini",  "Large", "Steel",  "Rubber"};
const char* const ProductNouns[] = {"Dive Light",  "Mask",    "Snorkel", "Fin Set",    "Wet Suit",    "Regulator",
                                    "Gauge",       "Compass", "Knife",   "Tank Valve", "Weight Belt", "Glove Pair",
                                    "Boot Pair",   "Hood",    "Dry Bag", "Slate",      "Reel",        "Buoy",
                                    "Camera Case", "Strobe",  "Hose",    "Mouthpiece", "Harness",     "Vest"};
const char* const Words[] = {"the",    "new",      "order",   "report",   "meeting",  "shipment", "price",
                             "list",   "team",     "plan",    "update",   "review",   "budget",   "travel",
                             "office", "delivery", "invoice", "project",  "photos",   "summary",  "reef",
                             "dive",   "season",   "weekend", "contract", "schedule", "question", "answer",
                             "draft",  "notes",    "samples", "stock",    "week"};

QString Word(TDemoRandom& Random, const char* const* List, std::size_t Count)
{
    // One draw per word, reduced to an index by the remainder. The lists are read as UTF-8 because
    // they hold names such as Ekström.
    return QString::fromUtf8(List[std::size_t(Random.Next() % Count)]);
}

// Takes the length from the array type, so a list can grow without a count to keep in step.
template <std::size_t N>
QString Word(TDemoRandom& Random, const char* const (&List)[N])
{
    return Word(Random, List, N);
}

} // namespace

QString PersonFirstName(TDemoRandom& Random)
{
    return Word(Random, FirstNames);
}

QString PersonLastName(TDemoRandom& Random)
{
    return Word(Random, LastNames);
}

QString PersonName(TDemoRandom& Random)
{
    // The first name is drawn in a statement of its own. C++ does not fix the order in which the
    // operands of + are evaluated, so two draws in one expression could swap between compilers and
    // give other names for the same seed.
    const QString first = PersonFirstName(Random);
    return first + QLatin1Char(' ') + PersonLastName(Random);
}

QString CompanyName(TDemoRandom& Random)
{
    // Two of the three words are stored first, for the same reason as in PersonName; only the last
    // draw may stand inside the expression.
    const QString first = Word(Random, CompanyFirst);
    const QString second = Word(Random, CompanySecond);
    return first + QLatin1Char(' ') + second + QLatin1Char(' ') + Word(Random, CompanyKinds);
}

QString StreetAddress(TDemoRandom& Random)
{
    // The house number is drawn before the two street words, and each draw has its fixed place in
    // the sequence.
    const int number = Random.Range(1, 240);
    const QString name = Word(Random, StreetNames);
    return QString::number(number) + QLatin1Char(' ') + name + QLatin1Char(' ') + Word(Random, StreetKinds);
}

QString SecondAddressLine(TDemoRandom& Random)
{
    // Six equally likely outcomes: one gives a suite, one a box, and the other four an empty line.
    // The empty case uses one draw and the others two, so the outcome also shifts what later calls
    // receive.
    switch (Random.Range(0, 5)) {
    case 0: return QStringLiteral("Suite ") + QString::number(Random.Range(1, 400));
    case 1: return QStringLiteral("P.O. Box ") + QString::number(Random.Range(10, 999));
    default: return QString();
    }
}

QString ZipCode(TDemoRandom& Random)
{
    // Starting at 10000 keeps the code at five digits without padding.
    return QString::number(Random.Range(10000, 99999));
}

QString PhoneNumber(TDemoRandom& Random)
{
    // Both ranges hold three-digit numbers only, so the text has a fixed length of 12 characters:
    // 142 and 310 give 555-0142-310.
    const int middle = Random.Range(100, 199);
    return QStringLiteral("555-0") + QString::number(middle) + QLatin1Char('-')
           + QString::number(Random.Range(100, 999));
}

QString ProductName(TDemoRandom& Random)
{
    const QString adjective = Word(Random, ProductAdjectives);
    return adjective + QLatin1Char(' ') + Word(Random, ProductNouns);
}

QString Sentence(TDemoRandom& Random, int MinWords, int MaxWords)
{
    QStringList words;
    // Both limits are included, and words may repeat because each is drawn independently.
    const int count = Random.Range(MinWords, MaxWords);
    for (int i = 0; i < count; ++i)
        words << Word(Random, Words);
    QString text = words.join(QLatin1Char(' '));
    // A count of zero leaves the text empty, and there would be no first character to change; the
    // result is then just the full stop.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace vorlane::demodata
