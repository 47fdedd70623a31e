#pragma once
/*
 * TCustomDBEditVo: the base of every data-aware edit box of the library, and TDBEditVo, the
 * published plain-text edit.
 *
 * The control is a composite: a frame around an inner editor (a masked single-line edit, or a
 * multi-line one when WordWrap is on), an optional image at its left and the edit buttons at its
 * right; a caption label beside it in the parent; a placeholder while it is empty; a drop-down
 * list of recently used texts; and drop-down forms opened from its buttons that exchange values
 * with the record. It binds one field through a TFieldDataLinkVo: the record's value is shown
 * (display text while the control is not focused, edit text while it is), a key that would
 * change the text first puts the dataset into edit mode (and is discarded when that fails), and
 * the text is written back when the record is updated, when the control loses the focus, or by
 * UpdateData. Unbound, it is a plain edit whose Value is its text (Null when empty).
 *
 * Invariants: the editor is the only child that takes the focus; the buttons box always holds
 * one control per visible button; a text that does not fit the mask is never written to the
 * field (the write raises EDBEditError with the place and leaves the field as it was).
 */
#include "drivers/DynVarsVo.h"
#include "editors/ControlLabelVo.h"
#include "editors/DatasetFieldValueListVo.h"
#include "editors/DropDownFormCallVo.h"
#include "editors/EditButtonsVo.h"
#include "editors/EmptyDataInfoVo.h"
#include "editors/ImageListVo.h"
#include "editors/MRUListVo.h"
#include "editors/MaskEditVo.h"
#include "platform/db/DataSource.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>

namespace vorlane {

class TMRUListboxVo;

//! The field link of an edit control.
class TFieldDataLinkVo : public TFieldDataLink
{
public:
    //! Assigns the field's text (the field parses it).
    void SetText(const QString& Value);
    void SetValue(const Variant& Value);
    //! Writes the control's pending change into the field (OnUpdateData) when there is one.
    void UpdateData() override { TFieldDataLink::UpdateData(); }
};

//! The image an edit control can show at the left of its text.
class TEditImageVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TImageListVo* Images READ Images WRITE SetImages)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("ImageIndex", "default -1")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default False")

public:
    explicit TEditImageVo(QObject* Parent = nullptr) : TPersistent(Parent) { }

    TImageListVo* Images() const { return FImages; }
    void SetImages(TImageListVo* Value)
    {
        FImages = Value;
        Changed();
    }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value)
    {
        FImageIndex = Value;
        Changed();
    }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value)
    {
        FVisible = Value;
        Changed();
    }
    //! Whether it takes room: visible with a list.
    bool Showing() const { return FVisible && FImages; }
    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    QPointer<TImageListVo> FImages;
    int FImageIndex = -1;
    bool FVisible = false;
};

//! The multi-line inner editor; paints over its viewport after itself, like TMaskEditVo.
class TDBEditMemoCoreVo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TDBEditMemoCoreVo(QWidget* Parent = nullptr) : QPlainTextEdit(Parent) { }
    std::function<void(QPainter& Canvas)> OnPaintOver;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

class TCustomDBEditVo : public QFrame, public IDropDownFormCallerVo
{
    Q_OBJECT

public:
    explicit TCustomDBEditVo(QWidget* Parent = nullptr);
    ~TCustomDBEditVo() override;

    // --- Binding ---------------------------------------------------------------------------------
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    const QString& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& Value);
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLinkVo* DataLink() const { return FDataLink.get(); }
    //! Bound: a data source is set.
    bool IsBound() const { return FDataLink->DataSource() != nullptr; }

    // --- Text and value --------------------------------------------------------------------------
    //! The text as a field stores it (see the mask engine for masked texts).
    QString Text() const;
    void SetText(const QString& Value);
    //! The text as shown (every place of a mask).
    QString EditText() const;
    //! The value: the field's for a bound control, else the text (Null when empty).
    Variant Value() const;
    //! Writes to the field of a bound control (putting the dataset into edit mode), else sets
    //! the text.
    void SetValue(const Variant& Value);
    //! The control's own mask; empty takes the field's.
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);
    //! The mask in use.
    QString ActualEditMask() const;
    //! Nothing entered (with a mask: the edit text is the mask's empty text).
    bool IsEmpty() const;
    bool Modified() const { return FModified; }
    //! Writes the edited value to the field (after checking the mask).
    void UpdateData();
    //! Drops the change: the record's value (or, unbound, the text before the change) again.
    void Undo();
    //! The text a copy of the control shows (display text).
    QString GetDisplayTextForPaintCopy() const;

    // --- Options ---------------------------------------------------------------------------------
    bool AlwaysShowBorder() const { return FAlwaysShowBorder; }
    void SetAlwaysShowBorder(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    //! Marks a required field that is empty.
    bool HighlightRequired() const { return FHighlightRequired; }
    void SetHighlightRequired(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    //! Shows the whole text as a tooltip when it does not fit.
    bool Tooltips() const { return FTooltips; }
    void SetTooltips(bool Value) { FTooltips = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    //! Several lines, wrapped: the editor becomes a multi-line one (without a mask).
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    // --- Parts -----------------------------------------------------------------------------------
    TControlLabelVo* ControlLabel() const { return FControlLabel; }
    TControlLabelLocationVo* ControlLabelLocation() const { return FControlLabelLocation.get(); }
    TControlEmptyDataInfoVo* EmptyDataInfo() const { return FEmptyDataInfo.get(); }
    TDynVarsVo* DynProps() const { return FDynProps; }
    TEditButtonVo* EditButton() const { return FEditButton.get(); }
    TEditButtonsVo* EditButtons() const { return FEditButtons; }
    TEditButtonsBoxVo* ButtonsBox() const { return FButtonsBox; }
    TEditButtonControlVo* GetEditButtonControlByEditButton(const TEditButtonVo* Button) const;
    //! The first visible, enabled button with DefaultAction, the main button first.
    TEditButtonVo* GetFirstDefaultActionEditButton() const;
    TMRUListVo* MRUList() const { return FMRUList.get(); }
    TMRUListboxVo* MRUListbox() const { return FMRUListbox; }
    TImageListVo* Images() const { return FEditImage->Images(); }
    void SetImages(TImageListVo* Value) { FEditImage->SetImages(Value); }
    TEditImageVo* EditImage() const { return FEditImage.get(); }
    //! The inner editor: the masked line edit, or the multi-line editor with WordWrap.
    QWidget* Editor() const;
    TMaskEditVo* LineEditor() const { return FLineEditor; }
    TDBEditMemoCoreVo* MemoEditor() const { return FMemoEditor; }
    //! Pixels from the control's top to its text's baseline.
    int TextBaseline() const;
    //! Scales fonts and sizes by M / D.
    void ChangeScale(int M, int D);
    //! The client rectangle the editor and buttons share.
    QRect InnerRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // --- Events ----------------------------------------------------------------------------------
    std::function<void(TCustomDBEditVo* Sender)> OnChange;
    //! Before the text goes into the field: change Text or Value, pick which is written
    //! (UseText), or write it yourself (Handled).
    std::function<void(TCustomDBEditVo* Sender, QString& Text, Variant& Value, bool& UseText, bool& Handled)>
        OnUpdateData;
    //! A drop-down form of Button closed (Accepted: OK and written back).
    std::function<void(TCustomDBEditVo* Sender, TEditButtonVo* Button, bool Accepted)> OnCloseDropDownForm;

    // --- IDropDownFormCallerVo -------------------------------------------------------------------
    QWidget* DropDownFormCallerControl() override { return this; }
    TField* DropDownFormField() override { return Field(); }
    TDataSet* DropDownFormDataSet() override { return FDataLink->DataSet(); }
    Variant DropDownFormValue() override { return Value(); }
    void SetDropDownFormValue(const Variant& V) override { SetValue(V); }

    //! Runs the click of Button: its OnClick or action, else its menu, its drop-down form, or
    //! the control's own default.
    void ClickEditButton(TEditButtonVo* Button);

protected:
    //! The record's value changed: show it.
    virtual void DataChanged();
    //! Writes the text (or value) into the field.
    virtual void InternalUpdatePostData();
    //! What an unhandled button click does (the base: drops the recent-texts list down).
    virtual void DefaultEditButtonClick(TEditButtonVo* Button);
    //! A button press (and each repeat of an up/down button); the base does nothing.
    virtual void EditButtonDown(TEditButtonVo* Button, bool TopButton, bool& AutoRepeat);
    //! The key rules; true when the key was consumed.
    virtual bool EditorKeyPress(QKeyEvent* Event);
    //! The user changed the text.
    virtual void UserChangedText();

    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    void CreateEditor();
    void UpdateLayout();
    void UpdateButtons();
    int FrameWidth() const;
    bool BorderShowing() const;
    bool EditorFocused() const;
    //! Shows a text in the editor without counting it as the user's change.
    void ShowText(const QString& Value);
    QString EditorText() const;
    void SetModifiedState(bool Value);
    //! Puts a bound control's dataset into edit mode; false when that is not possible.
    bool CanChangeText();
    void UpdateEditorReadOnly();
    void PaintPlaceholder(QPainter& Canvas, const QRect& Client, int TextMargin);
    bool ShowsRequiredMark() const;
    void EditorFocusOut();
    void DropDownMRUList();
    void FillFieldValues(TStrings* Items);
    void ShowDropDownForm(TEditButtonVo* Button);
    bool TooltipEvent(QHelpEvent* Event);

    std::unique_ptr<TFieldDataLinkVo> FDataLink;
    std::unique_ptr<TEditButtonVo> FEditButton;
    TEditButtonsVo* FEditButtons = nullptr; // Qt child (a collection is owned by its owner)
    std::unique_ptr<TMRUListVo> FMRUList;
    TDynVarsVo* FDynProps = nullptr; // Qt child
    std::unique_ptr<TControlEmptyDataInfoVo> FEmptyDataInfo;
    std::unique_ptr<TControlLabelLocationVo> FControlLabelLocation;
    std::unique_ptr<TEditImageVo> FEditImage;
    std::unique_ptr<TDatasetFieldValueListVo> FFieldValueList; // made for the first generated list
    QPointer<TControlLabelVo> FControlLabel;                   // freed here unless its parent went first
    TControlLabelKeeperVo* FLabelKeeper = nullptr;             // Qt child
    TEditButtonsBoxVo* FButtonsBox = nullptr;                  // Qt child
    TMaskEditVo* FLineEditor = nullptr;                        // Qt child (single line)
    TDBEditMemoCoreVo* FMemoEditor = nullptr;                  // Qt child (WordWrap)
    TMRUListboxVo* FMRUListbox = nullptr;                      // Qt child, made on first drop-down
    QString FEditMask;
    QString FUndoText;
    TAlignment FAlignment = taLeftJustify;
    bool FAlwaysShowBorder = false;
    bool FFlat = false;
    bool FHighlightRequired = false;
    bool FReadOnly = false;
    bool FTooltips = false;
    bool FWantTabs = false;
    bool FWantReturns = false;
    bool FWordWrap = false;
    bool FModified = false;
    bool FShowingText = false;
    bool FHot = false;
};

//! The data-aware text edit.
class TDBEditVo : public TCustomDBEditVo
{
    Q_OBJECT
    Q_PROPERTY(bool AlwaysShowBorder READ AlwaysShowBorder WRITE SetAlwaysShowBorder)
    Q_CLASSINFO("AlwaysShowBorder", "default False")
    Q_PROPERTY(vorlane::TControlLabelVo* ControlLabel READ ControlLabel)
    Q_PROPERTY(vorlane::TControlLabelLocationVo* ControlLabelLocation READ ControlLabelLocation)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vorlane::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(vorlane::TDynVarsVo* DynProps READ DynProps)
    Q_PROPERTY(vorlane::TEditButtonVo* EditButton READ EditButton)
    Q_PROPERTY(vorlane::TEditButtonsVo* EditButtons READ EditButtons)
    Q_PROPERTY(vorlane::TControlEmptyDataInfoVo* EmptyDataInfo READ EmptyDataInfo)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_CLASSINFO("Flat", "default False")
    Q_PROPERTY(bool HighlightRequired READ HighlightRequired WRITE SetHighlightRequired)
    Q_CLASSINFO("HighlightRequired", "default False")
    Q_PROPERTY(vorlane::TImageListVo* Images READ Images WRITE SetImages)
    Q_PROPERTY(vorlane::TMRUListVo* MRUList READ MRUList)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ReadOnly", "default False")
    Q_PROPERTY(bool Tooltips READ Tooltips WRITE SetTooltips)
    Q_CLASSINFO("Tooltips", "default False")
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_CLASSINFO("WantTabs", "default False")
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_CLASSINFO("WantReturns", "default False")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("WordWrap", "default False")
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    using TCustomDBEditVo::TCustomDBEditVo;
};

} // namespace vorlane
