// TCompoManVo: the stored list of texts.
#include "common/CompoMansVo.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/StringList.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {
// The comma expression runs the registration while static objects are initialized; the constant
// exists only to give that call a place.
const bool Registered = (RegisterClass<TCompoManVo>(), true);
} // namespace

TCompoManVo::TCompoManVo(QObject* AOwner)
    : TComponent(AOwner), FVisibleComponentListPos(std::make_unique<TStringList>())
{
}

TCompoManVo::~TCompoManVo()
{
    // Done in this destructor body because the list and the base part are still alive here; a
    // component without an owner skips it.
    if (TComponent* owner = OwnerComponent())
        owner->RemoveComponent(this);
}

void TCompoManVo::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    // The last argument is true only when there are texts, so an empty list is reported as having
    // nothing to store.
    Filer->DefineProperty(
        QStringLiteral("VisibleComponentListPos"), [this](TReader& r) { ReadVisibleComponentListPos(r); },
        [this](TWriter& w) { WriteVisibleComponentListPos(w); }, FVisibleComponentListPos->Count() > 0);
}

void TCompoManVo::ReadVisibleComponentListPos(TReader& Reader)
{
    QStringList texts;
    Reader.ReadListBegin();
    // No count is stored, so the end of the list alone stops the loop.
    while (!Reader.EndOfList())
        texts.append(Reader.ReadString());
    Reader.ReadListEnd();
    FVisibleComponentListPos->SetStringList(texts); // only a complete list replaces the old one
}

void TCompoManVo::WriteVisibleComponentListPos(TWriter& Writer) const
{
    // Keeps the layout the reading method expects, strings in list order between a begin and an
    // end; change both together.
    Writer.WriteListBegin();
    for (int i = 0; i < FVisibleComponentListPos->Count(); ++i)
        Writer.WriteString(FVisibleComponentListPos->Strings(i));
    Writer.WriteListEnd();
}

} // namespace vorlane
