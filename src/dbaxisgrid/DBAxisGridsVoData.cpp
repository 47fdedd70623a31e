/*
 * TCustomDBAxisGridVo: what the data link's events do in the base — the editor and the bars
 * follow the dataset; descendants add their own row or column window on top.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"

#include "memtable/IMemTableVo.h"
#include "platform/db/DataSet.h"

namespace vorlane {

namespace {

QString WithLineFeeds(QString Text)
{
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

} // namespace

void TCustomDBAxisGridVo::LinkActive(bool Value)
{
    if (!Value)
        HideInplaceEditor();
    FIntMemTable = Value ? dynamic_cast<IMemTableVo*>(DataSet()) : nullptr;
    FEditText.clear();
    FEditKeyValue = Null();
    LayoutChanged();
    if (Value && Options().Contains(goAlwaysShowEditorVo))
        ShowInplaceEditor();
    FAxisBars->ActiveChanged();
}

void TCustomDBAxisGridVo::DataChanged()
{
    ReloadEditorTextIfChanged();
    update();
}

void TCustomDBAxisGridVo::RecordChanged(TField* Field)
{
    TAxisBarVo* bar = SelectedAxisBar();
    if (!Field || (bar && bar->Field() == Field))
        ReloadEditorTextIfChanged();
    update();
}

void TCustomDBAxisGridVo::Scroll(int)
{
    ReloadEditorTextIfChanged();
    update();
}

void TCustomDBAxisGridVo::EditingChanged()
{
    TDataSet* ds = DataSet();
    // Back from editing: keys and looked-up texts may have changed under the bars.
    if (ds && ds->State() == dsBrowse)
        FAxisBars->ActiveChanged();
    update();
}

void TCustomDBAxisGridVo::FocusField(TField** FieldRef)
{
    if (!FieldRef || !*FieldRef)
        return;
    const TAxisBarsVoList& bars = VisibleAxisBars();
    for (int i = 0; i < bars.Count(); ++i)
        if (bars.Items(i)->Field() == *FieldRef) {
            SetSelectedIndex(i);
            if (CanFocus())
                setFocus(Qt::OtherFocusReason);
            *FieldRef = nullptr;
            return;
        }
}

void TCustomDBAxisGridVo::ReloadEditorTextIfChanged()
{
    if (!InplaceEditorVisible())
        return;
    TAxisBarVo* bar = SelectedAxisBar();
    if (!bar)
        return;
    const QString text = bar->GetBarType() == ctKeyPickList ? bar->DisplayText() : bar->EditText();
    if (WithLineFeeds(text) != WithLineFeeds(InplaceEditor()->Text()))
        InplaceEditor()->Reset();
}

} // namespace vorlane
