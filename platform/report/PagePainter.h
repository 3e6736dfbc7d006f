#pragma once

class QPainter;

namespace krep {

struct Page;

// Paints a laid-out page: the one routine behind the screen, the printer and PDF. The
// painter's origin is the page's top-left corner; dotsPerMm is the scale of the device
// (with the zoom on screen). Text prints the lines the layout made, never re-wrapped.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

} // namespace krep
