// The library's life: start-up, synchronisation with the host, the gatehouse screen, tear-down.
#include "library/Library.h"

#include "boundary/DataModuleLibrary.h"
#include "boundary/LibraryGlobals.h"
#include "library/LibraryScreens.h"
#include "boundary/TF_Erro.h"
#include "boundary/U_KERVO.h"
#include "reports/AccountingScreens.h"
#include "search/TF_PesquisaGlobal.h"
#include "search/TF_PesquisaGlobal2.h"
#include "search/TF_PesquisaGlobal5.h"
#include "search/TF_PesquisaGlobal5Report.h"
#include "gatehouse/U_Patio.h"
#include "gatehouse/U_Portaria.h"

#include "db/Database.h"
#include "ui/GridSuite.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/TranslationDispatcher.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcLibrary, "kervo.library", QtWarningMsg)

namespace {

// The library-wide instances in the order they are made; LibExit releases them in the
// same order.
struct Instance
{
    const char *name;
    std::function<void()> create;
    std::function<void()> release;
};

template<class T>
void releaseGlobal(T *&global)
{
    T *instance = global;
    global = nullptr;
    delete instance;
}

// A form goes through its destroy step before it is deleted.
template<class T>
void releaseForm(T *&global)
{
    T *instance = global;
    global = nullptr;
    kui::destroyForm(instance);
}

const std::vector<Instance> &instances()
{
    static const std::vector<Instance> list{
        {"F_PesquisaGlobal", [] { F_PesquisaGlobal = kui::createForm<TF_PesquisaGlobal>(libraryMainWindow()); },
         [] { releaseForm(F_PesquisaGlobal); }},
        {"F_PesquisaGlobal2", [] { F_PesquisaGlobal2 = kui::createForm<TF_PesquisaGlobal2>(libraryMainWindow()); },
         [] { releaseForm(F_PesquisaGlobal2); }},
        {"F_PesquisaGlobal5", [] { F_PesquisaGlobal5 = kui::createForm<TF_PesquisaGlobal5>(libraryMainWindow()); },
         [] { releaseForm(F_PesquisaGlobal5); }},
        {"F_PesquisaGlobal5Report",
         [] { F_PesquisaGlobal5Report = kui::createForm<TF_PesquisaGlobal5Report>(libraryMainWindow()); },
         [] { releaseForm(F_PesquisaGlobal5Report); }},
        {"F_Erro", [] { F_Erro = new TF_Erro(libraryMainWindow(), &accountingScreens()); },
         [] { releaseGlobal(F_Erro); }},
        {"DataModule_Library", [] { DataModule_Library = new TDataModule_Library(qApp); },
         [] { releaseGlobal(DataModule_Library); }},
    };
    return list;
}

// The application object: the host's when it has one, else our own.
struct OwnApplication
{
    int argc = 1;
    char name[8] = "kervo";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

OwnApplication &ownApplication()
{
    static OwnApplication own;
    return own;
}

bool g_loaded = false;

} // namespace

namespace library {

void load()
{
    if (!QCoreApplication::instance())
        ownApplication().app = std::make_unique<QApplication>(ownApplication().argc, ownApplication().argv);
    kui::initializeGridSuite();
    for (const Instance &i : instances()) {
        i.create();
        qCDebug(lcLibrary) << "created" << i.name;
    }
    kdb::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    g_loaded = true;
}

} // namespace library

namespace {

void releaseAll()
{
    for (const Instance &i : instances()) {
        i.release();
        qCDebug(lcLibrary) << "released" << i.name;
    }
    kui::finalizeGridSuite();
}

void abandonInstances()
{
    g_loaded = false;
    F_PesquisaGlobal = nullptr;
    F_PesquisaGlobal2 = nullptr;
    F_PesquisaGlobal5 = nullptr;
    F_PesquisaGlobal5Report = nullptr;
    F_Erro = nullptr;
    DataModule_Library = nullptr;
}

int languageOf(const kdb::ConnectionParameters &params)
{
    bool ok = false;
    const int language = params.value(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

} // namespace

namespace library {

void unload()
{
    if (!QCoreApplication::instance()) {
        // The host's application object is gone (a host that exits without unloading us):
        // its children, the database module among them, went with it, and no widget may be
        // touched now. Forget everything; the process is ending.
        abandonInstances();
        closeLibraryScreens();
        kui::setErrorHandler({});
        releaseLibraryMainWindow();
        return;
    }
    if (g_loaded) {
        // The host did not call LibExit: release what is left before the code goes away.
        releaseAll();
        g_loaded = false;
    }
    closeLibraryScreens();
    kui::setErrorHandler({});
    releaseLibraryMainWindow();
    ownApplication().app.reset();
}

QStringList instanceNames()
{
    QStringList names;
    for (const Instance &i : instances())
        names << QString::fromLatin1(i.name);
    return names;
}

void dbSync(kdb::ConnectionHandle *handle)
{
    libraryMainWindow();
    kui::setErrorHandler([](QObject *sender, const std::exception &e) {
        if (F_Erro)
            F_Erro->Translate(sender, e);
    });
    kdb::Database &db = DataModule_Library->Database1;
    db.close();
    db.setHandle(handle);
    const QString parameters = LeParametrosSessao();
    db.setHandle(nullptr);
    db.setParams(parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    db.setHandle(handle);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(languageOf(db.params()));
}

} // namespace library

namespace {

// Shows a screen the library made: modeless it stays open, modal it is released when it
// closes, as is one whose show fails.
void showScreen(kui::Form *screen, int modal)
{
    auto release = qScopeGuard([screen] { releaseLibraryScreen(screen); });
    if ((modal & 0xFF) == 0) {
        screen->showModeless();
        release.dismiss();
        return;
    }
    // A gate record stamped by a clock hours away from the server's is worse than none.
    const kdb::DateTime server = DataHoraServidor();
    const kdb::DateTime local = kdb::DateTime::fromQDateTime(QDateTime::currentDateTime());
    if (server.days - 0.125 > local.days || server.days + 0.125 < local.days) {
        kui::warning(QCoreApplication::translate("Ex_F_Portaria",
                                                 "Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    screen->showModal();
}

} // namespace

namespace library {

void exPortaria(int modal)
{
    showScreen(createPortariaScreen(), modal);
}

void exPatio(int modal)
{
    showScreen(createPatioScreen(), modal);
}

void exit()
{
    if (!g_loaded)
        return;
    g_loaded = false;
    releaseAll();
}

} // namespace library
