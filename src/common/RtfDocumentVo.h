#pragma once
/*
 * The library's rich text: RTF read into a QTextDocument and a QTextDocument written as RTF,
 * plus the few document edits every rich-text user needs (macro replacement, forced alignment).
 *
 * The reader knows fonts and sizes, bold, italic, underline and strike-out, super- and subscript,
 * colours and highlighting, paragraph alignment, indents and spacing, bullets and numbering (the
 * old "\pn" form and the list tables), "\uN" with its fallback, "\'hh" bytes in the code page of
 * the document or of the font, line breaks and tabs, simple tables and PNG/JPEG pictures.
 * Every other destination is skipped. Lengths in the document are screen pixels at 96 dpi
 * (15 twips each), the unit Qt's own rich-text importer uses.
 *
 * Invariants: a text that is not well-formed RTF (no "{\rtf" header, unbalanced braces, a "\bin"
 * past the end, groups nested beyond the limit) raises ERtfErrorVo before anything is changed,
 * so a failed read leaves the document as it was. The writer's output is 7-bit ASCII and reads
 * back into the same text and formats. Replacements go through the document model, so a
 * replacement text containing "{", "}" or "\" stays text.
 */
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <Qt>

#include "platform/core/Exceptions.h"

class QTextCursor;
class QTextDocument;

namespace vorlane {

VORLANE_DECLARE_EXCEPTION(ERtfErrorVo, EParserError)

//! True when the text starts (after blanks) with the RTF header "{\rtf".
bool IsRtfTextVo(QByteArrayView Text);
bool IsRtfTextVo(QStringView Text);

//! Replaces the document's content by the RTF. A QString is taken as the RTF text itself:
//! characters above 0x7F in it are text, not bytes of a code page.
void ReadRtfVo(QTextDocument& Document, const QByteArray& Rtf);
void ReadRtfVo(QTextDocument& Document, const QString& Rtf);
//! Inserts the RTF at the cursor (pasting), as one undo step.
void InsertRtfVo(QTextCursor& Cursor, const QByteArray& Rtf);

//! The whole document as RTF.
QByteArray WriteRtfVo(const QTextDocument& Document);
//! The same as text (the RTF is ASCII).
QString WriteRtfTextVo(const QTextDocument& Document);

//! Loads a text that may be RTF or plain text, as a rich-text control does: RTF is read, any
//! other text becomes the document's plain text; an empty text clears the document.
void SetDocumentTextVo(QTextDocument& Document, const QString& Text);

//! Replaces every occurrence of Find (compared as Sensitivity says) by Replace, keeping the
//! format of the replaced text; the search goes on after each inserted value. Answers the
//! number of replacements.
int ReplaceDocumentTextVo(QTextDocument& Document, const QString& Find, const QString& Replace,
                          Qt::CaseSensitivity Sensitivity = Qt::CaseInsensitive);

//! Gives every paragraph of the document the horizontal alignment.
void SetDocumentAlignmentVo(QTextDocument& Document, Qt::Alignment Alignment);

} // namespace vorlane
