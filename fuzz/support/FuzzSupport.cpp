// Fuzz support: the component class, sample trees and seed writing.
#include "support/FuzzSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyInfo.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane::fuzz {

// The font, collection and string list are created here and their pointers never change
// afterwards, as they have no setters. The collection is bound to TFuzzItem, which is what makes
// the downcast of a new item in MakeSampleTree valid.
TFuzzComponent::TFuzzComponent(QObject* AOwner)
    : TComponent(AOwner),
      FFont(new TFuzzFont(this)),
      FItems(new TCollection(TCollectionItemClass::Of<TFuzzItem>(), this)),
      FLines(new TStringList(this))
{
}

void TFuzzComponent::SetBuddy(TFuzzComponent* v)
{
    // The old buddy is detached while FBuddy still points to it; after the assignment it could no
    // longer be reached. Setting the same buddy again removes the request and makes it anew.
    if (FBuddy)
        FBuddy->RemoveFreeNotification(this);
    FBuddy = v;
    if (FBuddy)
        FBuddy->FreeNotification(this);
}

void TFuzzComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Buddy is a reference, not an owned object, so it is dropped when its target goes away;
    // otherwise Buddy() would hand out a dangling pointer.
    if (Operation == opRemove && AComponent == FBuddy)
        FBuddy = nullptr;
}

void TFuzzComponent::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Numbers"),
        [this](TReader& r) {
            // Values collect in a local list that is assigned after the list end was read, so an
            // exception halfway through a bad stream leaves Numbers unchanged.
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
}

void RegisterFuzzClasses()
{
    // The static's initialiser runs on the first call only, so each target may call this freely.
    static const bool done = [] {
        RegisterEnumType<TFuzzKind>(QStringLiteral("TFuzzKind"), {"fkOne", "fkTwo", "fkThree"});
        RegisterClasses<TComponent, TFuzzComponent>();
        return true;
    }();
    (void)done;
}

std::unique_ptr<TFuzzComponent> MakeSampleTree(int Shape)
{
    auto root = std::make_unique<TFuzzComponent>();
    root->SetName(QStringLiteral("Root"));
    // Shape 0 stops at a named root with default values, which also keeps the division 1.0 / Shape
    // below from seeing zero.
    if (Shape == 0)
        return root;
    root->SetCount(Shape * 1000);
    // Shape 1 already gives 2^31, one more than a 32-bit int holds. Shape has to stay small, as
    // the shift count must remain below 64.
    root->SetBig(Q_INT64_C(1) << (30 + Shape));
    root->SetEnabled(Shape % 2 == 0);
    root->SetRatio(1.0 / Shape);
    root->SetScale(float(Shape) / 4);
    root->SetCaption(QString(Shape * 30, QLatin1Char('c')) + QStringLiteral("'\u00e9\r\n"));
    root->SetBlob(QByteArray(Shape * 20, char(Shape)));
    // Shape 3 gives 3 % 3 = 0, so Kind is fkOne and Kinds holds that single value; Shape 2 gives
    // fkThree and two set members.
    root->SetKind(TFuzzKind(Shape % 3));
    root->SetKinds({fkOne, TFuzzKind(Shape % 3)});
    root->SetColor(Shape % 2 ? clRed : RGBColor(Shape, 2, 3));
    root->Font()->SetName(QStringLiteral("Mono"));
    root->Font()->SetStyle({fkTwo});
    root->Lines()->SetText(QStringLiteral("one\ntwo"));
    root->SetValue(Shape % 2 ? Variant(QStringLiteral("v")) : VarArrayOf({Variant(1), Variant::Null()}));
    root->Numbers = {Shape, -Shape, 100000};
    for (int i = 0; i < Shape; ++i)
        static_cast<TFuzzItem*>(root->Items()->Add())->SetCaption(QStringLiteral("item%1").arg(i));
    auto* child = new TFuzzComponent(root.get());
    child->SetName(QStringLiteral("Child"));
    auto* grand = new TFuzzComponent(child);
    grand->SetName(QStringLiteral("Grand"));
    // The references run both ways through the tree: Grand points up to the root, and the root
    // down to Child.
    grand->SetBuddy(root.get());
    root->SetBuddy(child);
    return root;
}

void Check(bool Condition, const char* What)
{
    // Unlike assert, this also works in builds that define NDEBUG.
    if (!Condition) {
        std::fprintf(stderr, "invariant broken: %s\n", What);
        std::abort();
    }
}

void HandleSeedOption(int* Argc, char*** Argv, const std::function<QList<QByteArray>()>& Make)
{
    static const char option[] = "--make-seeds=";
    for (int i = 1; i < *Argc; ++i) {
        const char* arg = (*Argv)[i];
        // The length leaves out the closing zero, so only the prefix is compared:
        // "--make-seeds=out" matches on 13 characters and leaves "out" as the directory.
        if (std::strncmp(arg, option, sizeof(option) - 1) != 0)
            continue;
        const QString dir = QString::fromLocal8Bit(arg + sizeof(option) - 1);
        QDir().mkpath(dir);
        for (const QByteArray& seed : Make()) {
            // Equal seeds get the same name, so a repeated run rewrites files instead of adding
            // copies.
            const QString name = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
            QFile file(QDir(dir).filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(seed);
        }
        std::exit(0);
    }
}

} // namespace vorlane::fuzz
