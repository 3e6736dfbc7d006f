#pragma once

// The screen that lists the inconsistencies of a failed online accounting posting, as the
// error dialog drives it. It lives in a layer above the dialog: the library makes the
// dialog with the maker of that screen (its load list), and the dialog asks the maker for
// one screen per accounting error and hands it back when done.
class AccountingScreen
{
public:
    virtual ~AccountingScreen() = default;

    // Reads the recorded inconsistencies again. Database errors pass to the caller.
    virtual void reopenInconsistencies() = 0;
    virtual bool hasInconsistencies() = 0;
    // Shows the screen modally; returns when it is closed.
    virtual void showInconsistencies() = 0;
};

class AccountingScreenMaker
{
public:
    virtual ~AccountingScreenMaker() = default;

    // A new screen, created whole; released only through release(). May throw.
    virtual AccountingScreen *createScreen() = 0;
    // Runs the screen's destroy step and deletes it; never throws.
    virtual void releaseScreen(AccountingScreen *screen) noexcept = 0;
};
