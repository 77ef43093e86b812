/*
 * Saves RGBA pixels as a PNG through libpng, reaching the real path by a rename once the whole
 * file is written and closed.
 */
#include "engine/desktop/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>

namespace engine::desktop {

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, int rowBytes) {
    if (width <= 0 || height <= 0 || rgba == nullptr)
        return false;
    // Written beside the target and renamed over it, so a failed write leaves
    // no half picture under the real name.
    std::string partial = path + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    // libpng reports an error by jumping back here with a value other than 0. The block is then
    // skipped with `written` still false, since it is set after the last write call.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgba + static_cast<size_t>(y) * rowBytes);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed after a failure too. It flushes buffered
    // bytes, so a full disk may show only here.
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, path, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace engine::desktop
