#pragma once

class TF_Portaria;

// The gatehouse list screens that Ex_F_Portaria opens. A new one becomes F_Portaria;
// modeless ones stay alive until the library is unloaded.
TF_Portaria *createPortariaScreen();
// Destroys a screen (the modal path); F_Portaria then refers to nothing.
void releasePortariaScreen(TF_Portaria *screen);
void closeLibraryScreens();
