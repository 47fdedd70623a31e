#pragma once
/*
 * TMaskEditVo: a single-line edit that follows an edit mask (see MaskEditEngineVo.h) instead
 * of Qt's input masks. Without a mask it is a plain line edit. With one, every key that changes
 * the text goes through the engine: typing overwrites and skips literals, Backspace and Delete
 * blank places, paste (keys and context menu) fills places; the caret is the one-character
 * selection the engine keeps, also after a mouse click.
 *
 * Invariants: while masked, text() is the engine's edit text and the selection is the engine's;
 * OnPaintOver runs after the edit has painted (the placeholder of the edit controls uses it).
 */
#include "editors/MaskEditEngineVo.h"

#include <QLineEdit>
#include <functional>

namespace vorlane {

class TMaskEditVo : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMaskEditVo(QWidget* Parent = nullptr);

    const QString& EditMask() const { return FEditMask; }
    //! A new mask keeps the text as Text reads it.
    void SetEditMask(const QString& Value);
    bool IsMasked() const { return FState.Mask().IsMasked(); }
    const TEditMaskVo& Mask() const { return FState.Mask(); }

    //! What the control shows (all places when masked).
    QString EditText() const { return text(); }
    void SetEditText(const QString& Value);
    //! The text without blanks (and without literals when the mask does not save them).
    QString Text() const;
    void SetText(const QString& Value);
    //! True when nothing was entered.
    bool IsEmpty() const;
    //! Raises EDBEditError and puts the caret on the first place that does not fit.
    void ValidateEdit();

    //! Runs after the edit has painted itself, with a painter on the edit.
    std::function<void(QPainter& Canvas)> OnPaintOver;
    //! Asked before a key that would change the text; false discards the key.
    std::function<bool()> OnCanChange;

signals:
    //! The user changed the text (typing, deleting, pasting).
    void EditChanged();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    //! Handles a key through the engine; false for keys it leaves to the line edit.
    bool MaskedKey(QKeyEvent* Event);
    bool CanChange() { return !isReadOnly() && (!OnCanChange || OnCanChange()); }
    //! Shows the engine's text and selection.
    void Sync();
    void EditedByUser();
    void PasteClipboard();
    void CutToClipboard();
    void DeleteSelection();

    QString FEditMask;
    TMaskEditStateVo FState;
};

} // namespace vorlane
