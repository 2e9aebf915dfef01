/*
 * Writes a band through SingleDecimal, giving its shortest single-precision text.
 */
#include "registers/BandText.h"

#include "convert/DecimalText.h"

namespace qv {

QString singleBandText(double band)
{
    return SingleDecimal(band);
}

} // namespace qv
