#pragma once

#include <QString>

namespace qv {

// The two award band reports are one window; this row says how they differ.
struct BandReportKind {
    QString objectName;      // "frmDXCCBandDisplay"
    QString name;            // "DXCC" or "WAZ": the caption's first word
    QString registerName;    // the database the rows come from ("DXCC.TPL", "WAZ.MDB")
    QString missingCaption;  // without that database
    QString waitCaption;     // while the marks are drawn
    QString exportName;      // SaveasCSV's title: Output/<name>.txt
    QString helpPage;
    bool dxcc = false;       // the log's QSOs by date range and entity status, grey
                             // rows, "?" totals, clicks on the grid, four buttons;
                             // else WAZ.MDB's slots, two buttons, no grid clicks
    int designHeight = 9720; // twips
    int left = 2500;         // twips
};

const BandReportKind& dxccBandReportKind();
const BandReportKind& wazBandReportKind();

} // namespace qv
