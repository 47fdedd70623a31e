#pragma once
/*
 * The placeholder an edit control shows while it is empty: a text in its own font and colour,
 * on its own background when one is set, aligned within the control's client area (mirrored
 * under right-to-left layout). It shows only when there is something to show (a text or a
 * colour) and the control is empty.
 */
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"
#include "platform/db/DB.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <functional>

class QPainter;

namespace vorlane {

class TCustomControlEmptyDataInfoVo : public TPersistent
{
    Q_OBJECT

public:
    explicit TCustomControlEmptyDataInfoVo(QObject* Parent = nullptr);

    //! The background; clDefault keeps the control's own.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    //! The font when ParentFont is off.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    //! The text colour; clGrayText by default.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    TAlignment Alignment() const { return FAlignmentStored ? FAlignment : taLeftJustify; }
    void SetAlignment(TAlignment Value);
    Q_INVOKABLE bool IsAlignmentStored() const { return FAlignmentStored; }

    //! Whether the placeholder shows for a control that is (or is not) empty.
    bool Showing(bool ControlEmpty) const;
    //! The font it paints with, from the control's font.
    QFont PaintFont(const QFont& ControlFont) const;
    //! Paints into Client (the control's text area); TextMargin keeps left or right text off the
    //! edge. Background skips the colour fill (so a caret stays visible).
    void Paint(QPainter& Canvas, const QRect& Client, int TextMargin, const QFont& ControlFont, const QPalette& Palette,
               bool RightToLeft, bool Background = true) const;

    void Assign(const TPersistent* Source) override;

    std::function<void(TCustomControlEmptyDataInfoVo* Sender)> OnChange;

private:
    void Changed();

    TColor FColor = clDefault;
    QString FText;
    QFont FFont;
    bool FParentFont = true;
    TColor FFontColor = clGrayText;
    TAlignment FAlignment = taLeftJustify;
    bool FAlignmentStored = false;
};

class TControlEmptyDataInfoVo : public TCustomControlEmptyDataInfoVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")

public:
    using TCustomControlEmptyDataInfoVo::TCustomControlEmptyDataInfoVo;
};

} // namespace vorlane
