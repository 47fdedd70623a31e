// TSQLCommand: parameter upkeep and execution through the connection.
#include "platform/db/SqlCommand.h"

#include "platform/db/DataSet.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlStatement.h"

namespace vorlane {

// Runs one statement that returns no rows through a connection it refers to but does not own. A
// change of the text or of ParamCheck rebuilds the owned parameter list, callers fill that list
// through ParamByName, and Execute hands text, list and flag to the connection.
TSQLCommand::TSQLCommand(QObject* AOwner) : TComponent(AOwner), FParameters(std::make_unique<TParams>(this)) { }

TSQLCommand::~TSQLCommand() = default;

void TSQLCommand::SetConnection(TSQLConnection* Value)
{
    if (Value == FConnection)
        return;
    if (FConnection)
        FConnection->RemoveFreeNotification(this);
    FConnection = Value;
    // Without this registration, Notification could not clear FConnection when the connection is
    // destroyed first.
    if (FConnection)
        FConnection->FreeNotification(this);
}

void TSQLCommand::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FConnection && AComponent == static_cast<TComponent*>(FConnection))
        FConnection = nullptr;
}

void TSQLCommand::SetCommandText(const QString& Value)
{
    FCommandText = Value;
    if (FParamCheck)
        RefreshParamsFromSQL(FParameters.get(), FCommandText);
}

void TSQLCommand::SetParamCheck(bool Value)
{
    // Turning the check on also catches up with text set while it was off.
    FParamCheck = Value;
    if (FParamCheck)
        RefreshParamsFromSQL(FParameters.get(), FCommandText);
}

TParam* TSQLCommand::ParamByName(const QString& Name) const
{
    return FParameters->ParamByName(Name);
}

int TSQLCommand::Execute()
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Missing Connection"), this);
    if (!FConnection->Connected())
        FConnection->Open();
    // Assigned after the call returns, so a statement that raises leaves the previous count in
    // place.
    FRowsAffected = FConnection->Execute(FCommandText, FParameters.get(), FParamCheck);
    return FRowsAffected;
}

} // namespace vorlane
