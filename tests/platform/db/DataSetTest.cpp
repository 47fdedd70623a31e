// TDataSet through the array dataset: navigation, editing and its events, errors that leave
// the dataset consistent, bookmarks, searching, filters, calculated and lookup fields.
#include "DataSetTestSupport.h"

#include "platform/core/Streams.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Reads through the cursor, so it serves as a position check: MakePeople gives row i the Id i, and
// the Id equals the record number until a test inserts, deletes or renumbers rows.
int IdOf(TDataSet* Data)
{
    return Data->FieldByName("Id")->AsInteger();
}

TEST(DataSetNavigation, WalksForwardBackwardAndByRecordNumber)
{
    auto data = MakePeople(10);
    data->Open();
    EXPECT_TRUE(data->Bof());
    EXPECT_EQ(IdOf(data.get()), 1);
    QList<int> seen;
    // Eof turns true when Next finds nothing further to move to, not on reaching record 10, so the
    // last record is still visited before the loop ends.
    for (data->First(); !data->Eof(); data->Next())
        seen.append(IdOf(data.get()));
    EXPECT_EQ(seen.size(), 10);
    EXPECT_EQ(seen.last(), 10);
    // MoveBy returns the signed distance really covered. From record 10, -3 lands on 7; from there
    // 100 is cut to 3, because just 8, 9 and 10 lie ahead.
    EXPECT_EQ(data->MoveBy(-3), -3);
    EXPECT_EQ(IdOf(data.get()), 7);
    EXPECT_EQ(data->MoveBy(100), 3) << "stops at the last record";
    EXPECT_TRUE(data->Eof());
    data->Prior();
    EXPECT_FALSE(data->Eof());
    // A result of 9 shows that running into the end left the cursor on record 10 and not behind
    // it: Prior steps back from 10, and clears Eof by doing so.
    EXPECT_EQ(data->RecNo(), 9);
    EXPECT_EQ(data->RecordCount(), 10);
    data->SetRecNo(4);
    EXPECT_EQ(IdOf(data.get()), 4);
    // Valid numbers run from 1 to 10, so 0 and 11 are the nearest wrong values on either side.
    // Neither call raises or moves the cursor off record 4.
    data->SetRecNo(0);
    data->SetRecNo(11);
    EXPECT_EQ(IdOf(data.get()), 4) << "out-of-range record numbers are ignored";
}

TEST(DataSetNavigation, EmptyAndClosedDatasets)
{
    auto data = MakePeople(0);
    // Nothing has been opened yet, and even asking for the count needs an active dataset.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->RecordCount(); }),
              QStringLiteral("Cannot perform this operation on a closed dataset"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->Next(); }),
              QStringLiteral("Cannot perform this operation on a closed dataset"));
    data->Open();
    EXPECT_TRUE(data->IsEmpty());
    EXPECT_TRUE(data->Bof());
    EXPECT_TRUE(data->Eof());
    // Without a current record a field reads as null and does not raise, while Delete needs a
    // record to act on and refuses.
    EXPECT_TRUE(data->FieldByName("Name")->IsNull());
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->Delete(); }),
              QStringLiteral("Cannot perform this operation on an empty dataset"));
    data->Edit();
    EXPECT_EQ(data->State(), dsInsert) << "editing an empty dataset inserts";
    // Edit has started an insert here, so Cancel has to drop that pending record; otherwise the
    // dataset would no longer be empty.
    data->Cancel();
    EXPECT_TRUE(data->IsEmpty());
}

TEST(DataSetEditing, AppendInsertEditDeleteAndTheirEvents)
{
    auto data = MakePeople(3);
    QStringList events;
    // The returned handler copies the name pointer and keeps a reference to the list. A reference
    // to the parameter would dangle as soon as log returns, while the string literal it points to
    // lives on.
    auto log = [&](const char* name) { return [&events, name](TDataSet*) { events << QString::fromLatin1(name); }; };
    data->BeforeInsert = log("BeforeInsert");
    data->AfterInsert = log("AfterInsert");
    // Runs between BeforeInsert and AfterInsert, which makes it the place for default values. The
    // 1.25 set here reaches the stored row without the test assigning Amount again.
    data->OnNewRecord = [&](TDataSet* d) {
        events << "OnNewRecord";
        d->FieldByName("Amount")->SetAsFloat(1.25);
    };
    data->BeforePost = log("BeforePost");
    data->AfterPost = log("AfterPost");
    data->BeforeEdit = log("BeforeEdit");
    data->AfterEdit = log("AfterEdit");
    data->BeforeCancel = log("BeforeCancel");
    data->AfterCancel = log("AfterCancel");
    data->BeforeDelete = log("BeforeDelete");
    data->AfterDelete = log("AfterDelete");
    data->Open();

    data->Append();
    EXPECT_FALSE(data->Modified()) << "OnNewRecord values do not count as user changes";
    data->FieldByName("Id")->SetAsInteger(4);
    EXPECT_TRUE(data->Modified());
    data->Post();
    EXPECT_EQ(events, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost"}));
    EXPECT_EQ(data->RowCount(), 4);
    // RowValue counts rows and columns from zero and reads the stored row, not the field: row 3 is
    // the appended record and column 2 is Amount.
    EXPECT_EQ(data->RowValue(3, 2).AsDouble(), 1.25);
    EXPECT_EQ(IdOf(data.get()), 4);

    events.clear();
    data->First();
    data->Edit();
    data->FieldByName("Name")->SetAsString(QStringLiteral("Changed"));
    data->Cancel();
    // The field and the stored row are checked separately. Cancel has to discard the edited value,
    // and an edit written through too early would show in RowValue.
    EXPECT_EQ(data->FieldByName("Name")->AsString(), QStringLiteral("Name1"));
    EXPECT_EQ(data->RowValue(0, 1).AsString(), QStringLiteral("Name1"));
    EXPECT_EQ(events, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));

    // Moves to Id 2, so that the insert lands before it at row 1. The stored order becomes 1, 10,
    // 2, 3, 4, with the cursor on the new record.
    data->Next();
    data->InsertRecord({Variant(10), Variant(QStringLiteral("Inserted"))});
    EXPECT_EQ(data->RowValue(1, 1).AsString(), QStringLiteral("Inserted"));
    EXPECT_EQ(IdOf(data.get()), 10);
    // Appending ignores the cursor position and goes to the end, giving 1, 10, 2, 3, 4, 11. One
    // value is enough, since Id is the sole required column.
    data->AppendRecord({Variant(11)});
    EXPECT_EQ(data->RowValue(data->RowCount() - 1, 0).AsInteger(), 11);

    events.clear();
    data->First();
    // The cursor falls to the record that followed the deleted one. With Id 1 gone that is Id 10,
    // and the six rows become five.
    data->Delete();
    EXPECT_EQ(events, (QStringList{"BeforeDelete", "AfterDelete"}));
    EXPECT_EQ(IdOf(data.get()), 10);
    EXPECT_EQ(data->RowCount(), 5);
}

// Moving off a record that is being edited or inserted resolves it first, and the choice depends
// on whether a field was changed: a changed record is posted, an untouched insert is cancelled.
TEST(DataSetEditing, CheckBrowseModePostsChangesAndCancelsUntouchedInserts)
{
    auto data = MakePeople(2);
    data->Open();
    data->Edit();
    data->FieldByName("Name")->SetAsString(QStringLiteral("Kept"));
    data->Next(); // CheckBrowseMode posts
    EXPECT_EQ(data->RowValue(0, 1).AsString(), QStringLiteral("Kept"));
    data->Append();
    data->First(); // nothing typed: the insert is dropped
    // The move to the first record did not raise, which also shows that no post was tried: the
    // dropped record had no Id, and a post without the required Id fails.
    EXPECT_EQ(data->RowCount(), 2);
    EXPECT_EQ(data->State(), dsBrowse);
}

TEST(DataSetEditing, ClearFieldsAndSetFields)
{
    auto data = MakePeople(1);
    data->Open();
    data->Edit();
    // Even the required Id may be null during an edit, because that rule is checked by Post. The 7
    // assigned further down is what lets this record be stored.
    data->ClearFields();
    EXPECT_TRUE(data->FieldByName("Name")->IsNull());
    // Values are matched to fields by position: slot 0 is unassigned and skips Id, slot 1 goes to
    // Name.
    data->SetFields({Variant(), Variant(QStringLiteral("Again"))});
    EXPECT_TRUE(data->FieldByName("Id")->IsNull()) << "an unassigned value leaves its field alone";
    data->FieldByName("Id")->SetAsInteger(7);
    data->Post();
    EXPECT_EQ(data->RowValue(0, 0).AsInteger(), 7);
    EXPECT_EQ(data->RowValue(0, 1).AsString(), QStringLiteral("Again"));
}

TEST(DataSetErrors, BadInputRaisesTheMessageAndKeepsTheRecord)
{
    auto data = MakePeople(2);
    data->Open();
    // Action is kept as a function so that it runs inside ErrorMessageOf, which catches the
    // exception. The cases of a table run in order on the same dataset, so none may change the
    // state the next one relies on.
    struct Case
    {
        const char* What;
        std::function<void()> Action;
        QString Message;
    };
    const Case browsing[] = {
        {"write in browse", [&] { data->FieldByName("Name")->SetAsString("x"); }, "Dataset not in edit or insert mode"},
        {"unknown field", [&] { data->FieldByName("Nope"); }, "Field 'Nope' not found"},
        {"post in browse", [&] { data->Post(); }, "Dataset not in edit or insert mode"},
    };
    for (const Case& c : browsing)
        EXPECT_EQ(ErrorMessageOf<EDatabaseError>(c.Action), c.Message) << c.What;

    data->Edit();
    // A valid change is made before the failing ones, so that the checks after the loop can tell
    // whether a refused assignment disturbs what is already pending in the record.
    data->FieldByName("Name")->SetAsString(QStringLiteral("Typed"));
    // The first two cases fail while parsing text and quote it in the message. A date is refused
    // for its kind instead of being cut to 1, and the last case fails on reading, not on writing.
    const Case editing[] = {
        {"text into an integer", [&] { data->FieldByName("Id")->SetAsString("abc"); },
         "'abc' is not a valid integer value for field 'Id'"},
        {"text into a float", [&] { data->FieldByName("Amount")->SetValue(Variant("1,2,3")); },
         "'1,2,3' is not a valid floating point value for field 'Amount'"},
        {"date into an integer", [&] { data->FieldByName("Id")->SetValue(Variant::FromDateTime(1.5)); },
         "Type mismatch for field 'Id', expecting: Integer actual: Date"},
        {"integer read as a date", [&] { data->FieldByName("Id")->AsDateTime(); },
         "Cannot access field 'Id' as type DateTime"},
    };
    for (const Case& c : editing)
        EXPECT_EQ(ErrorMessageOf<EDatabaseError>(c.Action), c.Message) << c.What;
    EXPECT_EQ(data->State(), dsEdit);
    EXPECT_EQ(data->FieldByName("Name")->AsString(), QStringLiteral("Typed"));
    EXPECT_EQ(data->FieldByName("Id")->AsInteger(), 1);
    data->Cancel();

    data->Insert();
    // Leaves Id null, so the first Post stops at the required check. Filling in Id afterwards lets
    // the same pending record be posted, which takes the count from 2 to 3.
    data->FieldByName("Name")->SetAsString(QStringLiteral("No id"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->Post(); }), QStringLiteral("Field 'Id' must have a value"));
    EXPECT_EQ(data->State(), dsInsert) << "the record stays in insert with what was typed";
    EXPECT_EQ(data->FieldByName("Name")->AsString(), QStringLiteral("No id"));
    EXPECT_EQ(data->RowCount(), 2) << "nothing half-written";
    data->FieldByName("Id")->SetAsInteger(3);
    data->Post();
    EXPECT_EQ(data->RowCount(), 3);
}

TEST(DataSetErrors, RequiredFollowsTheFieldsOfTheDataSet)
{
    auto data = MakePeople(1);
    data->Open();
    // When Post fails, the record stays in insert state. That is why each use that expects an
    // error is followed by Cancel before the next Append.
    auto postEmpty = [&] {
        data->Append();
        data->FieldByName("Amount")->SetAsFloat(1);
        return ErrorMessageOf<EDatabaseError>([&] { data->Post(); });
    };
    EXPECT_EQ(postEmpty(), QStringLiteral("Field 'Id' must have a value"));
    data->Cancel();
    data->FieldByName("Id")->SetRequired(false);
    EXPECT_EQ(postEmpty(), NoError);
    data->FieldByName("Name")->SetRequired(true);
    // If the repeated call counted twice, the single SetRequired(false) further down would leave
    // one required field behind in the count.
    data->FieldByName("Name")->SetRequired(true); // no second count
    EXPECT_EQ(postEmpty(), QStringLiteral("Field 'Name' must have a value"));
    data->Cancel();
    data->FieldByName("Name")->SetRequired(false);
    EXPECT_EQ(postEmpty(), NoError);
    // Fields cannot be attached to or taken from an open dataset. Closing also removes the default
    // fields, so the field moved here below is the one that makes up the count.
    data->Close();

    // A required persistent field counts in the dataset it is in, and only there.
    auto other = MakePeople(0);
    auto* field = new TIntegerField(other.get());
    field->SetFieldName("CityId");
    field->SetRequired(true);
    field->SetDataSet(other.get());
    EXPECT_EQ(other->Fields()->RequiredCount(), 1);
    field->SetDataSet(nullptr);
    EXPECT_EQ(other->Fields()->RequiredCount(), 0);
    // The field was constructed with the other dataset as its argument, yet it counts where
    // SetDataSet puts it.
    field->SetDataSet(data.get());
    EXPECT_EQ(data->Fields()->RequiredCount(), 1);
    // Deletes the field while it is still attached, so its destruction has to take it out of the
    // dataset's count as well.
    delete field;
    EXPECT_EQ(data->Fields()->RequiredCount(), 0);
}

TEST(DataSetErrors, ReadOnlyFieldsAndDatasets)
{
    auto data = MakePeople(1);
    data->Open();
    // A read-only field still lets Edit succeed and refuses the assignment. A read-only dataset
    // refuses Edit itself, so its state never leaves dsBrowse.
    data->FieldByName("Name")->SetReadOnly(true);
    data->Edit();
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->FieldByName("Name")->SetAsString("x"); }),
              QStringLiteral("Field 'Name' cannot be modified"));
    data->Cancel();
    data->SetReadOnly(true);
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->Edit(); }),
              QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(data->State(), dsBrowse);
}

TEST(DataSetErrors, ErrorEventsCanRetryOrAbort)
{
    auto data = MakePeople(1);
    data->Open();
    int attempts = 0;
    // The action is passed by reference and tells Post how to go on. The first try fails because
    // Id is null; the handler supplies 5 and asks for a retry, which succeeds, so one attempt is
    // counted. Retrying without curing the cause would just fail again.
    data->OnPostError = [&](TDataSet* d, EDatabaseError&, TDataAction& action) {
        ++attempts;
        d->FieldByName("Id")->SetAsInteger(5);
        action = daRetry;
    };
    data->Append();
    data->Post();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(data->RowValue(1, 0).AsInteger(), 5);
    // With daAbort, Post raises EAbort in place of the database error, and the record stays in
    // insert state as after any failed post here.
    data->OnPostError = [](TDataSet*, EDatabaseError&, TDataAction& action) { action = daAbort; };
    data->Append();
    EXPECT_THROW(data->Post(), EAbort);
    EXPECT_EQ(data->State(), dsInsert);
}

TEST(DataSetErrors, PersistentFieldOfTheWrongTypeFailsTheOpen)
{
    auto data = MakePeople(1);
    // A string field bound to the integer column Id. Attaching it raises nothing; the types are
    // compared when the dataset opens.
    auto* field = new TStringField(data.get());
    field->SetFieldName(QStringLiteral("Id"));
    field->SetDataSet(data.get());
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->Open(); }),
              QStringLiteral("Type mismatch for field 'Id', expecting: String actual: Integer"));
    EXPECT_FALSE(data->Active());
    EXPECT_EQ(data->FieldCount(), 1) << "persistent fields survive a failed open";
    // With the persistent field gone, the next Open builds default fields again, one for each of
    // the five columns.
    delete field;
    data->Open();
    EXPECT_EQ(data->FieldCount(), 5);
}

TEST(DataSetBookmarks, GotoCompareAndValidity)
{
    auto data = MakePeople(20);
    data->Open();
    // Six steps on from record 1 is record 7.
    data->MoveBy(6);
    const TBookmark seven = data->GetBookmark();
    data->Last();
    const TBookmark last = data->Bookmark();
    data->GotoBookmark(seven);
    EXPECT_EQ(IdOf(data.get()), 7);
    // The result gives the order of the two records as -1, 0 or 1, and an empty bookmark sorts
    // before a real one.
    EXPECT_EQ(data->CompareBookmarks(seven, last), -1);
    EXPECT_EQ(data->CompareBookmarks(last, seven), 1);
    EXPECT_EQ(data->CompareBookmarks(seven, seven), 0);
    EXPECT_EQ(data->CompareBookmarks(TBookmark(), seven), -1);
    EXPECT_TRUE(data->BookmarkValid(seven));
    // A bookmark stands for a record, not a position. Id 8 moves up into seventh place after the
    // delete, yet the old bookmark becomes invalid and does not point to it.
    data->Delete();
    EXPECT_FALSE(data->BookmarkValid(seven));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->GotoBookmark(seven); }), QStringLiteral("Record not found"));
    EXPECT_EQ(IdOf(data.get()), 8) << "a failed jump leaves the cursor where it was";
    data->Insert();
    EXPECT_TRUE(data->GetBookmark().isEmpty()) << "a record being inserted has no bookmark";
    data->Cancel();
}

TEST(DataSetSearch, LocateAndLookup)
{
    auto data = MakePeople(30);
    data->Open();
    data->Edit();
    data->FieldByName("Name")->SetAsString(QStringLiteral("SMITH"));
    data->Post();
    // Moves far away from record 1, so a successful Locate must really bring the cursor back
    // there.
    data->Last();
    // Both options are needed for "smi" to find "SMITH": one accepts a leading part of the value,
    // the other ignores case.
    EXPECT_TRUE(data->Locate("Name", Variant("smi"), {loCaseInsensitive, loPartialKey}));
    EXPECT_EQ(IdOf(data.get()), 1);
    EXPECT_FALSE(data->Locate("Name", Variant("smi"), {loPartialKey})) << "case matters without the option";
    EXPECT_EQ(IdOf(data.get()), 1) << "a failed search leaves the cursor where it was";
    // Several key fields are separated by semicolons and paired with the array by position. Row 2
    // has CityId 2 % 3 + 1 = 3 and Amount 2 * 1.5 = 3.0; row 5 also has CityId 3, so the amount
    // must match too.
    EXPECT_TRUE(data->Locate("CityId;Amount", VarArrayOf({Variant(3), Variant(3.0)}), {}));
    EXPECT_EQ(IdOf(data.get()), 2);
    data->SetRecNo(25);
    EXPECT_EQ(data->Lookup("Id", Variant(12), "Name").AsString(), QStringLiteral("Name12"));
    const Variant pair = data->Lookup("Id", Variant(12), "Name;CityId");
    ASSERT_TRUE(pair.IsArray());
    // Several result fields come back as an array in the order named. The index starts from the
    // array's own low bound, and the second element is CityId: 12 % 3 + 1 = 1.
    EXPECT_EQ(pair.ArrayElement(pair.ArrayLowBound() + 1).AsInteger(), 1);
    // A key that is not found gives an empty value and no exception.
    EXPECT_TRUE(data->Lookup("Id", Variant(999), "Name").IsEmpty());
    EXPECT_EQ(IdOf(data.get()), 25) << "Lookup does not move the cursor";
}

TEST(DataSetFilter, OnFilterRecordHidesRecords)
{
    auto data = MakePeople(10);
    data->Open();
    // While the filter runs, the fields must show the record being tested, not the one the user
    // was on. Of the Ids 1 to 10, just 3, 6 and 9 leave no remainder.
    data->SetOnFilterRecord([](TDataSet* d, bool& accept) { accept = d->FieldByName("Id")->AsInteger() % 3 == 0; });
    data->SetFiltered(true);
    QList<int> seen;
    for (data->First(); !data->Eof(); data->Next())
        seen.append(IdOf(data.get()));
    EXPECT_EQ(seen, (QList<int>{3, 6, 9}));
    EXPECT_FALSE(data->IsSequenced());
    data->SetFilter(QStringLiteral("Id > 3"));
    EXPECT_EQ(data->Filter(), QStringLiteral("Id > 3"));
    // Turning filtering off brings the hidden records back: Last reaches Id 10, which the handler
    // would refuse since 10 % 3 is 1.
    data->SetFiltered(false);
    data->Last();
    EXPECT_EQ(IdOf(data.get()), 10);
}

TEST(DataSetFields, OldValueIsTheStoredValueDuringAnEdit)
{
    auto data = MakePeople(2);
    data->Open();
    data->Edit();
    data->FieldByName("Name")->SetAsString(QStringLiteral("New"));
    EXPECT_EQ(data->FieldByName("Name")->OldValue().AsString(), QStringLiteral("Name1"));
    EXPECT_EQ(data->FieldByName("Name")->Value().AsString(), QStringLiteral("New"));
    // Reading the old value must not disturb the edit, so the state is checked once more after
    // both reads.
    EXPECT_EQ(data->State(), dsEdit);
}

TEST(DataSetFields, ValidateSeesTheNewValueAndCanRefuseIt)
{
    auto data = MakePeople(1);
    data->Open();
    TField* amount = data->FieldByName("Amount");
    // AsFloat has to return the proposed value inside this handler. If it gave the stored 1.5, the
    // test for a negative amount would let -1 through.
    amount->OnValidate = [](TField* f) {
        if (f->AsFloat() < 0)
            throw EDatabaseError(QStringLiteral("No negative amounts"));
    };
    int changes = 0;
    amount->OnChange = [&](TField*) { ++changes; };
    data->Edit();
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { amount->SetAsFloat(-1); }), QStringLiteral("No negative amounts"));
    EXPECT_EQ(amount->AsFloat(), 1.5);
    amount->SetAsFloat(2);
    // The refused -1 did not reach OnChange, so the accepted 2 accounts for the single call.
    EXPECT_EQ(changes, 1);
}

// Links two datasets: City finds the person's CityId in Cities and shows the CityName, while Twice
// is filled by OnCalcFields. People is left closed, so a test can still alter its fields before
// opening it.
class CalcAndLookupFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Cities = std::make_unique<TArrayDataSet>(
            std::vector<TArrayColumn>{{"CityId", ftInteger}, {"CityName", ftString, 20}});
        Cities->AddRow({Variant(1), Variant("Oslo")});
        Cities->AddRow({Variant(2), Variant("Rome")});
        Cities->AddRow({Variant(3), Variant("Lima")});
        Cities->Open();

        People = MakePeople(6);
        // Once a dataset has persistent fields, Open adds no default ones, so the stored columns
        // used by the tests need fields too. Each class must fit its column type, or the open
        // fails.
        for (const char* name : {"Id", "Name", "Amount", "CityId"}) {
            TField* field = nullptr;
            if (QLatin1String(name) == QLatin1String("Name"))
                field = new TStringField(People.get());
            else if (QLatin1String(name) == QLatin1String("Amount"))
                field = new TFloatField(People.get());
            else
                field = new TIntegerField(People.get());
            field->SetFieldName(QString::fromLatin1(name));
            field->SetDataSet(People.get());
        }
        auto* twice = new TFloatField(People.get());
        twice->SetFieldName(QStringLiteral("Twice"));
        twice->SetFieldKind(fkCalculated);
        twice->SetDataSet(People.get());
        City = new TStringField(People.get());
        City->SetFieldName(QStringLiteral("City"));
        City->SetFieldKind(fkLookup);
        City->SetLookupDataSet(Cities.get());
        City->SetKeyFields(QStringLiteral("CityId"));
        City->SetLookupKeyFields(QStringLiteral("CityId"));
        City->SetLookupResultField(QStringLiteral("CityName"));
        City->SetDataSet(People.get());
        // Inside this handler a calculated field may be assigned; the same assignment from a test
        // is refused, even in edit state.
        People->OnCalcFields = [this](TDataSet* d) {
            ++Calculations;
            d->FieldByName("Twice")->SetAsFloat(d->FieldByName("Amount")->AsFloat() * 2);
        };
    }

    // Members are destroyed in reverse order, so People goes before Cities, which its City field
    // refers to.
    std::unique_ptr<TArrayDataSet> Cities;
    std::unique_ptr<TArrayDataSet> People;
    TStringField* City = nullptr;
    int Calculations = 0;
};

TEST_F(CalcAndLookupFields, ComputedForEveryFetchedRecord)
{
    People->Open();
    QStringList rows;
    for (People->First(); !People->Eof(); People->Next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(People->FieldByName("Id")->AsString(), People->FieldByName("Twice")->AsString(),
                         People->FieldByName("City")->AsString());
    // Row 1 has Amount 1.5, doubled to 3, and CityId 1 % 3 + 1 = 2, which is Rome. Row 3 has
    // Amount 4.5, giving 9, and CityId 1, which is Oslo.
    EXPECT_EQ(rows, (QStringList{"1 3 Rome", "2 6 Lima", "3 9 Oslo", "4 12 Rome", "5 15 Lima", "6 18 Oslo"}));
    People->Edit();
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { People->FieldByName("Twice")->SetAsFloat(1); }),
              QStringLiteral("Field 'Twice' cannot be modified"));
    People->Cancel();
}

TEST_F(CalcAndLookupFields, RecalculatedWhileEditingWithAutoCalcFields)
{
    People->Open();
    People->Edit();
    People->FieldByName("Amount")->SetAsFloat(10);
    People->FieldByName("CityId")->SetAsInteger(3);
    // Both results follow the pending values before any Post: 10 * 2 = 20, and city 3 is Lima
    // where the stored row has Rome.
    EXPECT_EQ(People->FieldByName("Twice")->AsFloat(), 20.0);
    EXPECT_EQ(City->AsString(), QStringLiteral("Lima"));
    People->Cancel();

    People->SetAutoCalcFields(false);
    People->Edit();
    // Twice stays at 1.5 * 2 = 3.0, the value worked out from the stored amount.
    People->FieldByName("Amount")->SetAsFloat(100);
    EXPECT_EQ(People->FieldByName("Twice")->AsFloat(), 3.0) << "computed at fetch only";
    People->Cancel();
}

TEST_F(CalcAndLookupFields, LookupCacheAnswersWithoutSearching)
{
    City->SetLookupCache(true);
    People->Open();
    EXPECT_EQ(City->LookupList()->Count(), 3);
    // With Cities closed, no search can supply the answer. Record 2 has CityId 2 % 3 + 1 = 3, so
    // the cached name must be Lima.
    Cities->Close();
    People->Next();
    EXPECT_EQ(City->AsString(), QStringLiteral("Lima")) << "served from the cache";
    // A field may not look itself up in the dataset it belongs to, as that dataset would then
    // depend on itself.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { City->SetLookupDataSet(People.get()); }),
              QStringLiteral("Circular datalinks are not allowed"));
}

TEST_F(CalcAndLookupFields, IncompleteLookupFailsTheOpen)
{
    // Clearing the result field raises nothing by itself; the lookup settings are checked together
    // on Open, which then leaves the dataset closed.
    City->SetLookupResultField(QString());
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { People->Open(); }),
              QStringLiteral("Lookup information for field 'City' is incomplete"));
    EXPECT_FALSE(People->Active());
}

TEST(DataSetBlobs, BlobStreamsReadAndWriteThroughQIODevice)
{
    auto data = MakePeople(1);
    data->Open();
    TField* notes = data->FieldByName("Notes");
    // The state is checked when the stream is created, before anything could be written.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->CreateBlobStream(notes, bmWrite); }),
              QStringLiteral("Dataset not in edit or insert mode"));
    data->Edit();
    {
        // The stream is declared before the device that uses its raw pointer, so at the end of the
        // block the device goes first. Both are gone before the field is read.
        std::unique_ptr<TStream> stream = data->CreateBlobStream(notes, bmWrite);
        TStreamIODevice device(stream.get());
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        device.write("first line\nsecond");
    }
    EXPECT_EQ(notes->AsString(), QStringLiteral("first line\nsecond"));
    data->Post();
    // Reading needs no edit state: Post has already returned the dataset to browsing.
    std::unique_ptr<TStream> reader = data->CreateBlobStream(notes, bmRead);
    TStreamIODevice device(reader.get());
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_EQ(device.readLine(), QByteArray("first line\n"));
    EXPECT_EQ(device.readAll(), QByteArray("second"));
    // The display text of a memo is a fixed marker, not its content, which AsString returns.
    EXPECT_EQ(notes->DisplayText(), QStringLiteral("(MEMO)"));
}

} // namespace
