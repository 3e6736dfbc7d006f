// A host without an application object: the library makes its own on load and takes it
// away on unload. Plain main, since the test framework would make one first.
#include <QApplication>

#include <cstdio>
#include <dlfcn.h>

namespace {

int failures = 0;
int checks = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    ++checks;
    failures += ok ? 0 : 1;
}

} // namespace

int main()
{
    const QByteArray path = qgetenv("KERVO_BUILD_BIN") + "/R40317_QX52284.so";
    check(!QCoreApplication::instance(), "no application object before loading");
    void *lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    check(lib != nullptr, "the library loads");
    if (!lib)
        return 1;
    check(qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr,
          "loading made a widget application object");
    auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
    check(libExit != nullptr, "LibExit is exported");
    if (libExit)
        libExit();
    dlclose(lib);
    check(!QCoreApplication::instance(), "unloading took the library's own application object away");
    std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures ? 1 : 0;
}
