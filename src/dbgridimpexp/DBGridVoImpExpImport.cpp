/*
 * The import walk of TDBGridVoImport: which records and columns receive the rows read from
 * the source for each selection kind, and how the rows left over are appended or inserted.
 *
 * Invariants: the dataset's controls come back on every path and the saved bookmark is
 * restored unless the import started in insert state (then the last added record stays
 * current); values posted before a failure stay posted; a single added row is left open in
 * its insert state for the user, two or more are posted.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/core/ScopeExit.h"
#include "platform/core/Streams.h"
#include "platform/db/DataSet.h"

namespace vorlane {
namespace {

// Yes is the default button. Any outcome other than Yes or All, closing the box included, comes
// back as No, which the text importers treat as a request to abort.
TDBGridVoImportErrorAnswerVo AskWithMessageBox(const QString& Message)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), Message);
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    QPushButton* all = box.addButton(QMessageBox::YesToAll);
    all->setText(QStringLiteral("All"));
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return ieaYesVo;
    return box.clickedButton() == all ? ieaAllVo : ieaNoVo;
}

// Holds the one prompt that all importers share. It is returned by reference so that
// SetDBGridVoImportErrorPrompt can replace it, and being a local static it is ready on first use.
TDBGridVoImportErrorPromptVo& ErrorPrompt()
{
    static TDBGridVoImportErrorPromptVo prompt = AskWithMessageBox;
    return prompt;
}

} // namespace

// Returns the previous prompt so that a caller can put it back later. An empty Prompt installs the
// message box again, so AskImportError always has something to call.
TDBGridVoImportErrorPromptVo SetDBGridVoImportErrorPrompt(TDBGridVoImportErrorPromptVo Prompt)
{
    TDBGridVoImportErrorPromptVo old = std::move(ErrorPrompt());
    ErrorPrompt() = Prompt ? std::move(Prompt) : TDBGridVoImportErrorPromptVo(AskWithMessageBox);
    return old;
}

TDBGridVoImportErrorAnswerVo AskImportError(const QString& Message)
{
    return ErrorPrompt()(Message);
}

TDBGridVoImport::TDBGridVoImport() = default;
TDBGridVoImport::~TDBGridVoImport() = default;

// Built on first use for the grid set at that moment, so SetDBGridVo has to come before any call
// that reaches this one.
IDBGridVoExportSourceVo* TDBGridVoImport::Source()
{
    if (!FSource)
        FSource = std::make_unique<TDBGridVoExportSourceVo>(FDBGridVo);
    return FSource.get();
}

TDataSet* TDBGridVoImport::DataSet() const
{
    return FDBGridVo ? FDBGridVo->DataSet() : nullptr;
}

// The stream lives only for this call, and other programs may read the file but not write to it
// meanwhile.
void TDBGridVoImport::ImportFromFile(const QString& FileName, bool IsImportAll)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    ImportFromStream(&stream, IsImportAll);
}

void TDBGridVoImport::ReadGridRow(const QList<TColumnVo*>& Columns)
{
    for (TColumnVo* column : Columns)
        ReadGridCell(column);
}

// Does nothing in other states, so callers need not know whether the last row changed anything.
void TDBGridVoImport::PostIfEditing(TDataSet* DataSet)
{
    if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
        DataSet->Post();
}

// Columns are matched to source cells by position, so the order of FImpCols decides where each
// cell lands.
void TDBGridVoImport::FillImportColumns(TDBGridVoSelectionType Kind)
{
    FImpCols.clear();
    const TColumnsVoList& visible = FDBGridVo->VisibleColumns();
    if (Kind == gstColumns) {
        FImpCols = Source()->SelectedColumns();
    } else if (Kind == gstRectangle) {
        TBookmark top, bottom;
        // These values describe an empty range, in case the call does not set them.
        int left = 0, right = -1;
        Source()->SelectionRect(top, bottom, left, right);
        FImpCols = DBGridVoVisibleColumnsBetween(FDBGridVo, left, right);
    } else {
        // Without a selection the import starts at the current column: with five visible columns
        // and index 2, columns 2, 3 and 4 are filled. A negative index counts as 0. Kinds other
        // than columns and rectangle start at the first column.
        const int from = Kind == gstNon ? std::max(0, FDBGridVo->SelectedIndex()) : 0;
        for (int i = from; i < visible.Count(); ++i)
            FImpCols.append(visible.Items(i));
    }
}

void TDBGridVoImport::ImportFromStream(TStream* AStream, bool IsImportAll)
{
    FStream = AStream;
    Eos = false;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    // Must come before the selection kind and the end-of-data state are read below, as both depend
    // on the cleared selection and the new position.
    if (IsImportAll) {
        Source()->ClearSelection();
        ds->First();
        if (FDBGridVo->VisibleColumns().Count() > 0)
            FDBGridVo->SetSelectedIndex(0);
    }
    bool appendMode = ds->Eof();
    bool insertMode = ds->State() == dsInsert;
    // Fixed now, because ReadSelectedRows may set insertMode later although the import did not
    // start in insert state.
    const bool restore = !insertMode;
    if (restore)
        FDBGridVo->SaveBookmark();
    ds->DisableControls();
    {
        // The bookmark goes back before the controls are enabled, so they wake up on the final
        // record. The guard also runs when reading throws, whereas ReadClosing below is then
        // skipped.
        TScopeExitVo guard([&] {
            if (restore)
                FDBGridVo->RestoreBookmark();
            ds->EnableControls();
        });
        const TDBGridVoSelectionType kind = Source()->SelectionType();
        FillImportColumns(kind);
        ReadPrefix();
        int counter = 0;
        // An open insert skips the selection walk altogether, and all rows go through
        // AppendRemainingRows. Otherwise the walk decides whether leftover rows may be added.
        const bool appendRest = insertMode || ReadSelectedRows(kind, counter, appendMode, insertMode);
        if (appendRest)
            AppendRemainingRows(counter, appendMode);
    }
    ReadClosing();
}

bool TDBGridVoImport::ReadSelectedRows(TDBGridVoSelectionType Kind, int& Counter, bool& AppendMode, bool& InsertMode)
{
    TDataSet* ds = DataSet();
    switch (Kind) {
    case gstRecordBookmarks:
        for (const TBookmark& bm : Source()->SelectedRows()) {
            ds->GotoBookmark(bm);
            ReadGridRow(FImpCols);
        }
        return true;
    case gstRectangle: {
        TBookmark top, bottom;
        int left = 0, right = 0;
        Source()->SelectionRect(top, bottom, left, right);
        ds->GotoBookmark(top);
        // The row is read before the comparison, so a rectangle whose top and bottom are the same
        // record still gets its one row. The Eof test ends the walk if bottom is never met.
        while (true) {
            ReadGridRow(FImpCols);
            if (ds->CompareBookmarks(ds->GetBookmark(), bottom) == 0)
                break;
            ds->Next();
            if (ds->Eof())
                break;
        }
        return true;
    }
    case gstNon: {
        // The rows go into the current record and the ones below it.
        // At least the current record, also when the cursor reports its end after Last.
        do {
            ReadGridRow(FImpCols);
            if (Eos)
                break;
            ds->Next();
            ++Counter;
        } while (!ds->Eof());
        // Counter is raised only after moving on, so a single source row leaves it at 0 and is not
        // posted here. With three rows and enough records it ends at 2, and the third record is
        // posted.
        if (Counter > 0)
            PostIfEditing(ds);
        // Without the append operation the remaining source rows are dropped.
        if (!FDBGridVo->AllowedOperations().Contains(alopAppendVo))
            return false;
        InsertMode = AppendMode = true;
        return true;
    }
    default:
        for (ds->First(); !ds->Eof(); ds->Next())
            ReadGridRow(FImpCols);
        return true;
    }
}

// Counter carries on from the rows already placed. Starting from an open insert with two source
// rows, the first fills the open record, the second is preceded by a post and a new record, and
// the final post sees Counter at 2.
void TDBGridVoImport::AppendRemainingRows(int Counter, bool AppendMode)
{
    TDataSet* ds = DataSet();
    while (!Eos) {
        if (Counter > 0)
            PostIfEditing(ds);
        // A record already open for insertion takes the first row.
        if (!(Counter == 0 && ds->State() == dsInsert)) {
            if (AppendMode)
                ds->Append();
            else
                ds->Insert();
        }
        ReadGridRow(FImpCols);
        // Insert puts a record before the current one, so the cursor steps past the row just
        // added; otherwise the rows would end up in reverse order.
        if (!AppendMode && !Eos)
            ds->Next();
        ++Counter;
    }
    if (Counter > 1)
        PostIfEditing(ds);
}

// Each call gets its own importer from the factory, destroyed on return or when an exception
// passes through.
void ImportGridFromStream(const TDBGridVoImportClass& ImpClass, TCustomDBGridVo* Grid, TStream* Stream,
                          bool IsImportAll)
{
    std::unique_ptr<TDBGridVoImport> importer = ImpClass();
    importer->SetDBGridVo(Grid);
    importer->ImportFromStream(Stream, IsImportAll);
}

void ImportGridFromFile(const TDBGridVoImportClass& ImpClass, TCustomDBGridVo* Grid, const QString& FileName,
                        bool IsImportAll)
{
    std::unique_ptr<TDBGridVoImport> importer = ImpClass();
    importer->SetDBGridVo(Grid);
    importer->ImportFromFile(FileName, IsImportAll);
}

} // namespace vorlane
