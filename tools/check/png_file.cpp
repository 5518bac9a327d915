// PNG's structure read as the PE reader reads an image: every read checked against the file's
// end, the first fault named in the words a player reads.
#include "tools/check/png_file.h"

#include "tools/check/png_decoder.h"

namespace zcheck {

namespace {

constexpr std::string_view signature = "\x89PNG\r\n\x1A\n";
constexpr std::size_t headerBytes = 13;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// CRC-32 as PNG's chunks carry it, four bits at a time.
std::uint32_t checksum(std::string_view bytes) {
    static constexpr std::uint32_t nibbles[16] = {0x00000000, 0x1DB71064, 0x3B6E20C8, 0x26D930AC,
                                                  0x76DC4190, 0x6B6B51F4, 0x4DB26158, 0x5005713C,
                                                  0xEDB88320, 0xF00F9344, 0xD6D6A3E8, 0xCB61B38C,
                                                  0x9B64C2B0, 0x86D3D2D4, 0xA00AE278, 0xBDBDF21C};
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        crc = nibbles[crc & 15] ^ (crc >> 4);
        crc = nibbles[crc & 15] ^ (crc >> 4);
    }
    return ~crc;
}

// The bit depths a colour type takes, one bit for each; none for a type PNG does not have.
std::uint32_t depthsOf(unsigned colourType) {
    constexpr std::uint32_t upTo8 = 1 << 1 | 1 << 2 | 1 << 4 | 1 << 8;
    switch (colourType) {
        case 0: return upTo8 | 1 << 16;   // grey
        case 3: return upTo8;             // palette
        case 2:                           // colour
        case 4:                           // grey and alpha
        case 6: return 1 << 8 | 1 << 16;  // colour and alpha
        default: return 0;
    }
}

std::string number(unsigned value) { return std::to_string(value); }

// The header chunk's data: the sides, the bit depth, the colour type and the three methods.
std::string headerProblem(std::string_view header) {
    const std::uint32_t width = bigEndian(header, 0), height = bigEndian(header, 4);
    if (width == 0 || height == 0 || width > largestIconSide || height > largestIconSide) {
        return "its sides " + std::to_string(width) + "x" + std::to_string(height) +
               " are not within 1 to " + std::to_string(largestIconSide);
    }
    const auto byte = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(header[at]));
    };
    const unsigned depth = byte(8), colourType = byte(9);
    const std::uint32_t depths = depthsOf(colourType);
    if (depths == 0) return "its colour type " + number(colourType) + " is none PNG has";
    if (depth > 16 || (depths >> depth & 1) == 0) {
        return "its bit depth " + number(depth) + " is not one colour type " + number(colourType) +
               " takes";
    }
    if (byte(10) != 0) return "its compression method " + number(byte(10)) + " is not 0";
    if (byte(11) != 0) return "its filter method " + number(byte(11)) + " is not 0";
    if (byte(12) > 1) return "its interlace method " + number(byte(12)) + " is neither 0 nor 1";
    return {};
}

struct Chunk {
    std::string_view type;  // four bytes
    std::string_view data;
    bool whole = false;    // its data and checksum within the file
    bool checked = false;  // its checksum right
};

// The chunk at `at`, which leaves at least its length and type in the file.
Chunk chunkAt(std::string_view bytes, std::size_t at) {
    Chunk chunk;
    chunk.type = bytes.substr(at + 4, 4);
    const std::uint32_t length = bigEndian(bytes, at);
    chunk.whole = length <= bytes.size() - at - 12;
    if (!chunk.whole) return chunk;
    chunk.data = bytes.substr(at + 8, length);
    chunk.checked = checksum(bytes.substr(at + 4, 4 + std::size_t(length))) ==
                    bigEndian(bytes, at + 8 + length);
    return chunk;
}

std::string structureProblem(std::string_view bytes) {
    if (bytes.substr(0, signature.size()) != signature) {
        return "it is no PNG: it does not start with PNG's signature";
    }
    if (bytes.size() < signature.size() + 12 + headerBytes) return "it is cut short in its header";
    if (bigEndian(bytes, 8) != headerBytes || bytes.substr(12, 4) != "IHDR") {
        return "it does not start with a header chunk (IHDR)";
    }
    const std::string header = headerProblem(bytes.substr(16, headerBytes));
    if (!header.empty()) return header;
    const bool needsPalette = bytes[25] == 3;
    bool palette = false, imageData = false;
    for (std::size_t at = signature.size(); bytes.size() - at >= 12;) {
        const Chunk chunk = chunkAt(bytes, at);
        const std::string name(chunk.type);
        if (!chunk.whole) return "it is cut short in its " + name + " chunk";
        if (!chunk.checked) return "its " + name + " chunk's checksum is wrong";
        palette = palette || name == "PLTE";
        if (name == "IDAT" && needsPalette && !palette) {
            return "it has colour type 3 and no PLTE chunk before its image data";
        }
        imageData = imageData || name == "IDAT";
        // What follows the end chunk is ignored.
        if (name == "IEND") return imageData ? std::string() : "it has no image data (IDAT chunk)";
        at += 12 + chunk.data.size();
    }
    return "it is cut short: it ends before its end chunk (IEND)";
}

}  // namespace

PngFile readPngFile(std::string_view bytes) {
    PngFile file;
    file.problem = structureProblem(bytes);
    if (file.problem.empty() && !decodesWhole(bytes))
        file.problem = "its image data does not decode";
    if (file.problem.empty()) {
        file.width = bigEndian(bytes, 16);
        file.height = bigEndian(bytes, 20);
    }
    return file;
}

}  // namespace zcheck
