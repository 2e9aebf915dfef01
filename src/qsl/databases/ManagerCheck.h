#pragma once

#include <QDate>
#include <QString>

namespace qv {

// One station's QSL manager as the log's manager table holds it.
struct ManagerInfo {
    QString callsign;   // the callsign asked
    QString manager;
    QString address;    // lines separated by commas
    QDate updated;      // invalid when the entry has no date
    bool found = false;
    bool goodBureau = false;
    bool goodDirect = false;
};

// The first entry of the log's manager table (ShowManager) whose DX matches the
// callsign, the callsign used as a pattern ("*", "?", "#", "[...]"; letters
// without regard to case). An empty callsign, a missing QSL.MDB or a database
// error gives found false (errors logged as "Func_QuickCheckManager").
ManagerInfo QuickCheckManager(const QString& callsign);

} // namespace qv
