#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A decoded picture: RGBA, 8 bits a channel, rows from top to bottom.
class Image {
  public:
    // Sides beyond this are refused: no texture is that large, and a damaged
    // header must not make us reserve gigabytes.
    static constexpr int kMaxSide = 16384;
    // So are pictures of more pixels than this, 4096 x 4096, the largest
    // texture the phones the app runs on can hold (64 MiB decoded): a small
    // file can describe a far larger picture.
    static constexpr int64_t kMaxPixels = 4096 * 4096;

    Image() = default;

    // Decodes PNG bytes of any colour type into RGBA. Anything that is not a
    // complete, valid PNG gives an empty image, and so does a picture beyond
    // the limits above. Before the pixels are allocated, the header's size is
    // checked against those limits and against the compressed data: a file
    // whose data could not hold that many pixels is refused unread.
    static Image decodePng(std::string_view bytes);

    struct Dimensions {
        int width = 0;
        int height = 0;
    };
    // The picture's size, read from the header alone without decoding: none for
    // bytes that decodePng refuses unread (not a whole PNG, beyond the limits,
    // too little data). Bytes it accepts may still fail to decode.
    static std::optional<Dimensions> measurePng(std::string_view bytes);

    bool empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Hands the pixels over, leaving this image empty.
    std::vector<uint8_t> takePixels();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
