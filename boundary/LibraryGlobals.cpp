#include "boundary/LibraryGlobals.h"

#include <QWidget>

#include <memory>

TF_Erro *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;

namespace {
std::unique_ptr<QWidget> &mainWindowSlot()
{
    static std::unique_ptr<QWidget> window;
    return window;
}
} // namespace

QWidget *libraryMainWindow()
{
    auto &w = mainWindowSlot();
    if (!w) {
        w = std::make_unique<QWidget>();
        w->setObjectName(QStringLiteral("LibraryMainWindow"));
    }
    return w.get();
}

void releaseLibraryMainWindow()
{
    mainWindowSlot().reset();
}
