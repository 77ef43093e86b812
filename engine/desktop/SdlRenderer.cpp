#include "engine/desktop/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/desktop/OffscreenSurface.h"
#include "engine/desktop/ScreenFit.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

namespace engine::desktop {
namespace {

// A rendered text is dropped when no frame has drawn it for this long.
constexpr uint64_t kTextUnusedFrames = 120;
// Placeholder boxes: light fill, darker border, the picture's name inside.
constexpr Color3 kPlaceholderFill{200, 200, 214};
constexpr Color3 kPlaceholderBorder{96, 96, 128};
constexpr Color4 kPlaceholderText{40, 40, 60, 255};
constexpr float kPlaceholderBorderPixels = 2;
constexpr int kPlaceholderFontPixels = 14;
// A skeleton without parts has no drawing of its own: a box with the animation's name.
constexpr Color3 kSkeletonFill{150, 215, 200};
constexpr Color3 kSkeletonBorder{40, 120, 110};
// A triangle of the software renderer stays below this area times its texture's side.
constexpr float kLargestTileProduct = 1 << 27;
constexpr float kSmallestTile = 32;
constexpr float kLargestTile = 512;
constexpr int kMostTiles = 64;
// A picture is copied through a temporary copy of its scaled size only while
// that copy stays within this many times the picture's own pixels.
constexpr float kLargestTemporaryGrowth = 4;
// Text is rendered no larger than this many pixels high; beyond, it is stretched.
constexpr int kLargestFontPixels = 512;
// How pictures lie in their textures, the offscreen screen's own layout.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;
// Texts keep the other byte order: blended from it onto the screen, their
// edges round as they always have, where a picture's layout would move
// them by up to four steps of a channel.
constexpr Uint32 kTextFormat = SDL_PIXELFORMAT_RGBA32;

SDL_Color multiply(Color3 tint, Color4 color, uint8_t opacity) {
    // Whole-number maths, rounded down: a tint of 200 over a channel of 128 gives 25600 / 255 =
    // 100. A tint of 255 leaves the channel as it is.
    return {static_cast<uint8_t>(tint.r * color.r / 255),
            static_cast<uint8_t>(tint.g * color.g / 255),
            static_cast<uint8_t>(tint.b * color.b / 255),
            static_cast<uint8_t>(color.a * opacity / 255)};
}

SDL_Color withOpacity(Color3 color, uint8_t opacity) {
    return {color.r, color.g, color.b, opacity};
}

// How many pixels one local unit spans along each axis.
float scaleX(const Transform& t) {
    // (a, b) is where the unit step along x ends up, so its length is the scale even when the node
    // is turned. A mirrored node gives a positive scale too.
    return std::hypot(t.a, t.b);
}
float scaleY(const Transform& t) {
    return std::hypot(t.c, t.d);
}

Transform translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

// Turned clockwise by the degrees (y up), after scaling along each axis.
Transform turnedAndScaled(float degrees, Vec2 scale) {
    float radians = degrees * 3.14159265358979f / 180;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // At 90 degrees the x axis (1, 0) goes to (0, -1), which points down with y up: a clockwise
    // quarter turn.
    return {cosine * scale.x, -sine * scale.x, sine * scale.y, cosine * scale.y, 0, 0};
}

// A picture coordinate moved half a pixel inside the picture's edges: the
// software renderer reads the pixel a coordinate names, and one on the far
// edge lies past the last pixel. It also keeps a frame's neighbours in its
// atlas from bleeding in.
float insideTexel(float coordinate, float side) {
    // A side of 1 or less has no room for half a pixel at both ends, and clamp needs its lower
    // bound not above its upper one, so the middle is taken. A side of 64 maps 0 to 0.5 and 64 to
    // 63.5.
    if (side <= 1)
        return side / 2;
    return std::clamp(coordinate, 0.5f, side - 0.5f);
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What decides the pixels of a rendered text. Opacity and the node's own tint and scale are left
// out: they are applied when the texture is drawn, so a fading label keeps one entry.
struct TextKey {
    std::string fontPath;
    int pixels;
    int outlinePixels;
    std::string text;
    uint32_t textColor;
    uint32_t outlineColor;
    // 0 is left, 1 is centred, other values are right. Labels pass their alignment cast to int, so
    // the enum's order has to agree with this.
    int alignment;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        // Equal keys must give equal hashes; different keys may share one, as the defaulted
        // comparison above tells them apart.
        size_t h = std::hash<std::string>()(k.text);
        h = h * 31 + std::hash<std::string>()(k.fontPath);
        h = h * 31 + static_cast<size_t>(k.pixels) * 7 + static_cast<size_t>(k.outlinePixels);
        h = h * 31 + k.textColor;
        return h * 31 + k.outlineColor + static_cast<size_t>(k.alignment);
    }
};

// Blends a tinted or faded picture, `in`, onto the screen's pixels, `out`,
// both of 32-bit ARGB words, mirrored as asked, with the software
// renderer's own arithmetic for such pictures: each channel multiplied by
// the tint and the alpha, then blended, every product divided by 255 and
// rounded down. Clear pixels leave the screen as it is, opaque ones replace
// it, as that arithmetic gives.
void blendTinted(Uint32* out, int outStride, const Uint32* in, int inStride, int width,
                 int height, int flip, SDL_Color tint) {
    bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int row = 0; row < height; ++row) {
        Uint32* to = out + static_cast<ptrdiff_t>(row) * outStride;
        int fromRow = (flip & SDL_FLIP_VERTICAL) != 0 ? height - 1 - row : row;
        const Uint32* from = in + static_cast<ptrdiff_t>(fromRow) * inStride;
        bool mirrored = (flip & SDL_FLIP_HORIZONTAL) != 0;
        for (int column = 0; column < width; ++column) {
            Uint32 p = from[mirrored ? width - 1 - column : column];
            Uint32 a = (p >> 24) * tint.a / 255;
            if (a == 0)
                continue;
            Uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (tinted)
                r = r * tint.r / 255, g = g * tint.g / 255, b = b * tint.b / 255;
            if (a == 255) {
                to[column] = 0xff000000u | (r << 16) | (g << 8) | b;
                continue;
            }
            r = r * a / 255, g = g * a / 255, b = b * a / 255;
            Uint32 q = to[column], rest = 255 - a;
            Uint32 da = a + (q >> 24) * rest / 255;
            Uint32 dr = r + ((q >> 16) & 0xff) * rest / 255;
            Uint32 dg = g + ((q >> 8) & 0xff) * rest / 255;
            Uint32 db = b + (q & 0xff) * rest / 255;
            to[column] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

uint32_t packed(Color4 c) {
    // Red goes in the top byte and alpha in the lowest, so {40, 40, 60, 255} becomes 0x28283CFF.
    // renderLine unpacks in the same order.
    return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
}

struct PictureUpload;

// A part of a picture mirrored at one size.
struct MirroredKey {
    SDL_Texture* source;
    int x, y, width, height;  // the part of the source
    int mirroredWidth, mirroredHeight;
    int flip;
    bool operator==(const MirroredKey&) const = default;
};

struct MirroredKeyHash {
    size_t operator()(const MirroredKey& k) const {
        size_t h = std::hash<const void*>()(k.source);
        for (int part : {k.x, k.y, k.width, k.height, k.mirroredWidth, k.mirroredHeight, k.flip})
            h = h * 31 + static_cast<size_t>(part);
        return h;
    }
};

struct MirroredCopy {
    SDL_Texture* sdl = nullptr;
    uint64_t lastUsed = 0;
};

// The pictures a renderer has made textures of and that are still alive,
// and the mirrored copies made of them.
struct Uploads {
    std::unordered_set<PictureUpload*> live;
    std::unordered_map<MirroredKey, MirroredCopy, MirroredKeyHash> mirrored;

    void dropMirrored(const std::function<bool(const MirroredKey&, const MirroredCopy&)>& drop) {
        std::erase_if(mirrored, [&](const auto& entry) {
            if (!drop(entry.first, entry.second))
                return false;
            if (entry.second.sdl != nullptr)
                SDL_DestroyTexture(entry.second.sdl);
            return true;
        });
    }
};

// A picture's texture in the renderer, owned by the picture: it goes when the
// picture goes. A renderer that goes first frees its textures and leaves the
// uploads empty.
struct PictureUpload : TextureUpload {
    std::shared_ptr<Uploads> owner;
    SDL_Texture* sdl = nullptr;
    bool opaque = false;  // every pixel fully opaque

    ~PictureUpload() override {
        if (sdl == nullptr)
            return;
        owner->dropMirrored([this](const MirroredKey& key, const MirroredCopy&) {
            return key.source == sdl;
        });
        SDL_DestroyTexture(sdl);
        owner->live.erase(this);
    }
};

}  // namespace

struct SdlRenderer::Impl {
    struct TextEntry {
        SDL_Texture* sdl = nullptr;
        int width = 0;
        int height = 0;
        // The value of `frame` when the text was last asked for; dropUnusedTexts measures its age
        // from it.
        uint64_t lastUsed = 0;
    };

    SdlRenderer& owner;
    SDL_Renderer* target;
    Transform toOutput;
    float pixelScale = 1;
    Rect viewport;  // the output pixels the screen covers
    SDL_Rect clip{};  // the viewport in whole pixels
    int outputWidth = 0, outputHeight = 0;
    uint64_t frame = 0;
    std::shared_ptr<Uploads> uploads = std::make_shared<Uploads>();
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;

    // The offscreen screen's pixels, where the renderer draws into them.
    SDL_Surface* screen = nullptr;

    Impl(SdlRenderer& owner, SDL_Renderer* target, SDL_Surface* pixels)
        : owner(owner), target(target) {
        if (pixels != nullptr && pixels->format->format == kPictureFormat)
            screen = pixels;
    }

    ~Impl() {
        uploads->dropMirrored([](const MirroredKey&, const MirroredCopy&) { return true; });
        for (PictureUpload* upload : uploads->live) {
            SDL_DestroyTexture(upload->sdl);
            upload->sdl = nullptr;
        }
        for (auto& [key, entry] : texts)
            SDL_DestroyTexture(entry.sdl);
        for (auto& [key, font] : fonts) {
            if (font != nullptr)
                TTF_CloseFont(font);
        }
    }

    void fitTo(Size visibleSize) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(target, &width, &height);
        ScreenFit fit(visibleSize, {static_cast<float>(width), static_cast<float>(height)});
        toOutput = fit.pointsToOutput();
        pixelScale = fit.scale();
        Rect v = fit.viewport();
        viewport = v;
        outputWidth = width;
        outputHeight = height;
        clip = {static_cast<int>(std::lround(v.minX())), static_cast<int>(std::lround(v.minY())),
                static_cast<int>(std::lround(v.size.width)),
                static_cast<int>(std::lround(v.size.height))};
        SDL_RenderSetClipRect(target, &clip);
    }

    // --- Primitives ---------------------------------------------------------------

    // An opaque picture is one whose every pixel is fully opaque.
    void quad(SDL_Texture* texture, const Transform& t, Rect local, const SDL_FPoint uv[4],
              const SDL_Color colors[4], bool opaquePicture = false) {
        // Corners: top-left, top-right, bottom-left, bottom-right.
        Vec2 corners[4] = {{local.minX(), local.maxY()},
                           {local.maxX(), local.maxY()},
                           {local.minX(), local.minY()},
                           {local.maxX(), local.minY()}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 p = t.apply(corners[i]);
            vertices[i].position = {p.x, p.y};
            vertices[i].color = colors[i];
            vertices[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
        }
        Rect extent = t.applyToRect(local);
        if (!extent.intersects(viewport))
            return;
        // The software renderer scales a picture that reaches past the
        // output's edges through a temporary copy of its whole scaled size,
        // which an extreme screen makes larger than memory. Such a picture,
        // when that copy would outgrow the picture by far, is cut to the
        // screen here and drawn by its triangles.
        bool pastEdges = texture != nullptr && !insideOutput(extent) &&
                         extent.size.width * extent.size.height >
                             kLargestTemporaryGrowth * pictureArea(texture);
        if (!pastEdges && copyUpright(texture, vertices, opaquePicture))
            return;
        if (pastEdges && isUpright(vertices)) {
            cutToClip(vertices);
            float minX = vertices[0].position.x, minY = vertices[0].position.y;
            float maxX = minX, maxY = minY;
            for (const SDL_Vertex& v : vertices) {
                minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
                minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
            }
            extent = {minX, minY, maxX - minX, maxY - minY};
        }
        // The software renderer's triangles overflow its fixed-point sums when
        // a triangle's area times its texture's side grows large: a big quad
        // is drawn as tiles small enough for it.
        int side = 1;
        if (texture != nullptr) {
            int width = 0, height = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
            side = std::max({side, width, height});
        }
        float tile = std::clamp(std::sqrt(kLargestTileProduct / side), kSmallestTile, kLargestTile);
        int across =
            std::clamp(static_cast<int>(std::ceil(extent.size.width / tile)), 1, kMostTiles);
        int down =
            std::clamp(static_cast<int>(std::ceil(extent.size.height / tile)), 1, kMostTiles);
        for (int row = 0; row < down; ++row) {
            for (int column = 0; column < across; ++column) {
                float s0 = static_cast<float>(column) / across,
                      s1 = static_cast<float>(column + 1) / across;
                float t0 = static_cast<float>(row) / down, t1 = static_cast<float>(row + 1) / down;
                SDL_Vertex cell[4] = {between(vertices, s0, t0), between(vertices, s1, t0),
                                      between(vertices, s0, t1), between(vertices, s1, t1)};
                // One triangle a call: given both at once, the software
                // renderer takes an upright quad for a plain rectangle copy
                // and loses a quarter turn of the picture.
                static constexpr int kFirst[3] = {0, 1, 2};
                static constexpr int kSecond[3] = {1, 3, 2};
                SDL_RenderGeometry(target, texture, cell, 4, kFirst, 3);
                SDL_RenderGeometry(target, texture, cell, 4, kSecond, 3);
            }
        }
    }

    static bool same(float a, float b) { return std::abs(a - b) < 1e-3f; }

    static float pictureArea(SDL_Texture* texture) {
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        return static_cast<float>(width) * static_cast<float>(height);
    }

    // True when the quad's edges run along the output's axes.
    static bool isUpright(const SDL_Vertex v[4]) {
        const SDL_FPoint &tl = v[0].position, &tr = v[1].position, &bl = v[2].position;
        return same(tl.y, tr.y) && same(tl.x, bl.x) && same(v[3].position.x, tr.x) &&
               same(v[3].position.y, bl.y);
    }

    // True when the software renderer copies a rectangle of this extent
    // without a temporary copy: when it lies within the output, counted in
    // whole pixels as the renderer counts it.
    bool insideOutput(Rect extent) const {
        int x = static_cast<int>(extent.minX()), y = static_cast<int>(extent.minY());
        int w = static_cast<int>(extent.size.width), h = static_cast<int>(extent.size.height);
        return x >= 0 && y >= 0 && x + w <= outputWidth && y + h <= outputHeight;
    }

    // Cuts an upright quad to the clip rectangle, its picture and colours
    // with it.
    void cutToClip(SDL_Vertex v[4]) const {
        auto along = [](float from, float to, float at) {
            return to == from ? 0.0f : std::clamp((at - from) / (to - from), 0.0f, 1.0f);
        };
        const SDL_FPoint &tl = v[0].position, &tr = v[1].position, &bl = v[2].position;
        float sA = along(tl.x, tr.x, static_cast<float>(clip.x));
        float sB = along(tl.x, tr.x, static_cast<float>(clip.x + clip.w));
        float tA = along(tl.y, bl.y, static_cast<float>(clip.y));
        float tB = along(tl.y, bl.y, static_cast<float>(clip.y + clip.h));
        float s0 = std::min(sA, sB), s1 = std::max(sA, sB);
        float t0 = std::min(tA, tB), t1 = std::max(tA, tB);
        SDL_Vertex cut[4] = {between(v, s0, t0), between(v, s1, t0), between(v, s0, t1),
                             between(v, s1, t1)};
        std::copy(cut, cut + 4, v);
    }

    // An upright quad of one colour whose picture is not turned is drawn as a
    // rectangle copy or fill, many times faster in the software renderer than
    // its triangles. Answers false, drawing nothing, for any other quad.
    bool copyUpright(SDL_Texture* texture, const SDL_Vertex v[4], bool opaquePicture) {
        auto sameColor = [](SDL_Color a, SDL_Color b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        const SDL_FPoint &tl = v[0].position, &tr = v[1].position, &bl = v[2].position;
        bool upright = isUpright(v);
        bool oneColor = sameColor(v[0].color, v[1].color) && sameColor(v[0].color, v[2].color) &&
                        sameColor(v[0].color, v[3].color);
        const SDL_FPoint &uvTl = v[0].tex_coord, &uvTr = v[1].tex_coord, &uvBl = v[2].tex_coord;
        bool pictureUpright = texture == nullptr ||
                              (same(uvTl.y, uvTr.y) && same(uvTl.x, uvBl.x) &&
                               same(v[3].tex_coord.x, uvTr.x) && same(v[3].tex_coord.y, uvBl.y));
        if (!upright || !oneColor || !pictureUpright)
            return false;
        SDL_FRect destination{std::min(tl.x, tr.x), std::min(tl.y, bl.y), std::abs(tr.x - tl.x),
                              std::abs(bl.y - tl.y)};
        SDL_Color c = v[0].color;
        if (texture == nullptr) {
            fillOutput(destination, c);
            return true;
        }
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        float u0 = std::min(uvTl.x, uvTr.x) * width, u1 = std::max(uvTl.x, uvTr.x) * width;
        float v0 = std::min(uvTl.y, uvBl.y) * height, v1 = std::max(uvTl.y, uvBl.y) * height;
        SDL_Rect source{static_cast<int>(std::floor(u0)), static_cast<int>(std::floor(v0)), 0, 0};
        source.w = static_cast<int>(std::ceil(u1)) - source.x;
        source.h = static_cast<int>(std::ceil(v1)) - source.y;
        // Mirrored when the picture runs against the screen along an axis.
        int flip = SDL_FLIP_NONE;
        if ((tl.x > tr.x) != (uvTl.x > uvTr.x))
            flip |= SDL_FLIP_HORIZONTAL;
        if ((tl.y > bl.y) != (uvTl.y > uvBl.y))
            flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // An opaque picture drawn at full opacity replaces what lies below,
        // as blending it would, at a fraction of the cost.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        bool replaces = opaquePicture && c.a == 255 && mode == SDL_BLENDMODE_BLEND;
        if (replaces)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        else if (copyTinted(texture, source, destination, flip, c, mode))
            return true;
        else if (flip != SDL_FLIP_NONE && copyMirrored(texture, source, destination, flip, c))
            return true;
        SDL_RenderCopyExF(target, texture, &source, &destination, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        if (replaces)
            SDL_SetTextureBlendMode(texture, mode);
        return true;
    }

    // True when the rectangle lies within the clip rectangle.
    bool insideClip(const SDL_FRect& rect) const {
        return rect.x >= static_cast<float>(clip.x) && rect.y >= static_cast<float>(clip.y) &&
               rect.x + rect.w <= static_cast<float>(clip.x + clip.w) &&
               rect.y + rect.h <= static_cast<float>(clip.y + clip.h);
    }

    // A tinted or faded picture blended onto the offscreen screen. The
    // software renderer scales such a picture into a temporary copy and
    // blends it through its general path, pixel by pixel; here the same
    // scaling and the same arithmetic give the same pixels, the picture's
    // clear and opaque pixels the short way. Answers false, drawing nothing,
    // where the renderer's own copy serves.
    bool copyTinted(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& destination,
                    int flip, SDL_Color c, SDL_BlendMode mode) {
        bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        if (screen == nullptr || plain || mode != SDL_BLENDMODE_BLEND ||
            !insideClip(destination) || SDL_GetRenderTarget(target) != nullptr)
            return false;
        Uint32 format = 0;
        int access = 0, pictureWidth = 0, pictureHeight = 0;
        SDL_QueryTexture(texture, &format, &access, &pictureWidth, &pictureHeight);
        // The whole pixels the renderer itself gives the destination.
        int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
        int width = static_cast<int>(destination.w), height = static_cast<int>(destination.h);
        if (format != kPictureFormat || access != SDL_TEXTUREACCESS_STREAMING || width <= 0 ||
            height <= 0)
            return false;
        // What is queued lands first: the screen's pixels are blended here.
        SDL_RenderFlush(target);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return false;
        const auto* from = static_cast<const Uint32*>(pixels) +
                           static_cast<ptrdiff_t>(source.y) * (pitch / 4) + source.x;
        int fromStride = pitch / 4;
        SDL_Surface* scaled = nullptr;
        if (width != source.w || height != source.h) {
            SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels, pictureWidth, pictureHeight, 32, pitch, kPictureFormat);
            scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPictureFormat);
            bool made = whole != nullptr && scaled != nullptr &&
                        SDL_SoftStretchLinear(whole, &source, scaled, nullptr) == 0;
            SDL_FreeSurface(whole);
            if (!made) {
                SDL_FreeSurface(scaled);
                SDL_UnlockTexture(texture);
                return false;
            }
            from = static_cast<const Uint32*>(scaled->pixels);
            fromStride = scaled->pitch / 4;
        }
        auto* to = static_cast<Uint32*>(screen->pixels) +
                   static_cast<ptrdiff_t>(y) * (screen->pitch / 4) + x;
        blendTinted(to, screen->pitch / 4, from, fromStride, width, height, flip, c);
        SDL_FreeSurface(scaled);
        SDL_UnlockTexture(texture);
        return true;
    }

    // A plain picture blended mirrored at another size than its own. The
    // software renderer mirrors it into a copy of the screen's layout and
    // blends that copy, which rounds its edges otherwise than blending from
    // the other byte order does, the one such pictures have always been
    // blended from. The mirrored copy is made once in that order and blended
    // from then on while it is drawn every frame. Answers false, drawing
    // nothing, where the renderer's own mirroring serves.
    bool copyMirrored(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& destination,
                      int flip, SDL_Color c) {
        // The whole pixels the renderer itself gives the destination.
        int width = static_cast<int>(destination.w), height = static_cast<int>(destination.h);
        bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        bool resized = width != source.w || height != source.h;
        if (screen == nullptr || !plain || !resized || !insideClip(destination) || width <= 0 ||
            height <= 0)
            return false;
        MirroredKey key{texture, source.x, source.y, source.w, source.h, width, height, flip};
        MirroredCopy& copy = uploads->mirrored[key];
        copy.lastUsed = frame;
        if (copy.sdl == nullptr)
            copy.sdl = mirroredCopy(texture, source, width, height, flip);
        if (copy.sdl == nullptr)
            return false;
        SDL_FRect at{destination.x, destination.y, static_cast<float>(width),
                     static_cast<float>(height)};
        SDL_RenderCopyF(target, copy.sdl, nullptr, &at);
        return true;
    }

    // The part of the picture mirrored at the size, every pixel as the
    // renderer's own mirroring makes it, laid out as texts are.
    SDL_Texture* mirroredCopy(SDL_Texture* texture, const SDL_Rect& source, int width, int height,
                              int flip) {
        SDL_Texture* drawn =
            SDL_CreateTexture(target, kPictureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (drawn == nullptr)
            return nullptr;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        SDL_Texture* drawingInto = SDL_GetRenderTarget(target);
        SDL_Rect wasClipped{};
        SDL_RenderGetClipRect(target, &wasClipped);
        bool made = SDL_SetRenderTarget(target, drawn) == 0;
        if (made) {
            SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(target, &drawMode);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
            SDL_RenderClear(target);
            SDL_SetRenderDrawBlendMode(target, drawMode);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_FRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
            made = SDL_RenderCopyExF(target, texture, &source, &whole, 0, nullptr,
                                     static_cast<SDL_RendererFlip>(flip)) == 0 &&
                   SDL_RenderReadPixels(target, nullptr, kTextFormat, pixels.data(), width * 4) ==
                       0;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderTarget(target, drawingInto);
        SDL_RenderSetClipRect(target, wasClipped.w > 0 ? &wasClipped : nullptr);
        SDL_DestroyTexture(drawn);
        if (!made)
            return nullptr;
        SDL_Texture* copy =
            SDL_CreateTexture(target, kTextFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (copy == nullptr)
            return nullptr;
        SDL_UpdateTexture(copy, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        return copy;
    }

    // Mirrored copies not drawn in this frame or the one before are let go.
    void dropUnusedMirrored() {
        uploads->dropMirrored([this](const MirroredKey&, const MirroredCopy& copy) {
            return copy.lastUsed + 1 < frame;
        });
    }

    // A rectangle of output pixels filled with one colour. An opaque colour
    // replaces what lies below, as blending it would, without the cost of
    // blending each pixel.
    void fillOutput(const SDL_FRect& rect, SDL_Color c) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(target, &mode);
        bool replaces = c.a == 255 && mode == SDL_BLENDMODE_BLEND;
        if (replaces)
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(target, &rect);
        if (replaces)
            SDL_SetRenderDrawBlendMode(target, mode);
    }

    // The vertex at (s, t) of a quad, s from its left edge, t from its top,
    // each 0 to 1.
    static SDL_Vertex between(const SDL_Vertex quad[4], float s, float t) {
        auto mix = [](float a, float b, float f) { return a + (b - a) * f; };
        auto bilinear = [&](auto get) {
            // Mixes along the top edge and the bottom edge by s, then between the two results by
            // t.
            return mix(mix(get(quad[0]), get(quad[1]), s), mix(get(quad[2]), get(quad[3]), s), t);
        };
        auto channel = [&](auto get) {
            // Rounded rather than cut off, so that a value such as 254.99 does not lose a level
            // and show as a seam between tiles.
            return static_cast<uint8_t>(std::lround(
                bilinear([&](const SDL_Vertex& v) { return static_cast<float>(get(v)); })));
        };
        SDL_Vertex v;
        v.position = {bilinear([](const SDL_Vertex& q) { return q.position.x; }),
                      bilinear([](const SDL_Vertex& q) { return q.position.y; })};
        v.tex_coord = {bilinear([](const SDL_Vertex& q) { return q.tex_coord.x; }),
                       bilinear([](const SDL_Vertex& q) { return q.tex_coord.y; })};
        v.color = {channel([](const SDL_Vertex& q) { return q.color.r; }),
                   channel([](const SDL_Vertex& q) { return q.color.g; }),
                   channel([](const SDL_Vertex& q) { return q.color.b; }),
                   channel([](const SDL_Vertex& q) { return q.color.a; })};
        return v;
    }

    void fill(const Transform& t, Rect local, SDL_Color color) {
        // Nothing would be seen of a fully transparent or empty box, so no draw call is spent on
        // it.
        if (color.a == 0 || local.size.width <= 0 || local.size.height <= 0)
            return;
        const SDL_Color colors[4] = {color, color, color, color};
        quad(nullptr, t, local, nullptr, colors);
    }

    void image(SDL_Texture* texture, const Transform& t, Rect local, SDL_Color color) {
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The sizes stay 0 when SDL cannot answer for the texture, and they are divided by below.
        if (width <= 0 || height <= 0)
            return;
        // A texture 100 pixels wide runs from u 0.005 to 0.995, half a pixel inside each edge.
        float u0 = insideTexel(0, width) / width, u1 = insideTexel(width, width) / width;
        float v0 = insideTexel(0, height) / height, v1 = insideTexel(height, height) / height;
        const SDL_FPoint whole[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        const SDL_Color colors[4] = {color, color, color, color};
        quad(texture, t, local, whole, colors);
    }

    // --- Pictures -----------------------------------------------------------------

    // The picture's texture, made from its pixels when they arrive or else
    // the first time it is drawn; none for a picture without pixels. A
    // picture whose pixels are still to come is waited for: a scene is never
    // drawn without a picture that is only late.
    SDL_Texture* pictureTexture(const RefPtr<Texture>& texture) {
        Texture::Content content = texture->getContent();
        if (content == Texture::Content::Unloaded || content == Texture::Content::Loading)
            TextureCache::instance().waitForPixels(*texture);
        if (const PictureUpload* made = ownUpload(*texture))
            return made->sdl;
        return upload(*texture);
    }

    // The texture this renderer made of the picture, if it made one: another
    // renderer's is of no use here.
    const PictureUpload* ownUpload(const Texture& texture) const {
        auto* made = dynamic_cast<const PictureUpload*>(texture.getUpload());
        return made != nullptr && made->owner == uploads ? made : nullptr;
    }

    // Nothing reads the pixels once the texture is made, so they are let go:
    // the texture is their one copy. It is laid out as the offscreen screen
    // is: the software renderer blends a tinted or faded picture many times
    // faster between pictures of that layout, to the same pixels.
    SDL_Texture* upload(Texture& texture) {
        if (!texture.hasPixels())
            return nullptr;
        int width = texture.getPixelWidth(), height = texture.getPixelHeight();
        // Offscreen, the renderer reads the pixels of tinted pictures itself.
        int access = screen != nullptr ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* sdl = SDL_CreateTexture(target, kPictureFormat, access, width, height);
        if (sdl == nullptr)
            return nullptr;
        std::vector<uint8_t> laidOut(texture.getPixels().size());
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, texture.getPixels().data(),
                          width * 4, kPictureFormat, laidOut.data(), width * 4);
        SDL_UpdateTexture(sdl, nullptr, laidOut.data(), width * 4);
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        auto made = std::make_unique<PictureUpload>();
        made->owner = uploads;
        made->sdl = sdl;
        made->opaque = everyPixelOpaque(texture);
        uploads->live.insert(made.get());
        texture.setUpload(std::move(made));
        texture.releasePixels();
        return sdl;
    }

    void drawSprite(const Sprite& sprite, const Transform& t, Color3 color, uint8_t opacity) {
        const RefPtr<Texture>& texture = sprite.getTexture();
        Size content = sprite.getContentSize();
        if (sprite.isMissing()) {
            drawPlaceholder(t, content, sprite.getPictureName(), color, opacity);
            return;
        }
        if (!texture)
            return;
        SDL_Texture* sdl = nullptr;
        if (texture->getPixelWidth() > 0 && texture->getPixelHeight() > 0)
            sdl = pictureTexture(texture);
        const bool opaque = isOpaque(texture.get());
        if (sdl == nullptr) {
            if (!texture->hasPixels())
                drawPlaceholder(t, content, sprite.getPictureName(), color, opacity);
            return;
        }

        Rect rect = pictureRect(sprite);
        bool rotated = false;
        if (const auto& frame = sprite.getSpriteFrame())
            rotated = frame->isRotated();
        float w = rect.size.width, h = rect.size.height;
        Rect local = pictureBox(sprite);

        // The picture's own coordinates of each corner (x right, y down),
        // mirrored as asked, then where they lie in the texture.
        Vec2 picture[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        SDL_FPoint uv[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 p = picture[i];
            if (sprite.isFlippedX())
                p.x = w - p.x;
            if (sprite.isFlippedY())
                p.y = h - p.y;
            p = {insideTexel(p.x, w), insideTexel(p.y, h)};
            // Stored a quarter turn clockwise: the picture's top edge runs
            // down the right side of its place in the texture.
            Vec2 inTexture = rotated ? Vec2{rect.minX() + h - p.y, rect.minY() + p.x}
                                     : Vec2{rect.minX() + p.x, rect.minY() + p.y};
            uv[i] = {inTexture.x / texture->getPixelWidth(),
                     inTexture.y / texture->getPixelHeight()};
        }
        SDL_Color c = withOpacity(color, opacity);
        const SDL_Color colors[4] = {c, c, c, c};
        quad(sdl, t, local, uv, colors, opaque);
    }

    // The part of its texture a sprite shows, in the texture's pixels.
    static Rect pictureRect(const Sprite& sprite) {
        if (const auto& frame = sprite.getSpriteFrame())
            return frame->getRect();
        const RefPtr<Texture>& texture = sprite.getTexture();
        return {0, 0, static_cast<float>(texture->getPixelWidth()),
                static_cast<float>(texture->getPixelHeight())};
    }

    // Where a sprite's picture lies in its own coordinates: centred in its
    // content, moved by its frame's offset.
    static Rect pictureBox(const Sprite& sprite) {
        Size content = sprite.getContentSize();
        Rect rect = pictureRect(sprite);
        Vec2 offset;
        if (const auto& frame = sprite.getSpriteFrame())
            offset = frame->getOffset();
        float w = rect.size.width, h = rect.size.height;
        Vec2 centre{content.width / 2 + offset.x, content.height / 2 + offset.y};
        return {centre.x - w / 2, centre.y - h / 2, w, h};
    }

    static bool everyPixelOpaque(const Texture& texture) {
        const auto& pixels = texture.getPixels();
        for (size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] != 255)
                return false;
        }
        return !pixels.empty();
    }

    // Known once the picture is in the renderer: until then it is blended.
    bool isOpaque(const Texture* texture) const {
        const PictureUpload* made = ownUpload(*texture);
        return made != nullptr && made->opaque;
    }

    void drawPlaceholder(const Transform& t, Size box, const std::string& name, Color3 color,
                         uint8_t opacity) {
        drawLabelledBox(t, box, kPlaceholderFill, kPlaceholderBorder, baseName(name), color,
                        opacity);
    }

    // A filled box with a border and a line of text inside, shrunk to fit.
    void drawLabelledBox(const Transform& t, Size box, Color3 fillColor, Color3 borderColor,
                         const std::string& label, Color3 tint, uint8_t opacity) {
        if (box.width <= 0 || box.height <= 0)
            return;
        SDL_Color inside = multiply(tint, {fillColor.r, fillColor.g, fillColor.b, 255}, opacity);
        SDL_Color border =
            multiply(tint, {borderColor.r, borderColor.g, borderColor.b, 255}, opacity);
        fill(t, {0, 0, box.width, box.height}, inside);
        // The border's pixel width turned into local units: at a scale of 0.5 it is 2 / 0.5 = 4
        // units. The floor of 1e-3 avoids dividing by zero for a node scaled to nothing, and half
        // the box is the most a border may take.
        float bx = std::min(kPlaceholderBorderPixels / std::max(scaleX(t), 1e-3f), box.width / 2);
        float by = std::min(kPlaceholderBorderPixels / std::max(scaleY(t), 1e-3f), box.height / 2);
        fill(t, {0, 0, box.width, by}, border);
        fill(t, {0, box.height - by, box.width, by}, border);
        fill(t, {0, 0, bx, box.height}, border);
        fill(t, {box.width - bx, 0, bx, box.height}, border);

        if (label.empty())
            return;
        // Rendered at a fixed size in its own colour, so boxes with the same name share one
        // texture. The white passed to image below leaves that colour alone and adds the opacity.
        TextEntry* text = renderedText({SdlRenderer::kFallbackFont, kPlaceholderFontPixels, 0,
                                        label, packed(kPlaceholderText), 0, 1});
        if (text == nullptr)
            return;
        // At its own pixel size, shrunk to fit inside the border.
        float w = text->width / std::max(scaleX(t), 1e-3f);
        float h = text->height / std::max(scaleY(t), 1e-3f);
        // 4 * bx is a border and an equally wide gap on both sides. In a box of 100x50 at scale 1
        // a text of 192x16 has room min(92 / 192, 42 / 16) = 0.48 and is drawn 92 wide.
        float room = std::min((box.width - 4 * bx) / w, (box.height - 4 * by) / h);
        // A box thinner than its borders and gaps shows no text.
        if (room <= 0)
            return;
        float shrink = std::min(1.0f, room);
        w *= shrink;
        h *= shrink;
        image(text->sdl, t, {(box.width - w) / 2, (box.height - h) / 2, w, h},
              {255, 255, 255, opacity});
    }

    // --- Text -----------------------------------------------------------------------

    TTF_Font* font(const std::string& path, int pixels, int outline) {
        auto key = std::make_tuple(path, pixels, outline);
        auto found = fonts.find(key);
        if (found != fonts.end())
            return found->second;
        TTF_Font* opened = TTF_OpenFont(path.c_str(), pixels);
        // The outline width is a setting of the open font, so the plain and the outlined face are
        // opened separately and cached under separate keys.
        if (opened != nullptr && outline > 0)
            TTF_SetFontOutline(opened, outline);
        // Stored even when null, so a missing font file is tried once and not at each text.
        fonts[key] = opened;
        return opened;
    }

    // One line as a surface, the outline under the text; none for an empty line.
    SDL_Surface* renderLine(const TextKey& key, TTF_Font* face, TTF_Font* outlineFace,
                            std::string_view line) {
        // The caller tells an empty line by the null and leaves room for it. A surface that is
        // returned belongs to the caller.
        if (line.empty())
            return nullptr;
        std::string text(line);
        auto color = [](uint32_t c) {
            return SDL_Color{static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                             static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
        };
        SDL_Surface* inner = TTF_RenderUTF8_Blended(face, text.c_str(), color(key.textColor));
        if (inner == nullptr || outlineFace == nullptr)
            return inner;
        SDL_Surface* outer =
            TTF_RenderUTF8_Blended(outlineFace, text.c_str(), color(key.outlineColor));
        // If the outline fails, the line is still shown without it.
        if (outer == nullptr)
            return inner;
        SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
        // The outlined glyphs reach outlinePixels further on each side, so the plain text is moved
        // in by that much to sit in the middle.
        SDL_Rect at{key.outlinePixels, key.outlinePixels, inner->w, inner->h};
        SDL_BlitSurface(inner, nullptr, outer, &at);
        SDL_FreeSurface(inner);
        return outer;
    }

    TextEntry* renderedText(const TextKey& key) {
        auto found = texts.find(key);
        if (found != texts.end()) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        TTF_Font* face = font(key.fontPath, key.pixels, 0);
        if (face == nullptr && key.fontPath != SdlRenderer::kFallbackFont)
            face = font(SdlRenderer::kFallbackFont, key.pixels, 0);
        if (face == nullptr)
            return nullptr;
        TTF_Font* outlineFace = nullptr;
        if (key.outlinePixels > 0) {
            outlineFace = font(key.fontPath, key.pixels, key.outlinePixels);
            if (outlineFace == nullptr)
                outlineFace = font(SdlRenderer::kFallbackFont, key.pixels, key.outlinePixels);
        }

        std::vector<SDL_Surface*> lines;
        int width = 0, height = 0;
        int emptyLine = TTF_FontLineSkip(face) + 2 * key.outlinePixels;
        size_t start = 0;
        while (true) {
            size_t end = key.text.find('\n', start);
            std::string_view line(key.text.data() + start,
                                  (end == std::string::npos ? key.text.size() : end) - start);
            SDL_Surface* surface = renderLine(key, face, outlineFace, line);
            lines.push_back(surface);
            width = std::max(width, surface ? surface->w : 0);
            height += surface ? surface->h : emptyLine;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        TextEntry entry;
        SDL_Surface* canvas =
            width > 0 && height > 0
                ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextFormat)
                : nullptr;
        if (canvas != nullptr) {
            SDL_FillRect(canvas, nullptr, 0);
            int y = 0;
            for (SDL_Surface* line : lines) {
                if (line == nullptr) {
                    y += emptyLine;
                    continue;
                }
                int x = key.alignment == 0   ? 0
                        : key.alignment == 1 ? (width - line->w) / 2
                                             : width - line->w;
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
                SDL_Rect at{x, y, line->w, line->h};
                SDL_BlitSurface(line, nullptr, canvas, &at);
                y += line->h;
            }
            entry.sdl =
                SDL_CreateTexture(target, kTextFormat, SDL_TEXTUREACCESS_STATIC, width, height);
            if (entry.sdl != nullptr) {
                SDL_UpdateTexture(entry.sdl, nullptr, canvas->pixels, canvas->pitch);
                SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
            }
            entry.width = width;
            entry.height = height;
            SDL_FreeSurface(canvas);
        }
        for (SDL_Surface* line : lines) {
            if (line != nullptr)
                SDL_FreeSurface(line);
        }
        if (entry.sdl == nullptr)
            return nullptr;
        entry.lastUsed = frame;
        return &(texts[key] = entry);
    }

    void dropUnusedTexts() {
        std::erase_if(texts, [this](auto& entry) {
            // A text last drawn in frame 10 is kept through frame 130 and destroyed in frame 131.
            if (frame - entry.second.lastUsed <= kTextUnusedFrames)
                return false;
            SDL_DestroyTexture(entry.second.sdl);
            return true;
        });
    }

    void drawLabel(const Label& label, const Transform& t) {
        Size box = label.getContentSize();
        if (label.getString().empty() || box.width <= 0 || box.height <= 0)
            return;
        // Rendered for the screen's scale; the node's own scale stretches it,
        // so that a label growing in an action is not rendered anew each frame.
        int pixels = std::clamp(static_cast<int>(std::lround(label.getFontSize() * pixelScale)), 1,
                                kLargestFontPixels);
        // The outline follows the screen's scale like the font: a width of 3 at a scale of 0.5 is
        // 1.5, rounded to 2 pixels. A negative width counts as 0.
        int outline =
            static_cast<int>(std::lround(std::max(0, label.getOutlineWidth()) * pixelScale));
        std::string path = label.hasFont() ? label.getFontPath() : SdlRenderer::kFallbackFont;
        TextEntry* text =
            renderedText({path, pixels, outline, label.getString(), packed(label.getTextColor()),
                          packed(label.getOutlineColor()), static_cast<int>(label.getAlignment())});
        if (text == nullptr)
            return;
        // The font's own measure of the label can differ from the rendered
        // glyphs by a pixel or, with the fallback font, by more: the text is
        // fitted to the box the layout counted on.
        image(text->sdl, t, {0, 0, box.width, box.height},
              withOpacity(label.getColor(), label.getOpacity()));
    }

    // --- Skeletons ----------------------------------------------------------------------

    // Each part's region of its atlas page, where the animation puts it now,
    // in drawing order; a part whose picture is missing is a labelled box.
    void drawSkeleton(const SkeletonNode& skeleton, const Transform& t) {
        const SkeletonData& data = skeleton.getSkeletonData();
        Color3 tint = skeleton.getColor();
        uint8_t opacity = skeleton.getOpacity();
        if (data.parts.empty()) {
            // The box carries the name of the animation on track 0, or "skeleton" when there is
            // none.
            std::string name = skeleton.getCurrentAnimationName(0);
            drawLabelledBox(t, skeleton.getContentSize(), kSkeletonFill, kSkeletonBorder,
                            name.empty() ? "skeleton" : name, tint, opacity);
            return;
        }
        // The node's box starts at the skeleton box's lower-left corner.
        Vec2 origin{-data.bounds.origin.x, -data.bounds.origin.y};
        const auto& textures = skeleton.getPageTextures();
        SDL_Color c = withOpacity(tint, opacity);
        const SDL_Color colors[4] = {c, c, c, c};
        for (const PartPose& pose : skeleton.getCurrentPose()) {
            // The indices of the part and its region are used unchecked, so the pose and the data
            // must belong together; the region's page is checked below.
            const SkeletonPart& part = data.parts[static_cast<size_t>(pose.part)];
            const AtlasRegion& region = data.regions[static_cast<size_t>(part.region)];
            // The transforms apply from right to left: the part's anchor is moved to the origin,
            // the part is scaled and turned about it, then carried to its posed position. A part
            // of 40x20 anchored at its middle is first moved by (-20, -10).
            Size size = part.size;
            Transform placed =
                t * translation(origin.x + pose.position.x, origin.y + pose.position.y) *
                turnedAndScaled(pose.rotation, pose.scale) *
                translation(-part.anchor.x * size.width, -part.anchor.y * size.height);
            // A negative page becomes a huge number when cast, fails the comparison and counts as
            // no texture.
            const Texture* texture = static_cast<size_t>(region.page) < textures.size()
                                         ? textures[static_cast<size_t>(region.page)].get()
                                         : nullptr;
            Rect r = region.bounds;
            bool drawable = texture != nullptr && r.size.width > 0 && r.size.height > 0;
            // Once drawn, the page's pixels are the renderer's texture alone.
            SDL_Texture* sdl =
                drawable ? pictureTexture(textures[static_cast<size_t>(region.page)]) : nullptr;
            if (sdl == nullptr) {
                // A page that has pixels but got no SDL texture leaves the part out instead of
                // showing a box.
                if (!drawable || !texture->hasPixels())
                    drawPlaceholder(placed, size, part.name, tint, opacity);
                continue;
            }
            float pw = static_cast<float>(texture->getPixelWidth());
            float ph = static_cast<float>(texture->getPixelHeight());
            // The inset is measured inside the region, then moved to its place: a region 64 wide
            // at x 128 of a 1024 page runs from 128.5 / 1024 to 191.5 / 1024. The quad below
            // stretches it to the part's own size.
            float u0 = (r.minX() + insideTexel(0, r.size.width)) / pw;
            float u1 = (r.minX() + insideTexel(r.size.width, r.size.width)) / pw;
            float v0 = (r.minY() + insideTexel(0, r.size.height)) / ph;
            float v1 = (r.minY() + insideTexel(r.size.height, r.size.height)) / ph;
            const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
            quad(sdl, placed, {0, 0, size.width, size.height}, uv, colors);
        }
    }

    // --- Layers and nodes -----------------------------------------------------------

    void drawGradient(const GradientLayer& layer, const Transform& t) {
        Size box = layer.getContentSize();
        Vec2 d = layer.getDirection();
        float length = d.length();
        d = length > 0 ? d / length : Vec2{0, -1};
        // Each point's place along the direction, 0 at the start edge, 1 at the end.
        float reach = (std::abs(d.x) * box.width + std::abs(d.y) * box.height) / 2;
        Color4 a = layer.getStartColor(), b = layer.getEndColor();
        auto colorAt = [&](Vec2 local) {
            Vec2 p = local - Vec2{box.width / 2, box.height / 2};
            float f = reach > 0
                          ? std::clamp((p.x * d.x + p.y * d.y + reach) / (2 * reach), 0.0f, 1.0f)
                          : 0.0f;
            auto mix = [f](uint8_t x, uint8_t y) {
                return static_cast<uint8_t>(std::lround(x + (y - x) * f));
            };
            Color4 c{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
            return multiply(layer.getColor(), c, layer.getOpacity());
        };
        if (box.width <= 0 || box.height <= 0)
            return;
        bool upright = t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0;
        if (upright && (d.x == 0 || d.y == 0)) {
            drawGradientBands(t, box, d.x == 0, colorAt);
            return;
        }
        Vec2 corners[4] = {{0, box.height}, {box.width, box.height}, {0, 0}, {box.width, 0}};
        SDL_Color colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = colorAt(corners[i]);
        quad(nullptr, t, {0, 0, box.width, box.height}, nullptr, colors);
    }

    // An upright gradient that changes along one of the output's axes, drawn
    // as one fill for each row (or column) of pixels, each of the colour at
    // the pixels' centres: the software renderer fills a row far faster than
    // it shades triangles.
    template <class ColorAt>
    void drawGradientBands(const Transform& t, Size box, bool rows, const ColorAt& colorAt) {
        Rect extent = t.applyToRect({0, 0, box.width, box.height});
        // The pixels whose centres lie inside, as a triangle covers them.
        int x0 = std::max(clip.x, static_cast<int>(std::lround(extent.minX())));
        int x1 = std::min(clip.x + clip.w, static_cast<int>(std::lround(extent.maxX())));
        int y0 = std::max(clip.y, static_cast<int>(std::lround(extent.minY())));
        int y1 = std::min(clip.y + clip.h, static_cast<int>(std::lround(extent.maxY())));
        if (x0 >= x1 || y0 >= y1)
            return;
        int from = rows ? y0 : x0, to = rows ? y1 : x1;
        for (int band = from; band < to; ++band) {
            float centre = static_cast<float>(band) + 0.5f;
            Vec2 local = rows ? Vec2{0, (centre - t.ty) / t.d} : Vec2{(centre - t.tx) / t.a, 0};
            SDL_Color c = colorAt(local);
            if (c.a == 0)
                continue;
            SDL_FRect rect = rows ? SDL_FRect{static_cast<float>(x0), static_cast<float>(band),
                                              static_cast<float>(x1 - x0), 1}
                                  : SDL_FRect{static_cast<float>(band), static_cast<float>(y0), 1,
                                              static_cast<float>(y1 - y0)};
            fillOutput(rect, c);
        }
    }

    void drawParticles(const ParticleSystem& system, const Transform& t) {
        const RefPtr<Texture>& texture = system.getTexture();
        SDL_Texture* sdl = texture ? pictureTexture(texture) : nullptr;
        // The mixer of the software renderer knows no premultiplied blending;
        // such particles mix as plain ones.
        SDL_BlendMode blend =
            system.getBlendMode() == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // Textured quads follow the texture's blend mode and plain fills the renderer's, so both
        // are set.
        if (sdl != nullptr)
            SDL_SetTextureBlendMode(sdl, blend);
        SDL_SetRenderDrawBlendMode(target, blend);
        Size box = system.getContentSize();
        Vec2 anchor = system.getAnchorPoint();
        // Particle positions count from the anchor's place inside the node's box.
        Vec2 source{anchor.x * box.width, anchor.y * box.height};
        Color3 tint = system.getColor();
        auto channel = [](float value, uint8_t scale) {
            return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * scale));
        };
        for (const auto& particle : system.getParticles()) {
            float half = particle.size / 2;
            // A particle shrunk to nothing would make an empty or inverted quad.
            if (half <= 0)
                continue;
            Vec2 at = source + particle.position;
            // The particle's 0 to 1 channels are scaled by the node's tint: 0.5 under a tint of
            // 200 is 100. Alpha also takes the opacity: 0.8 is 204, and at opacity 128 that
            // becomes 102.
            SDL_Color c{
                channel(particle.color.r, tint.r), channel(particle.color.g, tint.g),
                channel(particle.color.b, tint.b),
                static_cast<uint8_t>(channel(particle.color.a, 255) * system.getOpacity() / 255)};
            Rect local{at.x - half, at.y - half, particle.size, particle.size};
            if (sdl != nullptr)
                image(sdl, t, local, c);
            else
                fill(t, local, c);
        }
        // Both modes go back to plain blending, which the other nodes count on; a sprite may use
        // the same texture.
        if (sdl != nullptr)
            SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    }

    void drawContent(Node& node, const Transform& t) {
        // The first matching type wins, so a type derived from another in this chain has to be
        // tested before its base.
        if (auto* button = dynamic_cast<Button*>(&node)) {
            const Sprite* picture = button->getShownPicture();
            if (picture == nullptr)
                return;
            Size box = button->getContentSize();
            Size own = picture->getContentSize();
            // The picture keeps its own size in the middle of the button: 80x30 in a box of 100x40
            // is moved by (10, 5). Colour and opacity are the button's, not the picture's.
            Transform centred =
                t * translation((box.width - own.width) / 2, (box.height - own.height) / 2);
            drawSprite(*picture, centred, button->getColor(), button->getOpacity());
        } else if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
            drawSprite(*sprite, t, sprite->getColor(), sprite->getOpacity());
        } else if (auto* label = dynamic_cast<Label*>(&node)) {
            drawLabel(*label, t);
        } else if (dynamic_cast<ColorLayer*>(&node) != nullptr) {
            Size box = node.getContentSize();
            fill(t, {0, 0, box.width, box.height}, withOpacity(node.getColor(), node.getOpacity()));
        } else if (auto* gradient = dynamic_cast<GradientLayer*>(&node)) {
            drawGradient(*gradient, t);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(&node)) {
            drawParticles(*particles, t);
        } else if (auto* skeleton = dynamic_cast<SkeletonNode*>(&node)) {
            drawSkeleton(*skeleton, t);
        } else {
            // Other nodes draw themselves with this renderer and the transform worked out here.
            node.draw(owner, t, node.getOpacity());
        }
    }

    // Calls visit(node, transform) for each visible node of the tree in
    // drawing order: children below z 0, the node, then the other children.
    template <class Visit>
    static void inDrawingOrder(Node& node, const Transform& parent, const Visit& visit) {
        if (!node.isVisible())
            return;
        Transform t = parent * node.nodeToParentTransform();
        const auto& children = node.getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            inDrawingOrder(*children[i], t, visit);
        visit(node, t);
        for (; i < children.size(); ++i)
            inDrawingOrder(*children[i], t, visit);
    }

    // The tree drawn from the last node in drawing order whose opaque colour
    // or picture fills the whole screen: nothing before it would be seen.
    void drawScreen(Node& root, const Transform& t) {
        const Node* cover = nullptr;
        inDrawingOrder(root, t, [&](Node& node, const Transform& at) {
            if (coversScreen(node, at))
                cover = &node;
        });
        inDrawingOrder(root, t, [&](Node& node, const Transform& at) {
            if (&node == cover)
                cover = nullptr;
            if (cover == nullptr)
                drawContent(node, at);
        });
    }

    // True for an opaque colour layer or picture at full opacity that fills
    // the screen.
    bool coversScreen(const Node& node, const Transform& t) const {
        bool opaque = false;
        Size box = node.getContentSize();
        Rect drawn{0, 0, box.width, box.height};
        if (dynamic_cast<const ColorLayer*>(&node) != nullptr) {
            opaque = node.getOpacity() == 255;
        } else if (auto* gradient = dynamic_cast<const GradientLayer*>(&node)) {
            opaque = node.getOpacity() == 255 && gradient->getStartColor().a == 255 &&
                     gradient->getEndColor().a == 255;
        } else if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
            opaque = node.getOpacity() == 255 && !sprite->isMissing() && sprite->getTexture() &&
                     isOpaque(sprite->getTexture().get());
            if (opaque)
                drawn = pictureBox(*sprite);
        }
        if (!opaque || t.b != 0 || t.c != 0)
            return false;
        Rect extent = t.applyToRect(drawn);
        return extent.minX() <= static_cast<float>(clip.x) &&
               extent.minY() <= static_cast<float>(clip.y) &&
               extent.maxX() >= static_cast<float>(clip.x + clip.w) &&
               extent.maxY() >= static_cast<float>(clip.y + clip.h);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* target) : SdlRenderer(target, nullptr) {}

SdlRenderer::SdlRenderer(OffscreenSurface& surface)
    : SdlRenderer(surface.renderer(), surface.pixels()) {}

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* pixels)
    : impl_(std::make_unique<Impl>(*this, target, pixels)) {
    TTF_Init();
    // Decoded pixels become textures at once, never waiting beside them for
    // a first drawing.
    TextureCache::instance().setPixelReceiver([this](Texture& texture) { impl_->upload(texture); });
}

SdlRenderer::~SdlRenderer() {
    TextureCache::instance().setPixelReceiver(nullptr);
    impl_.reset();
    TTF_Quit();
}

void SdlRenderer::drawFrame(Director& director) {
    SDL_Renderer* target = impl_->target;
    ++impl_->frame;
    SDL_RenderSetClipRect(target, nullptr);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    impl_->fitTo(director.getVisibleSize());

    Scene* shown = director.getRunningScene();
    if (director.isInTransition() && director.fadeProgress() < 0.5f)
        shown = director.getOutgoingScene();
    float cover = director.fadeCover();
    bool coveredWhole = std::lround(cover * 255) >= 255;
    if (shown != nullptr && !coveredWhole)
        impl_->drawScreen(*shown, impl_->toOutput);
    if (cover > 0) {
        Size visible = director.getVisibleSize();
        fillRect({0, 0, visible.width, visible.height},
                 {0, 0, 0, static_cast<uint8_t>(std::lround(cover * 255))});
    }
    impl_->dropUnusedTexts();
    impl_->dropUnusedMirrored();
}

void SdlRenderer::fillRect(Rect points, Color4 color) {
    // Takes points of the visible screen, not the local units of the node that calls it.
    impl_->fill(impl_->toOutput, points, {color.r, color.g, color.b, color.a});
}

void SdlRenderer::drawText(const std::string& text, Rect points, int fontSize, Color4 color) {
    int pixels = std::clamp(static_cast<int>(std::lround(fontSize * impl_->pixelScale)), 1,
                            kLargestFontPixels);
    // The colour is part of the rendered text, so a new colour makes a new entry, and the texture
    // is drawn with plain white below.
    Impl::TextEntry* rendered =
        impl_->renderedText({kFallbackFont, pixels, 0, text, packed(color), 0, 1});
    if (rendered == nullptr)
        return;
    // Back from pixels to points: 90 pixels at a scale of 1.5 are 60 points. The text is centred
    // on the rectangle and neither shrunk nor cut to it.
    float w = rendered->width / impl_->pixelScale, h = rendered->height / impl_->pixelScale;
    impl_->image(rendered->sdl, impl_->toOutput,
                 {points.midX() - w / 2, points.midY() - h / 2, w, h}, {255, 255, 255, 255});
}

}  // namespace engine::desktop
