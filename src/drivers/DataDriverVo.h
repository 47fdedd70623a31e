#pragma once
// Data drivers: the objects that build a memory table's structure, deliver its records in
// batches and write its changed records back.
//  - TDataDriverVo reads from a reader dataset and, with ResolveToDataSet, writes back into the
//    provider dataset by locating, editing and posting its records; TDataSetDriverVo publishes it.
//  - The SQL drivers run command objects: a select command to read, insert/update/delete
//    commands (written by hand or generated per record) to write, a get-record command to
//    refresh one record, and a service command for generated statements and server queries.
//  - A connection provider lets many SQL drivers share one connection and one set of
//    server-specific operations; the global resolver offers hooks for every SQL driver.
// Invariants:
//  - The reader is none → produced → exhausted (an owned reader is freed then) → produced again.
//  - Applying walks a snapshot of the store's change log; a database error goes through the
//    update-error actions, any other exception propagates at once. A record is merged only after
//    its write succeeded (or the error handler said to treat it as written).
//  - Values reach the server only as bound parameters; macros are the one text substitution.
//  - Names in generated statements are quoted for the connection's server (a qualified table
//    name part by part); a change is merged only after something really ran its statement.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "drivers/DynaSQLParamsVo.h"
#include "drivers/MacroVarsVo.h"
#include "drivers/ServerSpecOperationsVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVoDriver.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

namespace vorlane {

class TDataSet;
class TField;
class TParam;
class TParams;
class TDataDriverVo;
class TCustomSQLCommandVo;
class TBaseSQLCommandVo;
class TCustomSQLDataDriverVo;
class TConnectionProviderVo;
class TSQLDialect;

enum TUpdateErrorActionVo : int { ueaBreakAbortVo, ueaBreakRaiseVo, ueaCountinueVo, ueaRetryVo, ueaCountinueSkip };

enum TSQLCommandTypeVo : int { cthSelectQuery, cthUpdateQuery, cthTable, cthStoredProc };

// --- Events -------------------------------------------------------------------------------------

using TDataDriverBuildDataStructEventVo = std::function<void(TDataDriverVo* Sender, TMTDataStructVo* DataStruct)>;
//! Produces the reader; FreeOnEof says the driver owns it.
using TDataDriverProduceDataReaderEventVo =
    std::function<void(TDataDriverVo* Sender, TDataSet*& DataSet, bool& FreeOnEof)>;
//! Fills MemRec from the reader; sets ProviderEOF when there was no record left.
using TDataDriverReadRecordEventVo = std::function<void(TDataDriverVo* Sender, TMemTableDataVo* MemTableData,
                                                        TMemoryRecordVo* MemRec, bool& ProviderEOF)>;
using TDataDriverAssignFieldValueEventVo =
    std::function<void(TDataDriverVo* Sender, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* DataSet,
                       TDataValueVersionVo Version, int DataFieldIndex)>;
//! Refreshes or writes one record; writing succeeds when the handler returns.
using TDataDriverRecordEventVo =
    std::function<void(TDataDriverVo* Sender, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)>;
//! Decides what happens after the database error E while writing MemRec.
using TDataDriverUpdateErrorEventVo =
    std::function<void(TDataDriverVo* Sender, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec,
                       const EDatabaseError& E, TUpdateErrorActionVo& Action)>;

// =================================================================================================
// TDataDriverVo
// =================================================================================================

class TDataDriverVo : public TComponent, public IMemTableDataDriverVo
{
    Q_OBJECT

public:
    explicit TDataDriverVo(QObject* AOwner = nullptr);
    ~TDataDriverVo() override;

    // --- Configuration -------------------------------------------------------------------------
    //! ';'-separated field names that identify a record of the provider dataset.
    QString KeyFields() const override { return FKeyFields; }
    void SetKeyFields(const QString& Value) { FKeyFields = Value; }
    TDataSet* ProviderDataSet() const { return FProviderDataSet; }
    //! Refuses the consuming memory table itself ("Circular of ProviderDataSet and
    //! TMemTableVo.DataDriver assigning is not allowed").
    void SetProviderDataSet(TDataSet* Value);
    bool ResolveToDataSet() const { return FResolveToDataSet; }
    void SetResolveToDataSet(bool Value) { FResolveToDataSet = Value; }
    //! How often ueaRetryVo may repeat one record's write before the error is raised.
    int MaxUpdateRetries() const { return FMaxUpdateRetries; }
    void SetMaxUpdateRetries(int Value) { FMaxUpdateRetries = Value; }

    //! An optional link to another component of the same owner, streamed by name.
    TComponent* SideParent() const { return FSideParent; }
    void SetSideParent(TComponent* Value);

    // --- IMemTableDataDriverVo ------------------------------------------------------------------
    TComponent* DriverComponent() override { return this; }
    IDataDriverConsumerVo* DataDriverConsumer() const override { return FDataDriverConsumer; }
    void SetDataDriverConsumer(IDataDriverConsumerVo* Consumer) override { FDataDriverConsumer = Consumer; }
    void BuildDataStruct(TMTDataStructVo* DataStruct) override;
    TDataSet* GetDataReader() override;
    int ReadData(TMemTableDataVo* MemTableData, int Count) override;
    bool ProviderEOF() const override { return FProviderEOF; }
    void ConsumerClosed(TDataSet* DataSet) override;
    int ApplyUpdates(TMemTableDataVo* MemTableData) override;
    void RefreshRecord(TMemoryRecordVo* MemRecord) override;
    void SetReaderParamsFromCursor(TDataSet* DataSet) override;
    bool RefreshReaderParamsFromCursor(TDataSet* DataSet) override;

    //! The reader records are read from now (none before GetDataReader and once exhausted).
    TDataSet* ReaderDataSet() const { return FReaderDataSet; }

    // --- Steps, each called through its event when one is set ------------------------------------
    //! Fills MemRec from the reader; answers whether the data had ended instead.
    bool ReadRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);
    void AssignFieldValue(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* DataSet,
                          TDataValueVersionVo Version, int DataFieldIndex);
    //! Writes one record; false when it was not written.
    bool UpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);

    // --- Events ----------------------------------------------------------------------------------
    TDataDriverBuildDataStructEventVo OnBuildDataStruct;
    TDataDriverProduceDataReaderEventVo OnProduceDataReader;
    TDataDriverReadRecordEventVo OnReadRecord;
    TDataDriverAssignFieldValueEventVo OnAssignFieldValue;
    TDataDriverRecordEventVo OnRefreshRecord;
    TDataDriverRecordEventVo OnUpdateRecord;
    TDataDriverUpdateErrorEventVo OnUpdateError;

protected:
    // --- Defaults of the steps -------------------------------------------------------------------
    virtual void DefaultBuildDataStruct(TMTDataStructVo* DataStruct);
    //! Opens the provider dataset at its first record and reads from it (not owned).
    virtual void DefaultProduceDataReader(TDataSet*& DataSet, bool& FreeOnEof);
    virtual bool DefaultReadRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);
    virtual void DefaultAssignFieldValue(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* DataSet,
                                         TDataValueVersionVo Version, int DataFieldIndex);
    //! Writes into the provider dataset (ResolveToDataSet); false without one.
    virtual bool DefaultUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);
    virtual TUpdateErrorActionVo DefaultUpdateError(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec,
                                                    const EDatabaseError& E);
    virtual void DefaultRefreshRecord(TMemoryRecordVo* MemRec);
    //! The parameters a detail reader takes from its master (the provider's, by default).
    virtual TParams* ReaderParams();
    //! Gives the reader back parameters changed by SetReaderParamsFromCursor.
    virtual void ReaderParamsChanged(TParams* Params) { (void)Params; }

    // --- Applying around the loop: transactions of SQL drivers ----------------------------------
    virtual void BeginApplyUpdates() { }
    //! Called on every way out of the loop, after the last record.
    virtual void EndApplyUpdates() { }
    virtual void BeginRecordUpdate() { }
    //! Written false: the record's write failed and its partial effects are undone.
    virtual void EndRecordUpdate(bool Written) { (void)Written; }

    // --- Helpers -----------------------------------------------------------------------------------
    //! The structure from a dataset's fields (default fields of an open dataset included).
    void BuildStructFromDataSet(TMTDataStructVo* DataStruct, TDataSet* DataSet);
    //! Marks the data exhausted (freeing an owned reader) or not.
    void SetProviderEOF(bool Value);
    //! Writes provider field values into the matching columns of MemRec (Edit, values, Post).
    void TakeValuesFromDataSet(TMemoryRecordVo* MemRec, TDataSet* DataSet, TDataValueVersionVo Version);
    //! The provider fields that identify a record: KeyFields, else every field of a key type.
    QList<TField*> ProviderKeyFields() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

private:
    void SetReader(TDataSet* DataSet, bool FreeOnEof);
    void ReleaseReader();
    void BuildFieldMap(TMemTableDataVo* MemTableData, TDataSet* DataSet);
    //! One write with the error actions; answers whether it counts as written.
    bool ApplyRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TUpdateErrorActionVo& Action);
    void ApplyRecordChanges(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* Provider);

    IDataDriverConsumerVo* FDataDriverConsumer = nullptr;
    QString FKeyFields;
    TDataSet* FProviderDataSet = nullptr;
    //! The reader in use: the one this driver owns below, or a dataset someone else owns.
    TDataSet* FReaderDataSet = nullptr;
    //! A reader made for this driver alone (FreeOnEof); it goes with the end of the data.
    std::unique_ptr<TDataSet> FOwnedReader;
    bool FProviderEOF = true;
    bool FResolveToDataSet = true;
    int FMaxUpdateRetries = 10;
    //! For each store column the reader field of the same name, or null; built lazily.
    std::vector<TField*> FDataToRecFields;
    bool FDataToRecFieldsValid = false;
    TComponent* FSideParent = nullptr;
    QString FSideParentName;
};

//! The driver over any platform dataset.
class TDataSetDriverVo : public TDataDriverVo
{
    Q_OBJECT
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(bool ResolveToDataSet READ ResolveToDataSet WRITE SetResolveToDataSet)
    Q_CLASSINFO("ResolveToDataSet", "default 1")

public:
    explicit TDataSetDriverVo(QObject* AOwner = nullptr) : TDataDriverVo(AOwner) { }
};

// =================================================================================================
// SQL commands
// =================================================================================================

class TCustomSQLCommandVo : public TPersistent
{
    Q_OBJECT

public:
    TCustomSQLCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType);
    ~TCustomSQLCommandVo() override;

    TCustomSQLDataDriverVo* DataDriver() const { return FDataDriver; }
    QString GetNamePath() const override { return QStringLiteral("SQLCommand"); }

    //! The lines of the command; every change makes the final text obsolete and tells the driver.
    TStringList* CommandText() const { return FCommandText.get(); }
    QString Text() const { return FCommandText->Text(); }
    void SetText(const QString& Value) { FCommandText->SetText(Value); }
    TSQLCommandTypeVo CommandType() const { return FCommandType; }
    void SetCommandType(TSQLCommandTypeVo Value) { FCommandType = Value; }
    TSQLCommandTypeVo DefaultCommandType() const { return FDefaultCommandType; }
    bool IsCommandTypeStored() const { return FCommandType != FDefaultCommandType; }

    //! The command text after macro substitution (rebuilt only when obsolete).
    QString GetFinalCommandText();
    void MarkFinalTextObsolete() { FFinalCommandTextObsolete = true; }

    //! Runs the command; answers the rows affected or -1. The base asks the driver's connection
    //! provider, then the global resolver; when nobody runs it, it raises EDatabaseError (a
    //! statement that ran nowhere must not pass for one that did).
    virtual int Execute(TDataSet*& Cursor, bool& FreeOnEof);
    //! The first row the last run returned without a cursor (INSERT … RETURNING), as column
    //! name / value pairs; empty when it returned none.
    const QList<QPair<QString, Variant>>& ReturnedValues() const { return FReturnedValues; }
    void SetReturnedValues(QList<QPair<QString, Variant>> Values) { FReturnedValues = std::move(Values); }
    //! The value the last run returned for Column (compared without case); unassigned when none.
    Variant ReturnedValue(const QString& Column) const;
    //! The command's parameters (none in this class).
    virtual TParams* GetParams() const { return nullptr; }
    virtual void SetParams(const TParams* Params) { (void)Params; }
    //! Gives the parameters their values from MemRec (nothing in this class).
    virtual void RefreshParams(TMemoryRecordVo* MemRec, TDataValueVersionVo Version)
    {
        (void)MemRec;
        (void)Version;
    }
    void Assign(const TPersistent* Source) override;

protected:
    virtual void CommandTextChanged();

private:
    TCustomSQLDataDriverVo* FDataDriver;
    std::unique_ptr<TStringList> FCommandText;
    TSQLCommandTypeVo FCommandType;
    TSQLCommandTypeVo FDefaultCommandType;
    QString FFinalCommandText;
    QList<QPair<QString, Variant>> FReturnedValues;
    bool FFinalCommandTextObsolete = true;
};

using TSQLCommandAssignParamEventVo =
    std::function<void(TBaseSQLCommandVo* Sender, TMemoryRecordVo* MemRec, TDataValueVersionVo Version, TParam* Param)>;

//! A command with platform parameters parsed from its text. A stored procedure's text is its
//! name: its parameters (with their directions) are the program's, and a text change keeps them.
//! Without ParamCheck the text runs as written, binding nothing.
class TBaseSQLCommandVo : public TCustomSQLCommandVo
{
    Q_OBJECT

public:
    TBaseSQLCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType);
    ~TBaseSQLCommandVo() override;

    TParams* Params() const { return FParams.get(); }
    TParams* GetParams() const override { return FParams.get(); }
    void SetParams(const TParams* Params) override;
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value) { FParamCheck = Value; }
    void RefreshParams(TMemoryRecordVo* MemRec, TDataValueVersionVo Version) override;
    void Assign(const TPersistent* Source) override;

    TSQLCommandAssignParamEventVo OnAssignParam;

protected:
    void CommandTextChanged() override;

private:
    std::unique_ptr<TParams> FParams;
    bool FParamCheck = true;
};

//! Makes the commands of a driver class.
using TSQLCommandFactoryVo =
    std::function<std::unique_ptr<TCustomSQLCommandVo>(TCustomSQLDataDriverVo* Driver, TSQLCommandTypeVo DefaultType)>;

// =================================================================================================
// SQL drivers
// =================================================================================================

using TSQLDataDriverExecuteCommandEventVo = std::function<int(
    TCustomSQLDataDriverVo* Sender, TCustomSQLCommandVo* Command, TDataSet*& Cursor, bool& FreeOnEof)>;
using TSQLDataDriverGetBackUpdatedValuesEventVo = std::function<void(
    TCustomSQLDataDriverVo* Sender, TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command, TDataSet* Cursor)>;
using TSQLDataDriverAssignCommandParamEventVo =
    std::function<void(TCustomSQLDataDriverVo* Sender, TCustomSQLCommandVo* Command, TMemoryRecordVo* MemRec,
                       TDataValueVersionVo Version, TParam* Param)>;

// Hooks of the global resolver and the connection providers: each sets Processed when it did
// the work.
using TResolverExecuteCommandEventVo = std::function<int(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command,
                                                         TDataSet*& Cursor, bool& FreeOnEof, bool& Processed)>;
using TResolverGetBackUpdatedValuesEventVo =
    std::function<void(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command,
                       TDataSet* Cursor, bool& Processed)>;
using TResolverGetServerSpecOperationsEventVo =
    std::function<void(TCustomSQLDataDriverVo* Driver, TServerSpecOperationsVo*& Operations, bool& Processed)>;
using TResolverUpdateRecordEventVo = std::function<void(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                                        TMemoryRecordVo* MemRec, bool& Processed)>;

class TCustomSQLDataDriverVo : public TDataDriverVo
{
    Q_OBJECT

public:
    TCustomSQLDataDriverVo(QObject* AOwner, const TSQLCommandFactoryVo& CommandFactory);
    ~TCustomSQLDataDriverVo() override;

    // --- Commands ----------------------------------------------------------------------------------
    TCustomSQLCommandVo* SelectCommand() const { return FSelectCommand.get(); }
    TCustomSQLCommandVo* UpdateCommand() const { return FUpdateCommand.get(); }
    TCustomSQLCommandVo* InsertCommand() const { return FInsertCommand.get(); }
    TCustomSQLCommandVo* DeleteCommand() const { return FDeleteCommand.get(); }
    TCustomSQLCommandVo* GetrecCommand() const { return FGetrecCommand.get(); }
    //! Generated statements and server queries run here.
    TCustomSQLCommandVo* ServiceCommand() const { return FServiceCommand.get(); }
    QString SelectSQL() const { return FSelectCommand->Text(); }
    void SetSelectSQL(const QString& Value) { FSelectCommand->SetText(Value); }
    QString UpdateSQL() const { return FUpdateCommand->Text(); }
    void SetUpdateSQL(const QString& Value) { FUpdateCommand->SetText(Value); }
    QString InsertSQL() const { return FInsertCommand->Text(); }
    void SetInsertSQL(const QString& Value) { FInsertCommand->SetText(Value); }
    QString DeleteSQL() const { return FDeleteCommand->Text(); }
    void SetDeleteSQL(const QString& Value) { FDeleteCommand->SetText(Value); }
    QString GetrecSQL() const { return FGetrecCommand->Text(); }
    void SetGetrecSQL(const QString& Value) { FGetrecCommand->SetText(Value); }

    // --- Settings ----------------------------------------------------------------------------------
    //! NAME=VALUE lines: "AUTO_INCREMENT_FIELD", "SEQUENCE", "SEQUENCE_FIELD", "GENERATOR",
    //! "GENERATOR_FIELD".
    TStringList* SpecParams() const { return FSpecParams.get(); }
    QString SpecParamValue(const QString& Name) const;
    TDynaSQLParamsVo* DynaSQLParams() const { return FDynaSQLParams.get(); }
    TMacroVarsVo* MacroVars() const { return FMacroVars.get(); }

    // --- Connection and server --------------------------------------------------------------------
    //! The provider the driver shares a connection with; none in this class.
    virtual TConnectionProviderVo* ConnectionProvider() const { return nullptr; }
    //! A connection provider, or (in drivers with connections of their own) a usable connection.
    virtual bool HasDataConnection() const { return ConnectionProvider() != nullptr; }
    //! The dialect of the connection the commands run on, connecting first when needed; null
    //! when the driver reaches its server only through hooks (its server is not known then).
    virtual const TSQLDialect* ConnectionDialect() { return nullptr; }
    //! Whether generated inserts can take the server's values back with RETURNING.
    virtual bool SupportsReturning() { return false; }
    //! A column name (its exact spelling) as statements write it: quoted for the connection's
    //! server; without a known server as it is when plain and no keyword, else double-quoted.
    QString QuoteIdentifier(const QString& Name);
    //! A table or procedure name as the program writes it ("orders", "sales.orders",
    //! "\"Order Items\""), each part quoted for the server (see TSQLDialect::QuoteQualifiedName).
    //! Raises EDatabaseError for what cannot be a name.
    QString QuoteTableName(const QString& Text);
    //! A text as an SQL string literal for the connection's server in the mode its session has
    //! now — for filter texts built on the client. Without a connection only texts that read the
    //! same on every server are taken (no backslash, no NUL); others raise EDatabaseError.
    virtual QString QuoteStringLiteral(const QString& Value);
    //! The column names of a table as the connection reports them (tflsDataBaseSchemaVo).
    virtual QStringList GetTableFieldNames(const QString& TableName);
    //! The provider's connection is not made yet: a table opening now waits for it.
    bool ConnectionIsPostponed() override;
    void AddPostponedActivationDataSet(TDataSet* DataSet) override;
    //! The provider's, else the resolver's hook or operations, else the driver's own, else the
    //! default "AnsiServer" operations.
    TServerSpecOperationsVo* GetServerSpecOperations();
    TServerSpecOperationsVo* ServerSpecOperations() const { return FServerSpecOperations; }
    //! Operations of this driver (not owned).
    void SetServerSpecOperations(TServerSpecOperationsVo* Value) { FServerSpecOperations = Value; }

    // --- Running commands -------------------------------------------------------------------------
    //! OnExecuteCommand; else, with a data connection, the command's own Execute; else the
    //! global resolver's hook, and the command's Execute when that did not run it.
    int ExecuteCommand(TCustomSQLCommandVo* Command, TDataSet*& Cursor, bool& FreeOnEof);
    //! Writes MemRec with a generated statement or the update, insert or delete command.
    virtual bool DoUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec);
    //! While a record's written values are taken back: the statement that wrote it.
    TCustomSQLCommandVo* WritingCommand() const { return FWritingCommand; }
    //! After a write: the provider's, resolver's or server operations' values, then the output
    //! parameters (and, in parameterised drivers, the cursor fields) named like store columns.
    void GetBackUpdatedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command, TDataSet* Cursor);
    //! Gives Param its value from MemRec (OnAssignCommandParam, else by column name / "OLD_").
    void AssignCommandParam(TCustomSQLCommandVo* Command, TMemoryRecordVo* MemRec, TDataValueVersionVo Version,
                            TParam* Param, bool ParamCheck);
    //! Called by a command whose text changed.
    virtual void CommandTextChanged(TCustomSQLCommandVo* Command);

    // --- Server-side sorting and filtering --------------------------------------------------------
    // What a memory table calls to sort and filter on the server: a changed order or filter
    // ends the current reader, so the next GetDataReader runs the select with the new text.
    virtual bool OrderByTextSupported() const;
    virtual void ApplyOrderByText(const QString& Text);
    virtual bool FilterTextSupported() const;
    virtual void ApplyFilterText(const QString& Text);

    // --- Events ----------------------------------------------------------------------------------
    TSQLDataDriverExecuteCommandEventVo OnExecuteCommand;
    TSQLDataDriverGetBackUpdatedValuesEventVo OnGetBackUpdatedValues;
    TSQLDataDriverAssignCommandParamEventVo OnAssignCommandParam;

    //! The structure as TDataDriverVo builds it, the "AUTO_INCREMENT_FIELD" marked.
    void BuildDataStruct(TMTDataStructVo* DataStruct) override;

protected:
    void DefaultBuildDataStruct(TMTDataStructVo* DataStruct) override;
    void DefaultProduceDataReader(TDataSet*& DataSet, bool& FreeOnEof) override;
    bool DefaultUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec) override;
    void DefaultRefreshRecord(TMemoryRecordVo* MemRec) override;
    TParams* ReaderParams() override;
    void ReaderParamsChanged(TParams* Params) override;

    virtual int DefaultExecuteCommand(TCustomSQLCommandVo* Command, TDataSet*& Cursor, bool& FreeOnEof);
    virtual void DefaultGetBackUpdatedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command, TDataSet* Cursor);
    virtual void DefaultAssignCommandParam(TCustomSQLCommandVo* Command, TMemoryRecordVo* MemRec,
                                           TDataValueVersionVo Version, TParam* Param, bool ParamCheck);
    //! Copies the fields of a returned cursor into MemRec (parameterised drivers).
    virtual bool TakesBackCursorFields() const { return true; }
    //! Marks the numeric column named by "AUTO_INCREMENT_FIELD" as auto-increment.
    void MarkAutoIncrementField(TMTDataStructVo* DataStruct) const;
    //! The output parameters of Command named like store columns into MemRec.
    void TakeBackOutputParams(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command);
    //! The values the write statement returned (RETURNING) named like store columns into MemRec.
    void TakeBackReturnedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command);

private:
    void MarkAllFinalTextsObsolete();
    //! The command for MemRec's status, or the service command holding a generated statement.
    TCustomSQLCommandVo* WriteCommandFor(TMemoryRecordVo* MemRec, bool& Skip);

    std::unique_ptr<TCustomSQLCommandVo> FSelectCommand;
    std::unique_ptr<TCustomSQLCommandVo> FUpdateCommand;
    std::unique_ptr<TCustomSQLCommandVo> FInsertCommand;
    std::unique_ptr<TCustomSQLCommandVo> FDeleteCommand;
    std::unique_ptr<TCustomSQLCommandVo> FGetrecCommand;
    std::unique_ptr<TCustomSQLCommandVo> FServiceCommand;
    std::unique_ptr<TStringList> FSpecParams;
    std::unique_ptr<TDynaSQLParamsVo> FDynaSQLParams;
    std::unique_ptr<TMacroVarsVo> FMacroVars;
    TServerSpecOperationsVo* FServerSpecOperations = nullptr;
    TCustomSQLCommandVo* FWritingCommand = nullptr;
};

//! The SQL driver with parameterised commands and a shared connection provider.
class TBaseSQLDataDriverVo : public TCustomSQLDataDriverVo
{
    Q_OBJECT

public:
    explicit TBaseSQLDataDriverVo(QObject* AOwner = nullptr);

    TConnectionProviderVo* ConnectionProvider() const override { return FConnectionProvider; }
    void SetConnectionProvider(TConnectionProviderVo* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TConnectionProviderVo* FConnectionProvider = nullptr;
};

// =================================================================================================
// Global resolver, connection providers
// =================================================================================================

class TSQLDataDriverResolver
{
public:
    TSQLDataDriverResolver() = default;
    TSQLDataDriverResolver(const TSQLDataDriverResolver&) = delete;
    TSQLDataDriverResolver& operator=(const TSQLDataDriverResolver&) = delete;
    virtual ~TSQLDataDriverResolver() = default;

    //! Operations used for drivers without their own (not owned).
    TServerSpecOperationsVo* ServerSpecOperations() const { return FServerSpecOperations; }
    void SetServerSpecOperations(TServerSpecOperationsVo* Value) { FServerSpecOperations = Value; }

    virtual int ExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                               bool& FreeOnEof, bool& Processed);
    virtual void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                      TCustomSQLCommandVo* Command, TDataSet* Cursor, bool& Processed);
    virtual TServerSpecOperationsVo* GetServerSpecOperations(TCustomSQLDataDriverVo* Driver, bool& Processed);
    virtual bool UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec,
                              bool& Processed);

    TResolverExecuteCommandEventVo OnExecuteCommand;
    TResolverGetBackUpdatedValuesEventVo OnGetBackUpdatedValues;
    TResolverGetServerSpecOperationsEventVo OnGetServerSpecOperations;
    TResolverUpdateRecordEventVo OnUpdateRecord;

private:
    TServerSpecOperationsVo* FServerSpecOperations = nullptr;
};

//! The resolver every SQL driver consults (one exists from start-up).
TSQLDataDriverResolver* SQLDataDriverResolver();
//! Installs Value (none: back to the built-in one) and answers the previous resolver, which
//! the caller then owns unless it is the built-in one.
TSQLDataDriverResolver* SetSQLDataDriverResolver(TSQLDataDriverResolver* Value);

class TConnectionProviderVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString ServerType READ ServerType WRITE SetServerType)

public:
    explicit TConnectionProviderVo(QObject* AOwner = nullptr);
    ~TConnectionProviderVo() override;

    //! The operations' type name, or empty.
    QString ServerType() const;
    //! Replaces the owned operations by an object of the registered class; an unknown name
    //! raises "Server type w ith name \"<name>\" does not exist."; empty drops them.
    void SetServerType(const QString& Value);
    TServerSpecOperationsVo* ServerSpecOperations() const { return FServerSpecOperations.get(); }

    // --- What drivers ask ---------------------------------------------------------------------------
    virtual int ExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                               bool& FreeOnEof, bool& Processed);
    virtual bool UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec,
                              bool& Processed);
    virtual void GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                      TCustomSQLCommandVo* Command, TDataSet* Cursor, bool& Processed);
    virtual TServerSpecOperationsVo* GetServerSpecOperations(TCustomSQLDataDriverVo* Driver, bool& Processed);
    //! Runs a statement without a cursor; answers the rows affected (-1 when not processed).
    virtual int ExecuteSQL(const QString& SQLText, const TParams* Params);
    //! A reader for a select text (owned by the caller); null when not processed.
    virtual TDataSet* GetDataReaderForSQL(const QString& SQLText, const TParams* Params);
    //! Replaces MemTableData's table by the rows of SQLText (columns by position).
    void FillMemTableForSQL(const QString& SQLText, const TParams* Params, TMemTableDataVo* MemTableData);
    virtual bool ConnectionIsPostponed() const { return false; }
    //! Opens DataSet once the connection is made (when the connection is postponed).
    virtual void AddPostponedActivationDataSet(TDataSet* DataSet) { (void)DataSet; }
    virtual QStringList GetTableFieldNames(const QString& TableName);

    TResolverExecuteCommandEventVo OnExecuteCommand;
    TResolverGetBackUpdatedValuesEventVo OnGetBackUpdatedValues;
    TResolverGetServerSpecOperationsEventVo OnGetServerSpecOperations;
    TResolverUpdateRecordEventVo OnUpdateRecord;

protected:
    virtual int DefaultExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                                      bool& FreeOnEof, bool& Processed);

private:
    std::unique_ptr<TServerSpecOperationsVo> FServerSpecOperations;
};

//! The connection a provider keeps inside itself.
class TCustomInlineConnectionVo : public TPersistent
{
    Q_OBJECT

public:
    explicit TCustomInlineConnectionVo(TConnectionProviderVo* Provider);

    TConnectionProviderVo* Provider() const { return FProvider; }
    //! Read from a stream while the provider loads, the value is only remembered.
    bool Connected() const;
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    //! Acts on a remembered Connected once the provider has loaded.
    void Loaded();

protected:
    virtual bool GetConnected() const = 0;
    virtual void DoSetConnected(bool Value) = 0;

private:
    TConnectionProviderVo* FProvider;
    bool FStreamedConnected = false;
};

} // namespace vorlane
