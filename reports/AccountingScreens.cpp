/*
 * Makes and releases the accounting inconsistency form, keeping the global
 * F_ProcessarContabilizacaoInconsistencia pointed at the form made last until that form is
 * released.
 */
#include "reports/AccountingScreens.h"

#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"

#include "boundary/LibraryGlobals.h"

AccountingScreen *TAccountingScreens::createScreen()
{
    auto screen = kui::makeForm<TF_ProcessarContabilizacaoInconsistencia>(libraryMainWindow());
    F_ProcessarContabilizacaoInconsistencia = screen.get();
    return screen.release();
}

void TAccountingScreens::releaseScreen(AccountingScreen *screen) noexcept
{
    auto *form = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia *>(screen);
    // An older screen released after a newer one was made leaves the global pointing at the newer.
    if (F_ProcessarContabilizacaoInconsistencia == form)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    kui::destroyForm(form);
}

AccountingScreenMaker &accountingScreens()
{
    static TAccountingScreens maker;
    return maker;
}
