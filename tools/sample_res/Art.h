#pragma once

// The sample's look, shared by every kind of picture: round buttons,
// signboards, named shapes, the meadow and the sea, garments and the like.

#include <string_view>

#include "Canvas.h"

namespace sample {

// The palette the sample's pictures are drawn in.
namespace palette {
inline const Color kSkyTop = Color::hex(0x7cc8f8);
inline const Color kSkyBottom = Color::hex(0xd8f1ff);
inline const Color kGrass = Color::hex(0x7cc95a);
inline const Color kGrassDark = Color::hex(0x4f9a3a);
inline const Color kWood = Color::hex(0xc98b4e);
inline const Color kCream = Color::hex(0xfff6df);
inline const Color kOrange = Color::hex(0xffa630);
inline const Color kBlue = Color::hex(0x3d8ff0);
inline const Color kGreen = Color::hex(0x56c23a);
inline const Color kRed = Color::hex(0xf0524f);
inline const Color kPink = Color::hex(0xff79b0);
inline const Color kPurple = Color::hex(0x9a5bd8);
inline const Color kYellow = Color::hex(0xffd23f);
inline const Color kWhite = Color::hex(0xffffff);
inline const Color kInk = Color::hex(0x3b2a20);
}  // namespace palette

// A round button filling the canvas: a glossy disc with the emoji on it.
void roundButton(Canvas& c, Color face, char32_t emoji);
// The same with a drawn arrow pointing left instead of an emoji.
void arrowButton(Canvas& c, Color face);
// A rounded signboard filling the canvas with a line of text and an emoji above it.
void signboard(Canvas& c, Color face, std::string_view text, char32_t emoji);
// A wide rounded button with a line of text.
void textButton(Canvas& c, Color face, std::string_view text);

// One of the named shapes ("circle", "square", "triangle", "rectangle", "star",
// "heart", "oval", "diamond", "pentagon", "hexagon", "parallelogram") in the box.
void namedShape(Canvas& c, std::string_view name, Color color, double x, double y, double w,
                double h, double outline);

// The meadow behind most scenes: sky, sun, clouds and rolling hills.
void meadow(Canvas& c);
// The sea behind the ocean words.
void seaBed(Canvas& c);

// A garment, drawn white so that a tint shows: "shirt", "short", "socks", "sandal".
void garment(Canvas& c, std::string_view kind, Color color, int pattern = 0);

}  // namespace sample
