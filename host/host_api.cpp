// The plug-in's one host object.
#include "host/host_api.h"

SAMPFUNCS* hostApi = new SAMPFUNCS();
