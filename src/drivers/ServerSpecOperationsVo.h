#pragma once
// Server-specific operations of the SQL drivers: how a changed record becomes an INSERT,
// UPDATE or DELETE statement, what runs before an insert (a sequence or generator value) and
// after it (the server-assigned key), one class per server type, and the module-wide registry
// of server type names.
// Invariants:
//  - Generated statements bind every value as a ":name" parameter (old key values as
//    ":OLD_name"); names are quoted for the connection's server (the update table part by
//    part), column names in the store's spelling.
//  - An UPDATE or DELETE is never generated without a key condition.
//  - Server queries run on the driver's service command as select queries without
//    parameters; the names they contain (sequence, generator) come from the driver's
//    SpecParams, written by the program, and must be plain or qualified identifiers.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/core/Variant.h"

namespace vorlane {

class TCustomSQLCommandVo;
class TCustomSQLDataDriverVo;
class TMemTableDataVo;
class TMemoryRecordVo;
class TMTDataStructVo;

class TServerSpecOperationsVo
{
public:
    TServerSpecOperationsVo() = default;
    TServerSpecOperationsVo(const TServerSpecOperationsVo&) = delete;
    TServerSpecOperationsVo& operator=(const TServerSpecOperationsVo&) = delete;
    virtual ~TServerSpecOperationsVo() = default;

    //! Appends "where" and one " name = :OLD_name" line per key field of the driver's
    //! DynaSQLParams (each but the last ending in " and"); nothing when there are no keys.
    //! Names are written as Struct spells them, quoted for the server.
    virtual void AddKeyCondition(TCustomSQLDataDriverVo* Driver, const TMTDataStructVo* Struct, QStringList& Lines);
    //! The update fields a statement for MemRec writes (see GenerateDynaSQLCommand).
    virtual QStringList GetChangedFields(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec);
    virtual QString GetServerTypeName() const { return QStringLiteral("AnsiServer"); }
    //! Writes the statement for MemRec (by its update status) into Command as an update query.
    //! A modified record without fields to write gives an empty text. Raises EDatabaseError for
    //! an UPDATE or DELETE without key fields, for update fields the store does not have and for
    //! an update table that cannot be a name. An insert on a server with RETURNING returns the
    //! "AUTO_INCREMENT_FIELD".
    virtual void GenerateDynaSQLCommand(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                        TCustomSQLCommandVo* Command);
    //! After an insert: the server-assigned values into MemRec. AnsiServer takes the
    //! "AUTO_INCREMENT_FIELD" back through the connection's last-insert-id query when the
    //! insert did not return it, and raises EDatabaseError where the server has no such query
    //! that answers for the insert itself.
    virtual void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec);
    //! Writes MemRec; the default is the driver's DoUpdateRecord.
    virtual bool UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);

protected:
    //! Runs Text on the driver's service command and answers the first column of the first
    //! row; raises EDatabaseError when the query gives no row.
    static Variant ExecuteServerQuery(TCustomSQLDataDriverVo* Driver, const QString& Text);
    //! Writes Value into column FieldName of MemRec's current values (no-op for an unknown
    //! column name, which the driver reports when it builds the structure).
    static void WriteRecordValue(TMemoryRecordVo* MemRec, const QString& FieldName, const Variant& Value);
    //! Takes back the "AUTO_INCREMENT_FIELD" of an inserted record with the query Text, unless
    //! the insert returned it.
    static void GetBackAutoIncrementValue(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec, const QString& Text);
    //! An inserted record with an "AUTO_INCREMENT_FIELD" the insert did not return.
    static bool AutoIncrementValueMissing(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec);
    //! Raises EDatabaseError unless Name is a plain or dot-qualified identifier (it is pasted
    //! into a server query).
    static QString CheckedObjectName(const QString& Name, const QString& SpecParamName);
};

//! Before an insert, "SEQUENCE" gives the next value of that sequence to "SEQUENCE_FIELD".
class TOracleSpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("Oracle"); }
    bool UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec) override;
};

//! After an insert, "SELECT @@IDENTITY" gives "AUTO_INCREMENT_FIELD" its value.
class TMSSQLSpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("MSSQL"); }
    void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec) override;
};

//! "GENERATOR" is stepped before an insert into "GENERATOR_FIELD" and read back after it.
class TInterbaseSpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("Interbase"); }
    bool UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec) override;
    void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec) override;

private:
    void TakeGeneratorValue(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec, int Increment);
};

class TInfromixSpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("Infromix"); }
    void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec) override;
};

class TDB2SpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("DB2"); }
};

class TSybaseSpecOperationsVo : public TServerSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("Sybase"); }
};

class TMSAccessSpecOperationsVo : public TMSSQLSpecOperationsVo
{
public:
    QString GetServerTypeName() const override { return QStringLiteral("MSAccess"); }
};

// --- Registry -----------------------------------------------------------------------------------

//! Makes an operations object of one class.
using TServerSpecOperationsClassVo = std::function<std::unique_ptr<TServerSpecOperationsVo>()>;

//! Raises "Server type w ith name: \"<name>\" is already registered" for a known name
//! (compared without regard to case).
void RegisterServerSpecOperationsClass(const QString& ServerTypeName, TServerSpecOperationsClassVo Class);
//! The class registered under the name; empty when there is none.
TServerSpecOperationsClassVo FindServerSpecOperationsClass(const QString& ServerTypeName);
//! The registered names in registration order (the built-in ones first, as in the table).
QStringList RegisteredServerTypeNames();
//! The process-wide "AnsiServer" object used when nothing else supplies operations.
TServerSpecOperationsVo* DefaultServerSpecOperations();

} // namespace vorlane
