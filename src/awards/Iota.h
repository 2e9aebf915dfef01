#pragma once

// The IOTA reference texts are plain text work, kept with the other conversions
// so that the log-entry window reaches them too.
#include "convert/IotaText.h"
