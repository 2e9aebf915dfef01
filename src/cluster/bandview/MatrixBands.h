#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qv {

// Where a frequency falls in the band view: the kHz window the view draws for
// its band, the band in MHz and the row (kHz above the window start, rounded
// halves to even; negative below the window start, which some bands have).
struct MatrixBandInfo {
    qint32 windowStartKHz = 0;
    qint32 windowEndKHz = 0;
    double bandMHz = 0;
    qint32 rowOffset = 0;
    bool operator==(const MatrixBandInfo&) const = default;
};

// The band window of a frequency in kHz; all zero outside the view's bands.
MatrixBandInfo GetMatrixData(double kHz);

// A row's kHz text as the view writes it ("7005.0"), and back: either decimal
// separator is read, anything else is no frequency.
QString matrixKHzText(double kHz);
std::optional<double> readMatrixKHz(const QString& text);

} // namespace qv
