// Reading plates from photographs of vehicles at the gate (1280×720 JPEG scenes drawn from a
// seed): the share of plates read exactly on a clean set and on a degraded one (small, slanted
// plates, blur, noise, uneven light, strong compression), the share of wrong plates offered,
// and the time to read a picture against decoding its JPEG alone. Both cores read, a reader
// each. bench_plate [SCENES] sets the size of each set (500).
#include "BenchUtil.h"

#include "tests/support/PlateScenes.h"

#include "vision/PlateReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t degradedSeeds = 1000000;

struct Outcome
{
    QString truth;
    QString read; // empty: nothing offered
    double confidence = 0;
    qint64 decodeNs = 0;
    qint64 readNs = 0;
};

std::vector<Outcome> readSet(platescenes::Quality quality, int scenes)
{
    std::vector<Outcome> outcomes(static_cast<std::size_t>(scenes));
    std::atomic<int> next{0};
    const auto work = [&] {
        const kvis::PlateReader reader;
        for (int i = next++; i < scenes; i = next++) {
            const std::uint32_t seed =
                std::uint32_t(i + 1) + (quality == platescenes::Quality::Degraded ? degradedSeeds : 0);
            const platescenes::PlateScene scene = platescenes::scene(seed, quality);
            Outcome &o = outcomes[std::size_t(i)];
            o.truth = scene.plate;
            QElapsedTimer t;
            t.start();
            const QImage picture = scene.image();
            o.decodeNs = t.nsecsElapsed();
            t.restart();
            const auto reading = reader.read(picture);
            o.readNs = t.nsecsElapsed();
            if (reading) {
                o.read = reading->plate;
                o.confidence = reading->confidence;
            }
        }
    };
    std::thread other(work);
    work();
    other.join();
    return outcomes;
}

struct Tally
{
    int exact = 0;
    int wrong = 0;
    int total = 0;
    qint64 decodeNs = 0;
    qint64 readNs = 0;
};

Tally tally(const char *set, const std::vector<Outcome> &outcomes)
{
    Tally t;
    int shown = 0;
    for (const Outcome &o : outcomes) {
        ++t.total;
        t.decodeNs += o.decodeNs;
        t.readNs += o.readNs;
        if (o.read == o.truth) {
            ++t.exact;
            continue;
        }
        if (!o.read.isEmpty())
            ++t.wrong;
        if (shown++ < 15)
            std::fprintf(stderr, "bench_plate: %s scene %d: %s read as %s (%.2f)\n", set, int(&o - outcomes.data()) + 1,
                         qPrintable(o.truth), o.read.isEmpty() ? "nothing" : qPrintable(o.read), o.confidence);
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    const QGuiApplication app(argc, argv);
    const int scenes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    QElapsedTimer wall;
    wall.start();
    const Tally clean = tally("clean", readSet(platescenes::Quality::Clean, scenes));
    const Tally degraded = tally("degraded", readSet(platescenes::Quality::Degraded, scenes));
    const int total = clean.total + degraded.total;
    const double decodeMs = double(clean.decodeNs + degraded.decodeNs) / total / 1e6;
    const double readMs = double(clean.readNs + degraded.readNs) / total / 1e6;
    std::printf("%d clean and %d degraded scenes in %.0f s: clean %d exact, %d wrong; degraded %d exact, %d wrong; "
                "reading %.1f ms, decoding %.1f ms a picture\n",
                clean.total, degraded.total, wall.elapsed() / 1e3, clean.exact, clean.wrong, degraded.exact,
                degraded.wrong, readMs, decodeMs);
    bool ok = bench::reportAtLeast("plate_read_exact_clean", double(clean.exact) / clean.total, 0.95);
    ok &= bench::reportAtLeast("plate_read_exact_degraded", double(degraded.exact) / degraded.total, 0.80);
    ok &= bench::report("plate_wrong_offered", double(clean.wrong + degraded.wrong) / total, 0.01);
    std::printf("plate_read_vs_jpeg_decode: ratio %.3f (informational: %.1f ms against %.1f ms a picture)\n",
                readMs / decodeMs, readMs, decodeMs);
    return ok ? 0 : 1;
}
