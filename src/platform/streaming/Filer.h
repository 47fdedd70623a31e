#pragma once
// Shared vocabulary of component streaming: the value kinds of the binary form with the
// platform's ordinals, object prefix flags, the detected stream formats, and TFiler, the base
// of TReader and TWriter through which an object's DefineProperties declares properties
// streamed by code.
#include <QObject>
#include <QString>
#include <functional>

#include "platform/core/TSet.h"

namespace vorlane {

class TReader;
class TStream;
class TWriter;

enum TValueType : int {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDouble
};
constexpr int vaLast = vaDouble;

enum TFilerFlag : int { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag, 8>;

enum TStreamOriginalFormat : int { sofUnknown, sofBinary, sofText, sofUTF8Text };

//! The four bytes that open the binary form.
constexpr char FilerSignature[] = "TPF0";
//! How deep objects, lists and collections may nest in a stream read or converted.
constexpr int MaxStreamNesting = 64;
//! Characters of a string per line in the text form before it is split with " +".
constexpr int TextLineLength = 64;
//! Bytes per line of a binary value in the text form.
constexpr int TextBytesPerLine = 32;

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TStreamProc = std::function<void(TStream& Stream)>;

class TFiler
{
public:
    explicit TFiler(TStream* Stream) : FStream(Stream) { }
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    TStream* Stream() const { return FStream; }
    //! The object at the top of the tree being read or written; names are relative to it.
    QObject* Root() const { return FRoot; }
    void SetRoot(QObject* Value) { FRoot = Value; }
    QObject* LookupRoot() const { return FRoot; }
    //! Streams of descendant forms are not written here, so there is never an ancestor.
    QObject* Ancestor() const { return nullptr; }

    //! A property whose value is one stream value written by WriteData and read by ReadData.
    //! HasData false: not written (a writer), still readable.
    virtual void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    //! A property stored as a binary value; the procedures see the bytes as a stream.
    virtual void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                      bool HasData) = 0;
    virtual void FlushBuffer() { }

private:
    TStream* FStream;
    QObject* FRoot = nullptr;
};

} // namespace vorlane
