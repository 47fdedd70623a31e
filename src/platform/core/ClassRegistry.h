#pragma once
// The class registry: maps the class names a component stream names to classes that can be
// created. A reader creates objects only through it, so a stream can instantiate nothing that
// was not registered. Names are looked up ignoring case; a name is bound to one class.
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace vorlane {

struct TPersistentClass
{
    QString Name;
    const QMetaObject* MetaObject = nullptr;
    //! Creates an instance owned by Owner (its Qt parent).
    std::function<QObject*(QObject* Owner)> Create;
};

//! Registers a class under its short name. Registering the same class again does nothing;
//! another class under a taken name raises EFilerError "A class named %s already exists".
void RegisterClass(const QMetaObject* MetaObject, std::function<QObject*(QObject* Owner)> Create);
void UnRegisterClass(const QMetaObject* MetaObject);
//! The registered class of that name, or null.
const TPersistentClass* GetClass(const QString& ClassName);
//! Raises EClassNotFound "Class %s not found".
const TPersistentClass& FindClass(const QString& ClassName);
//! True when MetaObject is the class named ClassName or derives from it.
bool InheritsClassName(const QMetaObject* MetaObject, const QString& ClassName);

template <typename T>
QObject* CreateRegisteredInstance(QObject* Owner)
{
    if constexpr (std::is_base_of_v<QWidget, T>)
        return new T(qobject_cast<QWidget*>(Owner));
    else
        return new T(Owner);
}

template <typename T>
void RegisterClass()
{
    RegisterClass(&T::staticMetaObject, &CreateRegisteredInstance<T>);
}

template <typename... T>
void RegisterClasses()
{
    (RegisterClass<T>(), ...);
}

} // namespace vorlane
