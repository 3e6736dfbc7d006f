// The translator target under libFuzzer (clang, on demand: ./portaria fuzz --libfuzzer).
// The input is the statement text; its first bytes also seed the binds.
#include "Fuzzing.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::Sandbox sandbox(
        QDir(qEnvironmentVariable("KERVO_BUILD_BIN")).filePath(QStringLiteral("kervo_enterprise.so")));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::Random random(size ? size_t(data[0]) * 131u + size : 1);
    try {
        fuzz::translateAndRun(sandbox, text, random);
    } catch (const std::logic_error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::abort();
    }
    return 0;
}
