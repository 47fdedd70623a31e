/*
 * The "Planner Item" dialog; see PlannerToolCtrlsVo.h. The resource list holds the resources by
 * ID, with an empty first entry for none; changing the start moves the end by as much.
 */
#include "planner/PlannerToolCtrlsVo.h"

#include "planner/PlannerDataVo.h"
#include "platform/core/DateTimeUtils.h"
#include "settings/VorlaneLangConsts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vorlane {

// Lets the user edit one planner item through a set of field editors. LoadFrom copies an item's
// values into the editors and SaveTo writes them back; OK and Cancel only close the dialog with a
// result, so the caller decides whether SaveTo runs. Dates and times are edited in separate
// widgets and joined into one value on reading. FShownStart remembers the last start taken into
// account, which lets StartChanged work out how far to shift the end.
TPlannerItemForm::TPlannerItemForm(QWidget* Parent)
    : QDialog(Parent),
      FTitle(new QLineEdit(this)),
      FBody(new QPlainTextEdit(this)),
      FStartDate(new QDateEdit(this)),
      FStartTime(new QTimeEdit(this)),
      FEndDate(new QDateEdit(this)),
      FEndTime(new QTimeEdit(this)),
      FAllDay(new QCheckBox(this)),
      FResource(new QComboBox(this))
{
    const TVorlaneLanguageConsts* Texts = LibraryTexts();
    setObjectName(QStringLiteral("PlannerItemForm"));
    setWindowTitle(Texts->PlannerItemForm_Caption());
    FAllDay->setText(Texts->PlannerItemForm_AllDayCheck());
    for (QDateEdit* E : {FStartDate, FEndDate})
        E->setCalendarPopup(true);
    for (QTimeEdit* E : {FStartTime, FEndTime})
        E->setDisplayFormat(QStringLiteral("HH:mm"));

    auto Pair = [](QWidget* A, QWidget* B) {
        auto* Row = new QHBoxLayout;
        Row->addWidget(A, 1);
        Row->addWidget(B);
        return Row;
    };
    auto* Form = new QFormLayout;
    Form->addRow(Texts->PlannerItemForm_Item_Title(), FTitle);
    Form->addRow(Texts->PlannerItemForm_Item_StartTime(), Pair(FStartDate, FStartTime));
    Form->addRow(Texts->PlannerItemForm_Item_EndTime(), Pair(FEndDate, FEndTime));
    // The empty label keeps the check box in the field column, in line with the editors above it.
    Form->addRow(QString(), FAllDay);
    Form->addRow(Texts->PlannerItemForm_Resource(), FResource);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(Texts->OKButtonVo());
    Buttons->button(QDialogButtonBox::Cancel)->setText(Texts->CancelButtonVo());
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Form);
    Main->addWidget(FBody, 1);
    Main->addWidget(Buttons);

    // Only the start editors are connected, so editing the end changes the length and leaves the
    // start alone. The casts give the braced list one element type, without which it would not
    // compile.
    for (QDateTimeEdit* E : {static_cast<QDateTimeEdit*>(FStartDate), static_cast<QDateTimeEdit*>(FStartTime)})
        connect(E, &QDateTimeEdit::dateTimeChanged, this, [this] { StartChanged(); });
    resize(420, 320);
}

TDateTime TPlannerItemForm::StartTime() const
{
    // A date counts whole days and a time is a fraction of a day, so the sum is the full moment:
    // 06:00 adds 0.25.
    return QDateToDateTime(FStartDate->date()) + QTimeToDateTime(FStartTime->time());
}

void TPlannerItemForm::SetStartTime(TDateTime Value)
{
    // The end keeps its place while both halves of the start are set.
    const QSignalBlocker A(FStartDate);
    const QSignalBlocker B(FStartTime);
    FStartDate->setDate(DateTimeToQDate(Value));
    FStartTime->setTime(DateTimeToQTime(Value));
    // Read back from the editors, so that the next shift is measured from what they hold.
    FShownStart = StartTime();
}

TDateTime TPlannerItemForm::EndTime() const
{
    return QDateToDateTime(FEndDate->date()) + QTimeToDateTime(FEndTime->time());
}

void TPlannerItemForm::SetEndTime(TDateTime Value)
{
    FEndDate->setDate(DateTimeToQDate(Value));
    FEndTime->setTime(DateTimeToQTime(Value));
}

void TPlannerItemForm::StartChanged()
{
    const TDateTime Start = StartTime();
    // The shift may be negative. With 09:00 to 10:00 shown, a start of 09:30 moves the end by
    // 1,800,000 ms to 10:30.
    const TDateTime Moved = IncMilliSecond(EndTime(),
                                           DateTimeToMilliseconds(Start) - DateTimeToMilliseconds(FShownStart));
    // Must follow every shift; otherwise a second step from 09:30 to 10:00 would again be measured
    // from 09:00 and move the end by an hour.
    FShownStart = Start;
    SetEndTime(Moved);
}

void TPlannerItemForm::LoadFrom(const TPlannerDataItemVo* Item, const TPlannerResourcesVo* Resources)
{
    // Kept without ownership: SaveTo turns the chosen entry back into a resource by position, so
    // the list must stay alive and in the same order until then.
    FResources = Resources;
    FTitle->setText(Item->Title());
    FBody->setPlainText(Item->Body());
    SetStartTime(Item->StartTime());
    SetEndTime(Item->EndTime());
    FAllDay->setChecked(Item->AllDay());
    FResource->clear();
    // The first entry added to an empty combo box becomes current, so none stays selected unless a
    // resource matches below.
    FResource->addItem(QString());
    const int Count = Resources ? Resources->Count() : 0;
    for (int I = 0; I < Count; ++I) {
        FResource->addItem(Resources->Items(I)->DisplayName());
        if (Resources->Items(I) == Item->Resource())
            FResource->setCurrentIndex(I + 1);
    }
    FResource->setEnabled(Count > 0);
}

void TPlannerItemForm::SaveTo(TPlannerDataItemVo* Item) const
{
    Item->SetTitle(FTitle->text());
    Item->SetBody(FBody->toPlainText());
    Item->SetStartTime(StartTime());
    Item->SetEndTime(EndTime());
    Item->SetAllDay(FAllDay->isChecked());
    // Undoes the offset of the blank entry: entry 1 is resource 0, and entry 0 gives -1, which
    // clears the item's resource. With no resources to choose from, the item keeps the resource it
    // had.
    const int Index = FResource->currentIndex() - 1;
    if (FResources && Index >= 0 && Index < FResources->Count())
        Item->SetResource(FResources->Items(Index));
    else if (FResources && FResources->Count() > 0)
        Item->SetResource(nullptr);
}

} // namespace vorlane
