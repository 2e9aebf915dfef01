#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

namespace qv {

class Database;

// What the frame and the log page use of the log-entry window: its window, the
// table model over its log recordset (Data1), the shared current record, and its
// callsign box. The log-entry subsystem provides the real one; tests a fake.
class LogEntryLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // LOGFORM itself.
    virtual QWidget* window() = 0;
    // The model over the open log recordset; nullptr while no log is open.
    virtual QAbstractItemModel* logModel() = 0;
    // The row of the current record in logModel(), -1 when none (a new QSO pending).
    virtual int currentRow() const = 0;
    // Moves the log recordset to the row (the entry window then shows that QSO).
    virtual void setCurrentRow(int row) = 0;
    // Keeps a view's current row and the recordset's current record together,
    // both ways (the log page's grid).
    virtual void attachView(QAbstractItemView* view) = 0;
    // True while the recordset is in add-new state (a QSO being typed).
    virtual bool addNewPending() const = 0;
    virtual void cancelAddNew() = 0;

    virtual QString callsignText() const = 0;
    virtual bool callsignEnabled() const = 0;
    // Focus into the callsign box, caret after its last character.
    virtual void focusCallsign() = 0;
    // The loaded log table; empty when none.
    virtual QString logTableName() const = 0;
    // Deletes the QSO shown (a stored one) and shows the last, or a blank new one.
    virtual void deleteCurrentQso() {}
    // Drops a QSO being typed and starts a blank new one.
    virtual void startNewQso() {}
    // Shows the distance and bearing from the station to a locator.
    virtual void showPathToLocator(const QString& locator) {}
    // The auto-date lamp follows toolbar button 2.
    virtual void setAutoDateLamp(bool on) {}

    // The open log database file; empty when none.
    virtual QString logDatabasePath() const { return {}; }
    // The connection the log recordset writes through (nullptr when no log).
    virtual std::shared_ptr<Database> logDatabase() const { return {}; }
    // Moves the log recordset to the QSO with this QSONo (the entry window and
    // the log page then show it). False when the loaded log has no such QSO.
    virtual bool showQsoNo(qlonglong qsoNo) { return false; }
    // Rows of the log were changed through logDatabase(): show them again.
    virtual void logRowsChanged() {}
    // One column of logModel(), every row's EditRole value in its order, read
    // in one pass; nothing when it cannot be read so (then ask the model).
    virtual std::optional<QVariantList> logColumnValues(int column) const { return std::nullopt; }
    // The remarks box of the QSO being entered.
    virtual QString remarksText() const { return {}; }
    virtual void setRemarksText(const QString& text) {}
    // Shows (placed, emptied and focused) or hides the locator search panel.
    virtual void ShowVHFFrame(bool show) {}
    // True while the UDP label shUDP is shown (a QSO arriving from another program).
    virtual bool udpLabelVisible() const { return false; }
    // The shut-down is under way: the window may close now (before, it refuses).
    virtual void setProgramClosing(bool on) {}
    // The program is about to end: a QSO being typed is saved only when the
    // operator says so (ask), else dropped. False: the end is to stop.
    virtual bool settleTypedQso(bool ask) { return true; }

Q_SIGNALS:
    // The recordset moved to another record (row in logModel(), -1 for none).
    void currentRowChanged(int row);
    // A log was loaded: the model was replaced or refilled.
    void logLoaded();
    // The operator's QSO was stored: the log has one more.
    void qsoAdded();
    // The stored QSO shown was deleted: the log has one fewer.
    void qsoDeleted();
    // A stored QSO was corrected: the log holds it with other values.
    void qsoChanged();
};

} // namespace qv
