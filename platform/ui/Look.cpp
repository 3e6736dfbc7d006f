/*
 * Supplies the shared fonts and palettes. Both base fonts register the family substitutions before
 * they are built, so a caller needs no set-up call of its own.
 */
#include "ui/Look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kui::look {

void installFonts()
{
    // Liberation Sans keeps the widths of the Windows UI sans faces; DejaVu Sans was drawn
    // to Verdana's metrics.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

QFont formFont()
{
    installFonts();
    QFont f(QStringLiteral("MS Sans Serif"));
    // In pixels, so the text height does not follow the screen's DPI as a point size would.
    f.setPixelSize(11);
    return f;
}

QFont boldFont()
{
    QFont f = formFont();
    f.setBold(true);
    return f;
}

QFont gridFont()
{
    installFonts();
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    return f;
}

void applyFormLook(QWidget *form, const QColor &text)
{
    // Starts from the form's own palette, so roles not set below keep their colours.
    QPalette p = form->palette();
    p.setColor(QPalette::Window, buttonFace);
    p.setColor(QPalette::Button, buttonFace);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Highlight, gridSelection);
    p.setColor(QPalette::HighlightedText, gridSelectionText);
    form->setPalette(p);
    form->setFont(formFont());
}

void paintWhite(QWidget *panel)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel->setPalette(p);
    // A plain child widget does not paint its Window colour unless this is on.
    panel->setAutoFillBackground(true);
}

} // namespace kui::look
