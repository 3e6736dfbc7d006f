#include "library/LibraryScreens.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

ScreenFactory &factorySlot()
{
    static ScreenFactory factory;
    return factory;
}

QPointer<QWidget> &currentSlot()
{
    static QPointer<QWidget> current;
    return current;
}

std::vector<QPointer<QWidget>> &openScreens()
{
    static std::vector<QPointer<QWidget>> screens;
    return screens;
}

} // namespace

void setPortariaScreenFactory(ScreenFactory factory)
{
    factorySlot() = std::move(factory);
}

QWidget *currentPortariaScreen()
{
    return currentSlot();
}

QWidget *createPortariaScreen()
{
    if (!factorySlot())
        throw kdb::UsageError(QCoreApplication::translate("Ex_F_Portaria", "A tela da portaria não está disponível"));
    QWidget *screen = factorySlot()();
    currentSlot() = screen;
    openScreens().emplace_back(screen);
    return screen;
}

void forgetPortariaScreen(QWidget *screen)
{
    if (currentSlot() == screen)
        currentSlot() = nullptr;
}

void closeLibraryScreens()
{
    // Without the application object the widgets can no longer be deleted: only forget them.
    if (QCoreApplication::instance()) {
        for (auto &s : openScreens())
            delete s.data();
    }
    openScreens().clear();
    currentSlot() = nullptr;
}
