// Conversion between the binary and text forms of component streams: the entry points over
// streams and byte arrays, and the format test. The converters themselves are in
// ObjectTextWrite.cpp (binary → text) and ObjectTextRead.cpp (text → binary); input in a
// memory stream or a byte array is read in place, and each result is built in one block that
// reaches the output only when the conversion succeeded.
#include "platform/streaming/ObjectText.h"

#include <cstring>

#include "platform/core/Streams.h"
#include "platform/streaming/ObjectText_p.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/TextFloats.h"

namespace vorlane {

namespace {

// A read-only memory stream over bytes it does not own; the reader takes memory streams in
// place instead of copying them.
class TViewStream final : public TCustomMemoryStream
{
public:
    explicit TViewStream(QByteArrayView Bytes) { SetPointer(const_cast<char*>(Bytes.data()), Bytes.size()); }
    qint64 Write(const void* /*Buffer*/, qint64 /*Count*/) override { return 0; }
};

// The text is about twice the size of the binary form it comes from.
qsizetype TextReserve(qint64 BinarySize)
{
    return qsizetype(qMin<qint64>(BinarySize, qint64(1) << 40) * 2 + 4096);
}

QByteArray BinaryToTextFrom(TStream* Input)
{
    TReader reader(Input);
    reader.ReadSignature();
    return textform::BinaryToText(reader, TextReserve(Input->Remaining()));
}

} // namespace

QString FloatToText(long double Value)
{
    char text[textform::MaxFloatText];
    const char* end = textform::PutExtendedText(text, Value);
    return QString::fromLatin1(text, end - text);
}

TStreamOriginalFormat TestStreamFormat(const QByteArray& Bytes)
{
    if (Bytes.startsWith(FilerSignature))
        return sofBinary;
    qsizetype i = 0;
    bool utf8 = false;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
        utf8 = true;
    }
    while (i < Bytes.size()
           && (Bytes.at(i) == ' ' || Bytes.at(i) == '\t' || Bytes.at(i) == '\r' || Bytes.at(i) == '\n'))
        ++i;
    for (const char* word : {"object", "inherited", "inline"}) {
        const qsizetype n = qsizetype(std::strlen(word));
        if (Bytes.mid(i, n).toLower() == word) {
            const char next = i + n < Bytes.size() ? Bytes.at(i + n) : ' ';
            if (!textform::IsIdentChar(next))
                return utf8 ? sofUTF8Text : sofText;
        }
    }
    return sofUnknown;
}

TStreamOriginalFormat TestStreamFormat(TStream* Stream)
{
    const qint64 pos = Stream->Position();
    QByteArray head(qMin<qint64>(256, Stream->Remaining()), Qt::Uninitialized);
    head.resize(Stream->Read(head.data(), head.size()));
    Stream->Seek(pos, soBeginning);
    return TestStreamFormat(head);
}

void ObjectBinaryToText(TStream* Input, TStream* Output)
{
    Output->WriteBytes(BinaryToTextFrom(Input));
}

void ObjectTextToBinary(TStream* Input, TStream* Output)
{
    // The input is left right after the object's text: another object may follow.
    const qint64 count = Input->Remaining();
    const qint64 start = Input->Position();
    QByteArray binary;
    qsizetype consumed = 0;
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Input)) {
        const QByteArrayView text = count > 0 ? QByteArrayView(memory->Memory() + memory->Position(), count)
                                              : QByteArrayView();
        binary = textform::TextToBinary(text, &consumed);
    } else {
        const QByteArray text = Input->ReadBytes(count);
        Input->SetPosition(start);
        binary = textform::TextToBinary(text, &consumed);
    }
    Input->SetPosition(start + consumed);
    Output->WriteBuffer(binary.constData(), binary.size());
}

QByteArray ObjectBinaryToText(const QByteArray& Binary)
{
    TViewStream input(Binary);
    return BinaryToTextFrom(&input);
}

QByteArray ObjectTextToBinary(const QByteArray& Text)
{
    return textform::TextToBinary(Text);
}

} // namespace vorlane
