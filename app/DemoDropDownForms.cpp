/*
 * The drop-down forms page; see DemoDropDownForms.h. The vendor list is the page's own
 * drop-down form built on the library's base, so the exchange through dynamic variables is what
 * an application would write.
 */
#include "DemoDropDownForms.h"

#include "common/GraphicProvidersVo.h"
#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "editors/DBCtrlsVo.h"
#include "editors/DropDownFormVo.h"
#include "editors/MemoEditFormsVo.h"
#include "editors/PictureEditFormsVo.h"
#include "editors/RichEditFormsVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vorlane::demo {

namespace {

// The texts are Latin-1 literals, turned into QString where they are used.
struct TVendorRowVo
{
    int No;
    const char* Name;
    const char* Address;
};

// The numbers are the keys: the parts in BuildTable name their vendors by them, and the drop-down
// list finds its row by them, so they must stay unique.
const TVendorRowVo Vendors[] = {
    {2014, "Cacor Corporation", "161 Southfield Rd"},  {2641, "Davy Jones' Locker", "246 South 16th Place"},
    {3511, "Divers of Blue-Green", "634 Complex Ave"}, {3820, "Underwater Fantasy", "PO Box 842"},
    {4521, "Jim's Diving Gear", "8010 Cabot Lane"},    {5641, "Perry Scuba", "3443 James Ave"},
    {6312, "Aquatic Drama", "921 Everglades Way"},
};

// The same text serves as list entry, as search target and as the stored VendorName, for example
// "Perry Scuba (3443 James Ave)". Since the address is part of it, a search for "james" finds this
// vendor too.
QString VendorName(const TVendorRowVo& V)
{
    return QString::fromLatin1(V.Name) + QStringLiteral(" (") + QString::fromLatin1(V.Address) + QLatin1Char(')');
}

//! A list of vendors with a search box. In: "VendorNo". Out: "VendorNo" and "VendorName".
class TDDFVendorsVo : public TCustomDropDownFormVo
{
public:
    // Builds the list once; the page keeps one instance and uses it for each drop-down, so
    // InitForm has to undo what the last use left behind.
    explicit TDDFVendorsVo(QWidget* Owner) : TCustomDropDownFormVo(Owner)
    {
        FSearch = new QLineEdit(this);
        FSearch->setPlaceholderText(QStringLiteral("Search"));
        FSearch->setClearButtonEnabled(true);
        FList = new QListWidget(this);
        for (const TVendorRowVo& V : Vendors) {
            auto* Item = new QListWidgetItem(VendorName(V), FList);
            // The vendor number travels with the item, so hiding rows or changing the shown text
            // does not disturb which vendor a row stands for.
            Item->setData(Qt::UserRole, V.No);
        }
        auto* Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(2, 2, 2, 2);
        Layout->setSpacing(2);
        Layout->addWidget(FSearch);
        Layout->addWidget(FList, 1);
        connect(FSearch, &QLineEdit::textChanged, this, [this](const QString& Text) { Filter(Text); });
        connect(FList, &QListWidget::itemActivated, this, [this] { SetModalResult(mrOk); });
        // Both widgets are watched because key presses go to whichever of the two has the focus.
        FSearch->installEventFilter(this);
        FList->installEventFilter(this);
        resize(300, 220);
    }

protected:
    void InitForm(TDynVarsVo* DynParams) override
    {
        // Clearing a box that still holds text emits textChanged, and Filter then shows all rows
        // again. This has to come before the record's vendor is selected, since that row may have
        // been hidden by the last search.
        FSearch->clear();
        const int No = DynParams->GetDynVar(QStringLiteral("VendorNo"))->AsInteger();
        for (int I = 0; I < FList->count(); ++I)
            if (FList->item(I)->data(Qt::UserRole).toInt() == No)
                FList->setCurrentRow(I);
        FList->setFocus();
        TCustomDropDownFormVo::InitForm(DynParams);
    }

    void ReturnParams(TDynVarsVo* DynParams) override
    {
        // There is no current item when the search matched nothing. The variables then keep the
        // values they came in with, so the record's vendor is not overwritten by an empty one.
        if (const QListWidgetItem* Item = FList->currentItem()) {
            // The two names must match those given to SetAssignBackFieldNames on the page, as they
            // are what carries the choice back into the record.
            DynParams->GetDynVar(QStringLiteral("VendorNo"))->SetValue(Variant(Item->data(Qt::UserRole).toInt()));
            DynParams->GetDynVar(QStringLiteral("VendorName"))->SetValue(Variant(Item->text()));
        }
        TCustomDropDownFormVo::ReturnParams(DynParams);
    }

    //! Enter chooses; Escape in a search box with text clears the search instead of closing.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(Event)->key();
            // With an empty search box, or with the focus in the list, Escape is not taken here
            // and goes on to the base.
            if (Key == Qt::Key_Escape && Watched == FSearch && !FSearch->text().isEmpty()) {
                FSearch->clear();
                return true;
            }
            // The key counts from the search box as well as from the list, so typing "scuba" and
            // pressing Enter chooses vendor 5641 without leaving the box. With no current item the
            // key passes on to the base.
            if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FList->currentItem()) {
                SetModalResult(mrOk);
                return true;
            }
            // The arrows move the list's selection while the focus stays in the search box. The
            // list has this same filter installed, so the forwarded event comes through here a
            // second time; the test on Watched lets it through then and prevents endless
            // forwarding.
            if (Watched == FSearch && (Key == Qt::Key_Down || Key == Qt::Key_Up)) {
                QApplication::sendEvent(FList, Event);
                return true;
            }
        }
        return TCustomDropDownFormVo::eventFilter(Watched, Event);
    }

private:
    // Hides the rows whose text does not contain the search text, ignoring case. Empty text is
    // contained in any string, so it shows the whole list.
    void Filter(const QString& Text)
    {
        QListWidgetItem* First = nullptr;
        for (int I = 0; I < FList->count(); ++I) {
            QListWidgetItem* Item = FList->item(I);
            const bool Shown = Item->text().contains(Text, Qt::CaseInsensitive);
            Item->setHidden(!Shown);
            if (Shown && !First)
                First = Item;
        }
        // The current row is kept as long as it is visible, otherwise the first match takes over,
        // so Enter has something to choose. When nothing matches, First is null and the list is
        // left without a current item, a case both ReturnParams and eventFilter test for.
        if (!FList->currentItem() || FList->currentItem()->isHidden())
            FList->setCurrentItem(First);
    }

    QLineEdit* FSearch;
    QListWidget* FList;
};

//! A small picture for a part: a coloured shape on white.
QByteArray PartPicture(int Index)
{
    QImage Image(96, 72, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Canvas(&Image);
    Canvas.setRenderHint(QPainter::Antialiasing);
    // The index picks one of four colours and its parity picks the shape: 0 is a blue rounded
    // rectangle, 1 an orange ellipse. The fifth part, index 4, looks like the first.
    const QColor Colors[] = {QColor(40, 110, 200), QColor(220, 120, 30), QColor(60, 160, 80), QColor(170, 60, 150)};
    Canvas.setBrush(Colors[Index % 4]);
    Canvas.setPen(Qt::NoPen);
    if (Index % 2)
        Canvas.drawEllipse(QRect(18, 8, 60, 56));
    else
        Canvas.drawRoundedRect(QRect(14, 12, 68, 48), 10, 10);
    // The painter must let go of the image before the image is saved.
    Canvas.end();
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it is named here.
    Image.save(&Buffer, "BMP");
    return Bytes;
}

//! A short formatted data sheet, as RTF.
QString PartDataSheet(const QString& Part)
{
    QTextDocument Doc;
    QTextCursor C(&Doc);
    QTextCharFormat Bold;
    Bold.setFontWeight(QFont::Bold);
    Bold.setFontPointSize(12);
    C.insertText(Part, Bold);
    // The new block starts with empty formats; otherwise the bold 12-point title style would run
    // on into the text below.
    C.insertBlock(QTextBlockFormat(), QTextCharFormat());
    C.insertText(QStringLiteral("Rated to 40 m. "), QTextCharFormat());
    QTextCharFormat Italic;
    Italic.setFontItalic(true);
    C.insertText(QStringLiteral("Rinse in fresh water after use."), Italic);
    QTextListFormat Bullets;
    Bullets.setStyle(QTextListFormat::ListDisc);
    // The list gets a block of its own, because createList turns the paragraph the cursor stands
    // in into the first item.
    C.insertBlock(QTextBlockFormat(), QTextCharFormat());
    C.createList(Bullets);
    C.insertText(QStringLiteral("Two-year warranty"));
    // A plain insertBlock copies the format of the current block, list membership included, so
    // this text becomes the second bullet.
    C.insertBlock();
    C.insertText(QStringLiteral("Spare parts kept for ten years"));
    return WriteRtfTextVo(Doc);
}

// The table and the data source are members while the edits are child widgets. C++ destroys the
// members before the QWidget base deletes its children, so the edits would outlive their source;
// the destructor unties them first.
class TDropDownFormsDemoVo : public QWidget
{
public:
    // The table is filled before the source is attached. The change handler is set before the
    // widgets exist, so ShowPreviews has to cope with calls during construction, and the
    // constructor calls it once more at the end.
    explicit TDropDownFormsDemoVo(QWidget* Parent) : QWidget(Parent)
    {
        BuildTable();
        FSource.SetDataSet(&FTable);
        FSource.OnDataChange = [this](TDataSource*, TField*) { ShowPreviews(); };

        auto* Card = new QGroupBox(QStringLiteral("Part"), this);
        auto* Grid = new QGridLayout(Card);
        FPartNo = AddEdit(Card, Grid, 0, "PartNo", "Part no");
        FPartNo->SetReadOnly(true);
        TDBEditVo* Description = AddEdit(Card, Grid, 1, "Description", "Description");
        Description->EditButton()->SetStyle(ebsEllipsisVo);
        Description->EditButton()->SetVisible(true);
        Description->EditButton()->SetHint(QStringLiteral("Edit the description in the memo window"));
        // The memo window is named by its class, whereas the vendor edit below hands over a ready
        // form object.
        Description->EditButton()->DropDownFormParams()->SetDropDownFormClassName(QStringLiteral("TMemoEditWinVo"));
        Description->EditButton()->DropDownFormParams()->SetAlign(daLeft);
        TDBEditVo* Vendor = AddEdit(Card, Grid, 2, "VendorName", "Vendor");
        TEditButtonVo* Drop = Vendor->EditButton();
        Drop->SetStyle(ebsDropDownVo);
        Drop->SetVisible(true);
        Drop->SetHint(QStringLiteral("Choose the vendor"));
        TDropDownFormCallParamsVo* Params = Drop->DropDownFormParams();
        // The page is the form's parent and deletes it with its other children.
        Params->SetDropDownForm(new TDDFVendorsVo(this));
        // The edit shows VendorName, but the form is given the number, since that is what it looks
        // rows up by.
        Params->SetPassFieldNames(QStringLiteral("VendorNo"));
        // Both fields come back together, so number and name in the record keep describing the
        // same vendor.
        Params->SetAssignBackFieldNames(QStringLiteral("VendorNo;VendorName"));
        Params->SetAlign(daLeft);
        FNotes = new QLabel(Card);
        FNotes->setWordWrap(true);
        FNotes->setMinimumHeight(48);
        FNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FNotes->setFrameShape(QFrame::StyledPanel);
        Grid->addWidget(new QLabel(QStringLiteral("Notes"), Card), 3, 0, Qt::AlignTop);
        Grid->addWidget(FNotes, 3, 1);

        auto* Editors = new QHBoxLayout;
        // Each action looks its field up when the button is clicked, and passes the button along
        // to the editor call.
        AddButton(Editors, QStringLiteral("Memo editor..."),
                  [this](QWidget* B) { ShowMemoEditorForFieldVo(Field("Notes"), B); });
        AddButton(Editors, QStringLiteral("Rich text editor..."),
                  [this](QWidget* B) { ShowRichEditorForFieldVo(Field("DataSheet"), B); });
        AddButton(Editors, QStringLiteral("Picture editor..."),
                  [this](QWidget* B) { ShowPictureEditorForFieldVo(Field("Photo"), B); });
        Editors->addStretch();

        FPhoto = new QLabel(this);
        // Leaves a margin around the 96 by 72 sample pictures. The label does not scale its
        // pixmap, so a larger picture is cut off at the edges.
        FPhoto->setFixedSize(120, 90);
        FPhoto->setAlignment(Qt::AlignCenter);
        FPhoto->setFrameShape(QFrame::StyledPanel);
        FDataSheet = new QTextBrowser(this);
        FDataSheet->setMinimumWidth(240);
        auto* Previews = new QVBoxLayout;
        Previews->addWidget(new QLabel(QStringLiteral("Photo"), this));
        Previews->addWidget(FPhoto);
        Previews->addWidget(new QLabel(QStringLiteral("DataSheet"), this));
        Previews->addWidget(FDataSheet, 1);

        auto* Left = new QVBoxLayout;
        Left->addWidget(Card);
        Left->addLayout(Editors);
        Left->addLayout(Navigator());
        FStatus = new QLabel(this);
        FStatus->setWordWrap(true);
        Left->addWidget(FStatus);
        Left->addStretch();
        auto* Layout = new QHBoxLayout(this);
        Layout->addLayout(Left, 3);
        Layout->addLayout(Previews, 2);
        // The calls made while the page was being built returned early, so this one fills the
        // previews for the first record.
        ShowPreviews();
    }

    // Untying the edits and closing the table may report data changes, so the handler goes first
    // and ShowPreviews is not run on a page that is being taken down. The search for edits is
    // recursive, which it needs to be, as they sit inside the group box.
    ~TDropDownFormsDemoVo() override
    {
        FSource.OnDataChange = nullptr;
        for (TDBEditVo* E : findChildren<TDBEditVo*>())
            E->SetDataSource(nullptr);
        FTable.Close();
    }

private:
    TField* Field(const char* Name) { return FTable.FieldByName(QString::fromLatin1(Name)); }

    void BuildTable()
    {
        // The order of the definitions is the order of the values in AppendRecord below.
        FTable.FieldDefs()->Add(QStringLiteral("PartNo"), ftInteger);
        FTable.FieldDefs()->Add(QStringLiteral("Description"), ftWideString, 40);
        FTable.FieldDefs()->Add(QStringLiteral("VendorNo"), ftInteger);
        FTable.FieldDefs()->Add(QStringLiteral("VendorName"), ftWideString, 80);
        FTable.FieldDefs()->Add(QStringLiteral("Notes"), ftWideMemo);
        FTable.FieldDefs()->Add(QStringLiteral("DataSheet"), ftWideMemo);
        FTable.FieldDefs()->Add(QStringLiteral("Photo"), ftGraphic);
        FTable.CreateDataSet();
        // Vendor holds a number from the Vendors table. Part 900 has 3511, so its record gets the
        // name "Divers of Blue-Green (634 Complex Ave)".
        const struct
        {
            int No;
            const char* Part;
            int Vendor;
            const char* Notes;
        } Parts[] = {
            {900, "Dive kayak", 3511, "Bright yellow hull.\r\nShips with a paddle."},
            {912, "Underwater diver vehicle", 3820, "Battery lasts two hours."},
            {1313, "Regulator system", 5641, "Service every year."},
            {1314, "Second stage regulator", 5641, ""},
            {1316, "Regulator system", 2641, "Bundle with the octopus."},
        };
        int Index = 0;
        for (const auto& P : Parts) {
            // The name is stored beside the number as a copy, made by the same function that
            // labels the drop-down list. A number without a vendor would leave it empty.
            QString Vendor;
            for (const TVendorRowVo& V : Vendors)
                if (V.No == P.Vendor)
                    Vendor = VendorName(V);
            const QString Part = QString::fromLatin1(P.Part);
            // An empty note is stored as Null, as for part 1314. Index advances once per record
            // and gives each part its picture.
            FTable.AppendRecord({Variant(P.No), Variant(Part), Variant(P.Vendor), Variant(Vendor),
                                 *P.Notes ? Variant(QString::fromLatin1(P.Notes)) : Null(),
                                 Variant(PartDataSheet(Part)), Variant(PartPicture(Index++))});
        }
        FTable.First();
    }

    // Puts the caption in column 0 and the edit in column 1 of the given row. The edit is returned
    // so that the caller can set up its button.
    TDBEditVo* AddEdit(QWidget* Card, QGridLayout* Grid, int Row, const char* FieldName, const char* Caption)
    {
        auto* Edit = new TDBEditVo(Card);
        Edit->SetDataSource(&FSource);
        Edit->SetDataField(QString::fromLatin1(FieldName));
        Edit->setMinimumWidth(260);
        Grid->addWidget(new QLabel(QString::fromLatin1(Caption), Card), Row, 0, Qt::AlignTop);
        Grid->addWidget(Edit, Row, 1);
        return Edit;
    }

    void AddButton(QHBoxLayout* Row, const QString& Text, std::function<void(QWidget*)> Action)
    {
        auto* B = new QPushButton(Text, this);
        // An exception must not leave a slot and run through Qt's event loop, so it is caught here
        // and handed to the common handler. The lambda keeps its own copy of the action, which
        // outlives the call that made the button.
        connect(B, &QPushButton::clicked, this, [B, Action] {
            try {
                Action(B);
            } catch (...) {
                HandleException();
            }
        });
        Row->addWidget(B);
    }

    // The layout is returned without a parent; the constructor gives it one by adding it to the
    // left column.
    QHBoxLayout* Navigator()
    {
        auto* Row = new QHBoxLayout;
        const std::pair<const char*, std::function<void()>> Moves[] = {
            {"First", [this] { FTable.First(); }},
            {"Prior", [this] { FTable.Prior(); }},
            {"Next", [this] { FTable.Next(); }},
            {"Last", [this] { FTable.Last(); }},
        };
        // The list of moves is gone when this method returns, so each button's lambda copies its
        // own move out of it.
        for (const auto& [Text, Move] : Moves)
            AddButton(Row, QString::fromLatin1(Text), [Move = Move](QWidget*) { Move(); });
        Row->addStretch();
        return Row;
    }

    // Refreshes what is not bound to the data source: both labels, the photo and the data sheet
    // are filled by hand for the current record.
    void ShowPreviews()
    {
        // FStatus is created after the other preview widgets, so once it is set, FDataSheet exists
        // too and needs no test of its own. A change in the creation order in the constructor
        // would break that.
        if (!FPhoto || !FStatus || !FNotes || !FTable.Active())
            return;
        TGraphicVo Picture;
        AssignPictureFromBlobFieldVo(Field("Photo"), Picture);
        if (Picture.IsEmpty())
            FPhoto->setText(QStringLiteral("(None)"));
        else
            FPhoto->setPixmap(QPixmap::fromImage(Picture.Image));
        // Text that cannot be loaded as a formatted document is shown as it is stored, so one bad
        // value does not stop the notes and the status below from being updated.
        try {
            SetDocumentTextVo(*FDataSheet->document(), Field("DataSheet")->AsString());
        } catch (...) {
            FDataSheet->setPlainText(Field("DataSheet")->AsString());
        }
        FNotes->setText(Field("Notes")->AsString());
        FStatus->setText(QStringLiteral("Part %1 of %2. The vendor button drops down the vendor list (type to "
                                        "search, Enter to choose); the description's button drops down the memo "
                                        "window.")
                             .arg(FTable.RecNo())
                             .arg(FTable.RecordCount()));
    }

    // Declared before FSource, so it is destroyed after the source that points to it.
    TMemTableVo FTable;
    TDataSource FSource;
    TDBEditVo* FPartNo = nullptr;
    // The null defaults of the preview pointers are what ShowPreviews tests to tell whether the
    // page is complete.
    QLabel* FNotes = nullptr;
    QLabel* FPhoto = nullptr;
    QTextBrowser* FDataSheet = nullptr;
    QLabel* FStatus = nullptr;
};

} // namespace

QWidget* CreateDropDownFormsDemo(QWidget* parent)
{
    return new TDropDownFormsDemoVo(parent);
}

} // namespace vorlane::demo
