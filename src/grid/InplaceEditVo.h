#pragma once
/*
 * TInplaceEdit: the editor a grid lays over its current cell. A borderless container owns one
 * inner edit core, created through a virtual factory so descendants can put buttons beside it:
 * TInplaceEditCoreControl (single line, with an edit mask) or TInplaceMemoEditCoreControl
 * (several lines). Both cores route their keys through the container, which asks the grid
 * first whether a key belongs to it. The container never takes focus itself; its core does.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace vorlane {

class TCustomGridVo;
class TInplaceEdit;

//! What the container needs of an edit core, whichever widget implements it.
class IInplaceEditCoreVo
{
public:
    virtual ~IInplaceEditCoreVo() = default;
    virtual QWidget* Widget() = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& value) = 0;
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int value) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int value) = 0;
    virtual QString SelText() const = 0;
    virtual void SetSelText(const QString& value) = 0;
    virtual int CaretPos() const = 0;
    virtual void SelectAll() = 0;
    virtual void Deselect() = 0;
    virtual int MaxLength() const = 0;
    virtual void SetMaxLength(int value) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool value) = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool value) = 0;
    virtual QString EditMask() const = 0;
    virtual void SetEditMask(const QString& value) = 0;
    virtual bool IsMultiLine() const = 0;
    //! Caret on the first / last line (always true for a single line).
    virtual bool CaretOnFirstLine() const = 0;
    virtual bool CaretOnLastLine() const = 0;
};

class TInplaceEditCoreControl : public QLineEdit, public IInplaceEditCoreVo
{
    Q_OBJECT

public:
    explicit TInplaceEditCoreControl(TInplaceEdit* AParentEdit);

    TInplaceEdit* ParentEdit() const { return FParentEdit; }

    QWidget* Widget() override { return this; }
    QString Text() const override { return text(); }
    void SetText(const QString& value) override;
    int SelStart() const override;
    void SetSelStart(int value) override;
    int SelLength() const override { return int(selectedText().size()); }
    void SetSelLength(int value) override;
    QString SelText() const override { return selectedText(); }
    void SetSelText(const QString& value) override { insert(value); }
    int CaretPos() const override { return cursorPosition(); }
    void SelectAll() override { selectAll(); }
    void Deselect() override { deselect(); }
    int MaxLength() const override { return maxLength(); }
    void SetMaxLength(int value) override { setMaxLength(value > 0 ? value : 32767); }
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override { setReadOnly(value); }
    bool Modified() const override { return isModified(); }
    void SetModified(bool value) override { setModified(value); }
    QString EditMask() const override { return inputMask(); }
    void SetEditMask(const QString& value) override { setInputMask(value); }
    bool IsMultiLine() const override { return false; }
    bool CaretOnFirstLine() const override { return true; }
    bool CaretOnLastLine() const override { return true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TInplaceEdit* FParentEdit;
};

class TInplaceMemoEditCoreControl : public QPlainTextEdit, public IInplaceEditCoreVo
{
    Q_OBJECT

public:
    explicit TInplaceMemoEditCoreControl(TInplaceEdit* AParentEdit);

    QWidget* Widget() override { return this; }
    QString Text() const override { return toPlainText(); }
    void SetText(const QString& value) override;
    int SelStart() const override;
    void SetSelStart(int value) override;
    int SelLength() const override;
    void SetSelLength(int value) override;
    QString SelText() const override;
    void SetSelText(const QString& value) override;
    int CaretPos() const override;
    void SelectAll() override { selectAll(); }
    void Deselect() override;
    int MaxLength() const override { return FMaxLength; }
    void SetMaxLength(int value) override { FMaxLength = value; }
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override { setReadOnly(value); }
    bool Modified() const override { return document()->isModified(); }
    void SetModified(bool value) override { document()->setModified(value); }
    QString EditMask() const override { return QString(); }
    void SetEditMask(const QString&) override { }
    bool IsMultiLine() const override { return true; }
    bool CaretOnFirstLine() const override;
    bool CaretOnLastLine() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LimitLength();

    TInplaceEdit* FParentEdit;
    int FMaxLength = 0;
};

class TInplaceEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TInplaceEdit(TCustomGridVo* AGrid, bool AMultiLine = false);
    ~TInplaceEdit() override;

    TCustomGridVo* Grid() const { return FGrid; }
    IInplaceEditCoreVo* EditCoreControl();
    bool IsMultiLine() const { return FMultiLine; }

    //! Places the editor on rect (grid client coordinates) and shows it; an empty rect hides it.
    void Move(const QRect& rect);
    void Hide();
    void UpdateLoc(const QRect& rect) { Move(rect); }
    bool Visible() const { return isVisible(); }
    //! The editor or any of its children has the focus.
    bool Focused() const;
    void Deselect();
    void SelectAll();
    void SetFocus();
    //! Reloads the text of the cell it edits.
    void Reset();
    void Invalidate() { update(); }

    int MaxLength() { return EditCoreControl()->MaxLength(); }
    void SetMaxLength(int v) { EditCoreControl()->SetMaxLength(v); }
    bool ReadOnly() { return EditCoreControl()->ReadOnly(); }
    void SetReadOnly(bool v) { EditCoreControl()->SetReadOnly(v); }
    QString SelText() { return EditCoreControl()->SelText(); }
    void SetSelText(const QString& v) { EditCoreControl()->SetSelText(v); }
    int SelStart() { return EditCoreControl()->SelStart(); }
    void SetSelStart(int v) { EditCoreControl()->SetSelStart(v); }
    int SelLength() { return EditCoreControl()->SelLength(); }
    void SetSelLength(int v) { EditCoreControl()->SetSelLength(v); }
    QString Text() { return EditCoreControl()->Text(); }
    void SetText(const QString& v) { EditCoreControl()->SetText(v); }
    int TextLen() { return int(Text().size()); }
    QString EditMask() { return EditCoreControl()->EditMask(); }
    void SetEditMask(const QString& v) { EditCoreControl()->SetEditMask(v); }
    bool IsMasked() { return !EditMask().isEmpty(); }
    QString EditText() { return Text(); }
    bool Modified() { return EditCoreControl()->Modified(); }
    void SetModified(bool v) { EditCoreControl()->SetModified(v); }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }
    //! Tick of the last press that the grid stamped on the editor.
    qint64 ClickTime() const { return FClickTime; }
    void SetClickTime(qint64 v)
    {
        FClickTime = v;
        FClickStamped = true;
    }
    //! A press on the editor within the double-click time after the grid's stamp counts as a
    //! double click; the stamp is used up either way.
    bool PressIsDoubleClick(const QMouseEvent* event);
    //! A double click in the editor is the grid's double click too.
    void CoreDblClick();

    //! Key routing of the cores: returns true when the key was consumed.
    bool CoreKeyPress(QKeyEvent* event);
    void CoreFocusOut();

protected:
    //! Creates the inner edit; descendants may return their own core.
    virtual IInplaceEditCoreVo* CreateEditCoreControl();
    void resizeEvent(QResizeEvent* event) override;

private:
    bool CoreKeyDown(QKeyEvent* event);
    bool CoreChar(QKeyEvent* event);
    void CoreTextChanged();

    IInplaceEditCoreVo* FEditCoreControl = nullptr; // a Qt child of this widget
    TCustomGridVo* FGrid;
    qint64 FClickTime = 0;
    bool FClickStamped = false;
    bool FMultiLine;
    bool FAutoSelect = false;
    bool FLoading = false;

    friend class TCustomGridVo;
    friend class TInplaceEditCoreControl;
    friend class TInplaceMemoEditCoreControl;
};

} // namespace vorlane
