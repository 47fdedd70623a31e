#pragma once
// Private to the text form of component streams (ObjectText*.cpp): the converters' entry
// points, the character classes both directions share and the output block both build their
// result in. Names are checked as code units, so the same rules apply to the bytes of the
// binary form and to decoded text.
#include <QByteArray>
#include <QByteArrayView>
#include <cstring>
#include <type_traits>

namespace vorlane {

class TReader;

namespace textform {

template <typename Unit>
constexpr bool IsIdentStart(Unit C)
{
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(C));
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

template <typename Unit>
constexpr bool IsIdentChar(Unit C)
{
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(C));
    return IsIdentStart(C) || (u >= '0' && u <= '9');
}

// ---- decimal digits of integers, in chunks of eight (32-bit arithmetic) ----

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

inline void PutPair(char* At, quint32 Value)
{
    std::memcpy(At, DigitPairs + 2 * Value, 2);
}

// Exactly eight digits of Value (below 10^8), leading zeros included.
inline char* PutEightDigits(char* At, quint32 Value)
{
    const quint32 high = Value / 10000;
    const quint32 low = Value - high * 10000;
    PutPair(At, high / 100);
    PutPair(At + 2, high % 100);
    PutPair(At + 4, low / 100);
    PutPair(At + 6, low % 100);
    return At + 8;
}

// The digits of Value (below 10^8) without leading zeros.
inline char* PutUpToEightDigits(char* At, quint32 Value)
{
    const int count = Value < 10         ? 1
                      : Value < 100      ? 2
                      : Value < 1000     ? 3
                      : Value < 10000    ? 4
                      : Value < 100000   ? 5
                      : Value < 1000000  ? 6
                      : Value < 10000000 ? 7
                                         : 8;
    char* p = At + count;
    for (; Value >= 100; Value /= 100) {
        p -= 2;
        PutPair(p, Value % 100);
    }
    if (Value >= 10)
        PutPair(p - 2, Value);
    else
        p[-1] = char('0' + Value);
    return At + count;
}

//! The decimal digits of Value at Out, which has room for MaxDecimalDigits bytes; answers the
//! end of the digits.
constexpr int MaxDecimalDigits = 24;
inline char* PutDecimal(char* Out, quint64 Value)
{
    constexpr quint64 Chunk = 100000000;
    if (Value < Chunk)
        return PutUpToEightDigits(Out, quint32(Value));
    const quint64 high = Value / Chunk;
    const quint32 low = quint32(Value - high * Chunk);
    if (high < Chunk)
        Out = PutUpToEightDigits(Out, quint32(high));
    else
        Out = PutEightDigits(PutUpToEightDigits(Out, quint32(high / Chunk)), quint32(high % Chunk));
    return PutEightDigits(Out, low);
}

inline char* PutDecimal(char* Out, qint64 Value)
{
    if (Value >= 0)
        return PutDecimal(Out, quint64(Value));
    *Out++ = '-';
    return PutDecimal(Out, 0 - quint64(Value));
}

//! A name as the text form can carry it: identifiers joined by dots.
template <typename Unit>
bool IsDottedIdent(const Unit* Text, qsizetype Count)
{
    if (Count == 0)
        return false;
    bool start = true;
    for (qsizetype i = 0; i < Count; ++i) {
        const Unit c = Text[i];
        if (start) {
            if (!IsIdentStart(c))
                return false;
            start = false;
        } else if (c == Unit('.')) {
            start = true;
        } else if (!IsIdentChar(c)) {
            return false;
        }
    }
    return !start;
}

//! The output of a conversion: one block that grows by half again when a write needs more
//! room, handed over as a QByteArray without a copy.
class TByteBlock
{
public:
    explicit TByteBlock(qsizetype Reserve)
    {
        FBytes.resize(qMax<qsizetype>(Reserve, 256));
        FCur = FBytes.data();
        FEnd = FCur + FBytes.size();
    }

    //! Room for Count more bytes at the returned position; Commit tells where writing ended.
    char* Room(qsizetype Count)
    {
        if (FEnd - FCur < Count)
            Grow(Count);
        return FCur;
    }
    void Commit(char* End) { FCur = End; }

    void Put(char C)
    {
        *Room(1) = C;
        ++FCur;
    }
    void Put(const char* Data, qsizetype Count)
    {
        if (Count <= 0)
            return;
        std::memcpy(Room(Count), Data, size_t(Count));
        FCur += Count;
    }
    template <qsizetype N>
    void Put(const char (&Literal)[N])
    {
        Put(Literal, N - 1);
    }
    void Put(QByteArrayView Bytes) { Put(Bytes.data(), Bytes.size()); }
    void Spaces(qsizetype Count) { FCur = PutSpaces(Room(qMax<qsizetype>(Count, 16)), Count); }
    //! A line end and the indentation of the next line.
    void LineBreak(qsizetype Indent)
    {
        char* at = Room(1 + qMax<qsizetype>(Indent, 16));
        *at = '\n';
        FCur = PutSpaces(at + 1, Indent);
    }
    void Integer(qint64 Value) { FCur = PutDecimal(Room(1 + MaxDecimalDigits), Value); }
    //! Drops the last byte written.
    void Chop() { --FCur; }
    qsizetype Size() const { return FCur - FBytes.constData(); }

    QByteArray Take()
    {
        const qsizetype used = Size();
        FBytes.resize(used);
        if (FBytes.capacity() - used > used / 8)
            FBytes.squeeze();
        FCur = FEnd = nullptr;
        return std::move(FBytes);
    }

private:
    // Count spaces at At, which has room for at least 16.
    static char* PutSpaces(char* At, qsizetype Count)
    {
        if (Count <= 16) { // indentation: two word stores; what lies past Count is written over later
            constexpr quint64 Blanks = 0x2020202020202020ULL;
            std::memcpy(At, &Blanks, 8);
            std::memcpy(At + 8, &Blanks, 8);
        } else {
            std::memset(At, ' ', size_t(Count));
        }
        return At + Count;
    }

    void Grow(qsizetype Count)
    {
        const qsizetype used = Size();
        FBytes.resize(qMax(used + Count, FBytes.size() + FBytes.size() / 2));
        FCur = FBytes.data() + used;
        FEnd = FBytes.data() + FBytes.size();
    }

    QByteArray FBytes;
    char* FCur = nullptr;
    char* FEnd = nullptr;
};

//! The text of the object the reader is at (after the signature); Reserve is a guess of its
//! size. Raises EReadError for a corrupt input.
QByteArray BinaryToText(TReader& Reader, qsizetype Reserve);

//! The binary form (with signature) of the object in Text. Raises EParserError. Consumed gets
//! the bytes of Text the object's text took (up to the end of its last line); what follows may
//! be another object.
QByteArray TextToBinary(QByteArrayView Text, qsizetype* Consumed = nullptr);

} // namespace textform
} // namespace vorlane
