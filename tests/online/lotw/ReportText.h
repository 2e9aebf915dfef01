/*
 * Builds a LoTW report as bytes for the log update tests. It writes a fixed header naming the
 * account and query, then ADIF header fields for the last-QSL date and the record count. One ADIF
 * record follows for each ReportQso, and the APP_LoTW_EOF end marker comes last unless complete is
 * false. adifField skips empty values, so ReportQso members left empty are simply absent from the
 * record.
 */
#pragma once

// LoTW reports in the layout the service writes them.
#include <QByteArray>
#include <QString>

namespace qv::test {

// One QSO record, where any empty member produces no field. band is the ADIF band name, not the
// frequency.
struct ReportQso {
    QByteArray station = "G4ABC";
    QByteArray call{};
    QByteArray band{};       // "20M"
    QByteArray mode = "CW";
    QByteArray date{};       // YYYYMMDD
    QByteArray time{};       // HHMMSS
    QByteArray qsl = "Y";
    QByteArray dxcc{};
    QByteArray grid{};
    QByteArray iota{};
    QByteArray state{};
    QByteArray county{};
    QByteArray cqz{};
};

// The length is value's byte count, so CALL K1ABC gives <CALL:5>K1ABC. A non-empty comment follows
// the value after //, as the state and county fields use.
inline QByteArray adifField(const char* name, const QByteArray& value, const QByteArray& comment = {})
{
    if (value.isEmpty())
        return {};
    return "<" + QByteArray(name) + ":" + QByteArray::number(value.size()) + ">" + value
        + (comment.isEmpty() ? QByteArray() : " // " + comment) + "\n";
}

// The default lastQsl is the date the tests expect back. forCall is lowercase in the header, while
// records use the station call as given.
inline QByteArray lotwReport(const QList<ReportQso>& qsos, const QByteArray& lastQsl = "2026-12-01 14:05:59",
                             bool complete = true, const QByteArray& forCall = "g4abc")
{
    QByteArray r = "ARRL Logbook of the World Status Report\n"
                   "Generated at 2026-12-15 12:00:00\n"
                   "for " + forCall + "\n"
                   "Query:\n"
                   "    OWN CALLSIGN: ALL\n"
                   "        QSL ONLY: YES\n\n"
                   "<PROGRAMID:4>LoTW\n\n"
                   + adifField("APP_LoTW_LASTQSL", lastQsl) + "\n"
                   + adifField("APP_LoTW_NUMREC", QByteArray::number(qsos.size())) + "\n<eoh>\n";
    for (const ReportQso& q : qsos) {
        r += "\n" + adifField("APP_LoTW_OWNCALL", q.station) + adifField("STATION_CALLSIGN", q.station)
            + adifField("CALL", q.call) + adifField("BAND", q.band) + adifField("MODE", q.mode)
            + adifField("APP_LoTW_MODEGROUP", q.mode) + adifField("QSO_DATE", q.date) + adifField("TIME_ON", q.time)
            + adifField("QSL_RCVD", q.qsl) + adifField("QSLRDATE", "20261201")
            + adifField("DXCC", q.dxcc) + adifField("GRIDSQUARE", q.grid) + adifField("IOTA", q.iota)
            + adifField("STATE", q.state, "Connecticut") + adifField("CNTY", q.county, "Hartford") + adifField("CQZ", q.cqz)
            + "<eor>\n";
    }
    if (complete)
        r += "\n<APP_LoTW_EOF>\n";
    return r;
}

} // namespace qv::test
