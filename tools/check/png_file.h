// An icon file held to what the game's texture loader takes: PNG's structure, read here, then
// the pixels, decoded whole by the platform's own decoder (png_decoder.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zcheck {

// The largest side the game's loader takes.
constexpr std::uint32_t largestIconSide = 8192;

struct PngFile {
    std::string problem;                  // why it gives no texture, or empty
    std::uint32_t width = 0, height = 0;  // from its header, when it has no problem
};

// The first fault of the file's structure: its signature, a header chunk with sides from 1 to
// largestIconSide and a bit depth, colour type and methods PNG has, every chunk whole with a
// right checksum, a palette before the image data where the colour type needs one, image data
// and the end chunk; then whether its pixels decode.
PngFile readPngFile(std::string_view bytes);

}  // namespace zcheck
