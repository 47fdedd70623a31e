#pragma once
// TCompoManVo: a component that keeps a list of texts in the stored form of its owner, as the
// extra property "VisibleComponentListPos" (a list of strings), and reads it back from there.
// Nothing uses the list at run time. Destroying it removes it from its owner first.
#include <memory>

#include "platform/core/Component.h"

namespace vorlane {

class TReader;
class TStringList;
class TWriter;

class TCompoManVo : public TComponent
{
    Q_OBJECT

public:
    explicit TCompoManVo(QObject* AOwner = nullptr);
    ~TCompoManVo() override;

    TStringList* VisibleComponentListPos() const { return FVisibleComponentListPos.get(); }

    void DefineProperties(TFiler* Filer) override;

private:
    void ReadVisibleComponentListPos(TReader& Reader);
    void WriteVisibleComponentListPos(TWriter& Writer) const;

    std::unique_ptr<TStringList> FVisibleComponentListPos;
};

} // namespace vorlane
