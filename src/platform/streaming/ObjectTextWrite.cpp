// Binary form → text form. Values are taken from the reader as views of the bytes read and
// spelled straight into one growing output block, so a value costs no allocation. The
// common kinds in lists and property values (integers, doubles, dates, short and wide
// strings, the constants) are decoded in place when all their bytes are there; everything
// else, and anything cut short, goes through the reader's checked calls, so every error and
// the position it leaves are the reader's.
#include <QVarLengthArray>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/streaming/Extended.h"
#include "platform/streaming/ObjectText_p.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/TextFloats.h"

namespace vorlane::textform {

namespace {

// Marked as never returning, so a failed check needs no return of its own: nothing after the call
// runs, and text already built is dropped with the converter.
[[noreturn]] void BadFormat()
{
    throw EReadError(QStringLiteral("Invalid stream format"));
}

bool IsDottedIdent(QByteArrayView Name)
{
    return textform::IsDottedIdent(Name.data(), Name.size());
}

// One pass with a single reader and a single output block: Object writes a header, Properties
// writes the name and value lines, and AnyValue picks the fast or the checked route for a value.
// Lists, collections and child objects recurse into the same methods. Text is appended in the
// order the stream is read, so a method must consume exactly its own item, end marker included,
// before it returns. Take gives the block away, so an instance serves one Convert.
class TBinaryToText
{
public:
    TBinaryToText(TReader& Reader, qsizetype Reserve) : R(Reader), Out(Reserve) { }

    QByteArray Convert()
    {
        Object(0);
        return Out.Take();
    }

private:
    // Objects, lists and collections share this count, so mixed nesting is bounded too and hostile
    // depth in the input ends in EReadError rather than stack exhaustion. A depth equal to
    // MaxStreamNesting still passes; one more raises.
    void Enter()
    {
        if (++FDepth > MaxStreamNesting)
            BadFormat();
    }
    void Leave() { --FDepth; }
    void Indent(int Level) { Out.Spaces(2 * Level); }
    void NewLine(int Level) { Out.LineBreak(2 * Level); }

    // In the stream an object is a prefix, class name, object name, a property list and then a
    // child list, each list with its own end marker. At Level 1 a class TPanel named Box gives "
    // object Box: TPanel", its properties at four spaces and "end" back at two.
    void Object(int Level)
    {
        Enter();
        TFilerFlags flags;
        int childPos = 0;
        R.ReadPrefix(flags, childPos);
        // Both names are views, and className is still used after the second read, so a view has
        // to stay valid across later reads.
        const QByteArrayView className = R.ReadStrBytes();
        const QByteArrayView name = R.ReadStrBytes();
        // IsDottedIdent accepts dots and rejects an empty name. Class and object names must be
        // single identifiers, hence the extra dot tests; only the object name may be empty, which
        // leaves out the "name: " part.
        if (!IsDottedIdent(className) || className.contains('.')
            || (!name.isEmpty() && (!IsDottedIdent(name) || name.contains('.'))))
            BadFormat();
        Indent(Level);
        // When both flags are set, "inherited" wins and the inline flag leaves no trace in the
        // text.
        if (flags.Contains(ffInherited))
            Out.Put("inherited ");
        else if (flags.Contains(ffInline))
            Out.Put("inline ");
        else
            Out.Put("object ");
        if (!name.isEmpty()) {
            Out.Put(name);
            Out.Put(": ");
        }
        Out.Put(className);
        if (flags.Contains(ffChildPos)) {
            Out.Put(" [");
            Out.Integer(childPos);
            Out.Put(']');
        }
        Out.Put('\n');
        Properties(Level + 1);
        // Properties has already taken the end marker of the property list, so the next marker met
        // here closes the child list.
        while (!R.EndOfList())
            Object(Level + 1);
        R.ReadListEnd();
        Indent(Level);
        Out.Put("end\n");
        Leave();
    }

    // Properties up to the end marker, each on its own line at Level.
    void Properties(int Level)
    {
        while (!R.EndOfList()) {
            const QByteArrayView name = R.ReadStrBytes();
            // Unlike object names, property names may contain dots, as in Font.Size.
            if (!IsDottedIdent(name))
                BadFormat();
            Indent(Level);
            Out.Put(name);
            Out.Put(" = ");
            AnyValue(Level);
            Out.Put('\n');
        }
        R.ReadListEnd();
    }

    // Trying twice works only because InPlace consumes and writes nothing when it answers false; a
    // new case there must make all its length checks before its first Out call.
    void AnyValue(int Level)
    {
        if (!InPlace(Level))
            Value(Level);
    }

    // The common kinds straight from the bytes when they are all there; false leaves the
    // value to Value (nothing was read or written).
    bool InPlace(int Level)
    {
        const qint64 available = R.Available();
        const char* p = R.Current();
        if (available < 1)
            return false;
        // Counts the kind byte as well as the payload, since it is what Skip consumes at the end.
        // For vaInt16 it is 1 + 2 = 3.
        qint64 size = 0;
        switch (TValueType(quint8(p[0]))) {
        case vaInt8:
            if ((size = 2) > available)
                return false;
            Out.Integer(qint8(p[1]));
            break;
        case vaInt16:
            if ((size = 3) > available)
                return false;
            Out.Integer(qFromLittleEndian<qint16>(p + 1));
            break;
        case vaInt32:
            if ((size = 5) > available)
                return false;
            Out.Integer(qFromLittleEndian<qint32>(p + 1));
            break;
        case vaInt64:
            if ((size = 9) > available)
                return false;
            Out.Integer(qFromLittleEndian<qint64>(p + 1));
            break;
        case vaExtended: {
            if ((size = 11) > available)
                return false;
            quint8 bytes[10];
            std::memcpy(bytes, p + 1, 10);
            Out.Commit(PutExtendedText(Out.Room(MaxFloatText), ExtendedToLongDouble(bytes)));
            break;
        }
        case vaDouble:
        // A double is written without a suffix, just like an extended, so the text does not tell
        // the two apart; a date gets 'd'.
        case vaDate: {
            if ((size = 9) > available)
                return false;
            const quint64 bits = qFromLittleEndian<quint64>(p + 1);
            double d = 0;
            std::memcpy(&d, &bits, 8);
            if (p[0] == vaDate)
                Suffixed(d, 'd');
            else
                Out.Commit(PutExtendedText(Out.Room(MaxFloatText), d));
            break;
        }
        case vaFalse:
            Out.Put("False");
            size = 1;
            break;
        case vaTrue:
            Out.Put("True");
            size = 1;
            break;
        case vaNil:
            Out.Put("nil");
            size = 1;
            break;
        case vaNull:
            Out.Put("Null");
            size = 1;
            break;
        case vaString: {
            // The length byte may be read only once two bytes are known to be there. A length of 3
            // gives size 5, and size - 2 hands the 3 characters on.
            if (available < 2 || (size = 2 + quint8(p[1])) > available)
                return false;
            String({vaString, p + 2, size - 2}, Level);
            break;
        }
        case vaWString: {
            if (available < 5)
                return false;
            const qint32 n = qFromLittleEndian<qint32>(p + 1);
            // The count is in 16-bit units. It is widened before doubling because a large count
            // would overflow 32 bits; a negative one is left to the checked route.
            if (n < 0 || (size = 5 + 2 * qint64(n)) > available)
                return false;
            String({vaWString, p + 5, n}, Level);
            break;
        }
        default: return false;
        }
        // Comes after the text is written, because p and the string views point into the bytes
        // being skipped.
        R.Skip(size);
        return true;
    }

    // NextValue only peeks, so each case must still consume the kind byte, either with ReadValue
    // or through a typed read that takes kind and payload together.
    void Value(int Level)
    {
        switch (R.NextValue()) {
        case vaList: List(Level); return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        // All widths end as plain digits, so the stored width is not kept in the text.
        case vaInt64: Out.Integer(R.ReadInt64()); return;
        case vaExtended:
        case vaDouble: Out.Commit(PutExtendedText(Out.Room(MaxFloatText), R.ReadExtended())); return;
        case vaSingle: Suffixed(R.ReadSingle(), 's'); return;
        case vaCurrency:
            Out.Put(QByteArrayView(R.ReadCurrency().ToString().toLatin1()));
            Out.Put('c');
            return;
        case vaDate: Suffixed(double(R.ReadDate()), 'd'); return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: String(R.ReadStringUnits(), Level); return;
        case vaIdent: {
            R.ReadValue();
            const QByteArrayView ident = R.ReadStrBytes();
            if (!IsDottedIdent(ident))
                BadFormat();
            Out.Put(ident);
            return;
        }
        case vaFalse:
            R.ReadValue();
            Out.Put("False");
            return;
        case vaTrue:
            R.ReadValue();
            Out.Put("True");
            return;
        case vaNil:
            R.ReadValue();
            Out.Put("nil");
            return;
        case vaNull:
            R.ReadValue();
            Out.Put("Null");
            return;
        case vaBinary: Binary(R.ReadBinaryBytes(), Level); return;
        case vaSet: Set(); return;
        case vaCollection: Collection(Level); return;
        default: R.ReadValue(); // raises for an unknown kind
        }
        // Reached when ReadValue accepts a kind that has no case above, so a property never ends
        // up with an empty value.
        throw EReadError(QStringLiteral("Invalid property value"));
    }

    // T keeps a single as float, so its digits are produced from the float and not from a widened
    // double. Infinities and NaN get no suffix, and their text therefore does not show the
    // original kind.
    template <typename T>
    void Suffixed(T Value, char Suffix)
    {
        char* at = Out.Room(MaxFloatText + 1);
        if (!std::isfinite(Value)) {
            Out.Commit(PutNonFiniteText(at, Value));
            return;
        }
        char* end = PutShortestText(at, Value);
        *end++ = Suffix;
        Out.Commit(end);
    }

    // Each element starts its own line one level deeper, while the closing parenthesis follows the
    // last element directly. An empty list comes out as "()".
    void List(int Level)
    {
        R.ReadValue();
        Enter();
        Out.Put('(');
        while (!R.EndOfList()) {
            NewLine(Level + 1);
            AnyValue(Level + 1);
        }
        R.ReadListEnd();
        Out.Put(')');
        Leave();
    }

    void Set()
    {
        // All names are read before any is judged, as the reader's ReadSet does.
        R.CheckValue(vaSet);
        // Holds views, not copies; up to 16 names need no heap allocation.
        QVarLengthArray<QByteArrayView, 16> names;
        for (;;) {
            const QByteArrayView name = R.ReadStrBytes();
            // An empty string is the end mark of a set, so an empty set gives "[]".
            if (name.isEmpty())
                break;
            names.append(name);
        }
        for (const QByteArrayView& n : names)
            if (!IsDottedIdent(n))
                BadFormat();
        Out.Put('[');
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0)
                Out.Put(", ");
            Out.Put(names[i]);
        }
        Out.Put(']');
    }

    void Collection(int Level)
    {
        R.ReadValue();
        Enter();
        Out.Put('<');
        while (!R.EndOfList()) {
            NewLine(Level + 1);
            Out.Put("item");
            // The bracketed number is optional in the stream: an integer before the list start is
            // the item's index, anything else goes straight to ReadListBegin.
            const TValueType k = R.NextValue();
            if (k == vaInt8 || k == vaInt16 || k == vaInt32) {
                Out.Put(" [");
                Out.Integer(R.ReadInteger());
                Out.Put(']');
            }
            R.ReadListBegin();
            Out.Put('\n');
            Properties(Level + 2);
            // The dropped byte is always a line end: that of the last property or, for an item
            // without properties, the one put after "item".
            Out.Chop(); // Properties ended the last line; "end" starts its own
            NewLine(Level + 1);
            Out.Put("end");
        }
        R.ReadListEnd();
        Out.Put('>');
        Leave();
    }

    // One comparison covers both bounds, since codes under 32 wrap to huge unsigned values: 31
    // fails, 126 gives 94 and passes, 127 gives 95 and fails. A quote counts as printable.
    static bool Printable(char16_t C) { return unsigned(C) - 32u <= 126u - 32u; }

    // Eight bytes that are all printable and none a quote (a false "no" only costs speed).
    static bool PlainEight(const char* Bytes)
    {
        constexpr quint64 Ones = 0x0101010101010101ULL;
        constexpr quint64 Highs = 0x8080808080808080ULL;
        quint64 x;
        std::memcpy(&x, Bytes, 8);
        const quint64 below = (x - Ones * 32) & ~x;         // a byte under 32
        const quint64 above = (x + Ones * (127 - 126)) | x; // a byte over 126
        // The XOR turns a quote into a zero byte, and subtracting one then sets its high bit.
        // Borrows and carries between bytes start only in a byte that is itself flagged, so they
        // cannot make a bad block look plain.
        const quint64 quote = ((x ^ (Ones * '\'')) - Ones) & ~(x ^ (Ones * '\''));
        return ((below | above | quote) & Highs) == 0;
    }

    // Out of line: the in-place decoding of the other kinds stays small.
    Q_NEVER_INLINE void String(const TReader::TStringUnits& S, int Level)
    {
        switch (S.Kind) {
        case vaWString:
            PutString([&S](qsizetype i) { return qFromLittleEndian<quint16>(S.Data + 2 * i); }, S.Count, Level);
            return;
        case vaUTF8String: {
            // Decoded first because PutString works in UTF-16 units; a character beyond the 16-bit
            // range comes out as two #codes.
            const QString text = QString::fromUtf8(S.Data, S.Count);
            PutString([&text](qsizetype i) { return text.at(i).unicode(); }, text.size(), Level);
            return;
        }
        // The cast through uchar keeps bytes over 127 positive: 0xE9 becomes #233 and not a
        // sign-extended code.
        default: PutString([&S](qsizetype i) { return char16_t(uchar(S.Data[i])); }, S.Count, Level, S.Data); return;
        }
    }

    // Printable runs in quotes (a quote doubled), other characters as #code; after each
    // TextLineLength characters the string goes on with " +" on the next line.
    // Latin1, when given, is the string's bytes: runs of plain characters are copied eight
    // at a time.
    template <typename UnitAt>
    void PutString(UnitAt At, qsizetype N, int Level, const char* Latin1 = nullptr)
    {
        if (N == 0) {
            Out.Put("''");
            return;
        }
        // Only a string that will be split moves to a fresh line; one of exactly TextLineLength
        // characters stays where it is.
        if (N > TextLineLength)
            NewLine(Level + 1);
        qsizetype i = 0;
        qsizetype lineStart = 0;
        while (i < N) {
            const char16_t c = At(i);
            if (Printable(c)) {
                // a run ends at the line length, so it takes at most 2 * TextLineLength + 2 bytes
                const qsizetype end = qMin(N, lineStart + TextLineLength);
                char* p = Out.Room(2 * TextLineLength + 2);
                *p++ = '\'';
                if (Latin1)
                    for (; end - i >= 8 && PlainEight(Latin1 + i); i += 8, p += 8)
                        std::memcpy(p, Latin1 + i, 8);
                // Takes what the block copy left, and doubles quotes. The units i t ' s and a tab
                // give 'it''s' here, stop at the tab, and the next round of the outer loop adds
                // #9.
                for (; i < end; ++i) {
                    const char16_t u = At(i);
                    if (!Printable(u))
                        break;
                    *p++ = char(u);
                    if (u == u'\'')
                        *p++ = '\'';
                }
                *p++ = '\'';
                Out.Commit(p);
            } else {
                char* p = Out.Room(1 + MaxDecimalDigits);
                *p++ = '#';
                // The cast selects the unsigned overload; a bare char16_t would be ambiguous
                // between the two.
                Out.Commit(PutDecimal(p, quint64(c)));
                ++i;
            }
            // Line length counts characters of the string, not bytes of text, so doubled quotes
            // and #codes make longer lines. The i < N test avoids a trailing " +" when the string
            // ends exactly at a line's end.
            if (i - lineStart >= TextLineLength && i < N) {
                Out.Put(" +");
                NewLine(Level + 1);
                lineStart = i;
            }
        }
    }

    void Binary(QByteArrayView Bytes, int Level)
    {
        static constexpr char Hex[] = "0123456789ABCDEF";
        Out.Put('{');
        // Data shorter than one full line stays beside the braces, and empty data gives "{}". From
        // a full line upward each row has its own line, the last one possibly shorter.
        const bool multiLine = Bytes.size() >= TextBytesPerLine;
        for (qsizetype i = 0; i < Bytes.size(); i += TextBytesPerLine) {
            if (multiLine)
                NewLine(Level + 1);
            const qsizetype n = qMin<qsizetype>(TextBytesPerLine, Bytes.size() - i);
            char* p = Out.Room(2 * n);
            for (qsizetype j = 0; j < n; ++j) {
                // Without the cast a byte over 127 could be negative and index outside Hex; 0xA7
                // gives "A7".
                const uchar b = uchar(Bytes[i + j]);
                *p++ = Hex[b >> 4];
                *p++ = Hex[b & 15];
            }
            Out.Commit(p);
        }
        Out.Put('}');
    }

    // Held by reference, so the reader must outlive the converter and keeps its position
    // afterwards, also when an exception ends the conversion.
    TReader& R;
    TByteBlock Out;
    int FDepth = 0;
};

} // namespace

QByteArray BinaryToText(TReader& Reader, qsizetype Reserve)
{
    return TBinaryToText(Reader, Reserve).Convert();
}

} // namespace vorlane::textform
