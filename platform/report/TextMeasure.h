#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFontMetricsF;

namespace krep {

enum class WrapMode {
    Anywhere,      // breaks at any character
    WordOrAnywhere // breaks between words, inside a word only when it is wider than the line
};

// Measures text in millimetres on one reference device of high resolution, so that the
// layout, and with it every line break, is the same whatever device later paints it.
// Needs a QGuiApplication.
class TextMeasure
{
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure &) = delete;
    TextMeasure &operator=(const TextMeasure &) = delete;

    double width(const QFont &font, const QString &text);
    double ascent(const QFont &font);
    double lineHeight(const QFont &font);

    // The part of a one-line text that fits the width: the end is cut for left-aligned
    // text, the start for right-aligned, both sides for centred.
    QString fit(const QFont &font, const QString &text, double width, Qt::Alignment alignment);

    // Paragraphs split at line breaks (empty ones kept), each wrapped to the width.
    QStringList wrap(const QFont &font, const QString &text, double width, WrapMode mode);

    // Fonts laid out with this measure keep their design widths on every device.
    static QFont layoutFont(const QFont &font);
    // layoutFont, remembered: a report asks for the same few fonts for every row.
    QFont prepared(const QFont &font);

private:
    struct FontEntry;
    FontEntry &entry(const QFont &font);
    const QFontMetricsF &metrics(const QFont &font);
    double toMm(double devicePixels) const;
    double toDevice(double mm) const;

    QImage m_device;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::vector<std::pair<QFont, QFont>> m_prepared;
};

} // namespace krep
