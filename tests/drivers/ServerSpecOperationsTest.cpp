// Server dialects: the registry with its type names, and the key queries each dialect sends
// around an insert, checked against a recording server.
#include <gtest/gtest.h>

#include "drivers/DataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

using test::TRecordingServer;
using test::TSentStatement;
using test::TStoreFixture;

TEST(ServerTypes, BuiltInNamesInTableOrder)
{
    const QStringList Names = RegisteredServerTypeNames();
    // More types may be registered after the built-in ones, so only the first eight are compared,
    // spelling included.
    ASSERT_GE(Names.size(), 8);
    EXPECT_EQ(Names.mid(0, 8),
              (QStringList{"AnsiServer", "Oracle", "MSSQL", "Interbase", "Infromix", "DB2", "Sybase", "MSAccess"}));
    // The lookup returns a factory; the object it makes must report the very name it was found
    // under.
    for (const QString& Name : Names.mid(0, 8))
        EXPECT_EQ(FindServerSpecOperationsClass(Name)()->GetServerTypeName(), Name);
}

TEST(ServerTypes, RegisteringTwiceAndUnknownNames)
{
    try {
        // The built-in type is registered as "MSSQL", so the refusal shows that names are compared
        // without regard to case. The message repeats the name as the caller wrote it.
        RegisterServerSpecOperationsClass("mssql", [] { return std::make_unique<TServerSpecOperationsVo>(); });
        FAIL() << "registered twice";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Server type w ith name: \"mssql\" is already registered");
    }
    TConnectionProviderVo Provider;
    try {
        Provider.SetServerType("Nope");
        FAIL() << "unknown type accepted";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Server type w ith name \"Nope\" does not exist.");
    }
    // A refused name leaves the provider as it was, here without a type.
    EXPECT_EQ(Provider.ServerType(), "");
    Provider.SetServerType("msaccess");
    // The provider reports the registered spelling and not the one it was given.
    EXPECT_EQ(Provider.ServerType(), "MSAccess");
}

// One row of the table below: a dialect, its settings, the statements it should send for one
// insert, and whether the key comes back.
struct TKeyQueryCase
{
    const char* ServerType;
    QList<std::pair<const char*, const char*>> SpecParams;
    QStringList Sent; //!< first lines of the statements, in order
    bool TakesKey;    //!< ID ends up with the server's value
};

// GoogleTest finds this function by argument type and prints the server's name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TKeyQueryCase& Case, std::ostream* Os)
{
    *Os << Case.ServerType;
}

class KeyQueries : public ::testing::TestWithParam<TKeyQueryCase>
{
protected:
    KeyQueries() : Store({{"ID", ftInteger}, {"NAME", ftWideString, 20}})
    {
        // The provider has no server type yet; each test sets the one of its case before it
        // applies anything.
        Driver.SetConnectionProvider(&Provider);
        Driver.DynaSQLParams()->SetUpdateTable("EMP");
        Driver.DynaSQLParams()->SetKeyFields("ID");
        Driver.DynaSQLParams()->SetUpdateFields("NAME");
        Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo});
        // From here on the recording server receives the driver's statements, so no database is
        // needed.
        Server.Attach(&Driver);
    }

    // Members are destroyed from the last to the first, so the driver goes before the provider and
    // the store it was used with.
    TStoreFixture Store;
    TConnectionProviderVo Provider;
    TBaseSQLDataDriverVo Driver;
    TRecordingServer Server;
};

TEST_P(KeyQueries, AroundAnInsert)
{
    const TKeyQueryCase& Case = GetParam();
    Provider.SetServerType(Case.ServerType);
    for (const auto& Param : Case.SpecParams)
        Driver.SpecParams()->SetValues(Param.first, Param.second);
    // -1 means that no insert with an ID parameter was seen, 0 that ID was bound as null, and any
    // other number is the key that was bound.
    int BoundId = -1;
    Server.OnStatement = [&BoundId](const TSentStatement& Statement) {
        if (Statement.Text.startsWith("insert"))
            if (const TParam* Id = Statement.Params->FindParam("ID"))
                BoundId = Id->IsNull() ? 0 : Id->AsInteger();
    };
    // ID is not given, so any value it holds later came from a key query.
    TMemoryRecordVo* Rec = Store.Insert({{"NAME", "new"}});
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 1);
    // The comparison covers order as well as text, so a key query sent on the wrong side of the
    // insert fails here. Statements run over several lines; the first line is enough to tell them
    // apart.
    EXPECT_EQ(Server.FirstLines(), Case.Sent);
    // 42 is the value a key query brings back in this setup. For a dialect that sends none, ID
    // must stay null and not be filled with a guess.
    EXPECT_EQ(Store.Value(Rec, "ID"), Case.TakesKey ? Variant(42) : Variant::Null());
    if (QString(Case.ServerType) == "Oracle") {
        EXPECT_EQ(BoundId, 42); // the sequence value is written before the insert
    }
}

TEST_P(KeyQueries, NoneForAnUpdate)
{
    const TKeyQueryCase& Case = GetParam();
    Provider.SetServerType(Case.ServerType);
    for (const auto& Param : Case.SpecParams)
        Driver.SpecParams()->SetValues(Param.first, Param.second);
    // A fetched record counts as unchanged until Modify, so the apply sends an update and not an
    // insert. Its key 5 must survive, even with the key settings in place.
    TMemoryRecordVo* Rec = Store.Fetch({5, "old"});
    Store.Modify(Rec, {{"NAME", "changed"}});
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 1);
    EXPECT_EQ(Server.FirstLines(), QStringList{"update EMP"});
    EXPECT_EQ(Store.Value(Rec, "ID"), Variant(5));
}

// Oracle draws the key before the insert. Interbase advances its generator by 1 before the insert
// and reads it again with step 0, which does not advance it. MSSQL, MSAccess and Infromix ask
// afterwards. AnsiServer, DB2 and Sybase send no query although AUTO_INCREMENT_FIELD is set.
const TKeyQueryCase KeyQueryCases[] = {
    {"AnsiServer", {{"AUTO_INCREMENT_FIELD", "ID"}}, {"insert into EMP"}, false},
    {"MSSQL", {{"AUTO_INCREMENT_FIELD", "ID"}}, {"insert into EMP", "SELECT @@IDENTITY"}, true},
    {"MSAccess", {{"AUTO_INCREMENT_FIELD", "ID"}}, {"insert into EMP", "SELECT @@IDENTITY"}, true},
    {"Oracle",
     {{"SEQUENCE", "EMP_SEQ"}, {"SEQUENCE_FIELD", "ID"}},
     {"SELECT EMP_SEQ.nextval FROM dual", "insert into EMP"},
     true},
    {"Interbase",
     {{"GENERATOR", "GEN_EMP"}, {"GENERATOR_FIELD", "ID"}},
     {"SELECT GEN_ID(GEN_EMP, 1) FROM RDB$DATABASE", "insert into EMP", "SELECT GEN_ID(GEN_EMP, 0) FROM RDB$DATABASE"},
     true},
    {"Infromix",
     {{"AUTO_INCREMENT_FIELD", "ID"}},
     {"insert into EMP", "select DBINFO(\"sqlca.sqlerrd1\") from systables where tabid=1"},
     true},
    {"DB2", {{"AUTO_INCREMENT_FIELD", "ID"}}, {"insert into EMP"}, false},
    {"Sybase", {{"AUTO_INCREMENT_FIELD", "ID"}}, {"insert into EMP"}, false},
};

// The server type becomes part of the test name. Such names must be unique, so a second case for
// the same server would need another suffix.
INSTANTIATE_TEST_SUITE_P(Dialects, KeyQueries, ::testing::ValuesIn(KeyQueryCases),
                         [](const auto& Info) { return std::string(Info.param.ServerType); });

TEST(KeyQueryNames, ASequenceNameThatIsNoIdentifierIsRefused)
{
    TStoreFixture Store({{"ID", ftInteger}, {"NAME", ftWideString, 20}});
    TConnectionProviderVo Provider;
    Provider.SetServerType("Oracle");
    TBaseSQLDataDriverVo Driver;
    Driver.SetConnectionProvider(&Provider);
    Driver.DynaSQLParams()->SetUpdateTable("EMP");
    Driver.DynaSQLParams()->SetUpdateFields("NAME");
    Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo});
    // The name would become part of the text "SELECT ... .nextval FROM dual" and cannot be sent as
    // a parameter, so it has to be checked as an identifier.
    Driver.SpecParams()->SetValues("SEQUENCE", "s; drop table emp");
    Driver.SpecParams()->SetValues("SEQUENCE_FIELD", "ID");
    TRecordingServer Server;
    Server.Attach(&Driver);
    Store.Insert({{"NAME", "x"}});
    EXPECT_THROW(Driver.ApplyUpdates(Store.Data.get()), EDatabaseError);
    // The refusal comes before the first statement: neither the sequence query nor the insert was
    // sent.
    EXPECT_TRUE(Server.Texts.isEmpty());
}

} // namespace
} // namespace vorlane
