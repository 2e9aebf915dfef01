#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QVariantList>

namespace qv {

// The bulk items of the QSL-sent pop-up menu: queue a card for every stored QSO
// of a callsign that has none yet (MarkQSLToSend), or mark every one as sent
// (MarkALLasSent). The callsign is a bound pattern ("*", "?", "#", "[...]",
// letters without regard to case).
struct QslSentSelection {
    QString sql;            // SQLite, every value bound
    QVariantList binds;
};

// The QSOs the item acts on, in date and time order ("ASC" or "DESC").
QslSentSelection qslSentSelection(const QString& table, const QString& callsign, bool unsentOnly,
                                  const QString& direction);

// The mark a QSO gets from "UPDATE ALL ... as SENT": the old marks merged with
// the method letter and today's date, or the letter and today's date when the
// merge gives nothing.
QString sentMarkFor(const QString& method, const QString& oldMark);

// Writes the marks in one transaction and returns how many QSOs changed: the
// method letter alone (queue) or sentMarkFor (sent). A failure raises QvError
// and leaves every QSO as it was.
int writeQslSentMarks(Database& db, const QString& table, const QString& callsign, const QString& method,
                      bool unsentOnly);

// A card printed for one stored QSO: its QSLOut, and nothing else of it,
// becomes the mark given. The call, date, times, band and mode the rule of a
// whole QSO judges are not touched, so the QSO stays as whole as it was.
// Raises QvError when it cannot be written (3021 when no QSO has that number).
void writeCardQslOut(Database& db, const QString& table, const QVariant& qsoNo, const QString& mark);

} // namespace qv
