/*
 * The special row of lookup lists; see SpecRowVo.h.
 */
#include "editors/SpecRowVo.h"

#include <QApplication>

namespace vorlane {

// An empty text has no cells, but a separator always opens another one: "a;" gives "a" and an
// empty cell. Blanks before a cell go, those after it stay. The text "x;y" z; c with quotes around
// x;y gives the cells x;y z and c.
QStringList SplitSpecRowCellsVo(const QString& CellsText)
{
    QStringList Cells;
    const int N = int(CellsText.size());
    int I = 0;
    if (N == 0)
        return Cells;
    for (;;) {
        while (I < N && CellsText[I] <= u' ' && CellsText[I] != u';')
            ++I;
        QString Cell;
        if (I < N && CellsText[I] == u'"') {
            // A quoted string: "" stands for one quote; it ends at the lone closing quote.
            for (++I; I < N; ++I) {
                if (CellsText[I] == u'"') {
                    if (I + 1 < N && CellsText[I + 1] == u'"') {
                        Cell += u'"';
                        ++I;
                        continue;
                    }
                    ++I;
                    break;
                }
                Cell += CellsText[I];
            }
        }
        // Anything up to the separator belongs to the cell as it stands.
        const int Sep = int(CellsText.indexOf(u';', I));
        Cell += CellsText.mid(I, (Sep < 0 ? N : Sep) - I);
        Cells.append(Cell);
        if (Sep < 0)
            break;
        I = Sep + 1;
    }
    return Cells;
}

TSpecRowVo::TSpecRowVo(QWidget* Owner) : TPersistent(nullptr), FOwner(Owner) { }

// Inside an update the change is only remembered, and EndUpdate reports it.
void TSpecRowVo::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChanged)
        OnChanged(this);
}

void TSpecRowVo::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the count cannot become negative.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && FChangedInUpdate) {
        // Cleared before the handler runs, so that an update pair inside the handler does not
        // report this change again.
        FChangedInUpdate = false;
        Changed();
    }
}

void TSpecRowVo::SetCellsText(const QString& Value)
{
    if (FCellsText == Value)
        return;
    FCellsText = Value;
    // The split cells are kept in step with the text here, so GetCellText need not parse.
    FCellsStrings = SplitSpecRowCellsVo(Value);
    Changed();
}

TColor TSpecRowVo::Color() const
{
    if (FColorAssigned || !FOwner)
        return FColor;
    return QColorToColor(FOwner->palette().color(QPalette::Base));
}

void TSpecRowVo::SetColor(TColor Value)
{
    FColor = Value;
    // There is no test for an equal value: setting the colour shown at the moment still detaches
    // it from the owner's palette. SetFont works the same way.
    FColorAssigned = true;
    Changed();
}

QFont TSpecRowVo::Font() const
{
    if (FFontAssigned)
        return FFont;
    // Without an owner the application font is used.
    return FOwner ? FOwner->font() : QApplication::font();
}

void TSpecRowVo::SetFont(const QFont& Value)
{
    FFont = Value;
    FFontAssigned = true;
    Changed();
}

void TSpecRowVo::SetShortCut(const QKeySequence& Value)
{
    if (FShortCut == Value)
        return;
    FShortCut = Value;
    Changed();
}

void TSpecRowVo::SetShowIfNotInKeyList(bool Value)
{
    if (FShowIfNotInKeyList == Value)
        return;
    FShowIfNotInKeyList = Value;
    Changed();
}

// Notifies on every call, even for an equal value.
void TSpecRowVo::SetValue(const Variant& Value)
{
    FValue = Value;
    Changed();
}

void TSpecRowVo::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    Changed();
}

QString TSpecRowVo::GetCellText(int Index) const
{
    return Index >= 0 && Index < CellCount() ? FCellsStrings[Index] : QString();
}

// A hidden row matches no key, and a new row is hidden until SetVisible(true).
bool TSpecRowVo::LocateKey(const Variant& KeyValue) const
{
    return FVisible && VarSameValue(FValue, KeyValue);
}

void TSpecRowVo::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TSpecRowVo*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    // Collects the setters' notifications into one, raised by EndUpdate.
    BeginUpdate();
    SetCellsText(S->FCellsText);
    // Copied together with its flag and not through SetColor, which would mark an inherited colour
    // as assigned. Changed() therefore has to be called by hand.
    FColor = S->FColor;
    FColorAssigned = S->FColorAssigned;
    Changed();
    if (S->FFontAssigned)
        SetFont(S->FFont);
    SetShortCut(S->FShortCut);
    SetShowIfNotInKeyList(S->FShowIfNotInKeyList);
    SetValue(S->FValue);
    SetVisible(S->FVisible);
    EndUpdate();
}

} // namespace vorlane
