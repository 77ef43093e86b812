/*
 * Draws antialiased shapes, text and emoji with cairo into an image in memory and writes it out as
 * PNG. Shape calls just extend the context's current path; fill, stroke and shape paint that path
 * and empty it, while fillPreserve and fillVertical keep it for a further pass. Text is painted at
 * once from an outline font, and emoji are bitmaps kept in a cache. Both fonts are opened on first
 * use and shared by the canvases of the process, with one mutex for text and another for glyphs.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace sample {
namespace {

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr double kPi = 3.14159265358979323846;

// The fonts are opened once and shared; cairo and the glyph cache below take
// a lock around each use.
struct Fonts {
    FT_Library library = nullptr;
    FT_Face bold = nullptr;
    FT_Face emoji = nullptr;
    // Wraps bold without owning it, so that face has to stay open as long as this is used. Null
    // means no bold font: text draws nothing and textWidth returns 0.
    cairo_font_face_t* boldFace = nullptr;
    std::mutex emojiMutex;
    // Owns the surfaces, so callers of emojiGlyph must not destroy them. A null entry records a
    // failed lookup, which spares a second attempt.
    std::map<char32_t, cairo_surface_t*> emojiGlyphs;

    Fonts() {
        if (FT_Init_FreeType(&library) != 0)
            return;
        if (FT_New_Face(library, kBoldFont, 0, &bold) == 0)
            boldFace = cairo_ft_font_face_create_for_ft_face(bold, 0);
        if (FT_New_Face(library, kEmojiFont, 0, &emoji) != 0)
            emoji = nullptr;
        else if (emoji->num_fixed_sizes > 0)
            FT_Select_Size(emoji, 0);
    }

    ~Fonts() {
        for (auto& [codePoint, surface] : emojiGlyphs) {
            if (surface != nullptr)
                cairo_surface_destroy(surface);
        }
    }

    // The glyph's colour bitmap as a cairo surface, or none.
    cairo_surface_t* emojiGlyph(char32_t codePoint) {
        // Held through the rendering, not just the map access, because FreeType loads into the
        // face's one shared glyph slot.
        std::lock_guard lock(emojiMutex);
        auto found = emojiGlyphs.find(codePoint);
        if (found != emojiGlyphs.end())
            return found->second;
        cairo_surface_t* surface = nullptr;
        // Index 0 is the font's missing glyph, and having no emoji font ends the same way, with a
        // null surface.
        FT_UInt index = emoji ? FT_Get_Char_Index(emoji, codePoint) : 0;
        if (index != 0 && FT_Load_Glyph(emoji, index, FT_LOAD_COLOR) == 0 &&
            FT_Render_Glyph(emoji->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = emoji->glyph->bitmap;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && bitmap.width > 0 && bitmap.rows > 0) {
                // Premultiplied BGRA is cairo's ARGB32 on a little-endian machine.
                int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
                surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                cairo_surface_flush(surface);
                unsigned char* data = cairo_image_surface_get_data(surface);
                int stride = cairo_image_surface_get_stride(surface);
                for (int row = 0; row < h; ++row) {
                    // Row by row, because the bitmap's pitch and the surface's stride may differ;
                    // a row of 100 pixels copies 400 bytes, whatever padding follows.
                    std::copy_n(bitmap.buffer + row * bitmap.pitch, w * 4, data + row * stride);
                }
                cairo_surface_mark_dirty(surface);
            }
        }
        emojiGlyphs[codePoint] = surface;
        return surface;
    }
};

Fonts& fonts() {
    static Fonts shared;
    return shared;
}

// One lock for all canvases, since they share the bold face. It is not recursive, so text and
// textWidth must not call each other while holding it.
std::mutex& textMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

Color Color::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Color Color::darker(double by) const {
    return {r * (1 - by), g * (1 - by), b * (1 - by), a};
}

Color Color::lighter(double by) const {
    return {r + (1 - r) * by, g + (1 - g) * by, b + (1 - b) * by, a};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    // A radius over half the shorter side would make the corner arcs cross. A 100 by 40 box asked
    // for 30 gets 20, a pill.
    radius = std::min({radius, w / 2, h / 2});
    // Cuts the link to an earlier point, from which cairo_arc would otherwise draw a line. Between
    // the arcs that same joining line makes the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr_, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // A zero scale would put the context into a lasting error state, hence the tiny minimum. The
    // transform is undone before the path is stroked, so outlines keep an even width.
    cairo_scale(cr_, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
}

void Canvas::polygon(const std::vector<Point>& points) {
    if (points.empty())
        return;
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
}

void Canvas::regular(double cx, double cy, double r, int corners, double turnDegrees) {
    std::vector<Point> points;
    for (int i = 0; i < corners; ++i) {
        double angle = -kPi / 2 + 2 * kPi * i / corners + turnDegrees * kPi / 180;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    polygon(points);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points) {
    std::vector<Point> corners;
    for (int i = 0; i < 2 * points; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double angle = -kPi / 2 + kPi * i / points;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    polygon(corners);
}

void Canvas::heart(double cx, double cy, double size) {
    double s = size / 2;
    // From the bottom tip up the left lobe to the notch, then the mirror image back down. At size
    // 100 the tip is 47.5 below cy and the notch 22.5 above.
    cairo_move_to(cr_, cx, cy + s * 0.95);
    cairo_curve_to(cr_, cx - s * 1.6, cy - s * 0.1, cx - s * 0.75, cy - s * 1.25, cx,
                   cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 0.75, cy - s * 1.25, cx + s * 1.6, cy - s * 0.1, cx,
                   cy + s * 0.95);
    cairo_close_path(cr_);
}

void Canvas::fill(Color c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_fill(cr_);
}

void Canvas::fillPreserve(Color c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(Color c, double width) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// Spreads the gradient over the path's own height, not the canvas's, and leaves the path for the
// caller to reuse or clear.
void Canvas::fillVertical(Color top, Color bottom) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y1, 0, y2);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, pattern);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(pattern);
}

void Canvas::shape(Color c, double outline, bool shine) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    // The gloss replaces the current path, and cairo_restore does not bring a path back, so the
    // outline is drawn from this copy.
    cairo_path_t* path = cairo_copy_path(cr_);
    fillVertical(c.lighter(0.15), c.darker(0.08));
    if (shine) {
        // The upper part of the shape, lit from above.
        cairo_save(cr_);
        cairo_clip_preserve(cr_);
        cairo_new_path(cr_);
        // For a shape from y 0 to 100 the ellipse runs from -4 to 40; the clip trims it to the
        // shape, and the white fades out at 40.
        ellipse((x1 + x2) / 2, y1 + (y2 - y1) * 0.18, (x2 - x1) * 0.42, (y2 - y1) * 0.22);
        cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y1, 0, y1 + (y2 - y1) * 0.4);
        cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55 * c.a);
        cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
        cairo_set_source(cr_, gloss);
        cairo_fill(cr_);
        cairo_pattern_destroy(gloss);
        // Drops the clip, which would otherwise cut off the outer half of the outline.
        cairo_restore(cr_);
    }
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
    if (outline > 0)
        stroke(c.darker(0.35), outline);
    else
        cairo_new_path(cr_);
}

void Canvas::clear(Color c) {
    cairo_save(cr_);
    // Replaces pixels, alpha included; with normal blending a transparent colour would leave the
    // old picture standing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::verticalGradient(Color top, Color bottom) {
    cairo_rectangle(cr_, 0, 0, width_, height_);
    fillVertical(top, bottom);
    // fillVertical kept the rectangle, which would otherwise join the next shape.
    cairo_new_path(cr_);
}

void Canvas::text(std::string_view utf8, double cx, double cy, double size, Color fill,
                  Color outline, double outlineWidth) {
    std::lock_guard lock(textMutex());
    if (fonts().boldFace == nullptr)
        return;
    // cairo wants a terminated string, which a view does not promise.
    std::string line(utf8);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts().boldFace);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, line.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    // Centred on the ink across, and on the letters' body up and down.
    double x = cx - extents.width / 2 - extents.x_bearing;
    double y = cy + (font.ascent - font.descent) / 2 - font.ascent * 0.12;
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, line.c_str());
    if (outlineWidth > 0) {
        cairo_set_source_rgba(cr_, outline.r, outline.g, outline.b, outline.a);
        // The stroke is centred on the letters' edge and the fill then covers its inner half, so
        // doubling leaves outlineWidth visible.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgba(cr_, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

double Canvas::textWidth(std::string_view utf8, double size) {
    std::lock_guard lock(textMutex());
    if (fonts().boldFace == nullptr)
        return 0;
    std::string line(utf8);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts().boldFace);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, line.c_str(), &extents);
    cairo_restore(cr_);
    // The advance, which counts trailing spaces, not the ink width that text centres on.
    return extents.x_advance;
}

void Canvas::emoji(char32_t codePoint, double x, double y, double w, double h) {
    cairo_surface_t* glyph = fonts().emojiGlyph(codePoint);
    if (glyph == nullptr) {
        // No emoji font: a friendly disc in its place.
        circle(x + w / 2, y + h / 2, std::min(w, h) * 0.4);
        shape(Color::hex(0xffb347), std::min(w, h) * 0.03);
        return;
    }
    double gw = cairo_image_surface_get_width(glyph), gh = cairo_image_surface_get_height(glyph);
    // The smaller ratio fits the glyph without distortion: 100 by 50 in a 40 by 40 box scales by
    // 0.4 and moves down 10 to centre.
    double scale = std::min(w / gw, h / gh);
    cairo_save(cr_);
    cairo_translate(cr_, x + (w - gw * scale) / 2, y + (h - gh * scale) / 2);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, glyph, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::paint(Canvas& other, double x, double y, double w, double h, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // Stretches other to w by h without keeping its proportions; neither side of other may be
    // zero.
    cairo_scale(cr_, w / other.width_, h / other.height_);
    cairo_set_source_surface(cr_, other.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

bool Canvas::writePng(const std::string& path) {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool hasEmojiFont() {
    return fonts().emoji != nullptr;
}

bool hasEmoji(char32_t codePoint) {
    // Renders and caches the glyph, so drawing it later costs just a lookup.
    return fonts().emojiGlyph(codePoint) != nullptr;
}

}  // namespace sample
