#pragma once

class TF_Patio;
class TF_Portaria;

namespace kui {
class Form;
}

// The screens the exported functions open: gatehouse lists (Ex_F_Portaria; a new one
// becomes F_Portaria) and yard boards opened on their own (Ex_F_Patio). Modeless ones stay
// alive until the library is unloaded.
TF_Portaria *createPortariaScreen();
TF_Patio *createPatioScreen();
// Destroys a screen (the modal path); a list that was F_Portaria leaves it referring to
// nothing.
void releaseLibraryScreen(kui::Form *screen);
void closeLibraryScreens();
