#pragma once
// TCollection / TCollectionItem: an owned, ordered list of items of one item class, each with
// published properties (grid columns, footers, planner resources, …).
// Invariants: the collection owns its items and frees them in Clear/Delete/destruction; an item
// knows its collection and deleting an item removes it (an item freed with delete is already
// reduced to a TCollectionItem when Notify(cnExtracting) sees it: use its address only); every item gets an ID unique within
// its collection for the collection's lifetime; while BeginUpdate is nested, Update is not
// called and the outermost EndUpdate calls Update(nullptr) exactly once.
#include <QList>
#include <QString>

#include "platform/core/Persistent.h"

namespace vorlane {

class TCollection;
class TCollectionItem;

enum TCollectionNotification : int { cnAdded, cnExtracting, cnDeleting };

//! The class of a collection's items: its meta object and how to create one.
struct TCollectionItemClass
{
    const QMetaObject* MetaObject = nullptr;
    TCollectionItem* (*Create)(TCollection* Collection) = nullptr;

    template <typename T>
    static TCollectionItemClass Of()
    {
        return {&T::staticMetaObject, [](TCollection* c) -> TCollectionItem* { return new T(c); }};
    }
};

class TCollectionItem : public TPersistent
{
    Q_OBJECT

public:
    //! Joins Collection at its end when one is given.
    explicit TCollectionItem(TCollection* Collection = nullptr);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    //! Moves the item to the end of another collection (or out of any, when null).
    void SetCollection(TCollection* Value);
    int ID() const { return FID; }
    int Index() const;
    //! Moves the item to the position Value within its collection.
    virtual void SetIndex(int Value);
    //! The text lists show for the item; the class name unless a subclass says otherwise.
    virtual QString DisplayName() const;
    virtual void SetDisplayName(const QString& Value);

    QString GetNamePath() const override;
    QObject* GetOwner() const override;

protected:
    //! Tells the collection the item changed (AllItems: a change that affects all of them).
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent
{
    Q_OBJECT

public:
    //! Owner is the object that publishes the collection (for name paths and GetOwner); it is
    //! also the Qt parent, so the collection goes with it.
    explicit TCollection(TCollectionItemClass ItemClass, QObject* Owner = nullptr);
    ~TCollection() override;

    const TCollectionItemClass& ItemClass() const { return FItemClass; }
    int Count() const { return int(FItems.size()); }
    //! Raises EListError "List index out of bounds (%d)".
    TCollectionItem* Items(int Index) const;
    template <typename T>
    T* ItemsAs(int Index) const
    {
        return static_cast<T*>(Items(Index));
    }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    //! Clears and starts IDs at 0 again.
    void ClearAndResetID();
    void Exchange(int Index1, int Index2);
    TCollectionItem* FindItemID(int ID) const;
    int IndexOf(const TCollectionItem* Item) const { return int(FItems.indexOf(const_cast<TCollectionItem*>(Item))); }

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    //! Copies the items of another collection (new items of this collection's class, each
    //! assigned from its counterpart).
    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override { return FOwner; }
    QString GetNamePath() const override;

protected:
    //! Called after a change: Item for a change of one item, null for the whole collection.
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    //! Update(nullptr) unless an update is in progress.
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void FreeItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void ItemChanged(TCollectionItem* Item);
    QString PropName() const;

    TCollectionItemClass FItemClass;
    QObject* FOwner;
    QList<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

} // namespace vorlane
