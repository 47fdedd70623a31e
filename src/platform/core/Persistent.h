#pragma once
// TPersistent: the base of objects that can be copied with Assign and carry published properties
// (components, collections and their items, option objects, string lists).
// It derives from QObject so that every persistent object has a polymorphic QMetaObject: the
// object inspector, the settings filer and component streaming enumerate the Q_PROPERTYs of
// the dynamic class (a column subclass in a collection, an option subclass behind a base
// pointer) and qobject_cast works across the hierarchy. A Q_GADGET has no virtual metaObject().
// The cost is one QObject per persistent, which only per-record data could not afford.
// IStreamableVo is what component streaming asks of an object beyond its Q_PROPERTYs; every
// persistent has it, and a QWidget (which cannot be a persistent) may add it as a second base.
#include <QObject>
#include <QString>

namespace vorlane {

class TFiler;

//! The class name without namespace qualification, as streams and messages spell it.
QString ClassNameOf(const QMetaObject* MetaObject);
QString ClassNameOf(const QObject* Object);

//! Custom properties and the end-of-read hook of a streamed object. Readers and writers find it
//! with StreamableOf, so a widget takes part in streaming the way a persistent does.
class IStreamableVo
{
public:
    virtual ~IStreamableVo() = default;
    //! Declares properties streamed by code instead of through Q_PROPERTY
    //! (TFiler::DefineProperty / DefineBinaryProperty).
    virtual void DefineProperties(TFiler* Filer) = 0;
    //! Called once after a reader set every stored property of the object and resolved
    //! references. A TComponent hears this through TComponent::Loaded instead.
    virtual void StreamLoaded() { }
};

//! The streaming interface of Object, or null when it has none.
IStreamableVo* StreamableOf(QObject* Object);

class TPersistent : public QObject, public IStreamableVo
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
    //! The default declares no custom properties.
    void DefineProperties(TFiler* Filer) override;
    //! The object this one belongs to for name paths (a collection's owner, an item's
    //! collection); none by default.
    virtual QObject* GetOwner() const;

protected:
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

} // namespace vorlane
