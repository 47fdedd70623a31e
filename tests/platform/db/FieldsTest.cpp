// Field classes: stored kinds, conversions, ranges, display and edit texts, text events, and the
// field-definition and parameter helpers.
#include "DataSetTestSupport.h"

#include "platform/core/FormatSettings.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Params.h"

#include <QLocale>

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! One editable record holding one column of each type under test.
class FieldValues : public ::testing::Test
{
protected:
    // The declared sizes matter to the tests: S holds 5 characters, W 10 and Bytes 4, while Bcd
    // and Fmt keep 2 decimals. The column order fixes the field numbers.
    void SetUp() override
    {
        Data = std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{{"S", ftString, 5},
                                                                         {"W", ftWideString, 10},
                                                                         {"I", ftInteger},
                                                                         {"Small", ftSmallint},
                                                                         {"B", ftByte},
                                                                         {"L", ftLargeint},
                                                                         {"F", ftFloat},
                                                                         {"C", ftCurrency},
                                                                         {"Bcd", ftBCD, 2},
                                                                         {"Fmt", ftFMTBcd, 2},
                                                                         {"Bool", ftBoolean},
                                                                         {"D", ftDate},
                                                                         {"T", ftTime},
                                                                         {"DT", ftDateTime},
                                                                         {"TS", ftTimeStamp},
                                                                         {"Bytes", ftBytes, 4},
                                                                         {"Blob", ftBlob},
                                                                         {"G", ftGuid, 38},
                                                                         {"V", ftVariant}});
        // A row without values leaves its fields null, which the tests for refused values rely on.
        // Edit then lets tests assign to fields straight away.
        Data->AddRow({});
        Data->Open();
        Data->Edit();
    }
    TField* F(const char* Name) { return Data->FieldByName(QString::fromLatin1(Name)); }

    // Pins US English formats while the fixture lives, as texts such as "3/15/2023", "$3.00" and
    // "1:45:10 PM" depend on them. Being declared before Data, it is set up first and destroyed
    // last.
    TPinnedFormatSettings Settings{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<TArrayDataSet> Data;
};

TEST_F(FieldValues, DefaultFieldsGetTheClassOfTheirType)
{
    EXPECT_NE(qobject_cast<TStringField*>(F("S")), nullptr);
    EXPECT_NE(qobject_cast<TWideStringField*>(F("W")), nullptr);
    EXPECT_NE(qobject_cast<TSmallintField*>(F("Small")), nullptr);
    EXPECT_NE(qobject_cast<TBCDField*>(F("Bcd")), nullptr);
    EXPECT_NE(qobject_cast<TDateField*>(F("D")), nullptr);
    EXPECT_NE(qobject_cast<TSQLTimeStampField*>(F("TS")), nullptr);
    EXPECT_NE(qobject_cast<TBlobField*>(F("Blob")), nullptr);
    EXPECT_EQ(F("S")->Size(), 5);
    // FieldNo counts from 1 and Index from 0: S is the first column with number 1, and V, the
    // nineteenth, has index 18.
    EXPECT_EQ(F("S")->FieldNo(), 1);
    EXPECT_EQ(F("V")->Index(), 18);
    EXPECT_EQ(F("I")->Alignment(), taRightJustify);
}

TEST_F(FieldValues, AssignedValuesAreStoredInTheFieldsKind)
{
    // In is what gets assigned; Kind and AsString are what the field must hold afterwards,
    // whatever kind of value came in.
    struct Case
    {
        const char* Field;
        Variant In;
        TVarType Kind;
        QString AsString;
    };
    // Extra decimals are cut, not rounded: 12.349 becomes 12.34. The date drops the .75 of a day,
    // "ab" is padded with two zero bytes to the size of 4, and the GUID is put in upper case. V
    // keeps the kind it is given.
    const Case cases[] = {
        {"S", Variant(42), varString, "42"},
        {"W", Variant("wide"), varUString, "wide"},
        {"W", Variant::FromString("ole", varOleStr), varUString, "ole"},
        {"S", Variant("uni"), varString, "uni"},
        {"I", Variant(" 17 "), varInteger, "17"},
        {"Small", Variant(3.0), varSmallint, "3"},
        {"L", Variant("9000000000"), varInt64, "9000000000"},
        {"F", Variant("2.5"), varDouble, "2.5"},
        {"C", Variant(7), varDouble, "7"},
        {"Bcd", Variant(12.349), varCurrency, "12.34"},
        {"Fmt", Variant("3.14159"), varFMTBcd, "3.14"},
        {"Bool", Variant("t"), varBoolean, "True"},
        {"D", Variant::FromDateTime(45000.75), varDate, "3/15/2023"},
        {"Bytes", Variant(QByteArray("ab")), varBytes, QString::fromLatin1("ab\0\0", 4)},
        {"G", Variant("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"), varString, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"},
        {"V", Variant(5), varInteger, "5"},
    };
    for (const Case& c : cases) {
        // Names the column in a failure message, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(c.Field);
        F(c.Field)->SetValue(c.In);
        EXPECT_EQ(F(c.Field)->Value().VarType(), c.Kind);
        EXPECT_EQ(F(c.Field)->AsString(), c.AsString);
    }
    F("I")->Clear();
    EXPECT_TRUE(F("I")->IsNull());
    // Null reads as 0, so IsNull is needed to tell a cleared field from one that holds zero.
    EXPECT_EQ(F("I")->AsInteger(), 0);
}

TEST_F(FieldValues, OutOfRangeAndMalformedValuesAreRefused)
{
    struct Case
    {
        const char* Field;
        Variant In;
        QString Message;
    };
    // Bytes refuses five bytes for its size of 4, although a shorter value is padded. The date has
    // no valid month whichever of its first two numbers is taken for it.
    const Case cases[] = {
        {"Small", Variant(40000), "40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767"},
        {"B", Variant(-1), "-1 is not a valid value for field 'B'. The allowed range is 0 to 255"},
        {"Bool", Variant("maybe"), "'maybe' is not a valid boolean value for field 'Bool'"},
        {"D", Variant("31/31/2020"), "'31/31/2020' is not a valid date and time value for field 'D'"},
        {"Bytes", Variant(QByteArray("12345")), "Value of field 'Bytes' is out of range"},
        {"G", Variant("not a guid"), "Invalid value for field 'G'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { F(c.Field)->SetValue(c.In); }), c.Message);
        EXPECT_TRUE(F(c.Field)->IsNull()) << "the old value stays";
    }
    // Stores a valid value first, so the last check can show that it survives the overflow.
    F("Bcd")->SetValue(Variant(1.0));
    static_cast<TBCDField*>(F("Bcd"))->SetPrecision(5);
    // The number has five digits as written, but with two decimals it is 1000.50, which takes six
    // and exceeds the precision of 5.
    EXPECT_THROW(F("Bcd")->SetValue(Variant(1000.5)), EBcdOverflowException);
    EXPECT_EQ(F("Bcd")->AsFloat(), 1.0);
}

TEST_F(FieldValues, DisplayAndEditFormats)
{
    auto* amount = static_cast<TFloatField*>(F("F"));
    amount->SetAsFloat(1234.5);
    // Without a format the number appears plainly, with no thousands separator.
    EXPECT_EQ(amount->DisplayText(), QStringLiteral("1234.5"));
    amount->SetDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(amount->DisplayText(), QStringLiteral("1,234.50"));
    EXPECT_EQ(amount->Text(), QStringLiteral("1,234.50")) << "editing falls back to the display format";
    // An edit format takes over Text from the display format, so the separator disappears while
    // editing.
    amount->SetEditFormat(QStringLiteral("0.0"));
    EXPECT_EQ(amount->Text(), QStringLiteral("1234.5"));

    F("C")->SetAsFloat(3);
    // A currency field has formats of its own from the pinned settings: the display text carries
    // the symbol and the edit text leaves it out.
    EXPECT_EQ(F("C")->DisplayText(), QStringLiteral("$3.00"));
    EXPECT_EQ(F("C")->Text(), QStringLiteral("3.00"));

    auto* when = static_cast<TDateTimeField*>(F("DT"));
    // The whole part counts days and the fraction is the time of day, so .5 is noon. In the format
    // below, nn stands for minutes because mm is taken by the month.
    when->SetValue(Variant::FromDateTime(45000.5));
    when->SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
    EXPECT_EQ(when->DisplayText(), QStringLiteral("2023-03-15 12:00"));
    F("T")->SetAsString(QStringLiteral("13:45:10"));
    EXPECT_EQ(F("T")->AsString(), QStringLiteral("1:45:10 PM"));

    auto* flag = static_cast<TBooleanField*>(F("Bool"));
    // The text for true comes first and the one for false second. SetText accepts a shortened
    // entry in any case, so "n" matches "No" and stores false.
    flag->SetDisplayValues(QStringLiteral("Yes;No"));
    flag->SetText(QStringLiteral("n"));
    EXPECT_EQ(flag->DisplayText(), QStringLiteral("No"));
    EXPECT_FALSE(flag->AsBoolean());

    F("Blob")->SetAsBytes(QByteArray("\x01\x02", 2));
    EXPECT_EQ(F("Blob")->DisplayText(), QStringLiteral("(BLOB)"));
    F("Blob")->Clear();
    // The marker shows whether there is content: capitals for a filled blob, "(Blob)" for a null
    // one.
    EXPECT_EQ(F("Blob")->DisplayText(), QStringLiteral("(Blob)"));
}

TEST_F(FieldValues, TextEventsReplaceTheConversions)
{
    TField* name = F("W");
    // The flag is true for DisplayText and false for Text. The handler reads AsString, because
    // reading DisplayText here would call the handler again.
    name->OnGetText = [](TField* f, QString& text, bool display) {
        text = (display ? QStringLiteral("<%1>") : QStringLiteral("%1")).arg(f->AsString());
    };
    // This handler replaces the normal assignment, so it must store the value itself. The text "
    // abc " is trimmed and stored as "ABC".
    name->OnSetText = [](TField* f, const QString& text) { f->SetAsString(text.trimmed().toUpper()); };
    name->SetText(QStringLiteral("  abc "));
    EXPECT_EQ(name->AsString(), QStringLiteral("ABC"));
    EXPECT_EQ(name->DisplayText(), QStringLiteral("<ABC>"));
    EXPECT_EQ(name->Text(), QStringLiteral("ABC"));
}

TEST_F(FieldValues, StringsKeepAtMostTheirSize)
{
    // Text that is too long is cut without an error, here from eight characters to five; a Bytes
    // field raises in the same situation.
    F("S")->SetAsString(QStringLiteral("abcdefgh"));
    EXPECT_EQ(F("S")->AsString(), QStringLiteral("abcde"));
    // Text of the stored kind is kept as it is up to the size, and cut beyond it.
    F("W")->SetAsString(QStringLiteral("0123456789"));
    EXPECT_EQ(F("W")->AsString(), QStringLiteral("0123456789"));
    // Ten digits fill W exactly, so the eleventh character is the one dropped.
    F("W")->SetAsString(QStringLiteral("0123456789+"));
    EXPECT_EQ(F("W")->AsString(), QStringLiteral("0123456789"));
    // A string field converts on reading, so whether its text is a number matters when AsInteger
    // is called, not when it is stored.
    F("S")->SetAsString(QStringLiteral("12"));
    EXPECT_EQ(F("S")->AsInteger(), 12);
    F("S")->SetAsString(QStringLiteral("x"));
    EXPECT_THROW(F("S")->AsDateTime(), EConvertError) << "text that is no date";
}

TEST(FieldDefsAndFields, DefinitionsDriveDefaultFieldsAndPersistentFieldsTheirOwn)
{
    auto data = MakePeople(1);
    // Loads the definitions while the dataset is still closed.
    data->FieldDefs()->Update();
    ASSERT_EQ(data->FieldDefs()->Count(), 5);
    // Field names are matched without regard to case.
    EXPECT_EQ(data->FieldDefs()->Find("name")->Size(), 20);
    EXPECT_TRUE(data->FieldDefs()->Items(0)->Required());
    // Items counts from 0 and FieldNo from 1, so the fifth definition is item 4 with number 5.
    EXPECT_EQ(data->FieldDefs()->Items(4)->FieldNo(), 5);
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->FieldDefs()->Find("Missing"); }),
              QStringLiteral("Field 'Missing' not found"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->FieldDefs()->Add("Id", ftInteger); }),
              QStringLiteral("Duplicate field name 'Id'"));
    TFieldDef* address = data->FieldDefs()->Add("Address", ftADT);
    address->ChildDefs()->Add("Street", ftString, 30);
    EXPECT_TRUE(address->HasChildDefs());
    EXPECT_EQ(address->ChildDefs()->Items(0)->ParentDef(), address);
    // Update rebuilds the list from the dataset's columns, so the six definitions become five.
    // Address is gone after this call, and its pointer is not used again.
    data->FieldDefs()->Update();
    EXPECT_EQ(data->FieldDefs()->Count(), 5) << "the dataset's own definitions come back";

    data->Open();
    EXPECT_TRUE(data->DefaultFields());
    // A field cannot leave an open dataset, not even a default one.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->FieldByName("Id")->SetDataSet(nullptr); }),
              QStringLiteral("Cannot perform this operation on an open dataset"));
    data->Close();
    EXPECT_EQ(data->FieldCount(), 0) << "default fields go with the cursor";
}

TEST(FieldDefsAndFields, IndexDefsFindByFields)
{
    auto data = MakePeople(1);
    data->IndexDefs()->Add("ByName", "Name;Id", {ixUnique});
    data->IndexDefs()->Add("ByCity", "CityId", {ixCaseInsensitive});
    // Naming the leading field is enough to find an index over "Name;Id", and case does not matter
    // in the name.
    EXPECT_EQ(data->IndexDefs()->GetIndexForFields("name", false)->Name(), QStringLiteral("ByName"));
    // Passing false rules out case-insensitive indexes, so ByCity is skipped here, while
    // FindIndexForFields accepts it.
    EXPECT_EQ(data->IndexDefs()->GetIndexForFields("CityId", false), nullptr);
    EXPECT_EQ(data->IndexDefs()->FindIndexForFields("CityId")->Name(), QStringLiteral("ByCity"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { data->IndexDefs()->Find("Nope"); }),
              QStringLiteral("Index 'Nope' not found"));
}

TEST(Params, ParseSQLFindsPlaceholdersOnlyWhereTheyAre)
{
    struct Case
    {
        QString SQL;
        QString Parsed;
        QStringList Names;
    };
    // A colon counts as a placeholder outside quotes, comments and the :: cast. The doubled quote
    // in the last case does not end its string. A repeated name gives a marker at each place but
    // one parameter: three marks, two names.
    const Case cases[] = {
        {"select * from t where a = :A and b = :b_2", "select * from t where a = ? and b = ?", {"A", "b_2"}},
        {"select ':no', \"col:x\" from t where a = :a", "select ':no', \"col:x\" from t where a = ?", {"a"}},
        {"select a::text from t -- :c\nwhere b = :b /* :d */",
         "select a::text from t -- :c\nwhere b = ? /* :d */",
         {"b"}},
        {"insert into t values (:\"first name\", :x, :x)", "insert into t values (?, ?, ?)", {"first name", "x"}},
        {"select 'it''s :not' from t", "select 'it''s :not' from t", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SQL.toStdString());
        // A new list for each case keeps names from the previous statement out of the comparison.
        TParams params;
        EXPECT_EQ(params.ParseSQL(c.SQL, true), c.Parsed);
        QStringList names;
        for (int i = 0; i < params.Count(); ++i)
            names << params.Items(i)->Name();
        EXPECT_EQ(names, c.Names);
    }
}

TEST(Params, ValuesTypesAndLookup)
{
    TParams params;
    TParam* id = params.CreateParam(ftUnknown, "Id", ptInput);
    EXPECT_FALSE(id->Bound());
    id->SetValue(Variant(5));
    EXPECT_EQ(id->DataType(), ftInteger) << "the type follows the first value";
    EXPECT_TRUE(id->Bound());
    params.CreateParam(ftString, "Name", ptInput)->SetAsString("x");
    // The names are paired with the array by position: Id gets 7 and Name gets "y".
    params.SetParamValues("Id;Name", VarArrayOf({Variant(7), Variant("y")}));
    EXPECT_EQ(params.ParamByName("id")->AsInteger(), 7);
    EXPECT_EQ(params.ParamValues("Name").AsString(), QStringLiteral("y"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { params.ParamByName("Missing"); }),
              QStringLiteral("Parameter 'Missing' not found"));
    id->SetDataType(ftString);
    // Changing the type converts the value already held, so the integer 7 is now kept as text.
    EXPECT_EQ(id->Value().VarType(), varString);
    TParams copy;
    // Values are copied by name, not by position: the first parameter of the source is Id with 7,
    // yet the single Name here receives "y".
    copy.CreateParam(ftUnknown, "Name", ptInput);
    copy.AssignValues(&params);
    EXPECT_EQ(copy.Items(0)->AsString(), QStringLiteral("y"));
}

} // namespace
