#pragma once

// Where the sample's files go: the output folder holding "res", and the
// helpers every writer shares (text files, pictures, buttons with their
// pressed picture, atlases with their frame lists). Safe from any thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace sample {

class Output {
  public:
    explicit Output(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // A file under the output folder ("res/x.xml"), its folders made as needed.
    void text(const std::string& name, std::string_view bytes);
    void picture(const std::string& name, Canvas& canvas);
    // A copy of a file of this machine.
    void copy(const std::string& name, const std::filesystem::path& from);
    std::filesystem::path pathOf(const std::string& name) const;

    // Something could not be written; the run then fails.
    void fail(const std::string& what);
    bool failed() const;

  private:
    void makeFolderFor(const std::filesystem::path& path);

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    bool failed_ = false;
};

using Painter = std::function<void(Canvas&)>;

// A picture of the given size drawn by the painter.
void picture(Output& out, const std::string& name, int width, int height, const Painter& paint);

// The name of a button's pressed picture: "s" before ".png".
std::string pressedName(const std::string& normal);

// A button's picture and its pressed picture (the same, a little smaller and darker).
void button(Output& out, const std::string& normal, int width, int height, const Painter& paint);

// A sprite atlas: frames drawn one by one, packed into one picture and
// listed in a property list beside it ("res/items/food" gives
// "res/items/food.png" and "res/items/food.plist").
class Atlas {
  public:
    explicit Atlas(std::string stem) : stem_(std::move(stem)) {}
    void add(const std::string& frameName, int width, int height, const Painter& paint);
    // A button's two frames, the pressed one named as `pressed`.
    void addButton(const std::string& normal, const std::string& pressed, int width, int height,
                   const Painter& paint);
    void write(Output& out);
    bool empty() const { return frames_.empty(); }

  private:
    struct Frame {
        std::string name;
        std::unique_ptr<Canvas> canvas;
        int x = 0, y = 0;
    };
    std::string stem_;
    std::vector<Frame> frames_;
};

// Draws the pressed look of a picture: smaller and darker, in place.
void pressedLook(Canvas& target, Canvas& normal);

}  // namespace sample
