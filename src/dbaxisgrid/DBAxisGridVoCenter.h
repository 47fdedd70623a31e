#pragma once
/*
 * TDBAxisGridVoCenter: the process-wide behaviour object the data-aware axis grids consult for
 * their default actions: the system pop-up menu of a bar and its menu actions, the default
 * action of a bar's edit button, and the dialogs those actions open (file names, the memo and
 * picture editors). An application changes a default by installing a subclass; tests install
 * one that answers the dialogs and reset the original afterwards.
 *
 * Invariants: there is always exactly one current object; SetDBAxisGridVoCenter hands the
 * previous one back to the caller, who owns it from then on; the menu an action runs from
 * refers to its grid and bar weakly, so a grid freed while its menu is open runs nothing.
 */
#include <QImage>
#include <QString>
#include <memory>

class QMenu;
class QWidget;

namespace vorlane {

class TAxisBarVo;
class TCustomDBAxisGridVo;
class TEditButtonControlVo;
class TEditButtonVo;

class TDBAxisGridVoCenter
{
public:
    TDBAxisGridVoCenter() = default;
    virtual ~TDBAxisGridVoCenter();
    TDBAxisGridVoCenter(const TDBAxisGridVoCenter&) = delete;
    TDBAxisGridVoCenter& operator=(const TDBAxisGridVoCenter&) = delete;

    // --- Default actions of edit buttons --------------------------------------------------------
    //! Runs when a button with DefaultAction was pressed (IsMouseDown) or clicked and no handler
    //! took it: extra buttons drop their menu down; the main button of a graphic bar without
    //! text editing acts on the picture, that of a common text bar on the text; others nothing.
    virtual void EditButtonDefaultAction(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button,
                                         TEditButtonControlVo* Control, bool IsMouseDown, bool& Handled);
    //! A drop-down button's press pops the bar's menu up below the button; an ellipsis click
    //! opens the picture editor and assigns an accepted picture.
    virtual void EditButtonDefaultActionForImage(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button,
                                                 TEditButtonControlVo* Control, bool IsMouseDown, bool& Handled);
    //! A drop-down button's press shows the button's drop-down form; an ellipsis click opens the
    //! memo editor on the editor text and writes an accepted text.
    virtual void EditButtonDefaultActionText(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar, TEditButtonVo* Button,
                                             TEditButtonControlVo* Control, bool IsMouseDown, bool& Handled);

    // --- Pop-up menu of a bar ------------------------------------------------------------------
    //! A new menu (owned by the caller) with "Cut", "Copy", "Paste", "Delete", a separator and,
    //! for graphic bars, "Load..." and "Save...", each enabled as the bar allows.
    virtual QMenu* FormSystemPopupMenuForColumn(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemCut(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemCopy(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemPaste(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemDelete(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemLoad(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);
    virtual void MenuItemSave(TCustomDBAxisGridVo* Grid, TAxisBarVo* Bar);

    // --- Dialogs ---------------------------------------------------------------------------------
    //! The file to load into a bar, or an empty text when the user cancels.
    virtual QString GetOpenFileName(QWidget* Parent, TAxisBarVo* Bar);
    //! The file to save a bar's value to, or an empty text when the user cancels.
    virtual QString GetSaveFileName(QWidget* Parent, TAxisBarVo* Bar);
    //! Edits a text in a dialog; true when accepted (Text then holds the result).
    virtual bool ExecuteMemoEditor(QWidget* Parent, TAxisBarVo* Bar, QString& Text, bool ReadOnly);
    //! Edits a picture in a dialog; true when accepted (Picture then holds the result).
    virtual bool ExecutePictureEditor(QWidget* Parent, TAxisBarVo* Bar, QImage& Picture, bool ReadOnly);

    //! Something grids read from the object changed: every grid repaints.
    virtual void Changed();
};

//! The current behaviour object (created on first use).
TDBAxisGridVoCenter* DBAxisGridVoCenter();
//! Installs Center (a null pointer puts a new default object in place) and returns the
//! previous object.
std::unique_ptr<TDBAxisGridVoCenter> SetDBAxisGridVoCenter(std::unique_ptr<TDBAxisGridVoCenter> Center);
//! Puts a fresh default object in place (tests).
void ResetDBAxisGridVoCenter();

} // namespace vorlane
