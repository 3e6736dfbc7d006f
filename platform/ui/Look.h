#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace kui {

// The look every screen shares: the classic desktop colours and fonts the forms were
// designed with. The fonts are asked for by their design names; installFonts() maps the
// names a Linux desktop lacks to close metric-compatible families.
namespace look {

inline const QColor buttonFace{0xD4, 0xD0, 0xC8};
inline const QColor buttonShadow{0x80, 0x80, 0x80};
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor windowFrame{0x00, 0x00, 0x00};
inline const QColor grayText{0x80, 0x80, 0x80};
inline const QColor gridEvenRow{0xF1, 0xF0, 0xED};
inline const QColor gridOddRow{0xFF, 0xFF, 0xFF};
inline const QColor gridSelection{0x0A, 0x24, 0x6A};
inline const QColor gridSelectionText{0xFF, 0xFF, 0xFF};
inline const QColor gridHeader{0xDE, 0xDE, 0xBC};
inline const QColor gridLine{0xC0, 0xC0, 0xB8};

// "MS Sans Serif", height -11: the font of every form.
QFont formFont();
// The form font in bold: tool-bar captions and data labels.
QFont boldFont();
// "Verdana" 8 pt: the font of the grid-suite views.
QFont gridFont();

// Maps the design font names to installed families; idempotent.
void installFonts();

// The form colours and font on a top-level window, with the given text colour.
void applyFormLook(QWidget *form, const QColor &text);
// A white panel such as the tool-bar strip.
void paintWhite(QWidget *panel);

} // namespace look
} // namespace kui
