#pragma once
/*
 * The demo-data builder's random numbers: SplitMix64 from a fixed seed, with its own mapping to
 * ranges (the standard distributions differ between libraries), so every machine builds the
 * same files from the same inputs.
 */
#include <cstddef>
#include <cstdint>

namespace vorlane::demodata {

class TDemoRandom
{
public:
    explicit TDemoRandom(std::uint64_t Seed) : FState(Seed) { }

    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    //! Lo..Hi, both included.
    int Range(int Lo, int Hi) { return Lo + int(Next() % std::uint64_t(Hi - Lo + 1)); }
    //! [0, 1).
    double Real() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Real(double Lo, double Hi) { return Lo + (Hi - Lo) * Real(); }
    //! True with the chance Percent / 100.
    bool Chance(int Percent) { return Range(1, 100) <= Percent; }
    //! An element of a non-empty container with size() and operator[].
    template <typename C>
    const auto& Pick(const C& Items)
    {
        return Items[decltype(Items.size())(Next() % std::uint64_t(Items.size()))];
    }
    template <typename T, std::size_t N>
    const T& Pick(const T (&Items)[N])
    {
        return Items[std::size_t(Next() % N)];
    }

private:
    std::uint64_t FState;
};

} // namespace vorlane::demodata
