// The platform's own PNG decoder, which zorvex-check asks whether a file's pixels decode:
// libpng natively, GDI+ (loaded when first asked) in zorvex-check.exe.
#pragma once

#include <string_view>

namespace zcheck {

// True when the decoder reads every pixel of the PNG in bytes.
bool decodesWhole(std::string_view bytes);

}  // namespace zcheck
