#pragma once
// TSQLCommand: a statement that returns no rows, run on a TSQLConnection with bound parameters.
// Invariants: Parameters follow CommandText's ":name" placeholders while ParamCheck is on
// (same-named parameters keep their values across text changes); values are always bound.
#include <QString>
#include <memory>

#include "platform/core/Component.h"

namespace vorlane {

class TParam;
class TParams;
class TSQLConnection;

class TSQLCommand : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString CommandText READ CommandText WRITE SetCommandText)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
    Q_CLASSINFO("ParamCheck", "default 1")

public:
    explicit TSQLCommand(QObject* AOwner = nullptr);
    ~TSQLCommand() override;

    TSQLConnection* Connection() const { return FConnection; }
    void SetConnection(TSQLConnection* Value);
    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& Value);
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value);
    TParams* Parameters() const { return FParameters.get(); }
    //! Raises "Parameter '%s' not found".
    TParam* ParamByName(const QString& Name) const;

    //! Runs the command (connecting first when needed); answers the rows affected, -1 for a
    //! statement that returns rows.
    int Execute();
    int RowsAffected() const { return FRowsAffected; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSQLConnection* FConnection = nullptr;
    std::unique_ptr<TParams> FParameters;
    QString FCommandText;
    int FRowsAffected = -1;
    bool FParamCheck = true;
};

} // namespace vorlane
