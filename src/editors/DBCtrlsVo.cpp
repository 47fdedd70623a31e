/*
 * The data-aware edit: construction, binding, text and value, options and parts; keys, buttons
 * and drop-downs are in DBCtrlsVoKeys.cpp, layout and painting in DBCtrlsVoPaint.cpp.
 */
#include "editors/DBCtrlsVo.h"

#include "drivers/DynVarsVo.h"
#include "grid/GridToolCtrlsVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QPainter>
#include <utility>

namespace vorlane {

// ---- TFieldDataLinkVo, TDBEditMemoCoreVo -------------------------------------------------------

void TFieldDataLinkVo::SetText(const QString& Value)
{
    if (TField* F = Field())
        F->SetText(Value);
}

void TFieldDataLinkVo::SetValue(const Variant& Value)
{
    if (TField* F = Field())
        F->SetValue(Value);
}

void TDBEditMemoCoreVo::paintEvent(QPaintEvent* Event)
{
    QPlainTextEdit::paintEvent(Event);
    if (OnPaintOver) {
        QPainter Canvas(viewport());
        OnPaintOver(Canvas);
    }
}

// ---- Construction ------------------------------------------------------------------------------

TCustomDBEditVo::TCustomDBEditVo(QWidget* Parent)
    : QFrame(Parent),
      FDataLink(std::make_unique<TFieldDataLinkVo>()),
      FEditButton(std::make_unique<TEditButtonVo>(this, false)),
      FMRUList(std::make_unique<TMRUListVo>()),
      FEmptyDataInfo(std::make_unique<TControlEmptyDataInfoVo>()),
      FControlLabelLocation(std::make_unique<TControlLabelLocationVo>()),
      FEditImage(std::make_unique<TEditImageVo>())
{
    setAttribute(Qt::WA_Hover);
    setFrameStyle(QFrame::NoFrame);
    FEditButtons = new TEditButtonsVo(this);
    FDynProps = new TDynVarsVo(this);
    FButtonsBox = new TEditButtonsBoxVo(this);
    FButtonsBox->SetButtons(FEditButton.get(), FEditButtons);
    FButtonsBox->OnButtonClick = [this](TEditButtonVo* B, TEditButtonControlVo*) { ClickEditButton(B); };
    FButtonsBox->OnButtonDown = [this](TEditButtonVo* B, TEditButtonControlVo*, bool Top, bool& AutoRepeat) {
        EditButtonDown(B, Top, AutoRepeat);
    };
    FEditButton->OnChanged = [this](TEditButtonVo*) { UpdateButtons(); };
    FEditButtons->OnChanged = [this](TEditButtonsVo*) { UpdateButtons(); };
    FEditImage->OnChange = [this] { UpdateLayout(); };
    FMRUList->OnFillAutogenItems = [this](TMRUListVo*, TStrings* Items) { FillFieldValues(Items); };
    FEmptyDataInfo->OnChange = [this](TCustomControlEmptyDataInfoVo*) {
        if (QWidget* E = Editor())
            E->update();
    };

    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TFieldDataLink*) { DataChanged(); };
    FDataLink->OnEditingChange = [this](TFieldDataLink*) { UpdateEditorReadOnly(); };
    FDataLink->OnActiveChange = [this](TFieldDataLink*) { UpdateEditorReadOnly(); };
    FDataLink->OnUpdateData = [this](TFieldDataLink*) { InternalUpdatePostData(); };

    FControlLabel = new TControlLabelVo(this);
    FLabelKeeper = new TControlLabelKeeperVo(this, FControlLabel, FControlLabelLocation.get(),
                                             [this] { return TextBaseline(); });
    FControlLabel->OnChange = [this](TControlLabelVo*) { FLabelKeeper->UpdateLabel(); };
    FControlLabelLocation->OnChange = [this](TControlLabelLocationVo*) { FLabelKeeper->UpdateLabel(); };

    CreateEditor();
    resize(121, sizeHint().height());
}

TCustomDBEditVo::~TCustomDBEditVo()
{
    // Parts that call back into the control go first, while it is still whole.
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnEditingChange = nullptr;
    FDataLink->OnActiveChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
    FDataLink->SetDataSource(nullptr);
    delete FLabelKeeper;
    FLabelKeeper = nullptr;
    delete FControlLabel.data();
    if (QWidget* E = Editor())
        E->removeEventFilter(this);
    delete std::exchange(FLineEditor, nullptr);
    delete std::exchange(FMemoEditor, nullptr);
    delete std::exchange(FMRUListbox, nullptr);
    FEditButtons->OnChanged = nullptr;
    FEditButton->OnChanged = nullptr;
    delete std::exchange(FButtonsBox, nullptr);
    delete std::exchange(FEditButtons, nullptr);
}

void TCustomDBEditVo::CreateEditor()
{
    const QString Keep = FLineEditor || FMemoEditor ? Text() : QString();
    QWidget* Old = Editor();
    if (Old) {
        Old->removeEventFilter(this);
        QObject::disconnect(Old, nullptr, this, nullptr);
        Old->deleteLater();
        Old->hide();
        FLineEditor = nullptr;
        FMemoEditor = nullptr;
    }
    QWidget* E = nullptr;
    if (FWordWrap) {
        FMemoEditor = new TDBEditMemoCoreVo(this);
        FMemoEditor->setFrameStyle(QFrame::NoFrame);
        FMemoEditor->setTabChangesFocus(!FWantTabs);
        FMemoEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        FMemoEditor->OnPaintOver = [this](QPainter& Canvas) {
            PaintPlaceholder(Canvas, FMemoEditor->viewport()->rect(), 4);
        };
        connect(FMemoEditor, &QPlainTextEdit::textChanged, this, [this] {
            if (!FShowingText)
                UserChangedText();
            if (OnChange)
                OnChange(this);
        });
        E = FMemoEditor;
    } else {
        FLineEditor = new TMaskEditVo(this);
        FLineEditor->setFrame(false);
        FLineEditor->SetEditMask(ActualEditMask());
        FLineEditor->OnCanChange = [this] { return CanChangeText(); };
        FLineEditor->OnPaintOver = [this](QPainter& Canvas) {
            const QMargins M = FLineEditor->textMargins();
            PaintPlaceholder(Canvas, FLineEditor->rect().marginsRemoved(M), 2);
        };
        connect(FLineEditor, &TMaskEditVo::EditChanged, this, [this] { UserChangedText(); });
        connect(FLineEditor, &QLineEdit::textChanged, this, [this] {
            if (OnChange)
                OnChange(this);
        });
        E = FLineEditor;
    }
    E->installEventFilter(this);
    setFocusProxy(E);
    if (FControlLabel)
        FControlLabel->SetFocusTarget(E);
    ShowText(Keep);
    SetAlignment(FAlignment);
    UpdateEditorReadOnly();
    E->show();
    UpdateLayout();
}

QWidget* TCustomDBEditVo::Editor() const
{
    return FLineEditor ? static_cast<QWidget*>(FLineEditor) : FMemoEditor;
}

// ---- Binding -----------------------------------------------------------------------------------

void TCustomDBEditVo::SetDataSource(TDataSource* Value)
{
    FDataLink->SetDataSource(Value);
    UpdateEditorReadOnly();
    DataChanged();
}

void TCustomDBEditVo::SetDataField(const QString& Value)
{
    FDataLink->SetFieldName(Value);
    UpdateEditorReadOnly();
    DataChanged();
}

void TCustomDBEditVo::DataChanged()
{
    if (!IsBound())
        return;
    if (FLineEditor)
        FLineEditor->SetEditMask(ActualEditMask());
    const TField* F = Field();
    QString Shown;
    if (F && !F->IsNull()) {
        // Edit text while the user can edit, display text otherwise; a mask shows edit text.
        const bool Editing = EditorFocused() && FDataLink->CanModify();
        Shown = Editing || !ActualEditMask().isEmpty() ? F->Text() : F->DisplayText();
    }
    ShowText(Shown);
    SetModifiedState(false);
    update();
}

// ---- Text and value ----------------------------------------------------------------------------

void TCustomDBEditVo::ShowText(const QString& Value)
{
    // The same text again keeps the caret and selection (a record entering edit mode resends it).
    if (Editor() && EditorText() == Value)
        return;
    FShowingText = true;
    if (FLineEditor) {
        FLineEditor->SetText(Value);
        FLineEditor->setModified(false);
    } else if (FMemoEditor && FMemoEditor->toPlainText() != Value) {
        FMemoEditor->setPlainText(Value);
    }
    FShowingText = false;
    if (QWidget* E = Editor())
        E->update();
}

QString TCustomDBEditVo::EditorText() const
{
    return FLineEditor ? FLineEditor->Text() : FMemoEditor ? FMemoEditor->toPlainText() : QString();
}

QString TCustomDBEditVo::Text() const
{
    return EditorText();
}

void TCustomDBEditVo::SetText(const QString& Value)
{
    ShowText(Value);
    if (!IsBound()) {
        SetModifiedState(false);
    } else if (FDataLink->Editing()) {
        SetModifiedState(true);
        FDataLink->Modified();
    }
}

QString TCustomDBEditVo::EditText() const
{
    return FLineEditor ? FLineEditor->EditText() : EditorText();
}

Variant TCustomDBEditVo::Value() const
{
    if (IsBound() && Field() && !FModified)
        return Field()->Value();
    return IsEmpty() ? Null() : Variant(Text());
}

void TCustomDBEditVo::SetValue(const Variant& Value)
{
    if (IsBound() && Field()) {
        if (CanChangeText())
            FDataLink->SetValue(Value);
        return;
    }
    ShowText(Value.IsNullOrEmpty() ? QString() : Value.AsString());
    SetModifiedState(false);
}

void TCustomDBEditVo::SetEditMask(const QString& Value)
{
    FEditMask = Value;
    if (FLineEditor)
        FLineEditor->SetEditMask(ActualEditMask());
    update();
}

QString TCustomDBEditVo::ActualEditMask() const
{
    if (FWordWrap)
        return QString();
    if (!FEditMask.isEmpty() || !Field())
        return FEditMask;
    return Field()->EditMask();
}

bool TCustomDBEditVo::IsEmpty() const
{
    return FLineEditor ? FLineEditor->IsEmpty() : EditorText().isEmpty();
}

void TCustomDBEditVo::SetModifiedState(bool Value)
{
    FModified = Value;
    // Undo goes back to the text of the last unmodified moment.
    if (!Value)
        FUndoText = EditorText();
}

void TCustomDBEditVo::UpdateData()
{
    if (!FModified)
        return;
    if (IsBound()) {
        InternalUpdatePostData();
        return;
    }
    if (FLineEditor && !IsEmpty())
        FLineEditor->ValidateEdit();
    if (FMRUList->AutoAdd())
        FMRUList->Add(Text());
    SetModifiedState(false);
}

void TCustomDBEditVo::InternalUpdatePostData()
{
    if (!Field())
        return;
    const bool Empty = IsEmpty();
    if (FLineEditor && !Empty)
        FLineEditor->ValidateEdit();
    QString T = Text();
    Variant V = Empty ? Null() : Variant(T);
    bool UseText = true;
    bool Handled = false;
    if (OnUpdateData)
        OnUpdateData(this, T, V, UseText, Handled);
    if (!Handled) {
        if (!UseText)
            FDataLink->SetValue(V);
        else if (Empty || T.isEmpty())
            Field()->Clear();
        else
            FDataLink->SetText(T);
    }
    if (FMRUList->AutoAdd())
        FMRUList->Add(T);
    SetModifiedState(false);
}

void TCustomDBEditVo::Undo()
{
    if (IsBound()) {
        FDataLink->Reset();
        return;
    }
    ShowText(FUndoText);
    SetModifiedState(false);
}

QString TCustomDBEditVo::GetDisplayTextForPaintCopy() const
{
    if (IsBound() && Field() && !FModified)
        return Field()->IsNull() ? QString() : Field()->DisplayText();
    return EditText();
}

bool TCustomDBEditVo::CanChangeText()
{
    if (FReadOnly)
        return false;
    if (!IsBound())
        return true;
    try {
        return FDataLink->Edit();
    } catch (...) {
        HandleException();
        return false;
    }
}

void TCustomDBEditVo::UserChangedText()
{
    if (IsBound() && !FDataLink->Editing() && !CanChangeText()) {
        // The record cannot take the change (a paste from a menu, a drop): show its value again.
        DataChanged();
        return;
    }
    SetModifiedState(true);
    if (IsBound())
        FDataLink->Modified();
    update();
    if (FMRUList->Active())
        DropDownMRUList();
}

void TCustomDBEditVo::UpdateEditorReadOnly()
{
    const bool Locked = FReadOnly || (IsBound() && Field() && !FDataLink->CanModify());
    if (FLineEditor)
        FLineEditor->setReadOnly(Locked);
    if (FMemoEditor)
        FMemoEditor->setReadOnly(Locked);
}

bool TCustomDBEditVo::EditorFocused() const
{
    const QWidget* E = Editor();
    return E && E->hasFocus();
}

void TCustomDBEditVo::EditorFocusOut()
{
    try {
        if (IsBound()) {
            if (FModified)
                FDataLink->UpdateRecord();
        } else {
            UpdateData();
        }
    } catch (...) {
        HandleException();
        return; // the text stays as typed, for the user to correct
    }
    if (IsBound() && !FModified)
        DataChanged();
}

// ---- Options -----------------------------------------------------------------------------------

void TCustomDBEditVo::SetAlwaysShowBorder(bool Value)
{
    FAlwaysShowBorder = Value;
    UpdateLayout();
}

void TCustomDBEditVo::SetFlat(bool Value)
{
    FFlat = Value;
    FButtonsBox->SetFlat(Value);
    UpdateLayout();
}

void TCustomDBEditVo::SetHighlightRequired(bool Value)
{
    FHighlightRequired = Value;
    update();
}

void TCustomDBEditVo::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    UpdateEditorReadOnly();
}

void TCustomDBEditVo::SetWantTabs(bool Value)
{
    FWantTabs = Value;
    if (FMemoEditor)
        FMemoEditor->setTabChangesFocus(!Value);
}

void TCustomDBEditVo::SetWordWrap(bool Value)
{
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    CreateEditor();
}

void TCustomDBEditVo::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    const Qt::Alignment H = Value == taLeftJustify    ? Qt::AlignLeft
                            : Value == taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
    if (FLineEditor)
        FLineEditor->setAlignment(H | Qt::AlignVCenter);
}

TEditButtonControlVo* TCustomDBEditVo::GetEditButtonControlByEditButton(const TEditButtonVo* Button) const
{
    return FButtonsBox->GetEditButtonControlByEditButton(Button);
}

TEditButtonVo* TCustomDBEditVo::GetFirstDefaultActionEditButton() const
{
    auto Usable = [](const TEditButtonVo* B) { return B->Visible() && B->Enabled() && B->DefaultAction(); };
    if (Usable(FEditButton.get()))
        return FEditButton.get();
    for (int I = 0; I < FEditButtons->Count(); ++I)
        if (Usable(FEditButtons->Items(I)))
            return FEditButtons->Items(I);
    return nullptr;
}

void TCustomDBEditVo::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    QFont F = font();
    if (F.pointSizeF() > 0)
        F.setPointSizeF(F.pointSizeF() * M / D);
    else
        F.setPixelSize(std::max(1, F.pixelSize() * M / D));
    setFont(F);
    for (int I = 0; I < FEditButtons->Count(); ++I)
        if (TEditButtonVo* B = FEditButtons->Items(I); B->Width() > 0)
            B->SetWidth(B->Width() * M / D);
    if (FEditButton->Width() > 0)
        FEditButton->SetWidth(FEditButton->Width() * M / D);
    setGeometry(x() * M / D, y() * M / D, width() * M / D, height() * M / D);
}

} // namespace vorlane
