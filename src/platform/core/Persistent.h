#pragma once
// TPersistent: the base of objects that can be copied with Assign and carry published properties
// (components, collections and their items, option objects, string lists).
// It derives from QObject so that every persistent object has a polymorphic QMetaObject: the
// object inspector, the settings filer and component streaming enumerate the Q_PROPERTYs of
// the dynamic class (a column subclass in a collection, an option subclass behind a base
// pointer) and qobject_cast works across the hierarchy. A Q_GADGET has no virtual metaObject().
// The cost is one QObject per persistent, which only per-record data could not afford.
#include <QObject>
#include <QString>

namespace vorlane {

class TFiler;

//! The class name without namespace qualification, as streams and messages spell it.
QString ClassNameOf(const QMetaObject* MetaObject);
QString ClassNameOf(const QObject* Object);

class TPersistent : public QObject
{
    Q_OBJECT

public:
    explicit TPersistent(QObject* Parent = nullptr);
    ~TPersistent() override;

    //! Copies Source into this object. The default asks Source to AssignTo this one, and raises
    //! EConvertError "Cannot assign a %s to a %s" when neither side knows the other.
    virtual void Assign(const TPersistent* Source);
    QString ClassName() const { return ClassNameOf(this); }
    //! The name the object has in messages and in streams ("Table1", "Columns[2]").
    virtual QString GetNamePath() const;
    //! Declares properties that are streamed by code instead of through Q_PROPERTY
    //! (TFiler::DefineProperty / DefineBinaryProperty). The default declares none.
    virtual void DefineProperties(TFiler* Filer);
    //! The object this one belongs to for name paths (a collection's owner, an item's
    //! collection); none by default.
    virtual QObject* GetOwner() const;

protected:
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

} // namespace vorlane
