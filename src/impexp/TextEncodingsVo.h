#pragma once
/*
 * Text encodings of the dataset text files and the buffered text writer and reader over a
 * TStream that the dataset exporter and importer work through.
 *
 * Invariants: an encoder never drops or replaces a character silently — a character the encoding
 * cannot hold raises EEncodingErrorVo; a decoder never invents one — bytes that are not valid in
 * the encoding raise EEncodingErrorVo once the reader reaches them (the text before them is
 * delivered first), with the byte offset in the stream. Both keep their state across buffer
 * boundaries (a sequence split between two reads decodes as if it had come in one), so reading
 * and writing need memory bounded by their buffers, whatever the size of the text.
 *
 * The automatic encoding is this platform's default text encoding, UTF-8 (written without a
 * byte-order mark). "ANSI" is the Windows-1252 code page, the single-byte code page such files
 * come with; its five unassigned bytes map to the C1 controls of the same value, so every byte
 * decodes and every decoded text encodes back to the same bytes.
 */
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"

namespace vorlane {

class TStream;

enum TExportImportEncodingVo : int {
    eieAutoVo,
    eieUTF7Vo,
    eieUTF8Vo,
    eieUnicodeVo,
    eieBigEndianUnicodeVo,
    eieANSIVo,
    eieASCIIVo
};

//! A text that an encoding cannot represent, or bytes that are not valid text in it.
VORLANE_DECLARE_EXCEPTION(EEncodingErrorVo, EConvertError)

//! One encoding with its conversion state. Objects are cheap; make one per text.
class TTextEncodingVo
{
public:
    virtual ~TTextEncodingVo();

    static std::unique_ptr<TTextEncodingVo> Create(TExportImportEncodingVo Encoding);
    //! The encoding a byte-order mark at the start of Bytes names, with the length of the mark;
    //! false when Bytes starts with none (or too few bytes to tell: see NeedMoreForBom).
    static bool DetectBom(QByteArrayView Bytes, TExportImportEncodingVo& Encoding, int& BomLength);
    //! True while Bytes could still be the start of a byte-order mark.
    static bool NeedMoreForBom(QByteArrayView Bytes);

    //! "UTF-8", "Windows-1252", … for messages.
    virtual QString Name() const = 0;
    //! The byte-order mark a writer puts before the text; empty for encodings without one.
    virtual QByteArray Preamble() const { return {}; }

    //! Appends the bytes of Text to Out. Raises EEncodingErrorVo for a character the encoding
    //! cannot hold, a lone half of a surrogate pair included (callers never split a pair
    //! between two calls).
    virtual void Encode(QStringView Text, QByteArray& Out) = 0;
    //! Ends the text: writes what a stateful encoding still holds.
    virtual void FinishEncode(QByteArray& Out);

    //! Appends the text of Bytes to Out; false when a byte is not valid, ErrorAt then being its
    //! index in Bytes (negative for a sequence begun in an earlier block). With Last, no bytes
    //! follow, so an incomplete sequence at the end is invalid; without it, the incomplete tail
    //! is kept for the next call.
    virtual bool Decode(QByteArrayView Bytes, QString& Out, bool Last, qsizetype& ErrorAt) = 0;

protected:
    //! Raises "Character U+%s cannot be written in the %s encoding.".
    [[noreturn]] void RaiseUnencodable(char32_t Code) const;
};

//! A buffered text writer: characters collect in a buffer of BufferSize and are encoded and
//! written to the stream when it is full, on Flush and on Close. A text longer than the buffer
//! passes through whole.
class TTextStreamWriterVo
{
public:
    static constexpr int BufferSize = 32768;

    //! WritePreamble puts the encoding's byte-order mark first (when it has one).
    TTextStreamWriterVo(TStream* Stream, TExportImportEncodingVo Encoding, bool WritePreamble);
    ~TTextStreamWriterVo();
    TTextStreamWriterVo(const TTextStreamWriterVo&) = delete;
    TTextStreamWriterVo& operator=(const TTextStreamWriterVo&) = delete;

    void Write(QStringView Text);
    void Write(QChar Ch);
    //! Writes Count blanks.
    void WriteBlanks(int Count);
    //! Room for Count characters at the end of the buffer, for a writer that formats in place;
    //! Commit(End) then keeps the ones written before End. Nothing else may write in between.
    char16_t* Reserve(qsizetype Count);
    void Commit(const char16_t* End) { FUsed = End - FBuffer.data(); }
    //! Encodes and writes what the buffer holds.
    void Flush();
    //! Flushes and ends the text; the writer takes no more text afterwards.
    void Close();

    TExportImportEncodingVo Encoding() const { return FEncodingKind; }
    TStream* Stream() const { return FStream; }

private:
    TStream* FStream;
    TExportImportEncodingVo FEncodingKind;
    std::unique_ptr<TTextEncodingVo> FEncoding;
    std::vector<char16_t> FBuffer; //!< its size is the room; FUsed of it hold text
    qsizetype FUsed = 0;
    QByteArray FBytes;
    bool FClosed = false;
};

//! A buffered text reader. At the start it looks for a byte-order mark and, when there is one,
//! decodes with the encoding the mark names instead of the one asked for.
class TTextStreamReaderVo
{
public:
    static constexpr int BufferSize = 65536;

    TTextStreamReaderVo(TStream* Stream, TExportImportEncodingVo Encoding);
    ~TTextStreamReaderVo();
    TTextStreamReaderVo(const TTextStreamReaderVo&) = delete;
    TTextStreamReaderVo& operator=(const TTextStreamReaderVo&) = delete;

    //! True when every character has been read.
    bool EndOfStream() { return FPos >= FText.size() && !Fill(); }
    // at(): const access, so reading a character never checks for a detach.
    //! The next character without taking it; -1 at the end.
    int Peek() { return EndOfStream() ? -1 : FText.at(FPos).unicode(); }
    //! Takes the next character; -1 at the end.
    int Read() { return EndOfStream() ? -1 : FText.at(FPos++).unicode(); }
    //! The decoded characters not taken yet, for a reader that scans a run of them at a time:
    //! at least one, unless the text has ended. Skip(Count) then takes Count of them.
    QStringView Pending() { return EndOfStream() ? QStringView() : QStringView(FText).mid(FPos); }
    void Skip(qsizetype Count) { FPos += Count; }

    //! The encoding in use (the one the byte-order mark named, if any).
    TExportImportEncodingVo CurrentEncoding() const { return FEncodingKind; }
    TStream* Stream() const { return FStream; }

private:
    //! Decodes the next block; false at the end of the text. Raises a pending decoding error
    //! once the text before it has been read.
    bool Fill();
    void DetectEncoding();
    //! Remembers the error for the byte at Offset of the stream; nothing is decoded after it.
    void SetDecodeError(qint64 Offset);

    TStream* FStream;
    TExportImportEncodingVo FEncodingKind;
    std::unique_ptr<TTextEncodingVo> FEncoding;
    QByteArray FBytes;
    QString FText;
    qsizetype FPos = 0;
    qint64 FBytesRead = 0; //!< bytes of the stream decoded so far (for error offsets)
    QString FPendingError; //!< a decoding error to raise when the text before it is used up
    bool FStarted = false;
    bool FAtEnd = false;
};

} // namespace vorlane
