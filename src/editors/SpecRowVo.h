#pragma once
/*
 * TSpecRowVo: the special first row of a lookup list ("(none)", "All"), with its own cell texts,
 * colour, font, shortcut and key value.
 *
 * CellsText holds the cells separated by ';': leading blanks and control characters of a cell
 * are skipped, a cell that starts with '"' is a quoted string with doubled quotes (so it may
 * hold ';'). Colour and font fall back to the owner control's until set. Every change raises
 * OnChanged, once per outermost BeginUpdate/EndUpdate pair.
 */
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"

#include <QFont>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace vorlane {

//! Splits a cells text as TSpecRowVo reads it.
QStringList SplitSpecRowCellsVo(const QString& CellsText);

class TSpecRowVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString CellsText READ CellsText WRITE SetCellsText)
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(QKeySequence ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool ShowIfNotInKeyList READ ShowIfNotInKeyList WRITE SetShowIfNotInKeyList)
    Q_CLASSINFO("ShowIfNotInKeyList", "default True")
    Q_PROPERTY(vorlane::Variant Value READ Value WRITE SetValue)
    Q_CLASSINFO("Value", "stored IsValueStored")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default False")

public:
    //! Owner gives the colour and font until they are set.
    explicit TSpecRowVo(QWidget* Owner = nullptr);

    const QString& CellsText() const { return FCellsText; }
    void SetCellsText(const QString& Value);
    TColor Color() const;
    void SetColor(TColor Value);
    Q_INVOKABLE bool IsColorStored() const { return FColorAssigned; }
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return FFontAssigned; }
    //! Alt+Delete by default.
    const QKeySequence& ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& Value);
    bool ShowIfNotInKeyList() const { return FShowIfNotInKeyList; }
    void SetShowIfNotInKeyList(bool Value);
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& Value);
    Q_INVOKABLE bool IsValueStored() const { return !FValue.IsNull(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    int CellCount() const { return int(FCellsStrings.size()); }
    //! Cell Index, or "" outside the cells.
    QString GetCellText(int Index) const;
    //! True when the row is visible and its Value equals KeyValue.
    bool LocateKey(const Variant& KeyValue) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Assign(const TPersistent* Source) override;

    std::function<void(TSpecRowVo* Sender)> OnChanged;

private:
    void Changed();

    QPointer<QWidget> FOwner;
    QString FCellsText;
    QStringList FCellsStrings;
    TColor FColor = clWindow;
    bool FColorAssigned = false;
    QFont FFont;
    bool FFontAssigned = false;
    QKeySequence FShortCut{Qt::ALT | Qt::Key_Delete};
    bool FShowIfNotInKeyList = true;
    Variant FValue = Null();
    bool FVisible = false;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

} // namespace vorlane
