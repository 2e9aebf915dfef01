#pragma once

#include <QString>

namespace qv {

// The call tester: one callsign at one date and time through the Club Log
// resolver, every field of the record it matched as text.
class CallTester {
public:
    static QString sampleCallsign() { return QStringLiteral("VP8DXU"); }
    static QString initialDate() { return QStringLiteral("2013-03-31 00:00:00"); }
    // The year buttons command1(0..5), in index order.
    static QString yearButtonCaption(int index);
    static QString yearButtonDate(int index);

    struct Result {
        QString dateText; // Text3 as the test read it
        QString text;     // Text1
    };
    // getresult: callsign (Text2) and date text (Text3).
    static Result getresult(const QString& callsign, const QString& dateText);
};

} // namespace qv
