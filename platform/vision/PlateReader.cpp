#include "vision/PlateReader.h"

#include "vision/PlateGrammar.h"

#include <QImage>

#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kvis {

namespace {

// A plate straightened: 40 × 13 cm at 10 pixels a centimetre.
constexpr int flatW = 400;
constexpr int flatH = 130;
constexpr double plateAspect = double(flatW) / flatH;
// The regions read, the likeliest first.
constexpr std::size_t maxCandidates = 12;
// The height of the characters handed to the recogniser.
// The heights of the characters handed to the recogniser: it reads the line at both, and
// a plate read differently at each is one it is unsure of.
constexpr std::array<int, 2> lineCharHeights{30, 44};

const char *const plateCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char *const debianTessdata = "/usr/share/tesseract-ocr/5/tessdata";

struct Candidate
{
    std::array<cv::Point2f, 4> corners; // top left, top right, bottom right, bottom left
    cv::Rect box;
    double score = 0;
};

// The four corners in the order top left, top right, bottom right, bottom left.
std::array<cv::Point2f, 4> ordered(const std::vector<cv::Point2f> &points)
{
    std::array<cv::Point2f, 4> corners;
    const auto bySum = [](const cv::Point2f &a, const cv::Point2f &b) { return a.x + a.y < b.x + b.y; };
    const auto byDiff = [](const cv::Point2f &a, const cv::Point2f &b) { return a.x - a.y < b.x - b.y; };
    corners[0] = *std::min_element(points.begin(), points.end(), bySum);
    corners[2] = *std::max_element(points.begin(), points.end(), bySum);
    corners[1] = *std::max_element(points.begin(), points.end(), byDiff);
    corners[3] = *std::min_element(points.begin(), points.end(), byDiff);
    return corners;
}

double overlap(const cv::Rect &a, const cv::Rect &b)
{
    const double common = (a & b).area();
    return common / std::min(a.area(), b.area());
}

// Regions whose outline is a filled quadrilateral of about a plate's proportions.
class CandidateFinder
{
public:
    explicit CandidateFinder(const cv::Mat &gray) : m_area(double(gray.cols) * gray.rows) {}

    void consider(const std::vector<cv::Point> &contour)
    {
        const double area = cv::contourArea(contour);
        if (area < 900 || area > m_area / 8)
            return;
        const cv::RotatedRect r = cv::minAreaRect(contour);
        const double w = std::max(r.size.width, r.size.height);
        const double h = std::min(r.size.width, r.size.height);
        if (h < 10)
            return;
        const double aspect = w / h;
        const double fill = area / (w * h);
        if (aspect < 2.0 || aspect > 5.5 || fill < 0.75)
            return;
        std::vector<cv::Point> hull;
        cv::convexHull(contour, hull);
        std::vector<cv::Point> poly;
        cv::approxPolyDP(hull, poly, 0.03 * cv::arcLength(hull, true), true);
        std::vector<cv::Point2f> points;
        if (poly.size() == 4) {
            points.assign(poly.begin(), poly.end());
        } else {
            std::array<cv::Point2f, 4> box;
            r.points(box.data());
            points.assign(box.begin(), box.end());
        }
        Candidate c;
        c.corners = ordered(points);
        c.box = cv::boundingRect(contour);
        c.score = fill - 0.15 * std::abs(std::log(aspect / plateAspect));
        m_found.push_back(c);
    }

    void considerAll(const cv::Mat &binary)
    {
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        for (const auto &contour : contours)
            consider(contour);
    }

    // The best of each group of overlapping regions, the best first.
    std::vector<Candidate> best()
    {
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
        std::vector<Candidate> kept;
        for (const Candidate &c : m_found) {
            const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Candidate &k) {
                return overlap(k.box, c.box) > 0.8 && std::abs(k.box.area() - c.box.area()) < 0.25 * k.box.area();
            });
            if (!seen)
                kept.push_back(c);
            if (kept.size() == maxCandidates)
                break;
        }
        return kept;
    }

private:
    double m_area;
    std::vector<Candidate> m_found;
};

std::vector<Candidate> findCandidates(const cv::Mat &gray)
{
    CandidateFinder finder(gray);
    cv::Mat smooth;
    cv::GaussianBlur(gray, smooth, cv::Size(5, 5), 0);
    cv::Mat edges;
    cv::Canny(smooth, edges, 30, 90);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    finder.considerAll(edges);
    cv::Mat bright;
    cv::threshold(smooth, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    finder.considerAll(bright);
    return finder.best();
}

// The region straightened to a plate's proportions, with a margin around it: the outline
// found may be the plate's inner field, with characters right at its edge.
cv::Mat straightened(const cv::Mat &gray, const Candidate &c)
{
    const std::array<cv::Point2f, 4> flat{cv::Point2f(0, 0), cv::Point2f(flatW, 0), cv::Point2f(flatW, flatH),
                                          cv::Point2f(0, flatH)};
    const cv::Point2f centre = (c.corners[0] + c.corners[1] + c.corners[2] + c.corners[3]) * 0.25F;
    cv::Point2f across = (c.corners[1] - c.corners[0]) + (c.corners[2] - c.corners[3]);
    across *= float(1 / std::max(1e-3, cv::norm(across)));
    const cv::Point2f down(-across.y, across.x);
    std::array<cv::Point2f, 4> widened;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f d = c.corners[i] - centre;
        widened[i] = centre + across * (d.dot(across) * 1.06F) + down * (d.dot(down) * 1.18F);
    }
    const cv::Mat transform = cv::getPerspectiveTransform(widened.data(), flat.data());
    cv::Mat out;
    cv::warpPerspective(gray, out, transform, cv::Size(flatW, flatH), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

struct Blob
{
    int label;
    cv::Rect box;
};

// The characters of a straightened plate found as one row of blobs of a character's size.
struct CharacterRow
{
    // The characters dark on light, scaled for the recogniser, with what is not part of them
    // (separator, city name, band, border) painted over, set at even spaces; empty when no
    // row stands out.
    cv::Mat line;
    int charHeight = 0;
    int count = 0;
    // The old plates leave a wide gap (with the hyphen) after the third character; the
    // Mercosul ones space all seven evenly.
    std::optional<PlateFormat> format;
};

bool sameRow(const cv::Rect &a, const cv::Rect &b)
{
    const double h = std::max(a.height, b.height);
    if (std::abs(a.height - b.height) > 0.3 * h)
        return false;
    // A J or a Q may reach below the others: the tops or the bottoms line up.
    return std::abs(a.y - b.y) < 0.12 * h || std::abs(a.br().y - b.br().y) < 0.12 * h;
}

std::optional<PlateFormat> formatFromGaps(const std::vector<Blob> &row)
{
    if (row.size() != 7)
        return std::nullopt;
    std::vector<int> gaps;
    for (std::size_t i = 1; i < row.size(); ++i)
        gaps.push_back(row[i].box.x - row[i - 1].box.br().x);
    std::vector<int> others;
    for (std::size_t i = 0; i < gaps.size(); ++i)
        if (i != 2)
            others.push_back(gaps[i]);
    std::sort(others.begin(), others.end());
    const double usual = std::max(2, others[others.size() / 2]);
    const double charWidth = row[3].box.height * 0.5;
    if (gaps[2] > 2.5 * usual && gaps[2] > 0.6 * charWidth)
        return PlateFormat::Old;
    if (gaps[2] < 1.6 * usual + 2)
        return PlateFormat::Mercosul;
    return std::nullopt;
}

// Characters printed close together may come out as one blob: one much wider than the
// others is cut into as many as its width holds.
void splitJoined(std::vector<Blob> &row)
{
    if (row.size() < 3 || row.size() >= 7)
        return;
    std::vector<int> widths;
    widths.reserve(row.size());
    for (const Blob &b : row)
        widths.push_back(b.box.width);
    std::sort(widths.begin(), widths.end());
    const double usual = widths[widths.size() / 2];
    std::vector<Blob> split;
    for (const Blob &b : row) {
        const int parts = b.box.width > 1.5 * usual ? int(std::lround(b.box.width / usual)) : 1;
        for (int i = 0; i < parts; ++i) {
            Blob piece = b;
            piece.box.x = b.box.x + b.box.width * i / parts;
            piece.box.width = b.box.x + b.box.width * (i + 1) / parts - piece.box.x;
            split.push_back(piece);
        }
    }
    if (split.size() <= 8)
        row = split;
}

CharacterRow characterRow(const cv::Mat &flat, bool adaptive)
{
    cv::Mat binary;
    if (adaptive)
        cv::adaptiveThreshold(flat, binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 41, 12);
    else
        cv::threshold(flat, binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int n = cv::connectedComponentsWithStats(binary, labels, stats, centroids, 8, CV_32S);
    std::vector<Blob> blobs;
    for (int i = 1; i < n; ++i) {
        const cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                         stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        const int pixels = stats.at<int>(i, cv::CC_STAT_AREA);
        if (r.height < flatH * 0.28 || r.height > flatH * 0.9 || r.width < flatW * 0.012 || r.width > flatW * 0.45)
            continue;
        if (r.x == 0 || r.y == 0 || r.br().x >= flatW || r.br().y >= flatH)
            continue;
        if (pixels < 0.12 * r.area())
            continue;
        blobs.push_back({i, r});
    }
    // The largest row of blobs of one height standing side by side.
    std::vector<Blob> row;
    for (const Blob &ref : blobs) {
        std::vector<Blob> same;
        for (const Blob &b : blobs)
            if (sameRow(ref.box, b.box))
                same.push_back(b);
        if (same.size() > row.size())
            row = same;
    }
    splitJoined(row);
    CharacterRow out;
    out.count = int(row.size());
    if (row.size() < 6 || row.size() > 8)
        return out;
    std::sort(row.begin(), row.end(), [](const Blob &a, const Blob &b) { return a.box.x < b.box.x; });
    out.format = formatFromGaps(row);
    cv::Rect all = row.front().box;
    for (const Blob &b : row)
        all |= b.box;
    const int pad = all.height / 8;
    all = (all + cv::Size(2 * pad, 2 * pad) - cv::Point(pad, pad)) & cv::Rect(0, 0, flatW, flatH);
    cv::Mat mine = cv::Mat::zeros(all.size(), CV_8UC1);
    const cv::Mat inside = labels(all);
    for (const Blob &b : row)
        mine.setTo(255, inside == b.label);
    cv::dilate(mine, mine, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
    // The plate's grey levels stretched from its darkest to its lightest, everything but the
    // characters (and their edges) made background, and the characters set side by side at
    // even spaces: the recogniser takes a wide gap for the end of a word.
    cv::Mat plate;
    cv::normalize(flat(all), plate, 0, 255, cv::NORM_MINMAX);
    plate.setTo(255, mine == 0);
    const int gap = std::max(2, all.height / 8);
    int width = gap * int(row.size() - 1);
    for (const Blob &b : row)
        width += b.box.width + 2;
    cv::Mat line(all.height, width, CV_8UC1, cv::Scalar(255));
    int x = 0;
    for (const Blob &b : row) {
        const cv::Rect column(b.box.x - 1 - all.x, 0, b.box.width + 2, all.height);
        const cv::Rect source = column & cv::Rect(0, 0, all.width, all.height);
        // Only this character: a neighbour may reach over its column (AV, TA).
        cv::Mat own = inside(source) == b.label;
        cv::dilate(own, own, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
        cv::Mat piece(source.size(), CV_8UC1, cv::Scalar(255));
        plate(source).copyTo(piece, own);
        piece.copyTo(line(cv::Rect(x + source.x - column.x, 0, source.width, all.height)));
        x += column.width + gap;
    }
    out.charHeight = all.height - 2 * pad;
    out.line = line;
    return out;
}

// How much less sure the grammar's corrections make a reading: O and 0, I and 1 are nearly
// the same shape on a plate, the other look-alikes less so.
double correctionFactor(const QString &symbols, const QString &plate)
{
    double factor = 1;
    for (int i = 0; i < std::min(symbols.size(), plate.size()); ++i) {
        const QChar read = symbols.at(i).toUpper();
        const QChar meant = plate.at(i);
        if (read == meant)
            continue;
        const auto pair = [&](char a, char b) {
            return (read == QLatin1Char(a) && meant == QLatin1Char(b)) ||
                   (read == QLatin1Char(b) && meant == QLatin1Char(a));
        };
        factor *= pair('O', '0') || pair('I', '1') ? 0.9 : 0.75;
    }
    return factor;
}

// The row's characters at the height given, with a margin.
cv::Mat scaledLine(const CharacterRow &row, int charHeight)
{
    cv::Mat line;
    const double scale = double(charHeight) / row.charHeight;
    cv::resize(row.line, line, cv::Size(), scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
    const int margin = charHeight / 2;
    cv::copyMakeBorder(line, line, margin, margin, margin, margin, cv::BORDER_CONSTANT, cv::Scalar(255));
    return line;
}

QString tessdataFolder()
{
    const char *prefix = std::getenv("TESSDATA_PREFIX");
    return QString::fromLocal8Bit(prefix && *prefix ? prefix : debianTessdata);
}

} // namespace

struct PlateReader::Engine
{
    tesseract::TessBaseAPI api;

    struct Text
    {
        QString text;
        double meanConfidence = 0;
        double leastConfidence = 0;
    };

    Text recognise(const cv::Mat &line)
    {
        api.SetImage(line.data, line.cols, line.rows, 1, int(line.step));
        api.SetSourceResolution(300);
        Text out;
        if (api.Recognize(nullptr) != 0)
            return out;
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (!it)
            return out;
        double sum = 0;
        int symbols = 0;
        out.leastConfidence = 100;
        do {
            const std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!symbol)
                continue;
            const double confidence = it->Confidence(tesseract::RIL_SYMBOL);
            out.text += QString::fromUtf8(symbol.get());
            sum += confidence;
            out.leastConfidence = std::min(out.leastConfidence, confidence);
            ++symbols;
        } while (it->Next(tesseract::RIL_SYMBOL));
        out.meanConfidence = symbols ? sum / symbols / 100 : 0;
        out.leastConfidence = symbols ? out.leastConfidence / 100 : 0;
        return out;
    }

    struct RowReading
    {
        std::optional<PlatePattern> pattern;
        double confidence = 0;
    };

    // The row read at each height; the surest reading, halved when the heights disagree.
    RowReading readRow(const CharacterRow &row)
    {
        RowReading best;
        bool agree = true;
        for (const int height : lineCharHeights) {
            const Text text = recognise(scaledLine(row, height));
            // One symbol for each character found, or the recogniser cut them otherwise.
            auto read = parsePlate(text.text, row.format);
            const QString symbols = QString(text.text).remove(QLatin1Char(' '));
            if (row.count == 7 && symbols.size() != 7)
                read.reset();
            if (!read || (best.pattern && read->plate != best.pattern->plate))
                agree = false;
            if (!read)
                continue;
            // Each character put right by the grammar and a row of other than seven
            // characters make the reading less sure.
            const double sure = std::min(text.meanConfidence, text.leastConfidence + 0.25) *
                                correctionFactor(symbols, read->plate) * (row.count == 7 ? 1.0 : 0.8);
            if (!best.pattern || sure > best.confidence)
                best = {read, sure};
        }
        if (!agree)
            best.confidence *= 0.5;
        return best;
    }
};

PlateReader::PlateReader(double threshold) : m_engine(std::make_unique<Engine>()), m_threshold(threshold)
{
    // Plates are no words: the dictionaries would only pull readings towards English.
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values{"0", "0"};
    const QByteArray folder = tessdataFolder().toLocal8Bit();
    if (m_engine->api.Init(folder.constData(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) !=
        0)
        throw std::runtime_error("the character recogniser found no English data in " + folder.toStdString());
    m_engine->api.SetVariable("tessedit_char_whitelist", plateCharacters);
    m_engine->api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
}

PlateReader::~PlateReader() = default;

std::optional<PlateReading> PlateReader::read(const QImage &picture) const
{
    auto guess = bestGuess(picture);
    if (!guess || guess->confidence < m_threshold)
        return std::nullopt;
    return guess;
}

std::optional<PlateReading> PlateReader::bestGuess(const QImage &picture) const
{
    if (picture.isNull())
        return std::nullopt;
    const QImage grayImage = picture.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat gray(grayImage.height(), grayImage.width(), CV_8UC1, const_cast<uchar *>(grayImage.constBits()),
                       std::size_t(grayImage.bytesPerLine()));
    std::optional<PlateReading> best;
    for (const Candidate &c : findCandidates(gray)) {
        const cv::Mat flat = straightened(gray, c);
        for (const bool adaptive : {false, true}) {
            const CharacterRow row = characterRow(flat, adaptive);
            if (row.line.empty())
                continue;
            const auto [pattern, confidence] = m_engine->readRow(row);
            if (!pattern)
                continue;
            if (!best || confidence > best->confidence)
                best = PlateReading{pattern->plate, confidence, QRect(c.box.x, c.box.y, c.box.width, c.box.height)};
            break;
        }
        if (best && best->confidence >= 0.9)
            break;
    }
    return best;
}

} // namespace kvis

kvis::PlateReaderInterface *kvis_create_plate_reader(double threshold, QString *error)
{
    try {
        return new kvis::PlateReader(threshold);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return nullptr;
    }
}
