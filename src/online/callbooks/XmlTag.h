#pragma once

// The program's small XML reader lives with the conversions: callbook
// answers, upload replies and the maker's update page read tags alike.
#include "convert/XmlTag.h"
