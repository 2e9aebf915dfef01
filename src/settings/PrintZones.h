#pragma once

#include <QString>

namespace qv {

// A text-log line built from items in print zones: zones are 14 characters wide
// (columns 1, 15, 29, 43, ...) and every item after the first starts at the next
// zone after the previous item. An item that fills its zone to the last column
// moves the next one a zone further, so two items are always apart.
class ZoneLine {
public:
    static constexpr int ZoneWidth = 14;

    ZoneLine& add(const QString& item);
    const QString& text() const { return text_; }

private:
    QString text_;
    bool first_ = true;
};

// A single-precision number as the program prints it in a text log: a leading
// blank (or the minus sign), up to seven significant digits with no leading zero
// before the point, exponent form ("1.234568E+09") past seven digits, and a
// trailing blank.
QString printedSingle(double value);

// value formatted with the pattern "#.0000": four decimals, "." as the decimal
// point, no leading zero before it (0.5 gives ".5000").
QString formatHashPoint4(double value);

} // namespace qv
