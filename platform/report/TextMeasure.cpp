/*
 * Measures, cuts and wraps text against the font metrics of a tiny image whose resolution is set
 * to 1200 dots per inch. Widths enter and leave in millimetres, while the work inside is done in
 * pixels of that image. Metrics and prepared fonts are remembered per font for the life of the
 * object, so measuring changes its state even though the results stay the same.
 */
#include "report/TextMeasure.h"

#include "report/Units.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

namespace krep {

namespace {

// Fine enough that hinting and rounding no longer change a width.
constexpr double referenceDpi = 1200.0;

QStringList paragraphs(const QString &text)
{
    QString plain = text;
    // Pairs go first; replacing the lone carriage return first would turn one line break into two
    // and add an empty paragraph.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

// Below this, characters neither combine nor change shape with their neighbours (and
// layout fonts have no kerning), so a text's width is the sum of its characters'.
constexpr char16_t simpleScriptEnd = 0x0300;

} // namespace

// What is remembered for one font. The advances are in reference device pixels and fill up as
// characters are met.
struct TextMeasure::FontEntry
{
    QFont font;
    QFontMetricsF metrics;
    QHash<char16_t, double> advances;

    // The width of a text of simple characters from remembered advances; -1 otherwise.
    double simpleWidth(const QString &text)
    {
        double width = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // One character outside the simple range, a control character included, makes the sum
            // unusable, so the caller measures the whole text instead.
            if (u >= simpleScriptEnd || u < 0x20)
                return -1;
            auto it = advances.constFind(u);
            if (it == advances.constEnd())
                it = advances.insert(u, metrics.horizontalAdvance(c));
            width += *it;
        }
        return width;
    }
};

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    // Qt takes the resolution in dots per metre: 1200 / 25.4 * 1000 rounds to 47244.
    const int dotsPerMeter = qRound(referenceDpi / mmPerInch * 1000.0);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

TextMeasure::~TextMeasure() = default;

QFont TextMeasure::layoutFont(const QFont &font)
{
    QFont f = font;
    // A font sized in pixels would keep that pixel count at 1200 dpi and come out tiny, so it gets
    // a point size: 16 pixels at 96 dpi become 12 points.
    if (f.pointSizeF() <= 0 && f.pixelSize() > 0)
        f.setPointSizeF(f.pixelSize() * 72.0 / designDpi);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont TextMeasure::prepared(const QFont &font)
{
    for (const auto &[given, prepared] : m_prepared)
        if (given == font)
            return prepared;
    m_prepared.emplace_back(font, layoutFont(font));
    return m_prepared.back().second;
}

TextMeasure::FontEntry &TextMeasure::entry(const QFont &font)
{
    // A report uses a handful of fonts.
    for (const auto &e : m_fonts)
        if (e->font == font)
            return *e;
    // Entries are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    m_fonts.push_back(std::make_unique<FontEntry>(FontEntry{font, QFontMetricsF(font, &m_device), {}}));
    return *m_fonts.back();
}

const QFontMetricsF &TextMeasure::metrics(const QFont &font)
{
    return entry(font).metrics;
}

double TextMeasure::toMm(double devicePixels) const
{
    return devicePixels * mmPerInch / referenceDpi;
}

double TextMeasure::toDevice(double mm) const
{
    return mm * referenceDpi / mmPerInch;
}

double TextMeasure::width(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0.0;
    FontEntry &e = entry(font);
    const double simple = e.simpleWidth(text);
    return toMm(simple >= 0 ? simple : e.metrics.horizontalAdvance(text));
}

double TextMeasure::ascent(const QFont &font)
{
    return toMm(metrics(font).ascent());
}

double TextMeasure::lineHeight(const QFont &font)
{
    return toMm(metrics(font).height());
}

QString TextMeasure::fit(const QFont &font, const QString &text, double width, Qt::Alignment alignment)
{
    if (this->width(font, text) <= width)
        return text;
    const QFontMetricsF &fm = metrics(font);
    const double room = toDevice(width);
    const bool keepStart = !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
    if (alignment & Qt::AlignHCenter) {
        // Cut both sides evenly around the middle.
        qsizetype cut = 1;
        while (cut * 2 < text.size() && fm.horizontalAdvance(text.mid(cut, text.size() - 2 * cut)) > room)
            ++cut;
        return cut * 2 < text.size() ? text.mid(cut, text.size() - 2 * cut) : QString();
    }
    // The longest run from the kept end that fits, by halving.
    qsizetype lo = 0;
    qsizetype hi = text.size();
    while (lo < hi) {
        // Rounding up guarantees progress: with lo 3 and hi 4, mid is 4, so either lo rises or hi
        // falls. Rounded down, mid would stay 3 and the loop could run forever.
        const qsizetype mid = (lo + hi + 1) / 2;
        const QString part = keepStart ? text.left(mid) : text.right(mid);
        if (fm.horizontalAdvance(part) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return keepStart ? text.left(lo) : text.right(lo);
}

QStringList TextMeasure::wrap(const QFont &font, const QString &text, double width, WrapMode mode)
{
    QTextOption option;
    option.setWrapMode(mode == WrapMode::Anywhere ? QTextOption::WrapAnywhere
                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double room = toDevice(width);
    QStringList lines;
    for (const QString &paragraph : paragraphs(text)) {
        // An empty paragraph is added directly, so blank lines in the text keep their place in the
        // result.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, &m_device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line ends, so it must be set before the line's start and
            // length are read.
            line.setLineWidth(room);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // Spaces at a word break would otherwise count in the width of the line. Breaking
            // anywhere keeps them, as each character has its place there.
            if (mode == WrapMode::WordOrAnywhere)
                while (part.endsWith(QLatin1Char(' ')))
                    part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace krep
