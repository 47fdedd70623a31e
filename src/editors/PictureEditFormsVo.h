#pragma once
/*
 * TPictureEditorDialog ("Picture Editor"): a modal dialog that edits a copy of a picture with
 * the operations its caller allows (cut, copy, paste, load, save, clear, zoom, shift) and hands
 * it back on OK; TPictureEditViewVo is its picture view on a money-green background.
 *
 * Invariants: the caller's picture changes only on OK; a file that cannot be read (unreadable,
 * not a picture, larger than Qt's image allocation limit) is reported and leaves the picture as
 * it was; saving writes the whole file or nothing; a button is enabled only when its operation
 * is allowed and has something to work on; a dialog busy with an edit refuses another.
 */
#include "common/GraphicProvidersVo.h"
#include "platform/core/TSet.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>

class QPushButton;

namespace vorlane {

class TField;

enum TDialogAllowedEditOperationVo : int {
    dealopCutVo,
    dealopCopyVo,
    dealopPasteVo,
    dealopLoadVo,
    dealopSaveVo,
    dealopClearVo,
    dealopZoomingVo,
    dealopShiftVo
};
using TDialogAllowedEditOperationsVo = TSet<TDialogAllowedEditOperationVo>;

//! Every operation.
TDialogAllowedEditOperationsVo AllDialogEditOperationsVo();
//! The operations that only look at a picture: copy, save, zoom and shift.
TDialogAllowedEditOperationsVo ReadOnlyDialogEditOperationsVo();

// ---- The picture view --------------------------------------------------------------------------

//! Shows a picture centred (reduced to fit when larger than the view), zoomed about its centre and
//! shifted by dragging; without a picture the text "(None)". The picture is scaled while it is
//! painted, never copied at another size.
class TPictureEditViewVo : public QWidget
{
    Q_OBJECT

public:
    explicit TPictureEditViewVo(QWidget* Parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value);
    //! Percent of the fitted size, 10 to 3200.
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);
    void ZoomIn() { SetZoom(FZoom + ZoomStep); }
    void ZoomOut() { SetZoom(FZoom - ZoomStep); }
    QPoint Shift() const { return FShift; }
    void SetShift(QPoint Value);
    //! Zoom 100, no shift.
    void Reset();
    bool AllowZooming() const { return FAllowZooming; }
    void SetAllowZooming(bool Value) { FAllowZooming = Value; }
    bool AllowShift() const { return FAllowShift; }
    void SetAllowShift(bool Value) { FAllowShift = Value; }
    //! Where the picture is drawn.
    QRect PictureRect() const;

    static constexpr int ZoomStep = 10;
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 3200;

    QSize sizeHint() const override { return QSize(320, 240); }

signals:
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    QImage FPicture;
    int FZoom = 100;
    QPoint FShift;
    bool FAllowZooming = true;
    bool FAllowShift = true;
    bool FDragging = false;
    QPoint FDragStart;
    QPoint FShiftStart;
};

// ---- The dialog --------------------------------------------------------------------------------

enum TPictureEditorButtonVo : int {
    pebLoadVo,
    pebSaveVo,
    pebClearVo,
    pebCutVo,
    pebCopyVo,
    pebPasteVo,
    pebZoomInVo,
    pebZoomOutVo,
    pebResetVo,
    pebCountVo
};

class TPictureEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TPictureEditorDialog(QWidget* Parent = nullptr);

    //! The shared instance, created on first use and freed when the application ends.
    static TPictureEditorDialog* GetGlobalRef();

    //! Edits a copy of Picture modally; on OK Picture takes the result and the answer is true.
    //! False without a change when cancelled or when the dialog is busy with another edit.
    bool Edit(TGraphicVo& Picture, TDialogAllowedEditOperationsVo AllowsOperations);
    bool IsExecuting() const { return FExecuting; }

    // --- Parts -----------------------------------------------------------------------------------
    TPictureEditViewVo* PictureView() const { return FView; }
    QPushButton* Button(TPictureEditorButtonVo Id) const { return FButtons[Id]; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }
    //! The picture being edited.
    const TGraphicVo& Picture() const { return FPicture; }
    TDialogAllowedEditOperationsVo AllowsOperations() const { return FAllowsOperations; }

    // --- Operations ------------------------------------------------------------------------------
    //! Reads a picture file; raises EInvalidGraphic with the reason when it cannot, leaving the
    //! picture as it was.
    void LoadPictureFromFile(const QString& FileName);
    //! Writes the picture in the format of its graphic class, the whole file or nothing.
    void SavePictureToFile(const QString& FileName);
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    //! Load and Save with a file dialog.
    void Load();
    void Save();

    //! The file extension ("bmp", "jpg", …) and dialog filter of a graphic class.
    static QString GraphicExtensionVo(const TGraphicClassVo* Class);
    static QString GraphicFilterVo(const TGraphicClassVo* Class);

private:
    void CreateButtons();
    void UpdateTexts();
    void UpdateButtons();
    void SetPicture(const TGraphicVo& Value);
    bool Allows(TDialogAllowedEditOperationVo Op) const { return FAllowsOperations.Contains(Op); }
    //! Runs a command of a button and reports its error.
    void RunCommand(void (TPictureEditorDialog::*Command)());

    TPictureEditViewVo* FView;                       // Qt child
    std::array<QPushButton*, pebCountVo> FButtons{}; // Qt children
    QPushButton* FOKButton;                          // Qt child
    QPushButton* FCancelButton;                      // Qt child
    TGraphicVo FPicture;
    TDialogAllowedEditOperationsVo FAllowsOperations;
    QString FFileName;
    bool FExecuting = false;
};

//! Edits Picture in the shared dialog, centred over Parent's window.
bool ShowPictureEditorVo(QWidget* Parent, TGraphicVo& Picture,
                         TDialogAllowedEditOperationsVo AllowsOperations = AllDialogEditOperationsVo());

//! Edits the picture of a blob field; on OK the field takes it in its graphic class's format
//! (Null when it was cleared), written as a drop-down form's OK writes (see AssignFieldValueVo).
//! A field that cannot be modified allows only the operations that change nothing.
bool ShowPictureEditorForFieldVo(TField* Field, QWidget* Parent,
                                 TDialogAllowedEditOperationsVo AllowsOperations = AllDialogEditOperationsVo());

} // namespace vorlane
