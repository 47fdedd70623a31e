#pragma once
// TComponent: a named persistent object owned by another one. The owner is the Qt parent and
// deletes its components; the name is objectName(), a valid identifier unique (ignoring case)
// among the owner's components, or empty.
// Invariants: Components() lists exactly the TComponent children of this object in insertion
// order (moved with SetComponentIndex); a component that asked for free notification of another
// is told (Notification(…, opRemove)) before the other is gone, and the links are two-way so
// neither side keeps a dangling pointer. Components owned by a plain QObject (a widget) still
// get their names checked among that parent's components.
// Limitation of C++ construction: the owner's Notification(…, opInsert) runs while the new
// component is still being constructed, so it sees a TComponent, not the derived class.
#include <QList>
#include <QString>
#include <functional>

#include "platform/core/Persistent.h"
#include "platform/core/TSet.h"

class QChildEvent;

namespace vorlane {

class TReader;
class TWriter;

enum TOperation : int { opInsert, opRemove };

enum TComponentStateItem : int {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem, 16>;

enum TComponentStyleItem : int { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem, 16>;

//! True for a letter or underscore followed by letters, digits and underscores (ASCII).
bool IsValidComponentName(const QString& Ident);

class TComponent : public TPersistent
{
    Q_OBJECT
    // The name is published for the inspector; streams carry it in the object header.
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("Tag", "default 0")

public:
    explicit TComponent(QObject* AOwner = nullptr);
    ~TComponent() override;

    // ---- ownership ----
    QObject* Owner() const { return parent(); }
    //! The owner when it is a component.
    TComponent* OwnerComponent() const;
    int ComponentCount() const { return int(FComponents.size()); }
    //! Raises EListError "List index out of bounds (%d)" outside 0..ComponentCount()-1.
    TComponent* Components(int Index) const;
    //! Position among the owner's components; -1 without a component owner.
    int ComponentIndex() const;
    void SetComponentIndex(int Value);
    //! The owned component with that name (ignoring case), or null.
    TComponent* FindComponent(const QString& AName) const;
    //! Takes AComponent over from its current owner.
    void InsertComponent(TComponent* AComponent);
    //! Releases AComponent: it has no owner afterwards and the caller must free it.
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();

    // ---- name and tag ----
    QString Name() const { return objectName(); }
    //! Raises EComponentError "'%s' is not a valid component name" or
    //! "A component named %s already exists".
    virtual void SetName(const QString& NewName);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    QString GetNamePath() const override { return Name(); }

    // ---- free notification ----
    //! AComponent's Notification(this, opRemove) runs when this component is destroyed (and
    //! the other way round).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // ---- state ----
    TComponentState ComponentState() const { return FComponentState; }
    TComponentStyle ComponentStyle() const { return FComponentStyle; }
    //! A subcomponent is streamed as the nested properties of the object property that
    //! exposes it, not as a child object.
    void SetSubComponent(bool IsSubComponent);
    void SetDesigning(bool Value, bool SetChildren = true);
    //! Marks csUpdating (a reader is about to change the component); Updated clears it.
    virtual void Updating();
    virtual void Updated();

    // ---- streaming hooks ----
    //! Calls Proc for each child object a writer stores inside this one. The default lists
    //! the owned components that are not subcomponents.
    virtual void GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root);
    //! The owner of the components a reader creates as children of this one.
    virtual QObject* GetChildOwner();
    //! The existing child a reader binds a stored child object to, or null to create one.
    //! The default finds an owned component with that name. It must not change anything: the
    //! reader also asks it ahead of the read, to save the state of what it will bind.
    virtual QObject* FindChildForReading(const QString& ClassName, const QString& ChildName);
    //! Called once after a reader set every stored property and resolved references;
    //! clears csLoading.
    virtual void Loaded();

protected:
    //! Called for components inserted into or removed from this owner (and passed on to the
    //! owned components), and for free-notification links whose other side is going.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    //! Raises EComponentError when NewName is taken among this owner's components.
    virtual void ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName);
    void childEvent(QChildEvent* Event) override;

private:
    friend class TReader;
    friend class TWriter;

    void AttachToOwner();
    void LinkComponent(TComponent* AComponent);
    void UnlinkComponent(TComponent* AComponent);
    void MarkDestroying();
    void SetState(TComponentStateItem Item, bool On);
    static void CheckSiblingName(const QObject* Owner, const TComponent* Self, const QString& NewName);

    QList<TComponent*> FComponents;
    QList<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle;
    int FTag = 0;
};

} // namespace vorlane
