// SAMPFUNCS/zorvex-example.ini as the zip ships it (but for its line ends), as the native build
// writes it (tools/check/embed_example.cmake): an example whose bytes differ has been edited.
#pragma once

namespace zcheck {

extern const char shippedExampleIni[];

}  // namespace zcheck
