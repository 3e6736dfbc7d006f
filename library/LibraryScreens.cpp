#include "library/LibraryScreens.h"

#include "gatehouse/U_Portaria.h"

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace {

std::vector<QPointer<TF_Portaria>> &openScreens()
{
    static std::vector<QPointer<TF_Portaria>> screens;
    return screens;
}

} // namespace

TF_Portaria *createPortariaScreen()
{
    TF_Portaria *screen = kui::createForm<TF_Portaria>();
    F_Portaria = screen;
    openScreens().emplace_back(screen);
    return screen;
}

void releasePortariaScreen(TF_Portaria *screen)
{
    if (F_Portaria == screen)
        F_Portaria = nullptr;
    std::erase_if(openScreens(), [screen](const QPointer<TF_Portaria> &s) { return s.isNull() || s == screen; });
    kui::destroyForm(screen);
}

void closeLibraryScreens()
{
    // Without the application object the widgets can no longer be deleted: only forget them.
    if (QCoreApplication::instance()) {
        for (auto &s : openScreens()) {
            if (!s.isNull())
                kui::destroyForm(s.data());
        }
    }
    openScreens().clear();
    F_Portaria = nullptr;
}
