#pragma once
/*
 * Grid export and import: TDBGridVoExport walks what a data grid shows (its selection or all
 * records, in the order title row, data rows, footer rows) and calls virtual writers that each
 * file format implements; TDBGridVoImport walks the target records and reads tab-separated text
 * back into the grid's dataset. The free functions create one object per call, run it and free it.
 *
 * Invariants:
 *  - every walk disables the dataset's controls and saves the grid's bookmark, and restores both
 *    on every path, failures included (the single-cell export leaves the cursor where it is);
 *  - the footer sums and counts of an export cover only the exported records; every other footer
 *    text is the grid's own;
 *  - writers stream their output: no format holds the whole document twice in memory;
 *  - a file export goes through a temporary file renamed into place: a failed export leaves
 *    the old file untouched.
 */
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "dbgrid/DBGridVo.h"
#include "dbgrid/DBGridVoFooters.h"
#include "dbgrid/DBGridVoSelection.h"
#include "impexp/TextEncodingsVo.h"
#include "platform/core/Currency.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TField;
class TStream;
class TTextStreamReaderVo;
class TTextStreamWriterVo;

// =================================================================================================
// What the walk reads from the grid
// =================================================================================================

//! One footer cell as the export sees it.
struct TDBGridVoExportFooterVo
{
    TFooterValueType ValueType = fvtNon;
    QString FieldName;     //!< the footer's field name, else the column's
    QString DisplayFormat; //!< the footer's own display format (may be empty)
    TAlignment Alignment = taLeftJustify;
    TColor Color = clWindow;
    QFont Font;
    TColor FontColor = clWindowText;
};

//! The selection and the footers of a grid, as the export and import walks read them. The grid
//! adapter below answers what the grid exposes; a caller may install its own source.
class IDBGridVoExportSourceVo
{
public:
    virtual ~IDBGridVoExportSourceVo() = default;
    virtual TDBGridVoSelectionType SelectionType() const = 0;
    //! The bookmarks of the selected rows in list order (gstRecordBookmarks).
    virtual QList<TBookmark> SelectedRows() const = 0;
    //! The rectangle (gstRectangle): top and bottom row bookmarks, left and right column indexes
    //! of the grid's Columns.
    virtual void SelectionRect(TBookmark& TopRow, TBookmark& BottomRow, int& LeftCol, int& RightCol) const = 0;
    //! The selected columns (gstColumns), in order.
    virtual QList<TColumnVo*> SelectedColumns() const = 0;
    //! Clears the selection: its kind becomes gstNon.
    virtual void ClearSelection() = 0;
    virtual int FooterRowCount() const = 0;
    //! The footer of Column in footer row Row; false when the column shows none there.
    virtual bool UsedFooter(TColumnVo* Column, int Row, TDBGridVoExportFooterVo& Footer) const = 0;
    //! The text the grid shows in that footer cell.
    virtual QString GetFooterValue(int Row, TColumnVo* Column) const = 0;
};

//! The source of a grid that exposes neither a selection nor footers yet: nothing is selected
//! (the current cell stands for the selection) and there are no footer rows.
class TDBGridVoExportSourceVo : public IDBGridVoExportSourceVo
{
public:
    explicit TDBGridVoExportSourceVo(TCustomDBGridVo* Grid) : FGrid(Grid) { }
    TDBGridVoSelectionType SelectionType() const override { return gstNon; }
    QList<TBookmark> SelectedRows() const override { return {}; }
    void SelectionRect(TBookmark& TopRow, TBookmark& BottomRow, int& LeftCol, int& RightCol) const override;
    QList<TColumnVo*> SelectedColumns() const override { return {}; }
    void ClearSelection() override { }
    int FooterRowCount() const override { return 0; }
    bool UsedFooter(TColumnVo*, int, TDBGridVoExportFooterVo&) const override { return false; }
    QString GetFooterValue(int, TColumnVo*) const override { return {}; }

private:
    TCustomDBGridVo* FGrid;
};

//! The source over a grid selection object (the grid does not hand its own out yet): the
//! selected records, rectangle or columns; no footer rows. The rectangle's corners are
//! visible-column positions, turned into indexes of the grid's Columns here.
class TDBGridVoSelectionSourceVo : public TDBGridVoExportSourceVo
{
public:
    TDBGridVoSelectionSourceVo(TCustomDBGridVo* Grid, TDBGridVoSelection* Selection)
        : TDBGridVoExportSourceVo(Grid), FGrid(Grid), FSelection(Selection)
    {
    }
    TDBGridVoSelectionType SelectionType() const override { return FSelection->SelectionType(); }
    QList<TBookmark> SelectedRows() const override;
    void SelectionRect(TBookmark& TopRow, TBookmark& BottomRow, int& LeftCol, int& RightCol) const override;
    QList<TColumnVo*> SelectedColumns() const override;
    void ClearSelection() override { FSelection->Clear(); }

private:
    TCustomDBGridVo* FGrid;
    TDBGridVoSelection* FSelection;
};

//! The visible columns of Grid whose indexes in its Columns run from Left to Right.
QList<TColumnVo*> DBGridVoVisibleColumnsBetween(TCustomDBGridVo* Grid, int Left, int Right);

//! The cell parameters of one exported data cell: the grid's parameters plus the font colour,
//! which a QFont does not carry.
struct TDBGridVoExportCellVo
{
    TColCellParamsVo Params;
    TColor FontColor = clWindowText;
};

// =================================================================================================
// Export
// =================================================================================================

class TDBGridVoExport
{
public:
    using TFooterValues = std::vector<Currency>;

    TDBGridVoExport();
    virtual ~TDBGridVoExport();
    TDBGridVoExport(const TDBGridVoExport&) = delete;
    TDBGridVoExport& operator=(const TDBGridVoExport&) = delete;

    TCustomDBGridVo* DBGridVo() const { return FDBGridVo; }
    void SetDBGridVo(TCustomDBGridVo* Value) { FDBGridVo = Value; }
    //! The selection and footers the walk reads; the grid's adapter unless one is set.
    IDBGridVoExportSourceVo* Source();
    void SetSource(std::unique_ptr<IDBGridVoExportSourceVo> Value) { FSource = std::move(Value); }
    //! The exported columns; filled from the selection kind when still empty at the start.
    QList<TColumnVo*>& ExpCols() { return FExpCols; }

    virtual void ExportToStream(TStream* AStream, bool IsExportAll);
    virtual void ExportToFile(const QString& FileName, bool IsExportAll);

    //! The export's own accumulators, row-major: footer row × exported columns + position.
    const TFooterValues& FooterValues() const { return FFooterValues; }
    //! The text of a sum or count footer from the accumulators (empty for other kinds).
    QString FormatFooterValue(int Row, int Pos);

protected:
    virtual void AddFooterValues();
    virtual void BeginDocument() { }
    virtual void EndDocument() { }
    virtual void WriteTitleRow(const QList<TColumnVo*>&) { }
    virtual void WriteDataRow(const QList<TColumnVo*>& Columns);
    virtual void WriteValueCell(TColumnVo*, const TDBGridVoExportCellVo&) { }
    virtual void WriteFooterRow(const QList<TColumnVo*>& Columns, int Row);
    virtual void WriteFooterValueCell(int /*Pos*/, int /*Row*/, const QString& /*Text*/, TAlignment /*Alignment*/,
                                      TColor /*Background*/, const QFont& /*Font*/, TColor /*FontColor*/,
                                      TColumnVo* /*Column*/)
    {
    }

    TStream* Stream() const { return FStream; }
    TDataSet* DataSet() const;
    //! The field a footer of Column sums or counts, or nullptr.
    TField* FooterField(TColumnVo* Column, const TDBGridVoExportFooterVo& Footer) const;
    //! The colour as six upper-case hexadecimal digits, red first; "none" gives "000000".
    QString ColorCode(TColor Color) const;
    TColor ResolveColor(TColor Color) const;
    //! The font's size in points (pixel-sized fonts converted at the grid's resolution).
    int FontPoints(const QFont& Font) const;
    //! The leaves of the grid's title tree for Columns, or empty when the grid shows no
    //! multi-title or a column has no leaf.
    std::vector<const TDBGridMultiTitleNodeVo*> MultiTitleLeaves(const QList<TColumnVo*>& Columns) const;

private:
    struct TColumnLookVo
    {
        QFont Font;
        TColor Color;
        TAlignment Alignment;
        TAxisBarVoType Type;
    };
    static TColumnLookVo ColumnLook(TColumnVo* Column);
    void ExportCurrentCell();
    void WalkRows(TDBGridVoSelectionType Kind);
    void WalkFromFirst();
    void FillExportColumns(TDBGridVoSelectionType Kind);

    TDBGridVoExportCellVo FColCellParamsVo;
    TCustomDBGridVo* FDBGridVo = nullptr;
    QList<TColumnVo*> FExpCols;
    TStream* FStream = nullptr;
    TFooterValues FFooterValues;
    std::unique_ptr<IDBGridVoExportSourceVo> FSource;
    std::vector<TDBGridVoExportFooterVo> FFooterCache; //!< footer row × position, for one walk
    std::vector<char> FFooterUsed;
    std::vector<TColumnLookVo> FLooks; //!< per export column, for one walk
    mutable TColor FLastCodeColor = clNone;
    mutable QString FLastCode;
    mutable bool FLastCodeValid = false;
};

//! Tab-separated text: rows separated by CR LF (none after the last), cells by a tab.
class TDBGridVoExportAsText : public TDBGridVoExport
{
public:
    TDBGridVoExportAsText();
    ~TDBGridVoExportAsText() override;

    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool Value) { FWriteBOM = Value; }
    //! eieAutoVo: this platform's default text encoding, UTF-8.
    TExportImportEncodingVo Encoding() const { return FEncoding; }
    void SetEncoding(TExportImportEncodingVo Value) { FEncoding = Value; }

    void ExportToStream(TStream* AStream, bool IsExportAll) override;

protected:
    virtual void BeginTextRow();
    virtual void BeginTextCell();
    virtual void AppendText(QStringView Text);

    void WriteTitleRow(const QList<TColumnVo*>& Columns) override;
    void WriteDataRow(const QList<TColumnVo*>& Columns) override;
    void WriteValueCell(TColumnVo* Column, const TDBGridVoExportCellVo& Cell) override;
    void WriteFooterRow(const QList<TColumnVo*>& Columns, int Row) override;
    void WriteFooterValueCell(int Pos, int Row, const QString& Text, TAlignment Alignment, TColor Background,
                              const QFont& Font, TColor FontColor, TColumnVo* Column) override;

    bool FirstRec = true;
    bool FirstCell = true;

private:
    bool FWriteBOM = false;
    TExportImportEncodingVo FEncoding = eieAutoVo;
    std::unique_ptr<TTextStreamWriterVo> FStringBuilder;
};

//! The same layout as UTF-16 little-endian code units, without a byte-order mark.
class TDBGridVoExportAsUnicodeText : public TDBGridVoExportAsText
{
public:
    TDBGridVoExportAsUnicodeText();
};

//! Comma-separated values on the text layout: every cell quoted, inner quotes doubled.
class TDBGridVoExportAsCSV : public TDBGridVoExportAsText
{
public:
    //! NUL: no separator between cells.
    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar Value) { FSeparator = Value; }
    //! NUL: values written bare.
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }

protected:
    void BeginTextCell() override;
    void WriteTitleRow(const QList<TColumnVo*>& Columns) override;
    void WriteValueCell(TColumnVo* Column, const TDBGridVoExportCellVo& Cell) override;
    void WriteFooterValueCell(int Pos, int Row, const QString& Text, TAlignment Alignment, TColor Background,
                              const QFont& Font, TColor FontColor, TColumnVo* Column) override;

private:
    void AppendQuoted(const QString& Text);
    QChar FSeparator = QLatin1Char(';');
    QChar FQuoteChar = QLatin1Char('"');
};

//! HTML 3.2: one table, UTF-8 without a byte-order mark.
class TDBGridVoExportAsHTML : public TDBGridVoExport
{
public:
    TDBGridVoExportAsHTML();
    ~TDBGridVoExportAsHTML() override;
    void ExportToStream(TStream* AStream, bool IsExportAll) override;

    //! Cell text as the document writes it: "&" "<" ">" and the double quote as the short
    //! entities "&amp" "&lt" "&gt" "&quot" (no semicolon); an empty text is "&nbsp".
    static QString EscapeText(const QString& Text);

protected:
    void BeginDocument() override;
    void EndDocument() override;
    void WriteTitleRow(const QList<TColumnVo*>& Columns) override;
    void WriteDataRow(const QList<TColumnVo*>& Columns) override;
    void WriteValueCell(TColumnVo* Column, const TDBGridVoExportCellVo& Cell) override;
    void WriteFooterRow(const QList<TColumnVo*>& Columns, int Row) override;
    void WriteFooterValueCell(int Pos, int Row, const QString& Text, TAlignment Alignment, TColor Background,
                              const QFont& Font, TColor FontColor, TColumnVo* Column) override;

private:
    void Put(QStringView Text);
    void Line(QStringView Text);
    void TextRun(const QString& Text, const QFont& Font, TColor FontColor);
    void WriteCell(TColumnVo* Column, TAlignment Alignment, TColor Background, const QString& Text, const QFont& Font,
                   TColor FontColor);
    void WriteMultiTitle(const QList<TColumnVo*>& Columns);
    std::unique_ptr<TTextStreamWriterVo> FWriter;
    //! The opening and closing of the last run's font, reused while the font stays.
    QFont FRunFont;
    TColor FRunColor = clNone;
    QString FRunOpen, FRunClose;
    bool FRunValid = false;
};

//! Rich text: a table of one row per grid row; the colour and font tables come first, so the
//! body is collected before them.
class TDBGridVoExportAsRTF : public TDBGridVoExport
{
public:
    TDBGridVoExportAsRTF();
    ~TDBGridVoExportAsRTF() override;
    void ExportToStream(TStream* AStream, bool IsExportAll) override;

    //! Text as a run writes it: "\\", "\{" and "\}" escaped, characters from 128 on as
    //! "\u" + their signed 16-bit code unit + "?".
    static QString EscapeText(const QString& Text);

protected:
    void EndDocument() override;
    void WriteTitleRow(const QList<TColumnVo*>& Columns) override;
    void WriteDataRow(const QList<TColumnVo*>& Columns) override;
    void WriteFooterRow(const QList<TColumnVo*>& Columns, int Row) override;
    void WriteValueCell(TColumnVo* Column, const TDBGridVoExportCellVo& Cell) override;
    void WriteFooterValueCell(int Pos, int Row, const QString& Text, TAlignment Alignment, TColor Background,
                              const QFont& Font, TColor FontColor, TColumnVo* Column) override;

private:
    struct TCellLookVo
    {
        TColor Shading;
        bool Left = true, Top = true, Bottom = true, Right = true;
    };
    void Put(QStringView Text);
    void PutNumber(int Value);
    void Line(QStringView Text);
    int ColorIndex(TColor Color);
    int FontIndex(const QString& Name);
    int Twips(int Pixels) const;
    void BeginRow(const QList<TColumnVo*>& Columns, const std::vector<TCellLookVo>& Looks);
    void EndRow() { Line(u"\\pard\\intbl\\row}"); }
    void CellLine(TAlignment Alignment, const QString& Margin, const QString& Text, const QFont& Font, TColor FontColor,
                  TColor Background);
    void WriteMultiTitle(const QList<TColumnVo*>& Columns);
    QString Margin() const;

    QByteArray FCacheStream;
    QStringList ColorTblList;
    QStringList FontTblList;
    QHash<quint32, int> FColorIndex; //!< RGB → position in ColorTblList
    int FPixelsPerInch = 96;
    QString FLastFontName;
    int FLastFontIndex = -1;
};

//! An exporter class: the free functions create one object per call through it.
using TDBGridVoExportClass = std::function<std::unique_ptr<TDBGridVoExport>()>;

template <typename T>
TDBGridVoExportClass ExportClass()
{
    return [] { return std::unique_ptr<TDBGridVoExport>(std::make_unique<T>()); };
}

void ExportGridToStream(const TDBGridVoExportClass& ExpClass, TCustomDBGridVo* Grid, TStream* Stream, bool IsExportAll);
void ExportGridToFile(const TDBGridVoExportClass& ExpClass, TCustomDBGridVo* Grid, const QString& FileName,
                      bool IsExportAll);

// =================================================================================================
// Import
// =================================================================================================

enum TImportTextSreamState : int { itssChar, itssTab, itssNewLine, itssEof };

//! The answers to "Ignore error?" after a value could not be assigned.
enum TDBGridVoImportErrorAnswerVo : int { ieaYesVo, ieaNoVo, ieaAllVo };
//! Asks the user about an import error; Message is the whole question.
using TDBGridVoImportErrorPromptVo = std::function<TDBGridVoImportErrorAnswerVo(const QString& Message)>;
//! The prompt importers use: a message box with Yes, No and All unless one is installed.
//! Installing nullptr brings the message box back; answers the previous prompt.
TDBGridVoImportErrorPromptVo SetDBGridVoImportErrorPrompt(TDBGridVoImportErrorPromptVo Prompt);

class TDBGridVoImport
{
public:
    TDBGridVoImport();
    virtual ~TDBGridVoImport();
    TDBGridVoImport(const TDBGridVoImport&) = delete;
    TDBGridVoImport& operator=(const TDBGridVoImport&) = delete;

    TCustomDBGridVo* DBGridVo() const { return FDBGridVo; }
    void SetDBGridVo(TCustomDBGridVo* Value) { FDBGridVo = Value; }
    IDBGridVoExportSourceVo* Source();
    void SetSource(std::unique_ptr<IDBGridVoExportSourceVo> Value) { FSource = std::move(Value); }

    virtual void ImportFromStream(TStream* AStream, bool IsImportAll);
    virtual void ImportFromFile(const QString& FileName, bool IsImportAll);

protected:
    virtual void ReadPrefix() { }
    virtual void ReadClosing() { }
    virtual void ReadGridRow(const QList<TColumnVo*>& Columns);
    virtual void ReadGridCell(TColumnVo*) { }

    TDataSet* DataSet() const;
    TStream* FStream = nullptr;
    QList<TColumnVo*> FImpCols;
    bool Eos = false;

private:
    void FillImportColumns(TDBGridVoSelectionType Kind);
    //! The rows of the selection kind; answers whether the remaining rows are appended after them.
    bool ReadSelectedRows(TDBGridVoSelectionType Kind, int& Counter, bool& AppendMode, bool& InsertMode);
    void AppendRemainingRows(int Counter, bool AppendMode);
    static void PostIfEditing(TDataSet* DataSet);

    TCustomDBGridVo* FDBGridVo = nullptr;
    std::unique_ptr<IDBGridVoExportSourceVo> FSource;
};

//! Tab-separated text in an encoding (this platform's default, UTF-8, unless set); a leading
//! byte-order mark names the encoding instead.
class TDBGridVoImportAsText : public TDBGridVoImport
{
public:
    TDBGridVoImportAsText();
    ~TDBGridVoImportAsText() override;
    TExportImportEncodingVo Encoding() const { return FEncoding; }
    void SetEncoding(TExportImportEncodingVo Value) { FEncoding = Value; }

    void ImportFromStream(TStream* AStream, bool IsImportAll) override;

protected:
    void ReadPrefix() override;
    void ReadClosing() override;
    void ReadGridRow(const QList<TColumnVo*>& Columns) override;
    void ReadGridCell(TColumnVo* Column) override;
    //! The class name the invalid-format error starts with.
    virtual QString ErrorPrefix() const;

    void CheckState();
    void ReadCellText();
    //! After a cell character: takes the plain characters up to the next separator at once.
    void TakePlainRun();

    QChar FLastChar;
    TImportTextSreamState FLastState = itssNewLine;
    QString FLastString;
    bool FIgnoreAll = false;
    std::unique_ptr<TTextStreamReaderVo> FStringStream;

private:
    void AssignCell(TColumnVo* Column, const QString& Text);
    TExportImportEncodingVo FEncoding = eieAutoVo;
};

//! UTF-16 little-endian text with the same token rules.
class TDBGridVoImportAsUnicodeText : public TDBGridVoImportAsText
{
public:
    TDBGridVoImportAsUnicodeText() { SetEncoding(eieUnicodeVo); }

protected:
    QString ErrorPrefix() const override;
};

using TDBGridVoImportClass = std::function<std::unique_ptr<TDBGridVoImport>()>;

template <typename T>
TDBGridVoImportClass ImportClass()
{
    return [] { return std::unique_ptr<TDBGridVoImport>(std::make_unique<T>()); };
}

void ImportGridFromStream(const TDBGridVoImportClass& ImpClass, TCustomDBGridVo* Grid, TStream* Stream,
                          bool IsImportAll);
void ImportGridFromFile(const TDBGridVoImportClass& ImpClass, TCustomDBGridVo* Grid, const QString& FileName,
                        bool IsImportAll);

} // namespace vorlane
