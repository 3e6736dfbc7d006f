#pragma once

#include <QList>

#include <cstdint>
#include <random>

namespace enterprise::demo {

// The generator's only source of chance. mt19937_64's output is fixed by the standard and
// the ranges below are our own arithmetic, so one seed gives the same plant everywhere.
class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed) : m_engine(seed) {}

    // 0 <= result < n, for n > 0.
    std::int64_t below(std::int64_t n) { return std::int64_t(m_engine() % std::uint64_t(n)); }
    // low <= result <= high.
    std::int64_t between(std::int64_t low, std::int64_t high) { return low + below(high - low + 1); }
    // 0 <= result < 1.
    double unit() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    // True with the given probability (0..1).
    bool chance(double probability) { return unit() < probability; }

    template<typename T>
    const T &pick(const QList<T> &items)
    {
        return items.at(below(items.size()));
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace enterprise::demo
