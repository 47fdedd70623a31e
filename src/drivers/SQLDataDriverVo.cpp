// The SQL commands and the SQL drivers: final texts, parameters from records, running commands
// through the driver / provider / resolver chain, writing a record with a hand-written or
// generated statement, taking server-assigned values back, and refreshing one record.
#include "drivers/DataDriverVo.h"

#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlStatement.h"

namespace vorlane {

namespace {

// Turns a reader request or a changed record into an SQL command, has it executed and carries the
// results back into the record. A write enters at DefaultUpdateRecord and is offered to the
// connection provider, then the resolver, then the server-specific operations, which come back
// into DoUpdateRecord to choose, fill and run a command. Commands cache their macro-expanded text
// and rebuild it after the text or a macro changes. The service command serves both generated
// statements and key queries, so the values of a finished write must be read before a key query
// reuses it.
const char* const SSelectGivesNoDataSet = "SelectCommand.Execute does not get DataSet";
const char* const SNoFreshRecord = "There are no fresh record on server";
// The placeholder receives the first line of the final text, so a statement of many lines still
// gives a short message such as "... affected no rows" after "update T".
const char* const SRecordNotFoundOnServer = "The record was not found on the server: %s affected no rows";
const char* const SNotExecuted =
    "Nothing ran the command: the driver has no connection, and neither a connection provider nor the resolver "
    "executed it";

//! The parameter type for a column type (auto-increment values bind as integers).
TFieldType ParamTypeForColumn(TFieldType Type)
{
    return Type == ftAutoInc ? ftInteger : Type;
}

//! Writes the values into MemRec's current values, inside one refresh edit (so listeners and
//! indexes see the change, and no status or immediate apply is triggered).
void WriteCurrentValues(TMemoryRecordVo* MemRec, const QList<QPair<int, Variant>>& Values)
{
    // Returning before EditForRefresh means a command that gave nothing back causes no edit on the
    // record.
    if (Values.isEmpty())
        return;
    MemRec->EditForRefresh();
    // Post runs on scope exit, so the refresh edit is closed even when SetDataValue throws.
    const auto Finish = MakeScopeExit([&] { MemRec->Post(); });
    for (const auto& Entry : Values)
        MemRec->SetDataValue(Entry.first, dvvValueVo, Entry.second);
}

} // namespace

// =================================================================================================
// Commands
// =================================================================================================

TCustomSQLCommandVo::TCustomSQLCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType)
    : TPersistent(DataDriver),
      FDataDriver(DataDriver),
      FCommandText(std::make_unique<TStringList>()),
      FCommandType(DefaultCommandType),
      FDefaultCommandType(DefaultCommandType)
{
    FCommandText->OnChange = [this](QObject*) { CommandTextChanged(); };
}

TCustomSQLCommandVo::~TCustomSQLCommandVo()
{
    // The text list is destroyed after this body; without the callback, a late change event cannot
    // call into a command that is half gone.
    FCommandText->OnChange = nullptr;
}

void TCustomSQLCommandVo::CommandTextChanged()
{
    // The flag is raised before the driver is told, because that call can reach the consumer, and
    // a final text requested from there must already be rebuilt.
    FFinalCommandTextObsolete = true;
    if (FDataDriver)
        FDataDriver->CommandTextChanged(this);
}

QString TCustomSQLCommandVo::GetFinalCommandText()
{
    // Macros are expanded on demand and the result is kept until the text or a macro changes. With
    // the filter macro in use and its value "WHERE ID = 5", "select * from T %Filter%" gives
    // "select * from T WHERE ID = 5". A command without a driver has no macros and uses its text
    // as written.
    if (FFinalCommandTextObsolete) {
        const QString Text = FCommandText->Text();
        FFinalCommandText = FDataDriver ? FDataDriver->MacroVars()->ApplyMacros(Text) : Text;
        FFinalCommandTextObsolete = false;
    }
    return FFinalCommandText;
}

// Offers the command to the driver's connection provider first and to the global resolver second,
// and raises an error if neither took it. A driver is required here. The return value is the row
// count reported by whoever ran the command.
int TCustomSQLCommandVo::Execute(TDataSet*& Cursor, bool& FreeOnEof)
{
    Cursor = nullptr;
    FreeOnEof = false;
    bool Processed = false;
    if (TConnectionProviderVo* Provider = FDataDriver->ConnectionProvider()) {
        const int Rows = Provider->ExecuteCommand(FDataDriver, this, Cursor, FreeOnEof, Processed);
        // Processed decides who ran the command, not the row count, since 0 rows is a valid
        // outcome.
        if (Processed)
            return Rows;
    }
    const int Rows = SQLDataDriverResolver()->ExecuteCommand(FDataDriver, this, Cursor, FreeOnEof, Processed);
    if (!Processed)
        DatabaseError(QString::fromLatin1(SNotExecuted), FDataDriver);
    return Rows;
}

Variant TCustomSQLCommandVo::ReturnedValue(const QString& Column) const
{
    // Names are compared without case and the first match wins. A column that was not returned
    // gives an empty Variant, which AutoIncrementValueMissing reads as "no key came back".
    for (const auto& Entry : FReturnedValues)
        if (Entry.first.compare(Column, Qt::CaseInsensitive) == 0)
            return Entry.second;
    return Variant();
}

void TCustomSQLCommandVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TCustomSQLCommandVo*>(Source)) {
        // The type is copied before the text, because the text change can trigger parameter
        // parsing, and TBaseSQLCommandVo decides on that by the command type.
        FCommandType = Other->FCommandType;
        FCommandText->Assign(Other->FCommandText.get());
        return;
    }
    TPersistent::Assign(Source);
}

TBaseSQLCommandVo::TBaseSQLCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType)
    : TCustomSQLCommandVo(DataDriver, DefaultCommandType), FParams(std::make_unique<TParams>(this))
{
}

TBaseSQLCommandVo::~TBaseSQLCommandVo() = default;

void TBaseSQLCommandVo::CommandTextChanged()
{
    TCustomSQLCommandVo::CommandTextChanged();
    // A stored procedure's text is its name: its parameters are the program's to give.
    const bool Loading = DataDriver() && DataDriver()->ComponentState().Contains(csLoading);
    // Parameters are parsed out of the text only with FParamCheck on. While the driver is loading
    // they are left alone, so a half-read component does not lose parameters it is about to
    // receive or has just received.
    if (FParamCheck && !Loading && CommandType() != cthStoredProc)
        RefreshParamsFromSQL(FParams.get(), Text());
}

void TBaseSQLCommandVo::SetParams(const TParams* Params)
{
    // ReaderParams hands out the select command's own list, so the same list can come back through
    // ReaderParamsChanged; assigning it to itself is skipped. Null leaves the parameters as they
    // are.
    if (Params && Params != FParams.get())
        FParams->Assign(Params);
}

void TBaseSQLCommandVo::RefreshParams(TMemoryRecordVo* MemRec, TDataValueVersionVo Version)
{
    for (int i = 0; i < FParams->Count(); ++i) {
        TParam* Param = FParams->Items(i);
        // A handler on the command replaces the driver's assignment completely, including the
        // driver's own OnAssignCommandParam event. Without it the driver fills the parameter, by
        // event or by default.
        if (OnAssignParam)
            OnAssignParam(this, MemRec, Version, Param);
        else
            DataDriver()->AssignCommandParam(this, MemRec, Version, Param, FParamCheck);
    }
}

void TBaseSQLCommandVo::Assign(const TPersistent* Source)
{
    // The base copies the text first, which may rebuild FParams from it. The source's parameters
    // are assigned afterwards so that their types and values are what remains.
    TCustomSQLCommandVo::Assign(Source);
    if (const auto* Other = qobject_cast<const TBaseSQLCommandVo*>(Source)) {
        FParamCheck = Other->FParamCheck;
        FParams->Assign(Other->FParams.get());
    }
}

// =================================================================================================
// TCustomSQLDataDriverVo
// =================================================================================================

TCustomSQLDataDriverVo::TCustomSQLDataDriverVo(QObject* AOwner, const TSQLCommandFactoryVo& CommandFactory)
    : TDataDriverVo(AOwner),
      FSpecParams(std::make_unique<TStringList>()),
      FDynaSQLParams(std::make_unique<TDynaSQLParamsVo>(this)),
      FMacroVars(std::make_unique<TMacroVarsVo>(this))
{
    // With this off, DoUpdateRecord and DefaultRefreshRecord go through the SQL commands instead
    // of the inherited data set path.
    SetResolveToDataSet(false);
    FSelectCommand = CommandFactory(this, cthSelectQuery);
    FUpdateCommand = CommandFactory(this, cthUpdateQuery);
    FInsertCommand = CommandFactory(this, cthUpdateQuery);
    FDeleteCommand = CommandFactory(this, cthUpdateQuery);
    FGetrecCommand = CommandFactory(this, cthSelectQuery);
    FServiceCommand = CommandFactory(this, cthUpdateQuery);
    // Connected after the six commands exist, since the callback walks all of them.
    FMacroVars->OnChange = [this] { MarkAllFinalTextsObsolete(); };
}

TCustomSQLDataDriverVo::~TCustomSQLDataDriverVo()
{
    // Members are torn down after this point, and a late macro change must not reach commands that
    // may already be gone.
    FMacroVars->OnChange = nullptr;
}

void TCustomSQLDataDriverVo::MarkAllFinalTextsObsolete()
{
    // All six commands expand the same macro set, so one macro change outdates every cached text.
    // The texts are rebuilt when next asked for.
    for (TCustomSQLCommandVo* Command : {FSelectCommand.get(), FUpdateCommand.get(), FInsertCommand.get(),
                                         FDeleteCommand.get(), FGetrecCommand.get(), FServiceCommand.get()})
        if (Command)
            Command->MarkFinalTextObsolete();
}

void TCustomSQLDataDriverVo::CommandTextChanged(TCustomSQLCommandVo* Command)
{
    // The select text alone shapes the rows that the consumer reads, so changes to the other
    // commands are not reported. During loading the notice is held back, as the driver's
    // properties are still arriving.
    if (Command == FSelectCommand.get() && DataDriverConsumer() && !ComponentState().Contains(csLoading))
        DataDriverConsumer()->DriverStructChanged();
}

QString TCustomSQLDataDriverVo::SpecParamValue(const QString& Name) const
{
    // Blanks around the value are dropped, so " ID " is used as "ID" and a value of blanks counts
    // as not set; callers test for an empty result.
    return FSpecParams->Values(Name).trimmed();
}

QString TCustomSQLDataDriverVo::QuoteIdentifier(const QString& Name)
{
    const TSQLDialect* Dialect = ConnectionDialect();
    // Without a dialect the ANSI quoting rules apply, so statements can be generated before a
    // connection has made its server known.
    return Dialect ? Dialect->QuoteIdentifier(Name) : AnsiIdentifier(Name);
}

QString TCustomSQLDataDriverVo::QuoteTableName(const QString& Text)
{
    const TSQLDialect* Dialect = ConnectionDialect();
    return Dialect ? Dialect->QuoteQualifiedName(Text) : AnsiQualifiedName(Text);
}

QString TCustomSQLDataDriverVo::QuoteStringLiteral(const QString& Value)
{
    return TSQLDialect::QuoteStringForAnyServer(Value);
}

QStringList TCustomSQLDataDriverVo::GetTableFieldNames(const QString& TableName)
{
    if (TConnectionProviderVo* Provider = ConnectionProvider())
        return Provider->GetTableFieldNames(TableName);
    return {};
}

bool TCustomSQLDataDriverVo::ConnectionIsPostponed()
{
    return ConnectionProvider() && ConnectionProvider()->ConnectionIsPostponed();
}

void TCustomSQLDataDriverVo::AddPostponedActivationDataSet(TDataSet* DataSet)
{
    if (TConnectionProviderVo* Provider = ConnectionProvider())
        Provider->AddPostponedActivationDataSet(DataSet);
}

TServerSpecOperationsVo* TCustomSQLDataDriverVo::GetServerSpecOperations()
{
    // Looks for the operations in the order provider, resolver, the driver's own setting, shared
    // default. An answer counts only if it is both processed and non-null, so the result can be
    // used without a null check.
    bool Processed = false;
    if (TConnectionProviderVo* Provider = ConnectionProvider()) {
        TServerSpecOperationsVo* Operations = Provider->GetServerSpecOperations(this, Processed);
        if (Processed && Operations)
            return Operations;
    }
    // Reset because the provider may have set the flag while returning null; left set, it would
    // credit the resolver with an answer it did not give.
    Processed = false;
    TServerSpecOperationsVo* Operations = SQLDataDriverResolver()->GetServerSpecOperations(this, Processed);
    if (Processed && Operations)
        return Operations;
    return FServerSpecOperations ? FServerSpecOperations : DefaultServerSpecOperations();
}

// --- Structure and reader --------------------------------------------------------------------------

void TCustomSQLDataDriverVo::MarkAutoIncrementField(TMTDataStructVo* DataStruct) const
{
    const QString Name = SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD"));
    if (Name.isEmpty())
        return;
    // A name that matches no field, or a field that is not numeric, yields null from the cast and
    // is passed over without an error.
    if (auto* Field = qobject_cast<TMTNumericDataFieldVo*>(DataStruct->FindField(Name)))
        Field->SetAutoIncrement(true);
}

void TCustomSQLDataDriverVo::BuildDataStruct(TMTDataStructVo* DataStruct)
{
    TDataDriverVo::BuildDataStruct(DataStruct);
    // The mark is set after the inherited build, when the fields it looks up exist.
    MarkAutoIncrementField(DataStruct);
}

void TCustomSQLDataDriverVo::DefaultBuildDataStruct(TMTDataStructVo* DataStruct)
{
    // A reader or provider data set already knows its fields. Without one the select command is
    // really executed, and the structure is read from the cursor it opens.
    if (ReaderDataSet() || ProviderDataSet()) {
        TDataDriverVo::DefaultBuildDataStruct(DataStruct);
        return;
    }
    TDataSet* Cursor = nullptr;
    bool FreeOnEof = false;
    ExecuteCommand(FSelectCommand.get(), Cursor, FreeOnEof);
    // FreeOnEof means the caller owns the cursor. It is taken over before anything can throw, so
    // it is freed on the error path too; otherwise it stays with its owner.
    std::unique_ptr<TDataSet> Owned(FreeOnEof ? Cursor : nullptr);
    if (!Cursor)
        DatabaseError(QString::fromLatin1(SSelectGivesNoDataSet), this);
    BuildStructFromDataSet(DataStruct, Cursor);
}

void TCustomSQLDataDriverVo::DefaultProduceDataReader(TDataSet*& DataSet, bool& FreeOnEof)
{
    if (ProviderDataSet()) {
        TDataDriverVo::DefaultProduceDataReader(DataSet, FreeOnEof);
        return;
    }
    // The cursor and its ownership flag go on to the caller unchanged, so nothing is freed here,
    // unlike in DefaultBuildDataStruct.
    ExecuteCommand(FSelectCommand.get(), DataSet, FreeOnEof);
}

TParams* TCustomSQLDataDriverVo::ReaderParams()
{
    return ProviderDataSet() ? TDataDriverVo::ReaderParams() : FSelectCommand->GetParams();
}

void TCustomSQLDataDriverVo::ReaderParamsChanged(TParams* Params)
{
    if (!ProviderDataSet())
        FSelectCommand->SetParams(Params);
}

// --- Running commands --------------------------------------------------------------------------------

int TCustomSQLDataDriverVo::ExecuteCommand(TCustomSQLCommandVo* Command, TDataSet*& Cursor, bool& FreeOnEof)
{
    Cursor = nullptr;
    FreeOnEof = false;
    // Values from an earlier run are cleared first. The service command is reused for different
    // statements, and a stale key would otherwise be taken for the new row's key.
    Command->SetReturnedValues({});
    if (OnExecuteCommand)
        return OnExecuteCommand(this, Command, Cursor, FreeOnEof);
    return DefaultExecuteCommand(Command, Cursor, FreeOnEof);
}

int TCustomSQLDataDriverVo::DefaultExecuteCommand(TCustomSQLCommandVo* Command, TDataSet*& Cursor, bool& FreeOnEof)
{
    // Without a data connection the resolver gets the first chance. If it declines, Execute still
    // tries the provider and the resolver, and raises the error when neither runs the command.
    if (!HasDataConnection()) {
        bool Processed = false;
        const int Rows = SQLDataDriverResolver()->ExecuteCommand(this, Command, Cursor, FreeOnEof, Processed);
        if (Processed)
            return Rows;
    }
    return Command->Execute(Cursor, FreeOnEof);
}

// --- Parameters from a record ----------------------------------------------------------------------

void TCustomSQLDataDriverVo::AssignCommandParam(TCustomSQLCommandVo* Command, TMemoryRecordVo* MemRec,
                                                TDataValueVersionVo Version, TParam* Param, bool ParamCheck)
{
    if (OnAssignCommandParam)
        OnAssignCommandParam(this, Command, MemRec, Version, Param);
    else
        DefaultAssignCommandParam(Command, MemRec, Version, Param, ParamCheck);
}

void TCustomSQLDataDriverVo::DefaultAssignCommandParam(TCustomSQLCommandVo*, TMemoryRecordVo* MemRec,
                                                       TDataValueVersionVo Version, TParam* Param, bool ParamCheck)
{
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    // The full name is tried first, so a real column named OLD_ID wins over the prefix rule. If
    // there is none, OLD_ID is cut after four characters to ID and takes that column's oldest
    // value, whatever version the caller asked for. A generated where clause relies on this to
    // find the row by its former key.
    int Column = Struct->FieldIndex(Param->Name());
    if (Column < 0 && Param->Name().toUpper().startsWith(QLatin1String("OLD_"))) {
        Column = Struct->FieldIndex(Param->Name().mid(4));
        Version = dvvOldestValue;
    }
    // A parameter that matches no column keeps the type and value the program gave it.
    if (Column < 0)
        return;
    if (ParamCheck)
        Param->SetDataType(ParamTypeForColumn(Struct->DataFields(Column)->DataType()));
    Param->SetValue(MemRec->GetDataValue(Column, Version));
    Param->SetBound(true);
}

// --- Writing a record ------------------------------------------------------------------------------

bool TCustomSQLDataDriverVo::DefaultUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    // The provider and then the resolver may write the record entirely on their own, and their
    // result is final once Processed is set. Otherwise the server-specific operations do the
    // write, which lets them fetch a key before calling DoUpdateRecord.
    bool Processed = false;
    if (TConnectionProviderVo* Provider = ConnectionProvider()) {
        const bool Written = Provider->UpdateRecord(this, MemTableData, MemRec, Processed);
        if (Processed)
            return Written;
    }
    const bool Written = SQLDataDriverResolver()->UpdateRecord(this, MemTableData, MemRec, Processed);
    if (Processed)
        return Written;
    return GetServerSpecOperations()->UpdateRecord(this, MemTableData, MemRec);
}

// Chooses by update status between the insert, delete and update commands; a status other than
// inserted or deleted counts as an update. When generation is on for that kind, the service
// command is filled and used if it got a text. If it stayed blank, the hand-written command is the
// fallback, and Skip is set when that is blank as well.
TCustomSQLCommandVo* TCustomSQLDataDriverVo::WriteCommandFor(TMemoryRecordVo* MemRec, bool& Skip)
{
    Skip = false;
    TDynaSQLOptionVo Option = dsoDynamicSQLUpdateVo;
    TCustomSQLCommandVo* Command = FUpdateCommand.get();
    const char* Kind = "UpdateSQL";
    switch (MemRec->UpdateStatus()) {
    case usInserted:
        Option = dsoDynamicSQLInsertVo;
        Command = FInsertCommand.get();
        Kind = "InsertSQL";
        break;
    case usDeleted:
        Option = dsoDynamicSQLDeleteVo;
        Command = FDeleteCommand.get();
        Kind = "DeleteSQL";
        break;
    default: break;
    }
    const bool Generated = FDynaSQLParams->Options().Contains(Option);
    if (Generated) {
        GetServerSpecOperations()->GenerateDynaSQLCommand(this, MemRec, FServiceCommand.get());
        if (!FServiceCommand->Text().trimmed().isEmpty())
            return FServiceCommand.get();
    }
    if (Command->Text().trimmed().isEmpty()) {
        // A generated update with no field to write has nothing to do; a missing hand-written
        // statement is an error, never a silent success.
        if (Generated) {
            Skip = true;
            return nullptr;
        }
        DatabaseErrorFmt(QStringLiteral("%s is empty: the changed record cannot be written"), this,
                         QString::fromLatin1(Kind));
    }
    return Command;
}

bool TCustomSQLDataDriverVo::DoUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    // The inherited version is called by its qualified name; an unqualified call would enter this
    // class's DefaultUpdateRecord and come back here without end.
    if (ResolveToDataSet())
        return TDataDriverVo::DefaultUpdateRecord(MemTableData, MemRec);
    bool Skip = false;
    TCustomSQLCommandVo* Command = WriteCommandFor(MemRec, Skip);
    if (Skip)
        return true;
    // Parameters take current values, apart from OLD_ names, which switch to the oldest ones. For
    // a key changed from 5 to 7, :ID binds 7 and :OLD_ID binds 5.
    Command->RefreshParams(MemRec, dvvValueVo);
    TDataSet* Cursor = nullptr;
    bool FreeOnEof = false;
    const int Rows = ExecuteCommand(Command, Cursor, FreeOnEof);
    std::unique_ptr<TDataSet> Owned(FreeOnEof ? Cursor : nullptr);
    // Zero rows means the row was changed or deleted on the server, or its key no longer matches.
    // Other command types are exempt, as a stored procedure need not report a row count.
    if (Rows == 0 && Command->CommandType() == cthUpdateQuery)
        DatabaseErrorFmt(QString::fromLatin1(SRecordNotFoundOnServer), this,
                         Command->GetFinalCommandText().section(QLatin1Char('\n'), 0, 0).trimmed());
    // Published while values are taken back, so that AutoIncrementValueMissing can see whether the
    // statement returned the key. The scope exit clears it even if taking back throws.
    FWritingCommand = Command;
    const auto Finish = MakeScopeExit([&] { FWritingCommand = nullptr; });
    GetBackUpdatedValues(MemRec, Command, Cursor);
    return true;
}

// --- Taking back server values ---------------------------------------------------------------------

void TCustomSQLDataDriverVo::GetBackUpdatedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command,
                                                  TDataSet* Cursor)
{
    if (OnGetBackUpdatedValues)
        OnGetBackUpdatedValues(this, MemRec, Command, Cursor);
    else
        DefaultGetBackUpdatedValues(MemRec, Command, Cursor);
}

void TCustomSQLDataDriverVo::TakeBackOutputParams(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command)
{
    const TParams* Params = Command->GetParams();
    if (!Params)
        return;
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    QList<QPair<int, Variant>> Values;
    for (int i = 0; i < Params->Count(); ++i) {
        const TParam* Param = Params->Items(i);
        const TParamType Type = Param->ParamType();
        // Plain input parameters are left out: they hold what was sent, not what the server
        // answered.
        if (Type != ptOutput && Type != ptInputOutput && Type != ptResult)
            continue;
        const int Column = Struct->FieldIndex(Param->Name());
        if (Column >= 0)
            Values.append({Column, Param->Value()});
    }
    WriteCurrentValues(MemRec, Values);
}

void TCustomSQLDataDriverVo::TakeBackReturnedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command)
{
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    QList<QPair<int, Variant>> Values;
    // Returned columns that the record's structure does not have are dropped.
    for (const auto& Entry : Command->ReturnedValues())
        if (const int Column = Struct->FieldIndex(Entry.first); Column >= 0)
            Values.append({Column, Entry.second});
    WriteCurrentValues(MemRec, Values);
}

void TCustomSQLDataDriverVo::DefaultGetBackUpdatedValues(TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command,
                                                         TDataSet* Cursor)
{
    // Values the statement itself returned first; the server's own key query runs last, on the
    // service command (which may be the command that just ran).
    TakeBackOutputParams(MemRec, Command);
    // Runs after the output parameters, so a column supplied by both ends with the returned value.
    TakeBackReturnedValues(MemRec, Command);
    if (TakesBackCursorFields() && Cursor && Cursor->Active() && !Cursor->IsEmpty())
        TakeValuesFromDataSet(MemRec, Cursor, dvvValueVo);
    // The provider, the resolver and the server-specific operations are asked in turn until one
    // reports the work as done; the last of them may run a key query.
    bool Processed = false;
    if (TConnectionProviderVo* Provider = ConnectionProvider())
        Provider->GetBackUpdatedValues(this, MemRec, Command, Cursor, Processed);
    if (!Processed)
        SQLDataDriverResolver()->GetBackUpdatedValues(this, MemRec, Command, Cursor, Processed);
    if (!Processed)
        GetServerSpecOperations()->GetBackUpdatedValues(this, MemRec);
}

// --- Refreshing one record ---------------------------------------------------------------------------

void TCustomSQLDataDriverVo::DefaultRefreshRecord(TMemoryRecordVo* MemRec)
{
    if (ResolveToDataSet()) {
        TDataDriverVo::DefaultRefreshRecord(MemRec);
        return;
    }
    // The oldest values identify the row as the server knows it, even when the user has already
    // edited the key in memory.
    FGetrecCommand->RefreshParams(MemRec, dvvOldestValue);
    TDataSet* Cursor = nullptr;
    bool FreeOnEof = false;
    ExecuteCommand(FGetrecCommand.get(), Cursor, FreeOnEof);
    std::unique_ptr<TDataSet> Owned(FreeOnEof ? Cursor : nullptr);
    // A missing, closed or empty cursor is an error, so the record keeps its values instead of
    // being overwritten with nothing.
    if (!Cursor || !Cursor->Active() || Cursor->IsEmpty())
        DatabaseError(QString::fromLatin1(SNoFreshRecord), this);
    TakeValuesFromDataSet(MemRec, Cursor, dvvRefreshValue);
}

// --- Server-side sorting and filtering ------------------------------------------------------------

bool TCustomSQLDataDriverVo::OrderByTextSupported() const
{
    return FMacroVars->SpecMacrosUsages().Contains(smuUseSortOrderMacroVo);
}

void TCustomSQLDataDriverVo::ApplyOrderByText(const QString& Text)
{
    // The built clause is compared, not the raw text, and the provider's EOF is set only on a real
    // change. With the default usages "NAME" becomes "ORDER BY NAME", and applying "NAME" again
    // changes nothing.
    const QString Before = FMacroVars->SpecMacros()->SortOrderValue();
    FMacroVars->ApplyOrderByText(Text);
    if (FMacroVars->SpecMacros()->SortOrderValue() != Before)
        SetProviderEOF(true);
}

bool TCustomSQLDataDriverVo::FilterTextSupported() const
{
    return FMacroVars->SpecMacrosUsages().Contains(smuUseFilterMacroVo);
}

void TCustomSQLDataDriverVo::ApplyFilterText(const QString& Text)
{
    // Same comparison as for the sort order: under the default usages "ID > 5" becomes "WHERE ID >
    // 5", and empty text clears the clause.
    const QString Before = FMacroVars->SpecMacros()->FilterValue();
    FMacroVars->ApplyFilterText(Text);
    if (FMacroVars->SpecMacros()->FilterValue() != Before)
        SetProviderEOF(true);
}

// =================================================================================================
// TBaseSQLDataDriverVo
// =================================================================================================

TBaseSQLDataDriverVo::TBaseSQLDataDriverVo(QObject* AOwner)
    : TCustomSQLDataDriverVo(AOwner, [](TCustomSQLDataDriverVo* Driver, TSQLCommandTypeVo Type) {
          // The factory runs inside the base constructor, when the derived part of the driver does
          // not exist yet. A command may store the driver pointer at that moment but must not call
          // the derived class through it.
          return std::unique_ptr<TCustomSQLCommandVo>(new TBaseSQLCommandVo(Driver, Type));
      })
{
}

void TBaseSQLDataDriverVo::SetConnectionProvider(TConnectionProviderVo* Value)
{
    FConnectionProvider = Value;
    // Asks the provider to announce its destruction, which Notification needs to drop the pointer
    // in time.
    if (Value)
        Value->FreeNotification(this);
}

void TBaseSQLDataDriverVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomSQLDataDriverVo::Notification(AComponent, Operation);
    // The provider is not owned here; clearing the pointer keeps later calls from reaching a
    // destroyed object.
    if (Operation == opRemove && AComponent == FConnectionProvider)
        FConnectionProvider = nullptr;
}

} // namespace vorlane
