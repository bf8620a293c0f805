// Decoding what the program wrote or offered, with the decoders a user's
// other programs would use: libjpeg for its JPEG files, Qt's for the
// clipboard's PNG and BMP, the byte-exact reader for its BMP files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Image.h"
#include "fakes/JpegReader.h"  // DecodeJpeg

namespace vorneka::e2e {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

// PNG, BMP and the other formats Qt reads; nullopt when it cannot.
std::optional<Image> DecodeWithQt(const std::vector<std::uint8_t>& bytes);

// Writes picture as a PNG file; false when it cannot.
bool SavePng(const Image& picture, const std::filesystem::path& file);

// What the clipboard's owner on display offers, as xclip reads it: the
// list of targets, or the bytes of one target.
std::string ClipboardTargets(const std::string& display);
std::vector<std::uint8_t> ClipboardBytes(const std::string& display, const std::string& target);

}  // namespace vorneka::e2e
