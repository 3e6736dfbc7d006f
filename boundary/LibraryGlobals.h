#pragma once

class TF_Erro;
class TDataModule_Library;
class QWidget;

// The library-wide instances, created when the library is loaded and released by LibExit.
extern TF_Erro *F_Erro;
extern TDataModule_Library *DataModule_Library;

// The library's hidden main window, parent of its modal dialogs; made on first use.
// Releasing it after the application object is gone only forgets it.
QWidget *libraryMainWindow();
void releaseLibraryMainWindow();
