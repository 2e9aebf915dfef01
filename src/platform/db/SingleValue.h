#pragma once

namespace qv {

// What a Single field stores for a number: the nearest float, written as the
// shortest decimal that reads back as that same float (14.025, not
// 14.0249996185303), so another program's "WHERE Band=14.025" finds it. The
// float of the stored number is the float of the value; infinities and NaN
// stay as they are. A Single reads back as its float whichever way it is kept.
double singleValue(double value);

// A double bound into SQL: one that is exactly a float's value (a Single read
// back) goes in as singleValue, so a criterion built from a Single finds the
// row that stores it; any other number goes in as it is.
double boundDouble(double value);

} // namespace qv
