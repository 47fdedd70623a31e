// The class registry. Accessed from the user-interface thread; a mutex keeps registrations
// from static initialisers of several libraries safe anyway.
#include "platform/core/ClassRegistry.h"

#include <QHash>
#include <QMutex>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"

namespace vorlane {

namespace {

struct Registry
{
    QMutex Lock;
    // The shared pointer keeps a class record in place when the hash grows, so pointers handed out
    // by GetClass survive later registrations; removing the class ends them.
    QHash<QString, std::shared_ptr<TPersistentClass>> Classes; // key: lower-case name; entries keep their address
};

Registry& TheRegistry()
{
    // Built on first use, so a static initialiser that registers a class finds a ready registry
    // whatever the initialisation order.
    static Registry registry;
    return registry;
}

} // namespace

void RegisterClass(const QMetaObject* MetaObject, std::function<QObject*(QObject*)> Create)
{
    Registry& r = TheRegistry();
    const QString name = ClassNameOf(MetaObject);
    QMutexLocker lock(&r.Lock);
    auto it = r.Classes.find(name.toLower());
    if (it != r.Classes.end()) {
        // Identity is the meta object's address, not the name, which tells a repeated registration
        // from a clash.
        if ((*it)->MetaObject == MetaObject)
            return;
        throw EFilerError::CreateFmt(QStringLiteral("A class named %s already exists"), name);
    }
    // The key is lower case for lookups, while the record keeps the name as the class spells it.
    r.Classes.insert(name.toLower(),
                     std::make_shared<TPersistentClass>(TPersistentClass{name, MetaObject, std::move(Create)}));
}

void UnRegisterClass(const QMetaObject* MetaObject)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto it = r.Classes.find(ClassNameOf(MetaObject).toLower());
    // A different class registered under the same name is left in place.
    if (it != r.Classes.end() && (*it)->MetaObject == MetaObject)
        r.Classes.erase(it);
}

const TPersistentClass* GetClass(const QString& ClassName)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto it = r.Classes.constFind(ClassName.toLower());
    return it == r.Classes.constEnd() ? nullptr : it->get();
}

const TPersistentClass& FindClass(const QString& ClassName)
{
    const TPersistentClass* c = GetClass(ClassName);
    if (!c)
        throw EClassNotFound::CreateFmt(QStringLiteral("Class %s not found"), ClassName);
    return *c;
}

bool InheritsClassName(const QMetaObject* MetaObject, const QString& ClassName)
{
    // The walk starts at the class itself and goes up by name, without consulting the registry; a
    // null MetaObject answers false.
    for (const QMetaObject* m = MetaObject; m; m = m->superClass())
        if (ClassNameOf(m).compare(ClassName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace vorlane
