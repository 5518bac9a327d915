// The plug-in's clock, as the loader hands it over: the module's own import of the system's
// millisecond clock pointed at the stand-in's (standin::readClock), so that the plug-in's code is
// the code that runs in the game and its traces are the same on every run.
#pragma once

namespace standin {

// `module`: the dlopen handle natively, the HMODULE on Windows. A module that imports no clock
// is left as it is. Natively its stat is pointed at the stand-in's too, which finds a relative
// path whatever the case of its letters, as Windows does (standin::gamePath).
void pointImportsAtStandIn(void* module);

}  // namespace standin
