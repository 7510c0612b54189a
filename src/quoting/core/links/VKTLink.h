#pragma once
#include "PartLookupLink.h"

// The kit lookup frmVKT is told who asked as any part lookup is.
using VKTLink = PartLookupLink;
