// SAMPFUNCS/zorvex-example.ini as the zip ships it (but for its line ends), which the build
// takes from cmake/dist/: an example whose bytes differ has been edited.
#pragma once

namespace zcheck {

extern const char shippedExampleIni[];

}  // namespace zcheck
