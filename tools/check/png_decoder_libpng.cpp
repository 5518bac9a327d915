// The native decoder: libpng, from memory, one row at a time, so that a large picture of bad
// data costs no more than a row.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "tools/check/png_decoder.h"

namespace zcheck {

namespace {

struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

void readFrom(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<Source*>(png_get_io_ptr(png));
    if (in->bytes.size() - in->at < length) png_error(png, "cut short");
    std::memcpy(out, in->bytes.data() + in->at, length);
    in->at += length;
}

[[noreturn]] void refuse(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore(png_structp, png_const_charp) {}

// Every row of every pass, then the chunks to the end; false at libpng's first error. Nothing
// this function holds is changed between the setjmp and a jump back to it.
bool readRows(png_structp png, png_infop info, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool decodesWhole(std::string_view bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, refuse, ignore);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    Source in{bytes};
    std::vector<png_byte> row;
    bool whole = false;
    if (info != nullptr) {
        png_set_read_fn(png, &in, readFrom);
        whole = readRows(png, info, row);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return whole;
}

}  // namespace zcheck
