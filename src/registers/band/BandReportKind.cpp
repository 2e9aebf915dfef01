/*
 * Holds the two fixed descriptions the band report window is built from, one for the DXCC report
 * and one for the WAZ report. Each is a function-local static, built once on its first call and
 * returned by reference, so every caller shares the same object for the life of the program.
 */
#include "registers/band/BandReportKind.h"

namespace qv {

const BandReportKind& dxccBandReportKind()
{
    // The values follow the struct's field order: object name, caption word, database, the two
    // captions, export title, help page, the DXCC flag, then the design height and the left offset
    // in twips.
    static const BandReportKind k{QStringLiteral("frmDXCCBandDisplay"),
                                  QStringLiteral("DXCC"),
                                  QStringLiteral("DXCC.TPL"),
                                  QStringLiteral("NO DXCC DATABASE -CAN NOT GENERATE GRAPHS"),
                                  QStringLiteral("Log DXCC Reporting - PLEASE WAIT A FEW SECONDS"),
                                  QStringLiteral("DXCCBandReport"),
                                  QStringLiteral("hlp_dxcc_dxcclogbandreport.aspx"),
                                  true,
                                  9720,
                                  2500};
    return k;
}

const BandReportKind& wazBandReportKind()
{
    // The WAZ kind differs in its flag: false gives two buttons, no date range and rows from
    // WAZ.MDB. It also stands nearer the screen's left edge, since setcolumns places the window at
    // this many twips from that edge.
    static const BandReportKind k{QStringLiteral("frmWAZBandDisplay"),
                                  QStringLiteral("WAZ"),
                                  QStringLiteral("WAZ.MDB"),
                                  QStringLiteral("NO WAZ DATABASE -CAN NOT GENERATE GRAPHS"),
                                  QStringLiteral("WAZ Database Reporting - PLEASE WAIT"),
                                  QStringLiteral("WAZBandReport"),
                                  QStringLiteral("hlp_waz_bandreport.aspx"),
                                  false,
                                  9720,
                                  1500};
    return k;
}

} // namespace qv
