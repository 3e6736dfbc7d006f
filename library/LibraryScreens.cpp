/*
 * Keeps a list of the screens made here, so that whatever is still open can be destroyed at
 * tear-down. Making a screen adds it to the list, releasing one takes it out before destroying it,
 * and closing destroys the rest.
 */
#include "library/LibraryScreens.h"

#include "gatehouse/U_Patio.h"
#include "gatehouse/U_Portaria.h"

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace {

std::vector<QPointer<kui::Form>> &openScreens()
{
    static std::vector<QPointer<kui::Form>> screens;
    return screens;
}

template<class T>
T *createScreen()
{
    T *screen = kui::createForm<T>();
    openScreens().emplace_back(screen);
    return screen;
}

} // namespace

TF_Portaria *createPortariaScreen()
{
    TF_Portaria *screen = createScreen<TF_Portaria>();
    F_Portaria = screen;
    return screen;
}

TF_Patio *createPatioScreen()
{
    return createScreen<TF_Patio>();
}

void releaseLibraryScreen(kui::Form *screen)
{
    if (F_Portaria == screen)
        F_Portaria = nullptr;
    // The same pass sweeps out entries whose form has been deleted elsewhere, since a QPointer
    // turns null by itself.
    std::erase_if(openScreens(), [screen](const QPointer<kui::Form> &s) { return s.isNull() || s == screen; });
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
