#pragma once
// TSet<E>: a set of enumeration members, the platform's option sets. E is a plain enum whose
// members run from 0 upward; N bounds the ordinals (256, as the platform's sets).
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace vorlane {

template <typename E, std::size_t N = 256>
class TSet
{
    static_assert(std::is_enum_v<E>, "TSet holds enumeration members");

public:
    constexpr TSet() = default;
    TSet(std::initializer_list<E> members)
    {
        for (E m : members)
            Include(m);
    }

    bool Contains(E m) const { return FBits.test(Ord(m)); }
    TSet& Include(E m)
    {
        FBits.set(Ord(m));
        return *this;
    }
    TSet& Exclude(E m)
    {
        FBits.reset(Ord(m));
        return *this;
    }
    bool IsEmpty() const { return FBits.none(); }
    std::size_t Count() const { return FBits.count(); }
    void Clear() { FBits.reset(); }

    TSet operator+(const TSet& o) const
    {
        TSet r(*this);
        r.FBits |= o.FBits;
        return r;
    }
    TSet operator-(const TSet& o) const
    {
        TSet r(*this);
        r.FBits &= ~o.FBits;
        return r;
    }
    TSet operator*(const TSet& o) const
    {
        TSet r(*this);
        r.FBits &= o.FBits;
        return r;
    }
    TSet& operator+=(const TSet& o)
    {
        FBits |= o.FBits;
        return *this;
    }
    TSet& operator-=(const TSet& o)
    {
        FBits &= ~o.FBits;
        return *this;
    }
    TSet& operator*=(const TSet& o)
    {
        FBits &= o.FBits;
        return *this;
    }
    TSet& operator<<(E m) { return Include(m); }
    TSet& operator>>(E m) { return Exclude(m); }
    bool operator==(const TSet& o) const { return FBits == o.FBits; }
    //! True when every member of this set is in o.
    bool operator<=(const TSet& o) const { return (FBits & ~o.FBits).none(); }

    //! The members as a bit mask (members below 64), for streaming and QVariant.
    unsigned long long ToMask() const { return (FBits & std::bitset<N>(~0ULL)).to_ullong(); }
    static TSet FromMask(unsigned long long mask)
    {
        TSet r;
        r.FBits = std::bitset<N>(mask);
        return r;
    }

    template <typename F>
    void ForEach(F&& f) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (FBits.test(i))
                f(static_cast<E>(i));
    }

private:
    static std::size_t Ord(E m) { return static_cast<std::size_t>(m); }
    std::bitset<N> FBits;
};

} // namespace vorlane
