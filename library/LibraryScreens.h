#pragma once

#include <functional>

class QWidget;

// The gatehouse list screens that Ex_F_Portaria opens. The gatehouse registers how one is
// made; modeless screens stay alive until the library is unloaded.
using ScreenFactory = std::function<QWidget *()>;
void setPortariaScreenFactory(ScreenFactory factory);

// The screen Ex_F_Portaria created last (F_Portaria); nullptr after a modal one closed.
QWidget *currentPortariaScreen();

// Creates a screen; returns it so the caller can show it modally or not.
QWidget *createPortariaScreen();
void forgetPortariaScreen(QWidget *screen);
void closeLibraryScreens();
