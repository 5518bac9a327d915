// What the Cairo and the GDI+ rasters share: premultiplied pixels (both keep 0xAARRGGBB words
// with the colour multiplied by alpha, the same bytes in memory), spans clipped in 64-bit
// arithmetic, and the check that a PNG file is whole before it is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultiplied);

// A premultiplied pixel with each channel multiplied by the tint's.
uint32_t tint(uint32_t premultiplied, uint32_t tintArgb);

// Half-open pixel span [lo, hi) of a start and a length, cut to [0, limit).
struct Span {
    int lo, hi;
    bool empty() const { return hi <= lo; }
};
Span clipSpan(int64_t start, int64_t length, int limit);

// The file's bytes when it is a whole PNG: the signature, a header chunk first with sides from
// 1 to maxTextureSide, at most maxPngBytes long, every chunk complete with its checksum right, and
// the end chunk last. Nothing otherwise, so a cut or damaged file is refused whichever decoder
// would follow.
std::optional<std::string> readWholePng(const std::string& path);

}  // namespace standin
