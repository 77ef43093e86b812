#pragma once

#include <cstdint>
#include <string>

namespace engine::desktop {

// Writes RGBA pixels (8 bits a channel, rows top to bottom, `rowBytes` apart)
// as a PNG file. Answers false, leaving no partial file behind, when the file
// cannot be written.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, int rowBytes);

}  // namespace engine::desktop
