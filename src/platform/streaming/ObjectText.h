#pragma once
// The text form of component streams and its conversion to and from the binary form.
//
//   object Name: TClass            (inherited/inline for the other prefixes; " [n]" child pos)
//     Prop = value                 one per line, two spaces per level
//     object Child: TChildClass
//     end
//   end
// Values: integers; floats with 18 decimals ("1.500000000000000000", suffix s/c/d for
// single, currency and date); 'strings' with '' for a quote and #nnn (UTF-16 code) for
// characters outside printable ASCII, split into 64-character pieces joined by " +" on the
// next lines; identifiers; True/False/nil/Null; sets [a, b]; lists ( … ) one item per line;
// collections < item … end >; binary { hex } in lines of 32 bytes.
// The text written is ASCII with LF line ends; reading accepts CR LF or LF, a UTF-8 byte-order
// mark, and UTF-8 or Latin-1 text; a class name may have at most 239 characters (the binary
// form opens an object with its flags byte, 0xF0 and up, or the class name's length). Text →
// binary → text reproduces text written here byte for byte. Both conversions write nothing
// to the output when the input is refused: a parse error is EParserError "%s on line %d", a
// corrupt binary input an EReadError.
#include <QByteArray>
#include <QString>

#include "platform/streaming/Filer.h"

namespace vorlane {

class TStream;

//! Looks at the bytes at the stream's position (which is left unchanged): "TPF0" is binary;
//! object/inherited/inline after blanks (and a UTF-8 byte-order mark) is text.
TStreamOriginalFormat TestStreamFormat(TStream* Stream);
TStreamOriginalFormat TestStreamFormat(const QByteArray& Bytes);

//! Converts one object from the input's position.
void ObjectBinaryToText(TStream* Input, TStream* Output);
void ObjectTextToBinary(TStream* Input, TStream* Output);
QByteArray ObjectBinaryToText(const QByteArray& Binary);
QByteArray ObjectTextToBinary(const QByteArray& Text);

//! The text-form spelling of an extended float ("0.100000000000000000", "1.000000000000000000E+20").
QString FloatToText(long double Value);

} // namespace vorlane
