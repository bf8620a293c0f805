// The program's pictures as pixels and the application icon as PNG files.
// The PNG files are drawn by resources/draw, committed beside it and compiled
// into this library, so the program carries no loose picture files; each
// picture is decoded once, on first use.
#pragma once

#include <span>

#include "core/Image.h"

namespace vorneka::pictures {

// 587 x 293, straight alpha: the black rounded panel with the overlay's
// instructions; transparent outside its rounded corners.
const Image& Hint();

// 173 x 60, opaque: the vertical gradient behind the dialogs' titles.
const Image& Banner();

// 48 x 48 with alpha: the monitor motif of the dialogs (the icon's 48 size).
const Image& ProgramPicture();

// 16 x 16 with alpha: the tray picture (the icon's 16 size).
const Image& TrayPicture();

// The application icon's PNG file at 16, 32, 48 or 256 pixels; an empty span
// for any other size.
std::span<const unsigned char> IconPng(int size);

}  // namespace vorneka::pictures
