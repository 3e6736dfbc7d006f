#include "ui/Icons.h"

#include <QDir>
#include <QFileInfo>

namespace kui::icons {

namespace {

// Plain characters: the library may ask for pictures from its own start-up code, before
// the dynamic initialisers of this file have run.
constexpr char themeName[] = "breeze";

bool &themeFound()
{
    static bool found = false;
    return found;
}

bool &themeSet()
{
    static bool set = false;
    return set;
}

bool hasTheme(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(themeName) + QStringLiteral("/index.theme"))))
            return true;
    }
    return false;
}

} // namespace

QStringList systemIconFolders()
{
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList folders;
    for (const QString &dir : dataDirs)
        folders << QDir(dir).filePath(QStringLiteral("icons"));
    return folders;
}

bool useIconTheme(const QStringList &folders)
{
    if (themeSet() && folders.isEmpty())
        return themeFound();
    const QStringList searched = folders.isEmpty() ? systemIconFolders() : folders;
    themeSet() = true;
    themeFound() = hasTheme(searched);
    // The process-wide theme is only changed when ours is there to take its place.
    if (themeFound()) {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &folder : searched) {
            if (!paths.contains(folder))
                paths << folder;
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QLatin1String(themeName));
    }
    return themeFound();
}

QIcon themeIcon(const QString &name)
{
    if (!useIconTheme())
        return {};
    return QIcon::fromTheme(name);
}

Glyph glyph(const QString &name, int size)
{
    const QIcon icon = themeIcon(name);
    if (icon.isNull())
        return {};
    Glyph g{icon.pixmap(QSize(size, size)), icon.pixmap(QSize(size, size), QIcon::Disabled)};
    if (g.normal.isNull())
        return {};
    return g;
}

} // namespace kui::icons
