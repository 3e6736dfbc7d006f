#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

// Best of several runs: on a shared, noisy machine the minimum is the figure that least
// depends on what else runs.
inline double bestSeconds(const std::function<void()> &work, int runs = 5)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// Prints one figure; returns false when it misses its goal.
inline bool report(const char *name, double ratio, double goal)
{
    std::printf("%s: ratio %.3f (goal: ≤ %g)\n", name, ratio, goal);
    std::fflush(stdout);
    return ratio <= goal;
}

// Prints one share of a whole; returns false when it falls short of its goal.
inline bool reportAtLeast(const char *name, double share, double goal)
{
    std::printf("%s: share %.3f (goal: ≥ %g)\n", name, share, goal);
    std::fflush(stdout);
    return share >= goal;
}

} // namespace bench
