// Test components for the streaming tests.
#include "StreamTestClasses.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane::test {

void RegisterStreamTestClasses()
{
    // The static's initializer runs once, on the first call, so every fixture can call this
    // function without registering anything twice.
    static const bool done = [] {
        // Names are listed in the order of the enumerators, which count up from 0; a new
        // enumerator needs its name at the same place.
        RegisterEnumType<TShapeKindT>(QStringLiteral("TShapeKindT"), {"skCircleT", "skSquareT", "skTriangleT"});
        RegisterEnumType<TStyleT>(QStringLiteral("TStyleT"), {"stBoldT", "stItalicT", "stUnderlineT"});
        RegisterClasses<TTestWidget, TTestPanel, TTestForm>();
        return true;
    }();
    (void)done;
}

TTestWidget::TTestWidget(QObject* AOwner)
    : TComponent(AOwner), FFont(new TTestFont(this)), FItems(new TTestItems(this)), FLines(new TStringList(this))
{
}

TTestWidget::~TTestWidget() = default;

void TTestWidget::SetCount(int v)
{
    // Checked before anything is assigned, so a refused value leaves the old count in place.
    if (v < 0)
        throw EInvalidOperation(QStringLiteral("Count must not be negative"));
    if (ComponentState().Contains(csLoading))
        LoadingSeenInSetter = true;
    FCount = v;
}

void TTestWidget::SetBuddy(TTestWidget* v)
{
    // The old buddy's registration is dropped before the pointer is replaced; otherwise it would
    // go on notifying a widget that no longer refers to it. Null is allowed on both sides.
    if (FBuddy)
        FBuddy->RemoveFreeNotification(this);
    FBuddy = v;
    if (FBuddy)
        FBuddy->FreeNotification(this);
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Without this, FBuddy would dangle once the buddy is destroyed, and the next SetBuddy would
    // call into it.
    if (Operation == opRemove && AComponent == FBuddy)
        FBuddy = nullptr;
}

void TTestWidget::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Numbers"),
        [this](TReader& r) {
            // Collected in a local list and assigned after the list end has been read, so an
            // exception half-way leaves Numbers untouched. Reading replaces the old numbers: {7}
            // becomes {1, 2}, not {7, 1, 2}.
            QList<int> numbers;
            r.ReadListBegin();
            while (!r.EndOfList())
                numbers.append(r.ReadInteger());
            r.ReadListEnd();
            Numbers = numbers;
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (int n : Numbers)
                w.WriteInteger(n);
            w.WriteListEnd();
        },
        !Numbers.isEmpty());
    // Payload takes the whole stream it is handed, with no length of its own inside. As with
    // Numbers, the last argument reports whether there is data to write.
    Filer->DefineBinaryProperty(
        QStringLiteral("Payload"), [this](TStream& s) { Payload = s.ReadBytes(s.Size()); },
        [this](TStream& s) { s.WriteBytes(Payload); }, !Payload.isEmpty());
}

void TTestWidget::Loaded()
{
    TComponent::Loaded();
    ++LoadedCalls;
}

TTestForm::TTestForm(QObject* AOwner) : TTestWidget(AOwner), Header(new TTestWidget(this))
{
    Header->SetName(QStringLiteral("Header"));
}

} // namespace vorlane::test
