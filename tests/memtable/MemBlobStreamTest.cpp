// Blob streams over a memory table's fields, and reference-object fields.
#include <QObject>
#include <QPointer>

#include "MemTableVoTestSupport.h"
#include "memtable/MemBlobStreamVo.h"
#include "memtable/RefObjectFieldVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Each test starts on one posted record holding a text, a wide text and a binary field, with the
// table in browse state, so a test that writes must call Edit first.
class MemBlobStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of these definitions is the order of the values in AppendRecord, and it makes
        // Memo the field at index 0 that Rec()->Value(0) reads.
        Table.FieldDefs()->Add("Memo", ftMemo);
        Table.FieldDefs()->Add("Wide", ftWideMemo);
        Table.FieldDefs()->Add("Data", ftBlob);
        Table.CreateDataSet();
        Table.AppendRecord({Variant::FromString(QStringLiteral("abc"), varString),
                            Variant::FromString(QStringLiteral("wé"), varOleStr), Variant(QByteArray("\x01\x02", 2))});
    }
    QByteArray ReadAll(const QString& FieldName)
    {
        auto Stream = Table.CreateBlobStream(Table.FieldByName(FieldName), bmRead);
        QByteArray Bytes(int(Stream->Size()), '\0');
        Stream->ReadBuffer(Bytes.data(), Bytes.size());
        return Bytes;
    }
    void WriteAll(const QString& FieldName, const QByteArray& Bytes, TBlobStreamMode Mode = bmWrite)
    {
        auto Stream = Table.CreateBlobStream(Table.FieldByName(FieldName), Mode);
        Stream->WriteBuffer(Bytes.constData(), Bytes.size());
        // Committing here stores the value while the caller's edit is still on, instead of leaving
        // it to the destructor. The cast is unchecked and relies on CreateBlobStream returning a
        // TMemBlobStreamVo.
        static_cast<TMemBlobStreamVo*>(Stream.get())->Commit();
    }
    TMemTableVo Table;
};

TEST_F(MemBlobStream, ReadsTheStoredValueAsBytes)
{
    EXPECT_EQ(ReadAll("Memo"), QByteArray("abc"));
    const QString Wide = QStringLiteral("wé");
    // A wide memo streams its UTF-16 units without a terminator: "wé" has 2 units, hence 4 bytes.
    EXPECT_EQ(ReadAll("Wide"), QByteArray(reinterpret_cast<const char*>(Wide.utf16()), 4));
    EXPECT_EQ(ReadAll("Data"), QByteArray("\x01\x02", 2));
}

TEST_F(MemBlobStream, WritingStoresTheValueInTheFieldsKind)
{
    Table.Edit();
    WriteAll("Memo", "hello");
    const QString Wide = QStringLiteral("ünï");
    // The size is in bytes, not characters: the 3 units of "ünï" make 6 bytes.
    WriteAll("Wide", QByteArray(reinterpret_cast<const char*>(Wide.utf16()), Wide.size() * 2));
    WriteAll("Data", QByteArray("\xff", 1));
    Table.Post();
    EXPECT_EQ(Table.FieldByName("Memo")->AsString(), "hello");
    // The bytes written to Memo come back as a varString, the kind the field held before, and not
    // as raw bytes.
    EXPECT_EQ(Table.Rec()->Value(0).VarType(), varString);
    EXPECT_EQ(Table.FieldByName("Wide")->AsString(), Wide);
    EXPECT_EQ(Table.FieldByName("Data")->AsBytes(), QByteArray("\xff", 1));
    EXPECT_TRUE(static_cast<TBlobField*>(Table.FieldByName("Data"))->Modified());
}

TEST_F(MemBlobStream, ReadWriteStartsWithTheValueAndWriteStartsEmpty)
{
    Table.Edit();
    {
        auto Stream = Table.CreateBlobStream(Table.FieldByName("Memo"), bmReadWrite);
        EXPECT_EQ(Stream->Size(), 3);
        // The stream already holds the 3 bytes of "abc", so writing at the end puts "de" at offset
        // 3 and gives 5 characters.
        Stream->Seek(0, soEnd);
        Stream->WriteBuffer("de", 2);
        // Committed by the destructor.
    }
    EXPECT_EQ(Table.FieldByName("Memo")->AsString(), "abcde");
    // The table is still in edit state here, which bmWrite needs. The size of 0 shows that the
    // stored "abcde" is not loaded in this mode.
    auto Stream = Table.CreateBlobStream(Table.FieldByName("Memo"), bmWrite);
    EXPECT_EQ(Stream->Size(), 0);
}

TEST_F(MemBlobStream, WriteModesNeedEditingAndAModifiableField)
{
    EXPECT_EQ(ErrorMessageOf([&] { Table.CreateBlobStream(Table.FieldByName("Memo"), bmWrite); }),
              "Dataset not in edit or insert mode");
    EXPECT_NO_THROW(Table.CreateBlobStream(Table.FieldByName("Memo"), bmRead));
    Table.FieldByName("Memo")->SetReadOnly(true);
    // Without Edit the state check would fail first, as it did above, and the read-only error
    // would never be reached.
    Table.Edit();
    EXPECT_EQ(ErrorMessageOf([&] { Table.CreateBlobStream(Table.FieldByName("Memo"), bmReadWrite); }),
              "Field 'Memo' cannot be modified");
}

TEST_F(MemBlobStream, AFailingStoreInTheDestructorGoesToTheHandler)
{
    QStringList Reported;
    // The handler writes to Reported by reference, so Reported is declared first and outlives the
    // scope.
    TExceptionHandlerScope Scope([&](const QString&, const QString& Message) { Reported << Message; });
    Table.Edit();
    auto Stream = Table.CreateBlobStream(Table.FieldByName("Memo"), bmWrite);
    Stream->WriteBuffer("x", 1);
    // Leaving edit state while "x" is still uncommitted is what makes the later store fail.
    Table.Cancel();
    // The destructor runs at this line, inside the handler scope. The error has to reach the
    // handler, because an exception must not leave a destructor.
    EXPECT_NO_THROW(Stream.reset());
    EXPECT_EQ(Reported, QStringList{"Dataset not in edit or insert mode"});
    EXPECT_EQ(Table.FieldByName("Memo")->AsString(), "abc");
}

// ---- Reference-object fields --------------------------------------------------------------------------

TEST(MemTableRefObjectField, StoresObjectsByReference)
{
    TMemTableVo Table;
    Table.FieldDefs()->Add("Id", ftInteger);
    Table.FieldDefs()->Add("Ref", ftUnknown);
    Table.CreateDataSet();
    // A definition of type ftUnknown yields a TRefObjectField, and the assertion below guards
    // every later use of the pointer.
    auto* Ref = qobject_cast<TRefObjectField*>(Table.FieldByName("Ref"));
    ASSERT_NE(Ref, nullptr);
    QObject First;
    // Second lives on the heap so that the test can destroy it while a record still refers to it.
    auto* Second = new QObject();
    Table.Append();
    Table.FieldByName("Id")->SetAsInteger(1);
    Ref->SetValue(&First);
    Table.Post();
    Table.Append();
    Table.FieldByName("Id")->SetAsInteger(2);
    Ref->SetValue(Second);
    Table.Post();
    EXPECT_EQ(Ref->Value(), Second);
    EXPECT_TRUE(Ref->AsVariant().IsObject());
    // Locate matches on the object itself and moves the cursor to the first record, which the Id
    // check confirms.
    EXPECT_TRUE(Table.Locate("Ref", Variant::FromObject(&First), {}));
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 1);
    delete Second;
    // Back on the second record, the field gives null for the destroyed object and not a dangling
    // pointer.
    Table.Last();
    EXPECT_EQ(Ref->Value(), nullptr);
}

TEST(MemTableRefObjectField, NeedsADataSet)
{
    TRefObjectField Field;
    Field.SetFieldName("Ref");
    EXPECT_EQ(ErrorMessageOf([&] { (void)Field.Value(); }), "Field 'Ref' has no dataset");
    EXPECT_EQ(ErrorMessageOf([&] { Field.SetValue(nullptr); }), "Field 'Ref' has no dataset");
    // Unlike the value accessors, setting the size needs no dataset.
    EXPECT_NO_THROW(Field.SetSize(123));
}

} // namespace
