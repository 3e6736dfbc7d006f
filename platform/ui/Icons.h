#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kui::icons {

// The pictures of tool-bar and look-up buttons come from a packaged freedesktop icon theme
// (Breeze) by their standard names ("document-new", "edit-find" …). The theme is named
// explicitly, so the pictures show outside a desktop session too; when it is not installed
// every picture is simply missing and the buttons show their captions alone.

// The folders searched for icon themes: the system's data folders' "icons".
QStringList systemIconFolders();

// Names the theme and where to find it, once; later calls change nothing unless
// folders are given (tests point it elsewhere). Returns whether the theme was found.
bool useIconTheme(const QStringList &folders = {});

// The theme's icon of that standard name; null when the theme or the name is missing.
QIcon themeIcon(const QString &name);

// A button picture: normal and disabled (the disabled look drawn by QIcon); both null when
// the icon is missing.
struct Glyph
{
    QPixmap normal;
    QPixmap disabled;
};
Glyph glyph(const QString &name, int size = 16);

} // namespace kui::icons
