#pragma once

#include "boundary/AccountingScreen.h"

// Makes the accounting inconsistency screen for the error dialog: one per accounting error,
// with the library's main window as owner, released (destroy step first) when handed back.
class TAccountingScreens : public AccountingScreenMaker
{
public:
    AccountingScreen *createScreen() override;
    void releaseScreen(AccountingScreen *screen) noexcept override;
};

// The one maker the library gives its error dialog.
AccountingScreenMaker &accountingScreens();
