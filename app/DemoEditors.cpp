/*
 * The edit-controls page of the showcase; see DemoEditors.h. The city picker is a plain pop-up
 * list that speaks the drop-down form protocol, so the page shows the values going in (the
 * record's City) and coming back (written and posted on a choice).
 */
#include "DemoEditors.h"

#include "drivers/DynVarsVo.h"
#include "editors/DBCtrlsVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorlane::demo {

namespace {

// The sample people refer to these by position, so a change of order changes where they live.
const char* const Cities[] = {"Arden", "Belmar", "Corvel", "Dunmore", "Elsby", "Farrow", "Glenn", "Harwick"};

//! A pop-up list of cities that returns the chosen one in the variable "City".
class TCityPickFormVo : public QListWidget, public IDropDownFormVo
{
public:
    // As a Qt::Popup window the list closes on a click outside it, which arrives as a hide event.
    explicit TCityPickFormVo(QWidget* Owner) : QListWidget(Owner)
    {
        setWindowFlags(Qt::Popup);
        for (const char* C : Cities)
            addItem(QString::fromLatin1(C));
        resize(160, 150);
        // Depending on the platform's style, one click may raise both this signal and itemClicked.
        // That does no harm, because Finish does nothing once the callback is used up.
        connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) { Finish(true, Item->text()); });
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { Finish(true, Item->text()); });
    }

    QWidget* FormWidget() override { return this; }
    // The list works without a modal loop; a modal call reports that nothing was chosen.
    bool Execute(QWidget*, QWidget*, TDynVarsVo*, TDropDownAlign) override { return false; }
    // Returns as soon as the list is shown. The callback and the two pointers are kept until
    // Finish runs, so the caller's objects must live that long; the form does not own them.
    void ExecuteNomodal(const QRect& Anchor, QWidget*, TDropDownFormCallbackProcVo Callback,
                        TDropDownFormSysParamsVo* Sys, TDynVarsVo* Vars, TDropDownAlign) override
    {
        FCallback = std::move(Callback);
        FSys = Sys;
        FVars = Vars;
        const QList<QListWidgetItem*> Current = findItems(Vars->GetDynVar(QStringLiteral("City"))->AsString(),
                                                          Qt::MatchExactly);
        // Starts on the record's city, or on the first entry when the record has none or one that
        // is not in the list.
        setCurrentItem(Current.isEmpty() ? item(0) : Current.first());
        // A pop-up is a window of its own, so the anchor has to be in screen coordinates. The list
        // opens directly under it.
        move(Anchor.left(), Anchor.bottom() + 1);
        show();
        setFocus();
    }
    // The stored callback doubles as the open flag: it is set when the list opens and taken away
    // by Finish.
    bool IsExecuting() const override { return bool(FCallback); }

protected:
    void hideEvent(QHideEvent* Event) override
    {
        QListWidget::hideEvent(Event);
        Finish(false, QString()); // closed by a click elsewhere or Escape
    }

private:
    // Ends one opening with one call of the callback, whichever way it was closed. For a choice,
    // the variable is written before the callback runs, so the caller finds the new city there.
    void Finish(bool Accept, const QString& City)
    {
        if (!FCallback)
            return;
        // The callback is taken out before hide(), since hide() leads to hideEvent and from there
        // back into Finish with Accept false. That inner call finds no callback and returns, so a
        // choice is not followed by a cancel.
        const TDropDownFormCallbackProcVo Callback = std::exchange(FCallback, nullptr);
        if (Accept)
            FVars->GetDynVar(QStringLiteral("City"))->SetValue(Variant(City));
        hide();
        Callback(this, Accept, FSys, FVars);
    }

    TDropDownFormCallbackProcVo FCallback;
    TDropDownFormSysParamsVo* FSys = nullptr;
    TDynVarsVo* FVars = nullptr;
};

//! The page: it owns the table and the data source.
class TEditorsDemoVo : public QWidget
{
public:
    // The table is built and attached before any edit is made, so each edit finds its field when
    // it is bound.
    explicit TEditorsDemoVo(QWidget* Parent) : QWidget(Parent)
    {
        BuildTable();
        FSource.SetDataSet(&FTable);
        auto* Card = new QWidget(this);
        Card->setMinimumSize(420, 230);
        FName = AddEdit(Card, "Name", "&Name", 20);
        FName->EmptyDataInfo()->SetText(QStringLiteral("first and last name"));
        FName->MRUList()->SetActive(true);
        FCity = AddEdit(Card, "City", "&City", 60);
        FCity->MRUList()->SetActive(true);
        FCity->MRUList()->SetListSourceKind(lskDataSetFieldValuesVo);
        TEditButtonVo* Pick = FCity->EditButton();
        Pick->SetStyle(ebsEllipsisVo);
        Pick->SetVisible(true);
        Pick->SetHint(QStringLiteral("Pick a city (F4)"));
        // The picker is a child of the page and is reused each time it opens. The variable name
        // City below must match the one the picker reads and writes.
        Pick->DropDownFormParams()->SetDropDownForm(new TCityPickFormVo(this));
        Pick->DropDownFormParams()->SetPassFieldNames(QStringLiteral("City"));
        Pick->DropDownFormParams()->SetAssignBackFieldNames(QStringLiteral("City"));
        FPhone = AddEdit(Card, "Phone", "&Phone", 100);
        // The stored text is ten bare digits, which is the size of the Phone field; the mask adds
        // the brackets and the dash for display, so 5550101234 reads (555) 010-1234.
        FPhone->SetEditMask(QStringLiteral("(999) 000-0000;0;_"));
        FPhone->SetHighlightRequired(true);
        FAge = AddEdit(Card, "Age", "&Age", 140);
        FAge->resize(80, FAge->height());
        FAge->SetAlignment(taRightJustify);
        FAge->EditButton()->SetStyle(ebsUpDownVo);
        FAge->EditButton()->SetVisible(true);
        // Steps the age by one and keeps it within 0 to 130. An empty age counts as 0, so up gives
        // 1 and down gives -1, which the clamp turns back into 0. Handled tells the button that
        // the press has been dealt with.
        FAge->EditButton()->OnDown = [this](TEditButtonVo*, bool Up, bool&, bool& Handled) {
            Handled = true;
            const Variant V = FAge->Value();
            FAge->SetValue(Variant(std::clamp((V.IsNullOrEmpty() ? 0 : V.AsInteger()) + (Up ? 1 : -1), 0, 130)));
        };
        FNote = AddEdit(Card, "Note", "N&ote", 180);
        FNote->SetFlat(true);
        FNote->EmptyDataInfo()->SetText(QStringLiteral("anything to remember"));
        FNote->EmptyDataInfo()->SetColor(clInfoBk);

        FStatus = new QLabel(this);
        auto* Layout = new QVBoxLayout(this);
        Layout->addWidget(Card);
        Layout->addLayout(Navigator());
        Layout->addWidget(FStatus);
        Layout->addStretch();
        // The status is polled five times a second, so it follows record moves and changes of
        // state without a handler for each of them.
        auto* Timer = new QTimer(this);
        connect(Timer, &QTimer::timeout, this, [this] { UpdateStatus(); });
        Timer->start(200);
        // Fills the label at once rather than after the first timer tick.
        UpdateStatus();
    }

    // Needed because the edits are child widgets, deleted by the QWidget base after the member
    // source and table are already destroyed. Without this they would be left with a pointer to a
    // dead source.
    ~TEditorsDemoVo() override
    {
        // The edits let go of the source before it and the table go.
        for (TDBEditVo* E : findChildren<TDBEditVo*>())
            E->SetDataSource(nullptr);
        FTable.Close();
    }

private:
    void BuildTable()
    {
        FTable.FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 40);
        FTable.FieldDefs()->Add(QStringLiteral("City"), ftWideString, 30);
        FTable.FieldDefs()->Add(QStringLiteral("Phone"), ftWideString, 10);
        FTable.FieldDefs()->Add(QStringLiteral("Age"), ftInteger);
        FTable.FieldDefs()->Add(QStringLiteral("Note"), ftWideString, 80);
        FTable.CreateDataSet();
        // Set once the data set has been created. Each sample person has a phone number, so the
        // records loaded below meet the rule.
        FTable.FieldByName(QStringLiteral("Phone"))->SetRequired(true);
        const struct
        {
            const char* Name;
            int City;
            const char* Phone;
            int Age;
        } People[] = {
            {"Ada Marsh", 0, "5550101234", 36}, {"Ben Ortiz", 3, "5550104321", 52}, {"Cleo Hart", 1, "5550107777", 29},
            {"Dev Rao", 5, "5550102020", 41},   {"Eve Lund", 0, "5550109090", 23},
        };
        // City is an index into Cities: Ben Ortiz has 3 and so lives in Dunmore. Note is Null in
        // all five records, which leaves room for that edit's placeholder.
        for (const auto& P : People)
            FTable.AppendRecord({Variant(QString::fromLatin1(P.Name)), Variant(QString::fromLatin1(Cities[P.City])),
                                 Variant(QString::fromLatin1(P.Phone)), Variant(P.Age), Null()});
        FTable.First();
    }

    // Places the edit by fixed coordinates, with 90 pixels on its left for the caption label. The
    // ampersand in a caption marks its access key; Note uses the o because Name already has the n.
    TDBEditVo* AddEdit(QWidget* Card, const char* Field, const char* Caption, int Top)
    {
        auto* Edit = new TDBEditVo(Card);
        Edit->setGeometry(90, Top, 220, Edit->sizeHint().height());
        Edit->SetDataSource(&FSource);
        Edit->SetDataField(QString::fromLatin1(Field));
        Edit->ControlLabel()->SetCaption(QString::fromLatin1(Caption));
        Edit->ControlLabelLocation()->SetPosition(lpLeftTextBaselineVo);
        Edit->ControlLabel()->SetVisible(true);
        return Edit;
    }

    QHBoxLayout* Navigator()
    {
        auto* Row = new QHBoxLayout;
        // The reference capture is fine here because Add is called while Navigator runs. The
        // lambda connected to the button lives longer, so it copies the action.
        auto Add = [&](const QString& Text, std::function<void()> Action) {
            auto* B = new QPushButton(Text, this);
            // A button that took the focus would pull it out of the edit being typed in; this way
            // the user can step through the records and go on in the same field.
            B->setFocusPolicy(Qt::NoFocus);
            // Posting can fail, for instance on a value the table refuses, and the exception must
            // be stopped before it reaches Qt's event loop.
            connect(B, &QPushButton::clicked, this, [Action] {
                try {
                    Action();
                } catch (...) {
                    HandleException();
                }
            });
            Row->addWidget(B);
        };
        Add(QStringLiteral("First"), [this] { FTable.First(); });
        Add(QStringLiteral("Prior"), [this] { FTable.Prior(); });
        Add(QStringLiteral("Next"), [this] { FTable.Next(); });
        Add(QStringLiteral("Last"), [this] { FTable.Last(); });
        Add(QStringLiteral("Append"), [this] { FTable.Append(); });
        Add(QStringLiteral("Post"), [this] {
            // Outside an edit or insert there is nothing to post, and the click is ignored.
            if (IsEditMode(FTable.State()))
                FTable.Post();
        });
        Add(QStringLiteral("Cancel"), [this] { FTable.Cancel(); });
        Row->addStretch();
        return Row;
    }

    void UpdateStatus()
    {
        // All states other than edit and insert are shown as browsing.
        const char* State = FTable.State() == dsEdit     ? "editing"
                            : FTable.State() == dsInsert ? "inserting"
                                                         : "browsing";
        FStatus->setText(QStringLiteral("Record %1 of %2, %3. Type to edit, Esc drops a change, F4 opens the city "
                                        "list, hold the Age arrows to repeat.")
                             .arg(FTable.RecNo())
                             .arg(FTable.RecordCount())
                             .arg(QLatin1String(State)));
    }

    // Declared before FSource so that the source is destroyed first.
    TMemTableVo FTable;
    TDataSource FSource;
    TDBEditVo* FName = nullptr;
    TDBEditVo* FCity = nullptr;
    TDBEditVo* FPhone = nullptr;
    TDBEditVo* FAge = nullptr;
    TDBEditVo* FNote = nullptr;
    QLabel* FStatus = nullptr;
};

} // namespace

QWidget* CreateEditorsDemo(QWidget* parent)
{
    return new TEditorsDemoVo(parent);
}

} // namespace vorlane::demo
