#pragma once

#include <QString>

// Whether the window system that Qt is going to use can open windows. Asked before the
// application object exists, because Qt ends the process when its platform cannot start.
// Empty when it can; otherwise what is missing, in words for the user.
QString missingWindowSystem();
