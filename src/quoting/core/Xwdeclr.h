#pragma once
// The quoting application's program-wide module: its state, start-up and end, and the shared
// window and grid routines, each in a header of its own; this one brings them all.
#include "XwdeclrGrids.h"
#include "XwdeclrKeys.h"
#include "XwdeclrStartup.h"
#include "XwdeclrState.h"
