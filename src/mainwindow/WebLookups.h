#pragma once

// The callbook and manager page addresses serve the log page and the shared
// pop-up menu alike, so they live with the conversions.
#include "convert/WebLookups.h"
