/*
 * The default behaviour object: the system menu of a bar, its actions, and the dialogs they
 * open. Menu actions hold their grid and bar weakly and run guarded, so neither a freed grid
 * nor an error escapes into the event loop.
 */
#include "dbaxisgrid/DBAxisGridVoCenter.h"
#include "editors/MemoEditFormsVo.h"
#include "settings/VorlaneLangConsts.h"

#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "editors/EditButtonsVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSet.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorlane {

namespace {

// Holds the one current object for both the getter and the setter. As a function-local static it
// is constructed on the first call, so it can be used from static initialisers of other units too.
// It starts out null.
std::unique_ptr<TDBAxisGridVoCenter>& CurrentCenter()
{
    static std::unique_ptr<TDBAxisGridVoCenter> center;
    return center;
}

using TMenuAction = void (TDBAxisGridVoCenter::*)(TCustomDBAxisGridVo*, TAxisBarVo*);

QAction* AddMenuAction(QMenu* Menu, const QString& Caption, bool Enabled, TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar,
                       TMenuAction Action)
{
    QAction* action = Menu->addAction(Caption);
    action->setEnabled(Enabled);
    QPointer<TCustomDBAxisGridVo> grid(Grid);
    QPointer<TAxisBarVo> bar(Bar);
    // Menu is the context object of the connection, so the connection ends with the menu.
    QObject::connect(action, &QAction::triggered, Menu, [grid, bar, Action] {
        if (!grid || !bar)
            return;
        // The behaviour object is looked up when the action fires, not when the menu is built, so
        // one installed in between gets the call. The member pointer dispatches virtually, so
        // overrides in a subclass are reached.
        try {
            (DBAxisGridVoCenter()->*Action)(grid.data(), bar.data());
        } catch (...) {
            HandleException();
        }
    });
    return action;
}

bool ClipboardHasValueFor(const TAxisBarVo* Bar)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    // A graphic bar takes only an image and other bars only text, so copied text leaves Paste
    // disabled on a picture bar.
    return Bar->GetBarType() == ctGraphicData ? data->hasImage() : data->hasText();
}

} // namespace

TDBAxisGridVoCenter::~TDBAxisGridVoCenter() = default;

TDBAxisGridVoCenter* DBAxisGridVoCenter()
{
    std::unique_ptr<TDBAxisGridVoCenter>& center = CurrentCenter();
    if (!center)
        center = std::make_unique<TDBAxisGridVoCenter>();
    return center.get();
}

std::unique_ptr<TDBAxisGridVoCenter> SetDBAxisGridVoCenter(std::unique_ptr<TDBAxisGridVoCenter> Center)
{
    std::unique_ptr<TDBAxisGridVoCenter>& current = CurrentCenter();
    // The old object is moved out before the new one goes in, so it survives for the caller. The
    // result is null when no object had been created yet.
    std::unique_ptr<TDBAxisGridVoCenter> previous = std::move(current);
    current = Center ? std::move(Center) : std::make_unique<TDBAxisGridVoCenter>();
    // Called on the new object after it is in place, so its own override of Changed runs and
    // repainting grids already find it.
    current->Changed();
    return previous;
}

void ResetDBAxisGridVoCenter()
{
    // The returned previous object is dropped here and thereby destroyed; pointers obtained
    // earlier from DBAxisGridVoCenter must not be used afterwards.
    SetDBAxisGridVoCenter(nullptr);
}

// --- Default actions of edit buttons -------------------------------------------------------------

namespace {

bool IsDropDownButton(const TEditButtonVo* Button)
{
    return Button->Style() == ebsDropDownVo || Button->Style() == ebsAltDropDownVo;
}

//! Where a menu or a form drops from: below the button's control, else below the current cell.
QRect DropRect(TCustomDBAxisGridVo* Grid, TEditButtonControlVo* Control)
{
    // Both branches give global coordinates, so a caller that needs grid coordinates has to map
    // them back.
    if (Control)
        return QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    const QRect cell = Grid->CellRect(Grid->Col(), Grid->Row());
    return QRect(Grid->mapToGlobal(cell.topLeft()), cell.size());
}

QByteArray PictureBytes(const QImage& Image)
{
    QByteArray bytes;
    // A null image yields an empty array and never reaches the encoder.
    if (Image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a memory buffer has no file name from which it could be derived.
    Image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

void TDBAxisGridVoCenter::EditButtonDefaultAction(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button,
                                                  TEditButtonControlVo* Control, bool IsMouseDown, bool& Handled)
{
    if (!Grid || !Bar || !Button)
        return;
    // Any button other than the bar's main one ends in this branch. A click, or a press without a
    // menu, leaves Handled as the caller passed it.
    if (Button != Bar->EditButton()) {
        if (IsMouseDown && Button->DropdownMenu()) {
            const QRect r = DropRect(Grid, Control);
            // QRect's bottom is its last row, so one pixel is added: a cell with top 100 and
            // height 20 has bottom 119, and the menu opens at 120. popup returns at once, so
            // Handled is set while the menu is still open.
            Button->DropdownMenu()->popup(r.bottomLeft() + QPoint(0, 1));
            Handled = true;
        }
        return;
    }
    const TAxisBarVoType type = Bar->GetBarType();
    TField* field = Bar->Field();
    // A graphic bar in text editing fails both tests, as its type is not ctCommon, and so gets no
    // default action. The same holds for common bars whose field is missing or not a string.
    if (type == ctGraphicData && !Bar->TextEditing())
        EditButtonDefaultActionForImage(Grid, Bar, Button, Control, IsMouseDown, Handled);
    else if (type == ctCommon && field && IsStringFieldType(field->DataType()))
        EditButtonDefaultActionText(Grid, Bar, Button, Control, IsMouseDown, Handled);
}

void TDBAxisGridVoCenter::EditButtonDefaultActionForImage(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar,
                                                          TEditButtonVo* Button, TEditButtonControlVo* Control,
                                                          bool IsMouseDown, bool& Handled)
{
    // Drop-down styles act on the press and the ellipsis on the click, so one press and release
    // does not trigger both.
    if (IsMouseDown && IsDropDownButton(Button)) {
        const QRect r = DropRect(Grid, Control);
        // DropRect answers in global coordinates, while the point is passed relative to the grid.
        Grid->PopupBarMenu(Bar, Grid->mapFromGlobal(r.bottomLeft() + QPoint(0, 1)));
        Handled = true;
    } else if (!IsMouseDown && Button->Style() == ebsEllipsisVo) {
        QImage picture = Bar->GetPictureFromBlobField().Image;
        // The picture is read-only only if the bar refuses modification and the grid or the bar is
        // marked read-only. A bar that merely cannot be edited as text, with both flags off, still
        // opens for changes.
        const bool readOnly = !Bar->CanModify(false) && (Grid->ReadOnly() || Bar->ReadOnly());
        // Set before the dialog, so a cancelled edit also counts as handled.
        Handled = true;
        if (!ExecutePictureEditor(Grid, Bar, picture, readOnly))
            return;
        // The field is fetched after the modal dialog, because events processed meanwhile may have
        // changed it. Edit comes last in the condition, so it is not called when an earlier check
        // has already refused.
        TField* field = Bar->Field();
        if (field && field->CanModify() && Grid->IsEditingAllowed() && Grid->DataLink()->Edit())
            Bar->SetValueAsVariant(picture.isNull() ? Null() : Variant(PictureBytes(picture)));
    }
}

void TDBAxisGridVoCenter::EditButtonDefaultActionText(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button,
                                                      TEditButtonControlVo* Control, bool IsMouseDown, bool& Handled)
{
    if (IsMouseDown && IsDropDownButton(Button)) {
        // Without a form the press stays unhandled.
        TDropDownFormCallParamsVo* params = Button->DropDownFormParams();
        if (!params || !params->HasDropDownForm())
            return;
        // From here on the press is used up, even if OnOpenDropDownForm cancels the form.
        Handled = true;
        bool cancel = false;
        if (Bar->OnOpenDropDownForm)
            Bar->OnOpenDropDownForm(Grid, Bar, Button, cancel);
        if (cancel)
            return;
        params->SetEditButton(Button);
        // The callback runs when the form closes, by which time the grid or bar may have been
        // destroyed; OnCloseDropDownForm is then skipped.
        QPointer<TAxisBarVo> bar(Bar);
        QPointer<TCustomDBAxisGridVo> grid(Grid);
        ShowDropDownFormVo(params, Bar, DropRect(Grid, Control), Control, [bar, grid, Button](bool Accepted) {
            if (bar && grid && bar->OnCloseDropDownForm)
                bar->OnCloseDropDownForm(grid, bar, Button, Accepted);
        });
    } else if (!IsMouseDown && Button->Style() == ebsEllipsisVo) {
        Handled = true;
        const bool editing = Grid->InplaceEditorVisible();
        // An open in-place editor may hold text that is not yet in the record, so its text takes
        // precedence over the bar's.
        QString text = editing ? Grid->InplaceEditor()->Text() : Bar->EditText();
        if (!ExecuteMemoEditor(Grid, Bar, text, !Bar->CanModify(false)))
            return;
        // The selection can move while the dialog is open, so the editor is used only if it still
        // belongs to this bar; otherwise the text goes to the bar directly.
        if (editing && Grid->SelectedAxisBar() == Bar) {
            Grid->InplaceEditor()->SetText(text); // the editor hands the change to the grid
            // Writes the text now instead of leaving it pending in the editor.
            Grid->UpdateData();
        } else if (Bar->CanModify(true)) {
            Bar->SetValueAsText(text);
        }
    }
}

// --- Menu ----------------------------------------------------------------------------------------

QMenu* TDBAxisGridVoCenter::FormSystemPopupMenuForColumn(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar)
{
    // The grid as parent deletes the menu at the latest when the grid goes.
    auto* menu = new QMenu(Grid);
    // True only with an existing field, which lets the later expressions use Bar->Field() behind
    // it without a null test.
    const bool active = Grid && Grid->DataSetActive() && Bar->Field();
    const bool modifiable = active && Bar->CanModify(false);
    const bool graphic = Bar->GetBarType() == ctGraphicData;
    // Whole values (pictures) are written even where the editor could not write them.
    const bool writable = active
                          && (modifiable
                              || (graphic && !Grid->ReadOnly() && !Bar->ReadOnly() && Bar->Field()->CanModify()
                                  && Grid->IsEditingAllowed()));
    // The enabled states are computed once, here, so a menu shown again later would not follow the
    // record or the clipboard. For a null field in a writable bar, Cut, Copy and Delete are
    // disabled and only Paste, or Load for pictures, can be enabled.
    const bool hasValue = active && !Bar->Field()->IsNull();
    AddMenuAction(menu, LibraryTexts()->Cut(), writable && hasValue, Grid, Bar, &TDBAxisGridVoCenter::MenuItemCut);
    AddMenuAction(menu, LibraryTexts()->Copy(), hasValue, Grid, Bar, &TDBAxisGridVoCenter::MenuItemCopy);
    AddMenuAction(menu, LibraryTexts()->Paste(), writable && ClipboardHasValueFor(Bar), Grid, Bar,
                  &TDBAxisGridVoCenter::MenuItemPaste);
    AddMenuAction(menu, LibraryTexts()->Delete(), writable && hasValue, Grid, Bar,
                  &TDBAxisGridVoCenter::MenuItemDelete);
    menu->addSeparator();
    if (graphic) {
        AddMenuAction(menu, QStringLiteral("Load..."), writable, Grid, Bar, &TDBAxisGridVoCenter::MenuItemLoad);
        AddMenuAction(menu, QStringLiteral("Save..."), hasValue, Grid, Bar, &TDBAxisGridVoCenter::MenuItemSave);
    }
    return menu;
}

// This and the following menu handlers work through the bar alone; the grid is passed for
// overrides. What they throw when started from the menu ends in the handler set up by
// AddMenuAction.
void TDBAxisGridVoCenter::MenuItemCut(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->CutValueToClipboard();
}
void TDBAxisGridVoCenter::MenuItemCopy(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->CopyValueToClipboard();
}
void TDBAxisGridVoCenter::MenuItemPaste(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->PasteValueFromClipboard();
}
void TDBAxisGridVoCenter::MenuItemDelete(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->ClearValue();
}
void TDBAxisGridVoCenter::MenuItemLoad(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->LoadFromFileDialog();
}
void TDBAxisGridVoCenter::MenuItemSave(TCustomDBAxisGridVo*, TAxisBarVo* Bar)
{
    Bar->SaveToFileDialog();
}

// --- Dialogs -------------------------------------------------------------------------------------

namespace {

QString FileFilterFor(const TAxisBarVo* Bar)
{
    // A null bar is accepted and gets the general filter.
    if (Bar && Bar->GetBarType() == ctGraphicData)
        return QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)");
    return QStringLiteral("All files (*)");
}

//! A dialog with OK and Cancel below Content.
QDialogButtonBox* AddOkCancel(QDialog& Dialog, QVBoxLayout* Layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    // Appends at the end of the layout, so the content has to be added before this call.
    Layout->addWidget(buttons);
    return buttons;
}

} // namespace

QString TDBAxisGridVoCenter::GetOpenFileName(QWidget* Parent, TAxisBarVo* Bar)
{
    return QFileDialog::getOpenFileName(Parent, QString(), QString(), FileFilterFor(Bar));
}

QString TDBAxisGridVoCenter::GetSaveFileName(QWidget* Parent, TAxisBarVo* Bar)
{
    return QFileDialog::getSaveFileName(Parent, QString(), QString(), FileFilterFor(Bar));
}

bool TDBAxisGridVoCenter::ExecuteMemoEditor(QWidget* Parent, TAxisBarVo*, QString& Text, bool ReadOnly)
{
    // The default editor takes no account of the bar; only overrides receive it.
    return ShowMemoEditWinVo(Parent, Text, ReadOnly);
}

bool TDBAxisGridVoCenter::ExecutePictureEditor(QWidget* Parent, TAxisBarVo* Bar, QImage& Picture, bool ReadOnly)
{
    // The dialog lives on the stack and owns the widgets created below, so they are freed on every
    // way out.
    QDialog dialog(Parent);
    dialog.setWindowTitle(Bar ? Bar->Title()->Caption() : QString());
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QLabel(&dialog);
    view->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    // Editing happens on a copy, so Picture is unchanged unless the dialog is accepted.
    QImage image = Picture;
    auto show = [&] { view->setPixmap(QPixmap::fromImage(image)); };
    show();
    auto* tools = new QHBoxLayout();
    auto* load = new QPushButton(QStringLiteral("Load..."), &dialog);
    auto* clear = new QPushButton(QStringLiteral("Clear"), &dialog);
    load->setEnabled(!ReadOnly);
    clear->setEnabled(!ReadOnly);
    tools->addWidget(load);
    tools->addWidget(clear);
    tools->addStretch();
    layout->addLayout(tools);
    // Capturing locals by reference works because exec below runs the dialog within this call, so
    // the clicks arrive while they still exist.
    QObject::connect(load, &QPushButton::clicked, &dialog, [&] {
        // Goes through the virtual method, so a subclass that answers file names also serves this
        // button.
        const QString name = GetOpenFileName(&dialog, Bar);
        QImage loaded;
        // The file is read into a separate image; a cancelled choice or an unreadable file keeps
        // the picture shown so far.
        if (!name.isEmpty() && loaded.load(name)) {
            image = loaded;
            show();
        }
    });
    QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
        // An accepted null image tells the caller that the picture was removed.
        image = QImage();
        show();
    });
    AddOkCancel(dialog, layout);
    dialog.resize(420, 360);
    // Read-only mode reports false even after OK, so the caller writes nothing back.
    if (dialog.exec() != QDialog::Accepted || ReadOnly)
        return false;
    Picture = image;
    return true;
}

void TDBAxisGridVoCenter::Changed()
{
    // The widget list needs a QApplication. Without one, for instance when an object is installed
    // before the application exists, there is nothing to repaint.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // update only schedules a repaint, so several changes in a row can end in one paint per grid.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* grid = qobject_cast<TCustomDBAxisGridVo*>(widget))
            grid->update();
}

} // namespace vorlane
