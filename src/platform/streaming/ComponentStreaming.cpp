// One-call component streaming over the reader, the writer and the text conversion.
#include "platform/streaming/ComponentStreaming.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

// Streams a whole component to and from binary or text form, with the binary form as the common
// middle step. Writers first produce binary in a memory stream, and the text writer then converts
// it. ReadComponent detects the form, turns text into binary when needed and lets a TReader build
// or fill the object. The byte array and string functions are wrappers that run the same paths
// over a stream in memory.
void WriteComponent(TStream* Stream, QObject* Instance)
{
    // Built in memory first: a component that fails to write leaves the stream untouched.
    TMemoryStream binary;
    TWriter writer(&binary);
    writer.WriteDescendent(Instance);
    Stream->WriteBuffer(binary.Memory(), binary.Size());
}

void WriteComponentText(TStream* Stream, QObject* Instance)
{
    TMemoryStream binary;
    TWriter writer(&binary);
    writer.WriteDescendent(Instance);
    // The writer leaves the position at the end, and the conversion reads from the current
    // position. WriteComponent needs no rewind because it copies the whole buffer from its start.
    binary.SetPosition(0);
    // The text is complete before any of it is written, so a failed conversion leaves Stream
    // untouched.
    ObjectBinaryToText(&binary, Stream);
}

void WriteComponentTo(TStream* Stream, QObject* Instance, TDfmFormat Format)
{
    if (Format == dfText)
        WriteComponentText(Stream, Instance);
    else
        WriteComponent(Stream, Instance);
}

QObject* ReadComponent(TStream* Stream, QObject* Instance, QObject* Owner)
{
    // The test looks at no more than 256 bytes and puts the position back, so reading starts where
    // the caller left the stream.
    const TStreamOriginalFormat format = TestStreamFormat(Stream);
    if (format == sofUnknown)
        throw EReadError(QStringLiteral("Invalid stream format"));
    if (format == sofBinary) {
        TReader reader(Stream);
        reader.SetOwner(Owner);
        return reader.ReadRootComponent(Instance);
    }
    TMemoryStream binary;
    // Takes everything up to the end of Stream, even when text follows the object, so a second
    // object cannot be read from the same stream afterwards.
    ObjectTextToBinary(Stream, &binary);
    binary.SetPosition(0);
    TReader reader(&binary);
    reader.SetOwner(Owner);
    return reader.ReadRootComponent(Instance);
}

QByteArray ComponentToBytes(QObject* Instance)
{
    TBytesStream stream;
    WriteComponent(&stream, Instance);
    return stream.Bytes();
}

QString ComponentToString(QObject* Instance)
{
    TBytesStream stream;
    WriteComponentText(&stream, Instance);
    return QString::fromLatin1(stream.Bytes());
}

QObject* BytesToComponent(const QByteArray& Bytes, QObject* Instance, QObject* Owner)
{
    TBytesStream stream(Bytes);
    return ReadComponent(&stream, Instance, Owner);
}

QObject* StringToComponent(const QString& Text, QObject* Instance, QObject* Owner)
{
    // Works because BytesToComponent detects the form itself and so accepts text as well as
    // binary.
    return BytesToComponent(Text.toUtf8(), Instance, Owner);
}

} // namespace vorlane
