// The plug-in's one host object, through which every part of it calls the host.
#pragma once

#include "host/host.h"

extern SAMPFUNCS* hostApi;  // created during static initialisation, never destroyed
