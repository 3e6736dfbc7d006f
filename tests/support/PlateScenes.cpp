/*
 * Draws pictures of a vehicle's front in a yard, with a Brazilian number plate whose text and
 * corner positions are known, to serve as JPEG input for tests. The public functions at the end
 * all go through render(), which paints the yard, draws the plate flat, projects it onto the
 * bumper, spoils the picture if asked and encodes it. Every random choice comes from one Draw
 * seeded by the caller and passed along by reference. The order of draws is therefore part of the
 * result: adding or removing one changes everything drawn after it for the same seed.
 */
#include "tests/support/PlateScenes.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace platescenes {

namespace {

// The plate drawn flat at 10 pixels a centimetre: 40 × 13 cm.
constexpr int plateW = 400;
constexpr int plateH = 130;

const char *const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// Loads the font file once and remembers the family it provides; the mutex lets several threads
// ask at the same time. When the file cannot be loaded the list of families is empty, and the
// family is asked for by name instead, leaving Qt to find the nearest match.
QString plateFamily()
{
    static QMutex lock;
    static QString family;
    const QMutexLocker locked(&lock);
    if (family.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        family = families.isEmpty() ? QStringLiteral("DejaVu Sans Condensed") : families.first();
    }
    return family;
}

QFont plateFont(int pixelSize)
{
    QFont f(plateFamily());
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setStretch(QFont::Condensed);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The source of every random choice in a scene. real() stays below its upper end, whereas whole()
// can return both ends, so whole(0, 25) covers A to Z; from must not exceed to.
struct Draw
{
    QRandomGenerator rng;

    explicit Draw(std::uint32_t seed) : rng(seed) {}
    double real(double from, double to) { return from + (to - from) * rng.generateDouble(); }
    int whole(int from, int to) { return from + int(rng.bounded(quint32(to - from + 1))); }
    bool chance(double p) { return rng.generateDouble() < p; }
    QColor grey(int from, int to)
    {
        const int g = whole(from, to);
        return {g, g, g};
    }
};

// Builds three letters, a digit, then a letter or a digit, then two digits: ABC1D23 in the
// Mercosul pattern, ABC1234 in the older one. There is no space or hyphen, and drawPlate() and
// render() count on these positions.
QString randomPlate(Draw &d, bool mercosul)
{
    QString plate;
    for (int i = 0; i < 3; ++i)
        plate += QLatin1Char(char('A' + d.whole(0, 25)));
    plate += QLatin1Char(char('0' + d.whole(0, 9)));
    plate += mercosul ? QLatin1Char(char('A' + d.whole(0, 25))) : QLatin1Char(char('0' + d.whole(0, 9)));
    for (int i = 0; i < 2; ++i)
        plate += QLatin1Char(char('0' + d.whole(0, 9)));
    return plate;
}

// The characters of a plate, stretched tall as a plate's are, centred in the box.
void drawCharacters(QPainter &p, const QString &text, const QRectF &box)
{
    const QFont font = plateFont(100);
    p.setFont(font);
    // The tight rectangle surrounds the ink itself, measured from the text's origin on the
    // baseline. Moving its centre to the origin, scaling and then moving to the box's centre makes
    // the ink fill the box exactly. Width and height scale separately, so narrow characters are
    // widened; the text must have some ink, or the divisions fail.
    const QRectF bounds = QFontMetricsF(font).tightBoundingRect(text);
    p.save();
    p.translate(box.center());
    p.scale(box.width() / bounds.width(), box.height() / bounds.height());
    p.translate(-bounds.center());
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// Draws the plate upright at its full flat size; render() does the placing and turning. The
// Mercosul design takes nothing from d, while the older one draws a grey and a city, so the two
// leave the generator at different points.
QImage drawPlate(Draw &d, const QString &plate, bool mercosul)
{
    QImage img(plateW, plateH, QImage::Format_RGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF whole(0, 0, plateW, plateH);
    if (mercosul) {
        p.setPen(QPen(Qt::black, 4));
        p.setBrush(Qt::white);
        p.drawRoundedRect(whole.adjusted(2, 2, -2, -2), 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 51, 153));
        p.drawRect(QRectF(5, 5, plateW - 10, 30));
        p.setPen(Qt::white);
        p.setFont(plateFont(22));
        p.drawText(QRectF(5, 5, plateW - 10, 30), Qt::AlignCenter, QStringLiteral("BRASIL"));
        p.setPen(Qt::black);
        drawCharacters(p, plate, QRectF(26, 48, plateW - 52, 70));
    } else {
        static const std::array<const char *, 6> cities{"SAO PAULO - SP", "CURITIBA - PR", "CHAPECO - SC",
                                                        "GOIANIA - GO",   "CUIABA - MT",   "PELOTAS - RS"};
        p.setPen(QPen(Qt::black, 6));
        p.setBrush(d.grey(170, 205));
        p.drawRoundedRect(whole.adjusted(3, 3, -3, -3), 8, 8);
        p.setPen(Qt::black);
        p.setFont(plateFont(20));
        p.drawText(QRectF(10, 8, plateW - 20, 24), Qt::AlignCenter,
                   QString::fromLatin1(cities[std::size_t(d.whole(0, int(cities.size()) - 1))]));
        // The older design has a dash between letters and digits, so each group is fitted to a box
        // of its own on either side of it.
        drawCharacters(p, plate.left(3), QRectF(22, 44, 126, 74));
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(158, 78, 18, 7));
        p.setPen(Qt::black);
        drawCharacters(p, plate.mid(3), QRectF(186, 44, 192, 74));
    }
    return img;
}

QColor bodyColour(Draw &d)
{
    static const std::array<QColor, 8> colours{QColor(235, 235, 235), QColor(170, 172, 178), QColor(40, 40, 44),
                                               QColor(150, 25, 30),   QColor(25, 55, 120),   QColor(200, 170, 40),
                                               QColor(60, 90, 60),    QColor(110, 80, 60)};
    return colours[std::size_t(d.whole(0, int(colours.size()) - 1))];
}

// The yard and the front of the vehicle; returns where the plate's bumper is.
QPointF drawYard(QPainter &p, Draw &d)
{
    QLinearGradient sky(0, 0, 0, sceneHeight);
    sky.setColorAt(0, d.grey(150, 230));
    sky.setColorAt(0.55, d.grey(90, 170));
    sky.setColorAt(1, d.grey(50, 110));
    p.fillRect(QRect(0, 0, sceneWidth, sceneHeight), sky);
    // Sheds, posts and a sign at the back.
    for (int i = 0, n = d.whole(2, 5); i < n; ++i) {
        p.setBrush(d.grey(60, 200));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(d.real(0, sceneWidth), d.real(0, 250), d.real(40, 300), d.real(40, 250)));
    }
    p.setPen(d.grey(20, 60));
    p.setFont(plateFont(28));
    p.drawText(QPointF(d.real(20, 1000), d.real(40, 120)), QStringLiteral("PORTARIA 2"));

    const double width = d.real(700, 1000);
    // Keeps at least 40 pixels of yard on both sides of the vehicle.
    const double left = d.real(40, sceneWidth - width - 40);
    const double top = d.real(120, 220);
    const QColor body = bodyColour(d);
    p.setPen(QPen(body.darker(140), 3));
    p.setBrush(body);
    // The body runs 40 pixels past the bottom of the picture, so its lower edge is never seen.
    p.drawRoundedRect(QRectF(left, top, width, sceneHeight - top + 40), 60, 60);
    // Windscreen, headlights, grille and bumper.
    p.setPen(Qt::NoPen);
    p.setBrush(d.grey(30, 80));
    p.drawRect(QRectF(left + width * 0.12, top + 20, width * 0.76, 140));
    p.setBrush(QColor(240, 240, 210));
    p.drawEllipse(QRectF(left + 40, top + 200, 140, 60));
    p.drawEllipse(QRectF(left + width - 180, top + 200, 140, 60));
    p.setBrush(d.grey(15, 45));
    const QRectF grille(left + width * 0.3, top + 190, width * 0.4, 80);
    p.drawRect(grille);
    p.setPen(QPen(d.grey(90, 140), 3));
    // The bars lie 12, 28, 44, 60 and 76 pixels below the top of the 80-pixel grille.
    for (double y = grille.top() + 12; y < grille.bottom(); y += 16)
        p.drawLine(QPointF(grille.left(), y), QPointF(grille.right(), y));
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(d.whole(110, 170)));
    const double bumperTop = top + 300;
    p.drawRect(QRectF(left, bumperTop, width, 130));
    // The point is halfway down the 130-pixel bumper and near the middle of the vehicle's width.
    // The limit keeps it at least 80 pixels above the bottom edge, leaving room for the plate
    // around it.
    return {left + width * d.real(0.42, 0.58), std::min(bumperTop + 65, sceneHeight - 80.0)};
}

void addNoise(QImage &img, Draw &d, double sigma)
{
    // A cheap generator of its own: millions of draws per picture.
    std::uint32_t state = d.rng.generate() | 1U;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The sum of four uniform bytes is near enough a normal spread.
            const double n =
                (double((state & 0xff) + ((state >> 8) & 0xff) + ((state >> 16) & 0xff) + ((state >> 24) & 0xff)) -
                 510.0) /
                147.8 * sigma;
            const auto shift = [n](int c) { return std::clamp(int(c + n), 0, 255); };
            const QRgb c = line[x];
            line[x] = qRgb(shift(qRed(c)), shift(qGreen(c)), shift(qBlue(c)));
        }
    }
}

// Light falling unevenly: a shade across the picture from one side.
void addLighting(QImage &img, Draw &d)
{
    QPainter p(&img);
    // The two ends of the gradient are random points, so the shade can run in any direction; it
    // goes from translucent black to a fainter translucent white.
    QLinearGradient shade(d.real(0, sceneWidth), d.real(0, sceneHeight), d.real(0, sceneWidth), d.real(0, sceneHeight));
    shade.setColorAt(0, QColor(0, 0, 0, d.whole(0, 150)));
    shade.setColorAt(1, QColor(255, 255, 255, d.whole(0, 60)));
    p.fillRect(img.rect(), shade);
}

// Shrinks the picture and enlarges it again, which loses the fine detail: a factor of 2 takes 400
// × 130 through 200 × 65. The size comes back unchanged, so plate corners measured before still
// hold.
QImage blurred(const QImage &img, double factor)
{
    const QSize small(int(img.width() / factor), int(img.height() / factor));
    return img.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray jpeg(const QImage &img, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", quality);
    return bytes;
}

// Makes one scene from its seed. A null givenPlate has a plate drawn at random, and a givenWidth
// of 0 a width. Either one given skips its draws, so sceneOf() and scene() differ in their yards
// for the same seed, while sceneOf() keeps the yard when only the text or width changes.
PlateScene render(std::uint32_t seed, Quality quality, const QString *givenPlate, int givenWidth, bool withPlate)
{
    Draw d(seed);
    const bool degraded = quality == Quality::Degraded;
    PlateScene scene;
    // The fifth character tells the patterns apart: D in ABC1D23 is a letter, 2 in ABC1234 is not.
    // A given plate therefore needs at least five characters, without a separator.
    scene.mercosul = givenPlate ? givenPlate->at(4).isLetter() : d.chance(0.5);
    scene.plate = givenPlate ? *givenPlate : randomPlate(d, scene.mercosul);

    QImage img(sceneWidth, sceneHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = drawYard(p, d);

    const double width = givenWidth > 0 ? givenWidth : (degraded ? d.real(140, 300) : d.real(170, 320));
    // Keeps the flat plate's proportions: a width of 320 gives a height of 104.
    const double height = width * plateH / plateW;
    const double angle = (degraded ? d.real(-7, 7) : d.real(-2.5, 2.5)) * M_PI / 180;
    // A plate seen from one side: its far edge shorter.
    const double slant = degraded ? d.real(-0.16, 0.16) : d.real(-0.05, 0.05);
    const double tilt = degraded ? d.real(-0.08, 0.08) : d.real(-0.03, 0.03);
    const double hw = width / 2;
    const double hh = height / 2;
    // Corners run from top left clockwise, around the plate's centre. With a slant of 0.1 and a
    // height of 100 the left edge is 90 tall and the right 110; a positive tilt makes the bottom
    // edge shorter than the top.
    std::array<QPointF, 4> corners{QPointF(-hw, -hh * (1 - slant)), QPointF(hw, -hh * (1 + slant)),
                                   QPointF(hw * (1 - tilt), hh * (1 + slant)),
                                   QPointF(-hw * (1 - tilt), hh * (1 - slant))};
    QPolygonF quad;
    for (const QPointF &c : corners) {
        // Since y grows downwards, a positive angle turns the plate clockwise.
        const QPointF turned(c.x() * std::cos(angle) - c.y() * std::sin(angle),
                             c.x() * std::sin(angle) + c.y() * std::cos(angle));
        quad << centre + turned;
    }
    // Drawn even when it is not wanted, so that the draws after it stay in step:
    // sceneWithoutPlate() gives the same yard and compression as a clean scene() of that seed.
    const QImage flat = drawPlate(d, scene.plate, scene.mercosul);
    if (withPlate) {
        QTransform toScene;
        // These must be in the same order as the corners above, or the plate would come out
        // mirrored or twisted. The same quad is then reported as the plate's position, while a
        // scene without a plate keeps its corners unset.
        const QPolygonF flatCorners{QPointF(0, 0), QPointF(plateW, 0), QPointF(plateW, plateH), QPointF(0, plateH)};
        QTransform::quadToQuad(flatCorners, quad, toScene);
        p.save();
        p.setTransform(toScene);
        p.drawImage(QPointF(0, 0), flat);
        p.restore();
        scene.corners = quad;
    }
    // addLighting() opens a painter of its own on this image, and an image can have only one at a
    // time.
    p.end();

    int compression = d.whole(85, 95);
    if (degraded) {
        // Noise comes after the blur, which would otherwise smooth it away. None of the three
        // steps moves the plate, so the corners stay valid.
        addLighting(img, d);
        img = blurred(img, d.real(1.0, 2.2));
        addNoise(img, d, d.real(3, 12));
        compression = d.whole(25, 60);
    }
    scene.jpeg = jpeg(img, compression);
    return scene;
}

} // namespace

// Decodes the stored JPEG on each call, so the image shows the compression losses a reader of the
// bytes would meet.
QImage PlateScene::image() const
{
    return QImage::fromData(jpeg, "JPG");
}

PlateScene scene(std::uint32_t seed, Quality quality)
{
    return render(seed, quality, nullptr, 0, true);
}

QByteArray sceneWithoutPlate(std::uint32_t seed)
{
    return render(seed, Quality::Clean, nullptr, 0, false).jpeg;
}

PlateScene sceneOf(const QString &plate, std::uint32_t seed, Quality quality, int plateWidth)
{
    return render(seed, quality, &plate, plateWidth, true);
}

} // namespace platescenes
