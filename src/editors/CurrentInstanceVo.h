#pragma once
/*
 * The "one current instance, replaceable" pattern of the library-wide settings objects.
 *
 * TCurrentInstanceVo<T>::Get() answers the installed instance, or a built-in default made on
 * first use; Install puts another in place and returns the one it replaces, so a caller can put
 * that back. An installed instance that is freed falls back to the default, never dangles.
 * TInstanceOverrideVo installs one for its lifetime (tests).
 */
#include <QPointer>

namespace vorlane {

template <typename T>
class TCurrentInstanceVo
{
public:
    static T* Get() { return FCurrent ? FCurrent.data() : &Default(); }
    //! Installs Value (null: the default) and returns the instance it replaces.
    static T* Install(T* Value)
    {
        T* Previous = Get();
        FCurrent = Value == &Default() ? nullptr : Value;
        return Previous;
    }

private:
    static T& Default()
    {
        static T Instance;
        return Instance;
    }
    inline static QPointer<T> FCurrent;
};

template <typename T>
class TInstanceOverrideVo
{
public:
    explicit TInstanceOverrideVo(T* Value) : FPrevious(TCurrentInstanceVo<T>::Install(Value)) { }
    ~TInstanceOverrideVo() { TCurrentInstanceVo<T>::Install(FPrevious); }
    TInstanceOverrideVo(const TInstanceOverrideVo&) = delete;
    TInstanceOverrideVo& operator=(const TInstanceOverrideVo&) = delete;

private:
    T* FPrevious;
};

} // namespace vorlane
