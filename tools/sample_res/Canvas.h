#pragma once

// A picture being drawn for the sample folder: a cairo image with the few
// strokes the sample's art is made of (rounded boxes, discs, stars, glossy
// highlights, letters in a bold font, emoji from the colour emoji font).
// Coordinates are pixels from the top-left corner, y down.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    // 0xRRGGBB
    static Color hex(uint32_t rgb, double alpha = 1);
    Color darker(double by = 0.25) const;
    Color lighter(double by = 0.35) const;
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

struct Point {
    double x = 0, y = 0;
};

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    // --- Paths, filled or stroked with the current colour ----------------------------------
    void roundedRect(double x, double y, double w, double h, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void polygon(const std::vector<Point>& points);
    // A regular polygon of n corners, the first straight up.
    void regular(double cx, double cy, double r, int corners, double turnDegrees = 0);
    void star(double cx, double cy, double outer, double inner, int points = 5);
    void heart(double cx, double cy, double size);

    void fill(Color c);
    void fillPreserve(Color c);
    void stroke(Color c, double width);
    // A top-to-bottom gradient fill of the current path.
    void fillVertical(Color top, Color bottom);
    // Fills the path with c, outlines it darker, and lays a soft shine on its top.
    void shape(Color c, double outline, bool shine = true);

    // --- Whole-picture helpers ------------------------------------------------------------------
    void clear(Color c);
    void verticalGradient(Color top, Color bottom);

    // --- Text and emoji
    // --------------------------------------------------------------------------- A line of text
    // centred on (cx, cy), in the bold sans font, with an optional outline.
    void text(std::string_view utf8, double cx, double cy, double size, Color fill,
              Color outline = {0, 0, 0, 0}, double outlineWidth = 0);
    // The width of a line of text at that size.
    double textWidth(std::string_view utf8, double size);
    // The emoji (one code point) fitted into the box, centred, keeping its shape.
    void emoji(char32_t codePoint, double x, double y, double w, double h);

    // Another canvas painted into the box, stretched to it.
    void paint(Canvas& other, double x, double y, double w, double h, double alpha = 1);

    // Writes the picture as PNG; false when it cannot.
    bool writePng(const std::string& path);

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The emoji font can be missing; then the sample draws shapes where emoji would stand.
bool hasEmojiFont();
// Whether the emoji font has a picture for the code point.
bool hasEmoji(char32_t codePoint);

}  // namespace sample
