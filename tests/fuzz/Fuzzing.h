#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

struct sqlite3;

// Bounded fuzzing of the Oracle translator and of the runtime functions it relies on. The
// same targets run in a deterministic mutation loop (the test suite, ./portaria fuzz) and
// under libFuzzer where clang builds them. A target returns normally for any input: a
// refusal is an answer. A crash, a sanitizer report or an error of an unexpected kind
// (anything but the engine's own) is a finding.
namespace fuzz {

// A small, fast generator; the same seed gives the same inputs on every machine.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    int below(int n) { return n > 0 ? int(next() % std::uint64_t(n)) : 0; }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

// An in-memory database with the enterprise schema, the engine's runtime and the
// enterprise extension, on which translated statements are prepared and run.
class Sandbox
{
public:
    explicit Sandbox(const QString &extensionPath);
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Statement texts to start from: every statement the system runs, and more.
QStringList seedStatements(const QString &fixtureFile);

// A mutation of seed (sometimes spliced with other).
QString mutate(const QString &seed, const QString &other, Random &random);

// Translates text for SQLite and for Oracle; what translates is prepared and run on the
// sandbox with random binds. Throws std::logic_error describing a finding.
void translateAndRun(Sandbox &sandbox, const QString &text, Random &random);

// One call of a runtime function with arguments drawn from values at and beyond the edges
// (huge, negative, NaN-like, empty, long, odd masks). Throws std::logic_error on a finding.
void callRuntimeFunction(Sandbox &sandbox, Random &random);

// C-style escaped text, to paste a finding into a test.
QString escaped(const QString &text);

} // namespace fuzz
