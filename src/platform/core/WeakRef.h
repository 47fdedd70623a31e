#pragma once
// TWeakRefVo<T>: a non-owning reference to a QObject-derived object that reads as null once the
// object is gone, like QPointer<T> — but it can be compared with an object that is being
// destroyed. QPointer<T> casts down to T on every read, which is undefined while T's part of the
// object has already been destroyed (free notifications run from the base destructor).
#include <QObject>
#include <QPointer>

namespace vorlane {

template <typename T>
class TWeakRefVo
{
public:
    TWeakRefVo() = default;
    TWeakRefVo(T* Object) { *this = Object; }
    TWeakRefVo& operator=(T* Object)
    {
        FObject = Object;
        FTyped = Object;
        return *this;
    }

    T* data() const { return FObject ? FTyped : nullptr; }
    T* operator->() const { return data(); }
    operator T*() const { return data(); }
    bool isNull() const { return FObject.isNull(); }
    //! True when this refers to Object; safe while Object is being destroyed.
    bool Refers(const QObject* Object) const { return Object && FObject.data() == Object; }

private:
    QPointer<QObject> FObject;
    T* FTyped = nullptr;
};

} // namespace vorlane
