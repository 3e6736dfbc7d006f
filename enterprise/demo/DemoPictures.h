#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace enterprise::demo {

// Small pictures drawn for the demo plant. Drawing text needs a QGuiApplication.
class DemoPictures
{
public:
    // A company logo as a Windows bitmap: coloured band, initials and name.
    static QByteArray logo(const QString &name, const QColor &colour);
    // An employee's photograph, a head-and-shoulders sketch with initials, encoded in the
    // given format ("BMP" or "JPG").
    static QByteArray photo(const QString &name, int variant, const char *format);
};

} // namespace enterprise::demo
