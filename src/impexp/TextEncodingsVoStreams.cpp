// The buffered text writer and reader of dataset text files. The writer keeps at most one buffer
// of characters (a value longer than the buffer passes through whole); it never hands the
// encoder half of a surrogate pair. The reader decodes one block of bytes at a time and raises a
// decoding error only after the text before the bad bytes has been read.
#include "impexp/TextEncodingsVo.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Streams.h"

namespace vorlane {

// ---- TTextStreamWriterVo -------------------------------------------------------------------

TTextStreamWriterVo::TTextStreamWriterVo(TStream* Stream, TExportImportEncodingVo Encoding, bool WritePreamble)
    : FStream(Stream), FEncodingKind(Encoding), FEncoding(TTextEncodingVo::Create(Encoding)), FBuffer(BufferSize)
{
    if (WritePreamble) {
        const QByteArray bom = FEncoding->Preamble();
        if (!bom.isEmpty())
            FStream->WriteBytes(bom);
    }
}

TTextStreamWriterVo::~TTextStreamWriterVo() = default;

char16_t* TTextStreamWriterVo::Reserve(qsizetype Count)
{
    if (FUsed + Count > qsizetype(FBuffer.size())) {
        Flush();
        if (FUsed + Count > qsizetype(FBuffer.size()))
            FBuffer.resize(size_t(FUsed + Count));
    }
    return FBuffer.data() + FUsed;
}

void TTextStreamWriterVo::Write(QStringView Text)
{
    char16_t* at = Reserve(Text.size());
    std::copy_n(Text.utf16(), Text.size(), at);
    Commit(at + Text.size());
}

void TTextStreamWriterVo::Write(QChar Ch)
{
    char16_t* at = Reserve(1);
    *at = Ch.unicode();
    Commit(at + 1);
}

void TTextStreamWriterVo::WriteBlanks(int Count)
{
    if (Count <= 0)
        return;
    char16_t* at = Reserve(Count);
    std::fill_n(at, Count, u' ');
    Commit(at + Count);
}

void TTextStreamWriterVo::Flush()
{
    if (FUsed == 0)
        return;
    // A high surrogate at the end waits for its low half.
    qsizetype n = FUsed;
    if (!FClosed && QChar::isHighSurrogate(FBuffer[size_t(n - 1)]))
        --n;
    FBytes.resize(0); // keeps the capacity for the next block
    FEncoding->Encode(QStringView(FBuffer.data(), n), FBytes);
    FStream->WriteBytes(FBytes);
    std::copy(FBuffer.begin() + n, FBuffer.begin() + FUsed, FBuffer.begin());
    FUsed -= n;
    // A long text made the buffer grow; the next block starts at the usual size again.
    if (FBuffer.size() > size_t(BufferSize) && FUsed < BufferSize) {
        FBuffer.resize(BufferSize);
        FBuffer.shrink_to_fit();
    }
}

void TTextStreamWriterVo::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    Flush();
    FBytes.clear();
    FEncoding->FinishEncode(FBytes);
    if (!FBytes.isEmpty())
        FStream->WriteBytes(FBytes);
}

// ---- TTextStreamReaderVo -------------------------------------------------------------------

TTextStreamReaderVo::TTextStreamReaderVo(TStream* Stream, TExportImportEncodingVo Encoding)
    : FStream(Stream), FEncodingKind(Encoding), FEncoding(TTextEncodingVo::Create(Encoding))
{
    FBytes.resize(BufferSize);
}

TTextStreamReaderVo::~TTextStreamReaderVo() = default;

void TTextStreamReaderVo::DetectEncoding()
{
    // Gather enough bytes to recognise a byte-order mark, then follow it.
    QByteArray head;
    while (!FAtEnd && (head.isEmpty() || TTextEncodingVo::NeedMoreForBom(head))) {
        const qint64 got = FStream->Read(FBytes.data(), 3 - head.size());
        if (got <= 0)
            FAtEnd = true;
        else
            head.append(FBytes.constData(), got);
    }
    TExportImportEncodingVo detected;
    int bomLength = 0;
    const bool hasBom = TTextEncodingVo::DetectBom(head, detected, bomLength);
    if (hasBom) {
        FEncodingKind = detected;
        FEncoding = TTextEncodingVo::Create(detected);
        head.remove(0, bomLength);
    }
    FBytesRead = bomLength;
    FStarted = true;
    if (head.isEmpty() && !FAtEnd)
        return;
    qsizetype bad = 0;
    if (!FEncoding->Decode(head, FText, FAtEnd, bad))
        SetDecodeError(FBytesRead + bad);
    FBytesRead += head.size();
    // A mark that only the decoded text shows (UTF-7) is no character of the text either.
    if (!hasBom && !FText.isEmpty() && FText[0] == QChar(0xFEFF))
        FText.remove(0, 1);
}

void TTextStreamReaderVo::SetDecodeError(qint64 Offset)
{
    FPendingError = Format(QStringLiteral("The text is not valid %s at byte offset %d."), FEncoding->Name(),
                           static_cast<long long>(qMax<qint64>(0, Offset)));
    FAtEnd = true;
}

bool TTextStreamReaderVo::Fill()
{
    FText.resize(0); // keeps the capacity for the next block
    FPos = 0;
    if (!FStarted)
        DetectEncoding();
    while (FText.isEmpty()) {
        if (!FPendingError.isEmpty())
            throw EEncodingErrorVo(FPendingError);
        if (FAtEnd)
            return false;
        const qint64 got = FStream->Read(FBytes.data(), BufferSize);
        const bool last = got <= 0;
        const QByteArrayView block(FBytes.constData(), last ? 0 : got);
        qsizetype bad = 0;
        if (!FEncoding->Decode(block, FText, last, bad))
            SetDecodeError(FBytesRead + bad);
        FBytesRead += block.size();
        if (last)
            FAtEnd = true;
    }
    return true;
}

} // namespace vorlane
