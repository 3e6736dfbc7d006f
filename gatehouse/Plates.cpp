/*
 * Filters the characters of a plate, reduces it to its comparison key and tests that key against
 * the Brazilian pattern.
 */
#include "gatehouse/Plates.h"

#include <QRegularExpression>

namespace plates {

bool isPlateCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' ' || u == u'-';
}

QString plateKey(const QString &plate)
{
    QString key = plate.toUpper();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('-'));
    return key;
}

bool isBrazilianPlate(const QString &plate)
{
    // Matching the key lets "klm-4b56" pass, as KLM4B56.
    static const QRegularExpression brazilian(QStringLiteral("^[A-Z]{3}[0-9][A-Z0-9][0-9]{2}$"));
    return brazilian.match(plateKey(plate)).hasMatch();
}

} // namespace plates
