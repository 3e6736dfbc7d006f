#include "boundary/LibraryGlobals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

TF_Erro *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;

namespace {
// Not an owning static: at process exit the application object may already be gone, and a
// widget must never be deleted after it.
QPointer<QWidget> &mainWindowSlot()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

QWidget *libraryMainWindow()
{
    auto &w = mainWindowSlot();
    if (!w) {
        w = new QWidget;
        w->setObjectName(QStringLiteral("LibraryMainWindow"));
    }
    return w.data();
}

void releaseLibraryMainWindow()
{
    QWidget *window = mainWindowSlot().data();
    mainWindowSlot() = nullptr;
    if (QCoreApplication::instance())
        delete window;
}
