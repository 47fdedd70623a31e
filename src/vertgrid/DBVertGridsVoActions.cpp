/*
 * TCustomDBVertGridVo: the edit actions (copy, cut, paste, select all) and the record actions
 * (insert, delete with its confirmation). Each action has a check that its key and any menu
 * can share; the deletion asks through the injectable confirmation, so nothing blocks in tests.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "platform/db/DataSet.h"
#include "settings/VorlaneLangConsts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vorlane {

QString TCustomDBVertGridVo::SelectionText() const
{
    QStringList lines;
    auto rowLine = [](TFieldRowVo* Row) { return Row->RowLabel()->Caption() + QLatin1Char('\t') + Row->DisplayText(); };
    switch (FSelection->SelectionType()) {
    case vgstRowsVo:
    case vgstAllVo:
        for (int r = FirstDataRow(); r < RowCount(); ++r)
            if (TFieldRowVo* row = FieldRowAt(r); row && FSelection->RowSelected(row))
                lines.append(rowLine(row));
        break;
    case vgstRectangleVo:
        for (int r = FSelection->RectTop(); r <= FSelection->RectBottom(); ++r)
            if (TFieldRowVo* row = FieldRowAt(r))
                lines.append(row->DisplayText());
        break;
    case vgstNonVo:
        if (TFieldRowVo* row = CurrentFieldRow())
            return row->DisplayText();
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

bool TCustomDBVertGridVo::CanCopySelection() const
{
    return DataSetActive() && (FSelection->SelectionType() != vgstNonVo || CurrentFieldRow());
}

void TCustomDBVertGridVo::CopySelection() const
{
    if (!CanCopySelection())
        return;
    if (FSelection->SelectionType() == vgstNonVo) {
        // One cell: its own form (a graphic field copies its picture).
        CurrentFieldRow()->CopyValueToClipboard();
        return;
    }
    QGuiApplication::clipboard()->setText(SelectionText());
}

bool TCustomDBVertGridVo::CanPaste() const
{
    TFieldRowVo* row = CurrentFieldRow();
    return row && DataSetActive() && row->CanModify(false);
}

void TCustomDBVertGridVo::PasteToCurrentCell()
{
    if (CanPaste())
        CurrentFieldRow()->PasteValueFromClipboard();
}

bool TCustomDBVertGridVo::CanCut() const
{
    return CanPaste();
}

void TCustomDBVertGridVo::CutCurrentCell()
{
    if (CanCut())
        CurrentFieldRow()->CutValueToClipboard();
}

bool TCustomDBVertGridVo::CanSelectAll() const
{
    return CardRowCount() > 0 && !FAllowedSelections.IsEmpty();
}

void TCustomDBVertGridVo::SelectAllCells()
{
    if (!CanSelectAll())
        return;
    if (FAllowedSelections.Contains(vgstAllVo))
        FSelection->SelectAll();
    else if (FAllowedSelections.Contains(vgstRowsVo))
        FSelection->SelectGridRowRange(FirstDataRow(), RowCount() - 1);
    else
        FSelection->SetRectangle(FirstDataRow(), RowCount() - 1);
}

bool TCustomDBVertGridVo::CanDeleteRecord() const
{
    TDataSet* ds = DataSet();
    return !ReadOnly() && DataSetActive() && !ds->IsEmpty() && ds->CanModify()
           && AllowedOperations().Contains(alopDeleteVo);
}

bool TCustomDBVertGridVo::CanInsertRecord() const
{
    TDataSet* ds = DataSet();
    return !ReadOnly() && DataSetActive() && ds->CanModify() && FVHOptions.Contains(dgvhEditing)
           && AllowedOperations().Contains(alopInsertVo);
}

bool TCustomDBVertGridVo::DeleteCurrentRecord()
{
    if (!CanDeleteRecord())
        return false;
    if (FVHOptions.Contains(dgvhConfirmDelete) && !Confirm(DeleteRecordQuestionVo()))
        return false;
    DataSet()->Delete();
    return true;
}

bool TCustomDBVertGridVo::Confirm(const QString& Question)
{
    if (FConfirmation)
        return FConfirmation(this, Question);
    TVorlaneLanguageConsts* texts = LibraryTexts();
    QMessageBox box(QMessageBox::Question, texts->ConfirmCaptionVo(), Question, QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.button(QMessageBox::Ok)->setText(texts->OKButtonVo());
    box.button(QMessageBox::Cancel)->setText(texts->CancelButtonVo());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

} // namespace vorlane
