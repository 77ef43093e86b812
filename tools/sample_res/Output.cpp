/*
 * Puts files beneath one output folder and turns painter callbacks into PNG pictures, button pairs
 * and packed atlases. Each name is joined to the folder and its parent folders are made first; a
 * detected failure is printed and sets a flag under the mutex, and the run goes on. The drawing
 * helpers finish a Canvas before handing it to Output. An Atlas holds its frames in memory, and
 * its write places them, paints the sheet and saves the PNG and the plist, so frames must be added
 * before that call.
 */
#include "Output.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace sample {
namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasPadding = 2;
// The pressed picture: this much smaller and darker than the normal one.
constexpr double kPressedScale = 0.94;
constexpr double kPressedDarkening = 0.22;

}  // namespace

std::filesystem::path Output::pathOf(const std::string& name) const {
    return folder_ / name;
}

// The error is dropped on purpose: a missing folder makes the open or copy that follows fail, and
// that step reports the path.
void Output::makeFolderFor(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
}

void Output::text(const std::string& name, std::string_view bytes) {
    std::filesystem::path path = pathOf(name);
    makeFolderFor(path);
    // Binary mode keeps line ends as given on every platform. A failed open also leaves the stream
    // in a failed state, so the check below covers it.
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        fail("cannot write " + path.string());
}

void Output::picture(const std::string& name, Canvas& canvas) {
    std::filesystem::path path = pathOf(name);
    makeFolderFor(path);
    if (!canvas.writePng(path.string()))
        fail("cannot write " + path.string());
}

void Output::copy(const std::string& name, const std::filesystem::path& from) {
    std::filesystem::path path = pathOf(name);
    makeFolderFor(path);
    std::error_code error;
    std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        fail("cannot copy " + from.string() + " to " + path.string());
}

// Takes the mutex itself, which is not recursive, so it must not be called with the lock held. The
// flag is not cleared again.
void Output::fail(const std::string& what) {
    std::lock_guard lock(mutex_);
    std::cerr << what << '\n';
    failed_ = true;
}

bool Output::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void picture(Output& out, const std::string& name, int width, int height, const Painter& paint) {
    Canvas canvas(width, height);
    paint(canvas);
    out.picture(name, canvas);
}

// Cuts the last four characters unseen, so the name must end in ".png": "res/btn_home.png" gives
// "res/btn_homes.png".
std::string pressedName(const std::string& normal) {
    return normal.substr(0, normal.size() - 4) + "s.png";
}

void pressedLook(Canvas& target, Canvas& normal) {
    // The shrunken picture is centred: a 100 pixel side becomes 94, with 3 pixels free at each
    // edge.
    double w = target.width() * kPressedScale, h = target.height() * kPressedScale;
    target.paint(normal, (target.width() - w) / 2, (target.height() - h) / 2, w, h);
    // Darkened where it is drawn, clear where it is not.
    cairo_t* cr = target.cr();
    cairo_save(cr);
    // ATOP tints existing pixels and keeps their alpha; the default operator would lay a dark veil
    // over the clear corners too. Opaque white drops to 0.78 red and green.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0.1, kPressedDarkening);
    cairo_paint(cr);
    cairo_restore(cr);
}

void button(Output& out, const std::string& normal, int width, int height, const Painter& paint) {
    Canvas face(width, height);
    paint(face);
    out.picture(normal, face);
    Canvas pressed(width, height);
    pressedLook(pressed, face);
    out.picture(pressedName(normal), pressed);
}

void Atlas::add(const std::string& frameName, int width, int height, const Painter& paint) {
    auto canvas = std::make_unique<Canvas>(width, height);
    paint(*canvas);
    frames_.push_back({frameName, std::move(canvas)});
}

void Atlas::addButton(const std::string& normal, const std::string& pressed, int width, int height,
                      const Painter& paint) {
    auto face = std::make_unique<Canvas>(width, height);
    paint(*face);
    auto down = std::make_unique<Canvas>(width, height);
    // Must run before the moves below, which leave face empty.
    pressedLook(*down, *face);
    frames_.push_back({normal, std::move(face)});
    frames_.push_back({pressed, std::move(down)});
}

void Atlas::write(Output& out) {
    // Shelves, tallest frames first; ties keep the order they were added in.
    std::vector<Frame*> order;
    for (Frame& frame : frames_)
        order.push_back(&frame);
    // Sorting pointers leaves frames_ itself alone, so the plist lists frames in the order they
    // were added.
    std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        return a->canvas->height() > b->canvas->height();
    });
    // x and y are the next free corner and shelf the tallest frame of the row. An atlas without
    // frames still gives a valid sheet, 1 by 4 pixels.
    int x = kAtlasPadding, y = kAtlasPadding, shelf = 0, width = 1;
    for (Frame* frame : order) {
        int w = frame->canvas->width(), h = frame->canvas->height();
        // The second test keeps a frame wider than the sheet on the empty shelf it has reached;
        // the sheet then grows past kAtlasWidth.
        if (x + w + kAtlasPadding > kAtlasWidth && x > kAtlasPadding) {
            x = kAtlasPadding;
            y += shelf + kAtlasPadding;
            shelf = 0;
        }
        frame->x = x;
        frame->y = y;
        x += w + kAtlasPadding;
        shelf = std::max(shelf, h);
        width = std::max(width, x);
    }
    int height = std::max(1, y + shelf + kAtlasPadding);

    Canvas sheet(width, height);
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "    <key>frames</key>\n    <dict>\n";
    for (const Frame& frame : frames_) {
        int w = frame.canvas->width(), h = frame.canvas->height();
        sheet.paint(*frame.canvas, frame.x, frame.y, w, h);
        plist += "        <key>" + frame.name + "</key>\n        <dict>\n" +
                 "            <key>frame</key><string>{{" + std::to_string(frame.x) + "," +
                 std::to_string(frame.y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
                 "}}</string>\n        </dict>\n";
    }
    // Just the file name, as the picture lies beside the plist: "res/items/food" gives "food.png".
    std::string texture = std::filesystem::path(stem_).filename().string() + ".png";
    plist +=
        "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        "        <key>format</key><integer>2</integer>\n"
        "        <key>textureFileName</key><string>" +
        texture + "</string>\n    </dict>\n</dict>\n</plist>\n";
    out.picture(stem_ + ".png", sheet);
    out.text(stem_ + ".plist", plist);
}

}  // namespace sample
