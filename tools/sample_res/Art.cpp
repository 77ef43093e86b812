/*
 * Paints the sample's buttons, signs, shapes, garments and backdrops onto a Canvas the caller
 * owns. Sizes are fractions of the canvas or of a given box, so a picture keeps its look at
 * another resolution. Each function lays a path with Canvas calls and then spends it with fill,
 * stroke or shape; a path left unspent would run into the next colour. Later layers cover earlier
 * ones, so the order of calls is the depth, back to front.
 */
#include "Art.h"

#include <cmath>
#include <vector>

namespace sample {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The shadow goes first and sits 4% of r lower, so a dark rim shows under the face. On a 100 by
// 100 canvas r is 50 and the shadow ends at 50 + 2 + 47 = 99, just inside the edge.
void roundButton(Canvas& c, Color face, char32_t emoji) {
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    c.circle(w / 2, h / 2 + r * 0.04, r * 0.94);
    c.fill(face.darker(0.45).withAlpha(0.5));
    c.circle(w / 2, h / 2, r * 0.9);
    c.shape(face, r * 0.08);
    c.circle(w / 2, h / 2, r * 0.7);
    c.fill(palette::kWhite.withAlpha(0.92));
    if (emoji != 0)
        c.emoji(emoji, w / 2 - r * 0.5, h / 2 - r * 0.5, r, r);
}

void arrowButton(Canvas& c, Color face) {
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    c.circle(w / 2, h / 2, r * 0.92);
    c.shape(face, r * 0.08);
    c.polygon({{w * 0.22, h / 2},
               {w * 0.55, h * 0.2},
               {w * 0.55, h * 0.38},
               {w * 0.8, h * 0.38},
               {w * 0.8, h * 0.62},
               {w * 0.55, h * 0.62},
               {w * 0.55, h * 0.8}});
    // Keeps the path, because the stroke that follows outlines the same arrow.
    c.fillPreserve(palette::kWhite);
    c.stroke(face.darker(0.4), r * 0.05);
}

void signboard(Canvas& c, Color face, std::string_view text, char32_t emoji) {
    double w = c.width(), h = c.height();
    double m = std::min(w, h) * 0.05;
    c.roundedRect(m, m, w - 2 * m, h - 2 * m, h * 0.2);
    c.shape(face, m * 0.9);
    c.roundedRect(m * 2.6, m * 2.6, w - 5.2 * m, h - 5.2 * m, h * 0.15);
    c.stroke(palette::kWhite.withAlpha(0.7), m * 0.5);
    double size = h * 0.2;
    // Shrinks the size by 8% a step until the text measures at most 82% of the board's width. The
    // floor is tested before the step, so the size can end slightly below 6. Without a bold font
    // textWidth returns 0 and the loop ends at once.
    while (size > 6 && c.textWidth(text, size) > w * 0.82)
        size *= 0.92;
    if (emoji != 0) {
        c.emoji(emoji, w / 2 - h * 0.25, h * 0.1, h * 0.5, h * 0.5);
        c.text(text, w / 2, h * 0.76, size, palette::kWhite, face.darker(0.5), size * 0.1);
    } else {
        c.text(text, w / 2, h / 2, size * 1.3, palette::kWhite, face.darker(0.5), size * 0.12);
    }
}

void textButton(Canvas& c, Color face, std::string_view text) {
    double w = c.width(), h = c.height();
    // The outline is m wide and centred on the edge, so half of it falls in the margin and stays
    // on the canvas.
    double m = h * 0.06;
    c.roundedRect(m, m, w - 2 * m, h - 2 * m, h * 0.4);
    c.shape(face, m);
    double size = h * 0.42;
    while (size > 6 && c.textWidth(text, size) > w * 0.8)
        size *= 0.92;
    c.text(text, w / 2, h / 2, size, palette::kWhite, face.darker(0.5), size * 0.08);
}

// An unknown name falls through to a circle, so shape has a path to paint whatever the caller
// passes. The outline is centred on the edge, so half its width reaches outside the box where a
// figure touches it.
void namedShape(Canvas& c, std::string_view name, Color color, double x, double y, double w,
                double h, double outline) {
    double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
    if (name == "circle") {
        c.circle(cx, cy, r);
    } else if (name == "square") {
        c.roundedRect(cx - r, cy - r, 2 * r, 2 * r, r * 0.08);
    } else if (name == "rectangle") {
        c.roundedRect(x, y + h * 0.2, w, h * 0.6, h * 0.05);
    } else if (name == "triangle") {
        c.polygon({{cx, y}, {x + w, y + h}, {x, y + h}});
    } else if (name == "star") {
        c.star(cx, cy + r * 0.08, r, r * 0.45);
    } else if (name == "heart") {
        c.heart(cx, cy + r * 0.05, 2 * r * 0.98);
    } else if (name == "oval") {
        c.ellipse(cx, cy, w / 2, h * 0.34);
    } else if (name == "diamond") {
        c.polygon({{cx, y}, {x + w * 0.85, cy}, {cx, y + h}, {x + w * 0.15, cy}});
    } else if (name == "pentagon") {
        // The lowest corners lie 0.81 r under the centre while the top one is r above it, so a
        // small shift down balances the pentagon in its box.
        c.regular(cx, cy + r * 0.08, r, 5);
    } else if (name == "hexagon") {
        // The 30 degree turn puts corners at the far left and right, with flat sides on top and
        // bottom.
        c.regular(cx, cy, r, 6, 30);
    } else if (name == "parallelogram") {
        c.polygon({{x + w * 0.28, y + h * 0.22},
                   {x + w, y + h * 0.22},
                   {x + w * 0.72, y + h * 0.78},
                   {x, y + h * 0.78}});
    } else {
        c.circle(cx, cy, r);
    }
    c.shape(color, outline);
}

void meadow(Canvas& c) {
    double w = c.width(), h = c.height();
    c.verticalGradient(palette::kSkyTop, palette::kSkyBottom);
    // The sun and a few clouds.
    c.circle(w * 0.1, h * 0.14, h * 0.08);
    c.fill(Color::hex(0xfff3a0, 0.6));
    c.circle(w * 0.1, h * 0.14, h * 0.06);
    c.fill(Color::hex(0xffe04a));
    const double clouds[][3] = {{0.3, 0.12, 1}, {0.62, 0.08, 0.8}, {0.86, 0.18, 1.1}};
    for (const auto& cloud : clouds) {
        double cx = w * cloud[0], cy = h * cloud[1], s = h * 0.05 * cloud[2];
        c.circle(cx - s, cy + s * 0.2, s * 0.8);
        c.circle(cx, cy - s * 0.2, s * 1.1);
        c.circle(cx + s * 1.1, cy + s * 0.2, s * 0.8);
        // One fill for the three overlapping circles keeps the cloud evenly translucent; filled
        // one by one, the overlaps would turn out whiter.
        c.fill(palette::kWhite.withAlpha(0.9));
    }
    // Far hills, then the near ones.
    c.ellipse(w * 0.2, h * 1.02, w * 0.45, h * 0.42);
    c.ellipse(w * 0.85, h * 1.05, w * 0.5, h * 0.45);
    c.fill(Color::hex(0xa7dd86));
    // The centre lies below the canvas, so just the crest shows: 1.22 - 0.5 puts it at 0.72 h, in
    // front of the far hills, which peak at 0.6 h.
    c.ellipse(w * 0.5, h * 1.22, w * 0.75, h * 0.5);
    c.fill(palette::kGrass);
}

void seaBed(Canvas& c) {
    double w = c.width(), h = c.height();
    c.verticalGradient(Color::hex(0x4fc3f7), Color::hex(0x0d5fa8));
    for (int i = 0; i < 14; ++i) {
        // fmod scatters the bubbles the same way on each run, with no random numbers. For i = 7, x
        // is 1.009 wrapped to 0.009 of the width and y is 2.137 wrapped to 0.537 of the height.
        double x = w * std::fmod(i * 0.137 + 0.05, 1.0), y = h * std::fmod(i * 0.291 + 0.1, 0.8);
        c.circle(x, y, h * (0.008 + 0.004 * (i % 3)));
        c.stroke(palette::kWhite.withAlpha(0.6), h * 0.003);
    }
    c.ellipse(w * 0.5, h * 1.08, w * 0.7, h * 0.2);
    c.fill(Color::hex(0xf2d9a0));
    for (int i = 0; i < 6; ++i) {
        double x = w * (0.08 + 0.17 * i);
        cairo_t* cr = c.cr();
        // Goes straight to the canvas's cairo context, so c.stroke finds the curve as its current
        // path. The sand is already down, which keeps the roots visible on top of it.
        cairo_move_to(cr, x, h * 0.95);
        cairo_curve_to(cr, x - h * 0.04, h * 0.85, x + h * 0.04, h * 0.8, x, h * 0.7);
        c.stroke(Color::hex(0x2e9e4f), h * 0.012);
    }
}

void garment(Canvas& c, std::string_view kind, Color color, int pattern) {
    double w = c.width(), h = c.height();
    double line = std::min(w, h) * 0.025;
    if (kind == "shirt") {
        c.polygon({{w * 0.3, h * 0.08},
                   {w * 0.42, h * 0.12},
                   {w * 0.58, h * 0.12},
                   {w * 0.7, h * 0.08},
                   {w * 0.97, h * 0.3},
                   {w * 0.85, h * 0.45},
                   {w * 0.78, h * 0.4},
                   {w * 0.78, h * 0.95},
                   {w * 0.22, h * 0.95},
                   {w * 0.22, h * 0.4},
                   {w * 0.15, h * 0.45},
                   {w * 0.03, h * 0.3}});
    } else if (kind == "short") {
        c.polygon({{w * 0.12, h * 0.12},
                   {w * 0.88, h * 0.12},
                   {w * 0.95, h * 0.88},
                   {w * 0.56, h * 0.88},
                   {w * 0.5, h * 0.42},
                   {w * 0.44, h * 0.88},
                   {w * 0.05, h * 0.88}});
    } else if (kind == "socks") {
        c.polygon({{w * 0.3, h * 0.06},
                   {w * 0.66, h * 0.06},
                   {w * 0.66, h * 0.6},
                   {w * 0.95, h * 0.72},
                   {w * 0.9, h * 0.94},
                   {w * 0.42, h * 0.94},
                   {w * 0.3, h * 0.8}});
    } else {  // sandal
        // Reached for an unrecognised kind too. The radius is half the shape's width, so the ends
        // are round.
        c.roundedRect(w * 0.18, h * 0.04, w * 0.64, h * 0.92, w * 0.32);
    }
    c.shape(color, line);
    if (pattern == 0)
        return;
    // Stripes or dots, a shade darker, inside the garment.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    Color mark = color.darker(0.3);
    if (pattern == 1) {
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, w * 0.22, h * (0.4 + 0.13 * i), w * 0.56, h * 0.05);
        }
    } else {
        // i % 3 picks the column and i / 3 the row: i = 4 lands at 0.5 w, 0.7 h.
        for (int i = 0; i < 6; ++i)
            c.circle(w * (0.32 + 0.18 * (i % 3)), h * (0.5 + 0.2 * (i / 3)), w * 0.045);
    }
    c.fill(mark);
    cairo_restore(cr);
}

}  // namespace sample
