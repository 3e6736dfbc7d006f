#pragma once

#include <QChar>
#include <QString>

// Vehicle plates as the gate types them. Blanks and hyphens are only a way of writing a
// plate: "KLM-4B56", "KLM 4B56" and "KLM4B56" are one plate wherever plates are compared.
namespace plates {

// What a plate edit takes: letters, digits, blanks and hyphens.
bool isPlateCharacter(QChar c);

// The plate without its blanks and hyphens, in upper case: what plates compare by.
QString plateKey(const QString &plate);

// Whether the plate is written as a Brazilian one: three letters and four digits (the old
// plates), or three letters, a digit, a letter or digit and two digits (Mercosul).
bool isBrazilianPlate(const QString &plate);

} // namespace plates
