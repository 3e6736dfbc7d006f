// A host that calls LibExit and then leaves main without unloading the library: its
// application object is gone before the library's unload code runs at process exit, which
// must then touch no widget. Plain main, since the test framework would keep an application.
#include <QApplication>

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char *argv[])
{
    const QByteArray path = qgetenv("KERVO_BUILD_BIN") + "/R40317_QX52284.so";
    {
        QApplication app(argc, argv);
        void *lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::printf("FAIL: the library loads: %s\n0 passed, 1 failed\n", dlerror());
            return 1;
        }
        auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
        if (!libExit) {
            std::printf("FAIL: LibExit is exported\n0 passed, 1 failed\n");
            return 1;
        }
        libExit();
        // No dlclose: the library goes with the process, after `app`.
    }
    // Reaching the end of the process cleanly is the check; a crash in the unload code
    // shows as a failed test.
    std::printf("PASS: left without unloading\n1 passed, 0 failed\n");
    return 0;
}
