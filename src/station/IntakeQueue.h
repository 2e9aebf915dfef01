#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace qv {

class IntakeEntry;

// What became of one QSO handed to the entry window.
enum class IntakeOutcome {
    Logged,    // saved
    Ignored,   // not a QSO (a record without its end, a control text, ...)
    Refused,   // a QSO no save would take (told, and written to the error log)
    Held,      // the QSO the entry window holds could not be saved: nothing changed
    InWindow,  // filled in, but its own save was refused: it stays for the operator
};

// One QSO from another program, read and waiting for the entry window.
struct IntakeJob {
    QString source;     // "WSJT-X", "N1MM", "ADIF UDP", "Remote ADIF", ...
    QString callsign;
    // Call, band, mode and start time: the same QSO arriving twice is logged once.
    // Empty: no duplicate check (a datagram that is not a QSO).
    QString key;
    std::function<IntakeOutcome(IntakeEntry&)> run;
};

// The one road from the intakes to the entry window. QSOs are taken in the
// order they arrived, one at a time: one that arrives while another is being
// saved (a save can wait on a message box or an upload) waits its turn instead
// of being dropped. When the entry window holds a QSO its save refuses (a
// half-typed QSO, a date that is no date), the window is left alone, the QSOs
// wait here, the operator is told on the entry window's message line, and they
// are logged as soon as the window is free again (its callsign box empty).
class IntakeQueue : public QObject {
    Q_OBJECT
public:
    explicit IntakeQueue(std::function<IntakeEntry*()> entry, QObject* parent = nullptr);
    ~IntakeQueue() override;

    void offer(IntakeJob job);
    // QSOs waiting for the entry window.
    int waiting() const { return int(jobs_.size()); }
    // The entry window holds a QSO its save refused: the intakes leave it alone.
    bool holdsEntry();
    // An intake that reaches the window on its own (the file watch) found it held.
    void markHeld(const QString& source, const QString& callsign);
    // The operator is told on the entry window's message line.
    void tell(const QString& text);
    static int recentKeyLimit() { return 2000; }

Q_SIGNALS:
    void changed();

private:
    void pump();
    bool seen(const QString& key) const { return recent_.contains(key); }
    void remember(const QString& key);
    // The window held a QSO whose own save was refused and is free again: its
    // key is remembered only when the window stored a QSO meanwhile.
    void settleInWindow(const IntakeEntry& entry);
    QString waitingText() const;
    void tellWaiting();

    std::function<IntakeEntry*()> entry_;
    std::deque<IntakeJob> jobs_;
    QSet<QString> recent_;
    std::deque<QString> recentOrder_;
    QTimer retry_;
    bool running_ = false;
    bool held_ = false;
    int drainedAfterHold_ = 0;
    QString inWindowKey_;
    int inWindowStored_ = 0;
    QString shown_;
    QString toldWaiting_;
};

} // namespace qv
