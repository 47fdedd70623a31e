#pragma once
/*
 * TAxisBarVo: one bar of a data-aware axis grid (a column of the data grid, a row of the
 * vertical grid), bound to one field. It decides how the bar's cells are shown (display text,
 * check box, image, picture), edited (edit text, key and pick lists, lookups, next value) and
 * written back, and it runs the default cascade: a property reads its own value when its
 * assigned-value flag is set, else the grid's bar defaults, else the field's or the grid's value.
 * TGridAxisBarsVo is the owned collection of bars; TAxisBarsVoList a non-owning list of them.
 *
 * Invariants:
 *  - a flag of AssignedValues() is set exactly when its property was written (or read from a
 *    stream); only assigned values that differ from their default are streamed;
 *  - Stored() is false only for bars the grid created itself; the collection is customized
 *    exactly when its first bar is stored;
 *  - the bound field is a weak reference: a freed field reads as none and is found again by
 *    name;
 *  - reading a value (display text, check-box state, CanModify(false), …) never changes the
 *    dataset; only the writing operations and CanModify(true) may put it into edit state.
 */
#include "common/GraphicProvidersVo.h"
#include "common/VorlaneVCL.h"
#include "dbaxisgrid/AxisBarButtonsVo.h"
#include "dbaxisgrid/AxisBarLookupVo.h"
#include "dbaxisgrid/AxisBarParamsVo.h"
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "editors/DropDownFormCallVo.h"
#include "editors/SpecRowVo.h"
#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/core/WeakRef.h"

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>

// The meta-object code needs the classes the published pointers name.
Q_MOC_INCLUDE("drivers/DynVarsVo.h")
Q_MOC_INCLUDE("editors/ImageListVo.h")
Q_MOC_INCLUDE("editors/MRUListVo.h")

namespace vorlane {

class TCustomDBAxisGridVo;
class TDataSet;
class TDynVarsVo;
class TField;
class TGridAxisBarsVo;
class TImageListVo;
class TMRUListVo;
class TStream;

class TAxisBarVo : public TCollectionItem, public IDropDownFormCallerVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment RESET ResetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")
    Q_PROPERTY(bool AlwaysShowEditButton READ AlwaysShowEditButton WRITE SetAlwaysShowEditButton RESET
                   ResetAlwaysShowEditButton)
    Q_CLASSINFO("AlwaysShowEditButton", "stored IsAlwaysShowEditButtonStored")
    Q_PROPERTY(bool AutoDropDown READ AutoDropDown WRITE SetAutoDropDown RESET ResetAutoDropDown)
    Q_CLASSINFO("AutoDropDown", "stored IsAutoDropDownStored")
    Q_PROPERTY(vorlane::TBiDiModeVo BiDiMode READ BiDiMode WRITE SetBiDiMode RESET ResetBiDiMode)
    Q_CLASSINFO("BiDiMode", "stored IsBiDiModeStored")
    Q_PROPERTY(bool CaseInsensitiveTextSearch READ CaseInsensitiveTextSearch WRITE SetCaseInsensitiveTextSearch)
    Q_CLASSINFO("CaseInsensitiveTextSearch", "default True")
    // The edit buttons' glyphs have no stream form yet, so the buttons are not streamed; the main
    // button's visibility and style travel in ButtonStyle.
    Q_PROPERTY(vorlane::TCellButtonsVo* CellButtons READ CellButtons STORED false)
    Q_PROPERTY(bool CellDataIsLink READ CellDataIsLink WRITE SetCellDataIsLink)
    Q_CLASSINFO("CellDataIsLink", "default False")
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE SetCheckboxes RESET ResetCheckboxes)
    Q_CLASSINFO("Checkboxes", "stored IsCheckboxesStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(bool DblClickNextVal READ DblClickNextVal WRITE SetDblClickNextVal RESET ResetDblClickNextVal)
    Q_CLASSINFO("DblClickNextVal", "stored IsDblClickNextValStored")
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(vorlane::TColumnDropDownBoxVo* DropDownBox READ DropDownBox)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_CLASSINFO("DropDownRows", "default 7")
    Q_PROPERTY(vorlane::TSpecRowVo* DropDownSpecRow READ DropDownSpecRow)
    Q_PROPERTY(
        bool DropDownShowTitles READ DropDownShowTitles WRITE SetDropDownShowTitles RESET ResetDropDownShowTitles)
    Q_CLASSINFO("DropDownShowTitles", "stored IsDropDownShowTitlesStored")
    Q_PROPERTY(bool DropDownSizing READ DropDownSizing WRITE SetDropDownSizing RESET ResetDropDownSizing)
    Q_CLASSINFO("DropDownSizing", "stored IsDropDownSizingStored")
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_CLASSINFO("DropDownWidth", "default 0")
    Q_PROPERTY(vorlane::TDynVarsVo* DynProps READ DynProps)
    Q_PROPERTY(vorlane::TAxisBarMainEditButtonVo* EditButton READ EditButton STORED false)
    Q_PROPERTY(vorlane::TAxisBarEditButtonsVo* EditButtons READ EditButtons STORED false)
    Q_PROPERTY(vorlane::TCellButtonStyleVo ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_CLASSINFO("ButtonStyle", "stored IsButtonStyleStored")
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis RESET ResetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "stored IsEndEllipsisStored")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(bool HighlightRequired READ HighlightRequired WRITE SetHighlightRequired RESET ResetHighlightRequired)
    Q_CLASSINFO("HighlightRequired", "stored IsHighlightRequiredStored")
    Q_PROPERTY(vorlane::TImageListVo* ImageList READ ImageList WRITE SetImageList)
    Q_PROPERTY(vorlane::TImeModeVo ImeMode READ ImeMode WRITE SetImeMode RESET ResetImeMode)
    Q_CLASSINFO("ImeMode", "stored IsImeModeStored")
    Q_PROPERTY(QString ImeName READ ImeName WRITE SetImeName RESET ResetImeName)
    Q_CLASSINFO("ImeName", "stored IsImeNameStored")
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_CLASSINFO("Increment", "stored IsIncrementStored")
    Q_PROPERTY(vorlane::TStrings* KeyList READ KeyList WRITE SetKeyList)
    Q_PROPERTY(vorlane::TTextLayout Layout READ Layout WRITE SetLayout RESET ResetLayout)
    Q_CLASSINFO("Layout", "stored IsLayoutStored")
    Q_PROPERTY(bool LimitTextToListValues READ LimitTextToListValues WRITE SetLimitTextToListValues)
    Q_CLASSINFO("LimitTextToListValues", "stored LimitTextToListValuesStored")
    Q_PROPERTY(QString LookupDisplayFields READ LookupDisplayFields WRITE SetLookupDisplayFields RESET
                   ResetLookupDisplayFields)
    Q_CLASSINFO("LookupDisplayFields", "stored IsLookupDisplayFieldsStored")
    Q_PROPERTY(vorlane::TAxisBarLookupDataVo* LookupParams READ LookupParams)
    Q_PROPERTY(vorlane::TMRUListVo* MRUList READ MRUList)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int NotInKeyListIndex READ NotInKeyListIndex WRITE SetNotInKeyListIndex)
    Q_CLASSINFO("NotInKeyListIndex", "default -1")
    Q_PROPERTY(vorlane::TStrings* PickList READ PickList WRITE SetPickList)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly RESET ResetReadOnly)
    Q_CLASSINFO("ReadOnly", "stored IsReadOnlyStored")
    Q_PROPERTY(bool ShowImageAndText READ ShowImageAndText WRITE SetShowImageAndText)
    Q_CLASSINFO("ShowImageAndText", "default False")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("Tag", "default 0")
    Q_PROPERTY(bool TextEditing READ TextEditing WRITE SetTextEditing RESET ResetTextEditing)
    Q_CLASSINFO("TextEditing", "stored IsTextEditingStored")
    Q_PROPERTY(vorlane::TAxisBarTitleVo* Title READ Title)
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips RESET ResetToolTips)
    Q_CLASSINFO("ToolTips", "stored IsToolTipsStored")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default True")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap RESET ResetWordWrap)
    Q_CLASSINFO("WordWrap", "stored IsWordWrapStored")

public:
    // --- Events ------------------------------------------------------------------------------------
    using TUpdateDataEvent =
        std::function<void(TAxisBarVo* Sender, QString& Text, Variant& Value, bool& UseText, bool& Handled)>;
    using TGetCellParamsEvent = std::function<void(TAxisBarVo* Sender, bool EditMode, TColCellParamsVo& Params)>;
    using TNotInListEvent = std::function<void(TAxisBarVo* Sender, const QString& NewText, bool& RecheckInList)>;
    using TEditButtonClickEvent = std::function<void(TAxisBarVo* Sender, bool& Handled)>;
    using TEditButtonDownEvent =
        std::function<void(TAxisBarVo* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)>;
    using TCellDataLinkClickEvent = std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* Column)>;
    //! Before a drop-down form opens from the bar's button; Handled keeps it closed.
    using TOpenDropDownFormEvent =
        std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button, bool& Handled)>;
    using TCloseDropDownFormEvent =
        std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button, bool Accept)>;

    Q_INVOKABLE explicit TAxisBarVo(TCollection* Collection = nullptr);
    ~TAxisBarVo() override;

    // --- Identity and binding ----------------------------------------------------------------------
    TGridAxisBarsVo* Bars() const;
    //! The grid of the bar's collection, or nullptr.
    TCustomDBAxisGridVo* Grid() const;
    //! The grid's dataset, or nullptr.
    TDataSet* DataSet() const;
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    //! The bound field, found by name on first use once the grid's dataset is active or has
    //! persistent fields; nullptr when there is none.
    TField* Field() const;
    //! Binds a field (or none): stores its name; a bar the grid created gets all defaults back.
    void SetField(TField* Value);
    //! Binds the field named FieldName in the grid's dataset (none when it has no such field).
    void BindField();
    //! False for bars the grid created itself (they are not streamed).
    bool Stored() const { return FStored; }
    void SetStored(bool Value) { FStored = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    QString DisplayName() const override;

    // --- Assigned values ---------------------------------------------------------------------------
    TAxisBarVoValues AssignedValues() const { return FAssignedValues; }
    bool IsAssigned(TAxisBarVoValue Value) const { return FAssignedValues.Contains(Value); }
    //! Forgets every assigned value (the bar's and its title's).
    virtual void RestoreDefaults();

    // --- Cascaded properties (own value when assigned, else the default) ---------------------------
    //! The field's alignment, left without a field.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    void ResetAlignment() { Unassign(cvAlignment); }
    Q_INVOKABLE bool IsAlignmentStored() const;
    bool AlwaysShowEditButton() const;
    void SetAlwaysShowEditButton(bool Value);
    void ResetAlwaysShowEditButton() { Unassign(cvAlwaysShowEditButton); }
    Q_INVOKABLE bool IsAlwaysShowEditButtonStored() const;
    bool AutoDropDown() const;
    void SetAutoDropDown(bool Value);
    void ResetAutoDropDown() { Unassign(cvAutoDropDown); }
    Q_INVOKABLE bool IsAutoDropDownStored() const;
    //! The grid's reading direction.
    TBiDiModeVo BiDiMode() const;
    void SetBiDiMode(TBiDiModeVo Value);
    void ResetBiDiMode() { Unassign(cvBiDiMode); }
    Q_INVOKABLE bool IsBiDiModeStored() const;
    //! True for boolean fields.
    bool Checkboxes() const;
    void SetCheckboxes(bool Value);
    void ResetCheckboxes() { Unassign(cvCheckboxes); }
    Q_INVOKABLE bool IsCheckboxesStored() const;
    //! The grid's colour (window colour without a grid).
    TColor Color() const;
    void SetColor(TColor Value);
    void ResetColor() { Unassign(cvColor); }
    Q_INVOKABLE bool IsColorStored() const;
    bool DblClickNextVal() const;
    void SetDblClickNextVal(bool Value);
    void ResetDblClickNextVal() { Unassign(cvDblClickNextVal); }
    Q_INVOKABLE bool IsDblClickNextValStored() const;
    bool DropDownShowTitles() const;
    void SetDropDownShowTitles(bool Value);
    void ResetDropDownShowTitles() { Unassign(cvDropDownShowTitles); }
    Q_INVOKABLE bool IsDropDownShowTitlesStored() const;
    bool DropDownSizing() const;
    void SetDropDownSizing(bool Value);
    void ResetDropDownSizing() { Unassign(cvDropDownSizing); }
    Q_INVOKABLE bool IsDropDownSizingStored() const;
    bool EndEllipsis() const;
    void SetEndEllipsis(bool Value);
    void ResetEndEllipsis() { Unassign(cvEndEllipsis); }
    Q_INVOKABLE bool IsEndEllipsisStored() const;
    //! The grid's font (the bar's own without a grid).
    QFont Font() const;
    void SetFont(const QFont& Value);
    void ResetFont() { Unassign(cvFont); }
    Q_INVOKABLE bool IsFontStored() const;
    bool HighlightRequired() const;
    void SetHighlightRequired(bool Value);
    void ResetHighlightRequired() { Unassign(cvHighlightRequired); }
    Q_INVOKABLE bool IsHighlightRequiredStored() const;
    TImeModeVo ImeMode() const;
    void SetImeMode(TImeModeVo Value);
    void ResetImeMode() { Unassign(cvImeMode); }
    Q_INVOKABLE bool IsImeModeStored() const;
    QString ImeName() const;
    void SetImeName(const QString& Value);
    void ResetImeName() { Unassign(cvImeName); }
    Q_INVOKABLE bool IsImeNameStored() const;
    TTextLayout Layout() const;
    void SetLayout(TTextLayout Value);
    void ResetLayout() { Unassign(cvLayout); }
    Q_INVOKABLE bool IsLayoutStored() const;
    //! The lookup field's result field.
    QString LookupDisplayFields() const;
    void SetLookupDisplayFields(const QString& Value);
    void ResetLookupDisplayFields() { Unassign(cvLookupDisplayFields); }
    Q_INVOKABLE bool IsLookupDisplayFieldsStored() const;
    //! True when the grid or the field is read-only.
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    void ResetReadOnly() { Unassign(cvReadOnly); }
    Q_INVOKABLE bool IsReadOnlyStored() const;
    //! False for key-image-list, check-box and graphic bars.
    bool TextEditing() const;
    void SetTextEditing(bool Value);
    void ResetTextEditing() { Unassign(cvTextEditing); }
    Q_INVOKABLE bool IsTextEditingStored() const;
    bool ToolTips() const;
    void SetToolTips(bool Value);
    void ResetToolTips() { Unassign(cvToolTips); }
    Q_INVOKABLE bool IsToolTipsStored() const;
    //! True for string, memo, wide string and large-text fields.
    bool WordWrap() const;
    void SetWordWrap(bool Value);
    void ResetWordWrap() { Unassign(cvWordWrap); }
    Q_INVOKABLE bool IsWordWrapStored() const;

    // --- Plain properties --------------------------------------------------------------------------
    bool CaseInsensitiveTextSearch() const { return FCaseInsensitiveTextSearch; }
    void SetCaseInsensitiveTextSearch(bool Value) { FCaseInsensitiveTextSearch = Value; }
    bool CellDataIsLink() const { return FCellDataIsLink; }
    void SetCellDataIsLink(bool Value);
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    TColumnDropDownBoxVo* DropDownBox() const { return FDropDownBox; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    //! The special first row of the bar's lookup list (a "none" entry); a visible one whose value
    //! is the record's key shows its text in the cell.
    TSpecRowVo* DropDownSpecRow() const { return FDropDownSpecRow; }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
    TDynVarsVo* DynProps() const { return FDynProps; }
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value) { FEditMask = Value; }
    //! Not owned; images shown by key (key-image-list bars) or beside the text.
    TImageListVo* ImageList() const;
    void SetImageList(TImageListVo* Value);
    //! The step of next value (up-down buttons, double click).
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    Q_INVOKABLE bool IsIncrementStored() const { return FIncrement != 1.0; }
    //! Stored values, one entry per pick text (an entry may hold several ';'-separated values
    //! for check boxes).
    TStrings* KeyList() const { return FKeyList; }
    void SetKeyList(TStrings* Value);
    bool LimitTextToListValues() const;
    void SetLimitTextToListValues(bool Value);
    Q_INVOKABLE bool LimitTextToListValuesStored() const { return FLimitTextToListValuesStored; }
    TAxisBarLookupDataVo* LookupParams() const { return FLookupParams; }
    //! The pick-list index shown for a value missing from KeyList; -1 shows nothing.
    int NotInKeyListIndex() const { return FNotInKeyListIndex; }
    void SetNotInKeyListIndex(int Value);
    TStrings* PickList() const { return FPickList; }
    void SetPickList(TStrings* Value);
    //! Not owned; the bar's own pop-up menu (the grid forms the system menu when none).
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    bool ShowImageAndText() const { return FShowImageAndText; }
    void SetShowImageAndText(bool Value);
    TAxisBarTitleVo* Title() const { return FTitle; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // --- Buttons -----------------------------------------------------------------------------------
    TAxisBarMainEditButtonVo* EditButton() const { return FEditButton; }
    TAxisBarEditButtonsVo* EditButtons() const { return FEditButtons; }
    TCellButtonsVo* CellButtons() const { return FCellButtons; }
    //! The main button as a style: cbsAuto while its visibility follows the bar, cbsNone when
    //! hidden, else its style. Writing sets visibility and style (cbsAuto: back to following).
    TCellButtonStyleVo ButtonStyle() const;
    void SetButtonStyle(TCellButtonStyleVo Value);
    Q_INVOKABLE bool IsButtonStyleStored() const { return FEditButtonVisibleStored; }
    //! Whether the main button shows: as set, or by default for lookups, data lists, writable
    //! pick and key-pick lists, writable date and time fields, and assigned drop-down forms.
    bool EditButtonVisible() const;
    bool DefaultEditButtonVisible() const;
    //! Width of the main button when it shows, else 0.
    int EditButtonWidth() const;
    //! Width of the main and the extra editor buttons that show.
    int EditButtonsWidth() const;
    //! The recently used texts the editor offers.
    TMRUListVo* MRUList() const { return FMRUList; }

    // --- Drop-down forms (the bar is the caller of its buttons' forms) ----------------------------
    QWidget* DropDownFormCallerControl() override;
    TField* DropDownFormField() override { return Field(); }
    TDataSet* DropDownFormDataSet() override { return DataSet(); }
    Variant DropDownFormValue() override { return EditValue(); }
    //! Writes a form's result (dataset into edit).
    void SetDropDownFormValue(const Variant& Value) override;

    // --- Kind and texts ----------------------------------------------------------------------------
    //! The first of: check boxes, lookup, data list, graphic (with DrawGraphicData), pick list
    //! without key list, image list without ShowImageAndText, key and pick list, common.
    TAxisBarVoType GetBarType() const;
    //! The text a cell shows for the current record; empty while the dataset is not active.
    QString DisplayText() const;
    //! The text the editor starts with.
    QString EditText() const;
    //! The editor's value as a variant (the field's value for plain bars).
    Variant EditValue() const;
    QString GetTextValue(bool IsDisplayText) const { return IsDisplayText ? DisplayText() : EditText(); }
    //! The field's value formatted by DisplayFormat, or its display text without one.
    QString FormatFieldDisplayText(TField* AField) const;
    //! A looked-up value as the lookup display field and DisplayFormat show it.
    QString FormatLookupValue(const Variant& Value, TField* DisplayField) const;

    // --- Check boxes and images --------------------------------------------------------------------
    //! Unchecked without a field or an active dataset.
    Qt::CheckState GetCheckboxState() const;
    Qt::CheckState CheckboxState() const { return GetCheckboxState(); }
    //! Writes the state (puts the dataset into edit); a missing key-list entry writes Null.
    void SetCheckboxState(Qt::CheckState Value);
    //! The image of the current value, NotInKeyListIndex when none; -1 without field.
    int GetImageIndex() const;

    // --- Writing -----------------------------------------------------------------------------------
    //! Writes a text (and its value) through OnUpdateData, the lookup keys or the field.
    void SetValueAsText(const QString& Text);
    void SetValueAsVariant(const Variant& Value);
    //! Whether the current cell may be modified; with TryEdit a positive answer puts the dataset
    //! into edit state and the answer becomes whether it is now editing.
    bool CanModify(bool TryEdit) const;
    //! Whether the editor accepts a typed character.
    bool CanEditAcceptKey(QChar Key) const;
    //! The characters of a pasted text the editor accepts.
    QString GetAcceptableEditText(const QString& InputEditText) const;
    //! Clears the value (dataset into edit).
    void ClearValue();
    //! Steps to the next value (Step > 0) or the previous one (Step < 0); see the class notes.
    void SetNextFieldValue(double Step);
    //! Opens the bar's drop-down (selecting it and showing the editor first).
    void DropDown();
    //! Filters a list dataset to the records whose list field (or, with
    //! ListSourceAutoFilterAllColumns, any listed field) begins with or contains Text, as
    //! ListSourceAutoFilterType says, ignoring case; an empty Text removes the filter. The
    //! dataset's own OnFilterRecord is kept and put back when the filter goes.
    void DefaultDropDownBoxApplyTextFilter(TDataSet* ListDataSet, const QString& ListFieldNames, const QString& Text);
    //! The pick-list index of Text (case by CaseInsensitiveTextSearch), -1 when absent.
    int LocatePickList(const QString& Text) const;
    //! Whether the cell text wraps: the bar's WordWrap while the grid's rows allow it.
    bool CurLineWordWrap() const;

    // --- Clipboard and files -----------------------------------------------------------------------
    //! The picture of graphic bars, else the edit text.
    void CopyValueToClipboard() const;
    void CutValueToClipboard();
    void PasteValueFromClipboard();
    //! Asks for a file (through the behaviour object) and loads it into the field.
    void LoadFromFileDialog();
    void SaveToFileDialog() const;
    //! Reads a file into a blob field (a picture for graphic bars, else bytes or text).
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

    // --- Pictures ----------------------------------------------------------------------------------
    //! The picture stored in the bound blob field: the desktop-database header is skipped when
    //! valid; bytes that are no image give an empty picture.
    TGraphicVo GetPictureFromBlobField() const;

    // --- Cell data links ---------------------------------------------------------------------------
    //! The cell's text acts as a link (CellDataIsLink, or TextIsLink from the cell parameters).
    bool GetCellDataIsLink(const TColCellParamsVo* Params = nullptr) const;
    bool GetCellImageIsLink(const TColCellParamsVo* Params = nullptr) const;
    //! Margins the editor and the cell text keep from the cell's edges (left-placed cell buttons,
    //! right-placed ones and edit buttons).
    virtual int GetCellEditorLeftMargin() const;
    virtual int GetCellEditorRightMargin() const;

    // --- Copying -----------------------------------------------------------------------------------
    void Assign(const TPersistent* Source) override;

    // --- Events ------------------------------------------------------------------------------------
    TUpdateDataEvent OnUpdateData;
    TGetCellParamsEvent OnGetCellParams;
    TNotInListEvent OnNotInList;
    TEditButtonClickEvent OnEditButtonClick;
    TEditButtonDownEvent OnEditButtonDown;
    TCellDataLinkClickEvent OnCellDataLinkClick;
    TOpenDropDownFormEvent OnOpenDropDownForm;
    TCloseDropDownFormEvent OnCloseDropDownForm;

    //! Tells the collection; AllItems for changes that affect the layout.
    void BarChanged(bool AllItems);

protected:
    void Unassign(TAxisBarVoValue Value);
    //! Writes Value and marks it assigned (a change only when not yet assigned or different).
    template <typename T>
    void AssignValue(TAxisBarVoValue Flag, T& Field, const T& Value, bool AllItems = false);
    //! Writes a property without an assigned-value flag, telling the collection when it changed.
    template <typename T>
    void SetPlain(T& Field, const T& Value, bool AllItems = false);
    //! OnGetCellParams asked about editing: the read-only and text-editing answers.
    void GetEditModeCellParams(TColCellParamsVo& Params) const;

private:
    friend class TAxisBarTitleVo;
    friend class TCustomDBAxisGridVo;
    friend class TGridAxisBarsVo;

    bool FieldReadOnly() const;
    bool NextValueFromList(const TStrings* List, double Step, QString& Text) const;
    void WriteNextValue(double Step);
    void WriteTextOrVariant(QString Text, Variant Value, bool UseText);
    bool IsTextKeyMatch(const QString& Text, const QString& Entry) const;
    TField* FindFieldByName() const;
    void ListChanged();
    void EditButtonChanged();

    TAlignment FAlignment = taLeftJustify;
    bool FAlwaysShowEditButton = false;
    TAxisBarVoValues FAssignedValues;
    bool FAutoDropDown = false;
    TBiDiModeVo FBiDiMode = bdLeftToRight;
    bool FCaseInsensitiveTextSearch = true;
    bool FCellDataIsLink = false;
    bool FCheckboxes = false;
    TColor FColor = clWindow;
    bool FDblClickNextVal = false;
    QString FDisplayFormat;
    TColumnDropDownBoxVo* FDropDownBox = nullptr; // Qt child
    int FDropDownRows = 7;
    bool FDropDownShowTitles = false;
    bool FDropDownSizing = false;
    TSpecRowVo* FDropDownSpecRow = nullptr; // Qt child
    int FDropDownWidth = 0;
    TDynVarsVo* FDynProps = nullptr; // Qt child
    QString FEditMask;
    bool FEndEllipsis = false;
    mutable TWeakRefVo<TField> FField;
    QString FFieldName;
    QFont FFont;
    bool FHighlightRequired = false;
    QPointer<TImageListVo> FImageList;
    double FIncrement = 1.0;
    TImeModeVo FImeMode = imDontCare;
    QString FImeName;
    TStrings* FKeyList = nullptr; // Qt child
    TTextLayout FLayout = tlTop;
    TAxisBarMainEditButtonVo* FEditButton = nullptr; // Qt child
    TAxisBarEditButtonsVo* FEditButtons = nullptr;   // Qt child
    TCellButtonsVo* FCellButtons = nullptr;          // Qt child
    TMRUListVo* FMRUList = nullptr;                  // Qt child
    bool FEditButtonVisibleStored = false;
    // The list dataset this bar filters and the filter handler it had before.
    QPointer<TDataSet> FFilteredList;
    std::function<void(TDataSet*, bool&)> FSavedFilterRecord;
    bool FSavedFiltered = false;
    mutable bool FEditButtonVisibleSeen = false;
    mutable bool FSyncingEditButton = false;
    bool FLimitTextToListValues = false;
    bool FLimitTextToListValuesStored = false;
    TAxisBarLookupDataVo* FLookupParams = nullptr; // Qt child
    QString FLookupDisplayFields;
    QString FName;
    int FNotInKeyListIndex = -1;
    TStrings* FPickList = nullptr; // Qt child
    QPointer<QMenu> FPopupMenu;
    bool FReadOnly = false;
    bool FShowImageAndText = false;
    bool FStored = true;
    int FTag = 0;
    bool FTextEditing = true;
    TAxisBarTitleVo* FTitle = nullptr; // Qt child
    bool FToolTips = false;
    bool FVisible = true;
    bool FWordWrap = false;
};

//! A bar under its column name; the data grid's columns derive from it.
class TBaseColumnVo : public TAxisBarVo
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TBaseColumnVo(TCollection* Collection = nullptr) : TAxisBarVo(Collection) { }
};

//! A non-owning, ordered list of bars (the visible bars, selections).
class TAxisBarsVoList : public TPointerListVo<TAxisBarVo>
{
};

class TGridAxisBarsVo : public TCollection
{
    Q_OBJECT

public:
    TGridAxisBarsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner = nullptr);

    TCustomDBAxisGridVo* Grid() const { return FGrid; }
    TAxisBarVo* Items(int Index) const { return ItemsAs<TAxisBarVo>(Index); }
    //! A new stored bar at the end.
    TAxisBarVo* Add();

    //! csCustomized exactly when there are bars and the first one is stored.
    TDBGridBarsState State() const;
    //! csCustomized makes one stored bar per field the grid shows; csDefault clears the bars.
    void SetState(TDBGridBarsState Value);
    //! One stored bar per visible field of the grid's dataset, after the existing ones or
    //! instead of them.
    void AddAllBars(bool DeleteExisting);
    void RebuildBars() { AddAllBars(true); }
    //! Every bar forgets its assigned values.
    void RestoreDefaults();
    //! The bar with that Name (ignoring case), or nullptr.
    TAxisBarVo* FindBarByName(const QString& Name) const;
    QStringList GetBarNames() const;
    //! The dataset's activity changed: bars rebind and forget cached lookups.
    void ActiveChanged();

    // --- Streaming ---------------------------------------------------------------------------------
    //! The bars in the component-stream form (binary unless Text).
    void SaveToStream(TStream* Stream, bool Text = false) const;
    void SaveToFile(const QString& FileName, bool Text = false) const;
    //! Replaces the bars by those of a stream of either form. A stream that does not read leaves
    //! the bars as they were (EReadError, or the stream's own error).
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);

    void Assign(const TPersistent* Source) override;

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TCustomDBAxisGridVo* FGrid;
};

//! The bar collection under column names.
class TBaseColumnsVo : public TGridAxisBarsVo
{
    Q_OBJECT

public:
    using TGridAxisBarsVo::TGridAxisBarsVo;
    TBaseColumnVo* Items(int Index) const { return ItemsAs<TBaseColumnVo>(Index); }
    void AddAllColumns(bool DeleteExisting) { AddAllBars(DeleteExisting); }
    void RebuildColumns() { RebuildBars(); }
    TBaseColumnVo* FindColumnByName(const QString& Name) const
    {
        return static_cast<TBaseColumnVo*>(FindBarByName(Name));
    }
    QStringList GetColumnNames() const { return GetBarNames(); }
};

} // namespace vorlane
