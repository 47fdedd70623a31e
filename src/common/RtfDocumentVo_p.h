#pragma once
/*
 * What the RTF reader and writer share: code pages of RTF character sets and the conversion of
 * RTF lengths. Windows-1252, the code page nearly every RTF text names, is converted by table so
 * that reading and writing it never depends on the platform's converters.
 */
#include <QByteArray>
#include <QString>

namespace vorlane::rtf {

//! Twips per screen pixel at 96 dpi: the document's length unit.
constexpr double TwipsPerPixel = 15.0;
constexpr int DefaultCodePage = 1252;

//! The code page of an RTF character set ("\fcharsetN"); 0 when the set names none.
int CodePageOfCharset(int Charset);
//! The bytes as text in the code page (unknown code pages are read as Windows-1252).
QString DecodeBytes(const QByteArray& Bytes, int CodePage);
//! The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252Byte(char16_t Ch);

} // namespace vorlane::rtf
