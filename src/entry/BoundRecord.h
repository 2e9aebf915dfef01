#pragma once

#include "entry/QsoFields.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace qv {

// The entry window's data control (Data1): one recordset over a log table and
// the texts of the fifteen boxes bound to its current record.
//
// It behaves as the program's data control did: before the current record is
// left (a move, a new record, a refresh, closing) it raises validate, which may
// cancel; then a changed record is written; after another record became current
// it raises reposition. The texts are what the boxes show; the window copies
// them to and from its widgets, so all of this can be driven without a window.
//
// One door to the log: a QSO being typed (a new record, or the boxes while
// standing on no record, with a call in them) is never written by leaving it.
// Only the operator's save writes it (updateRecord). A move, a refresh or a
// close from anywhere else keeps it on screen: a move or a close is refused
// (typedQsoKept tells), a refresh reads the rows again around it.
class BoundRecord : public QObject {
    Q_OBJECT
public:
    struct ValidateEvent {
        bool cancel = false;   // a new record: drop it; a stored one: stay on it
        bool stay = false;     // keep the record as it is and do not move
    };

    explicit BoundRecord(QObject* parent = nullptr);
    ~BoundRecord() override;

    // Binds a recordset (LOAD); the previous one is left and closed first. The
    // data control stands on no record until moved.
    bool bind(std::unique_ptr<Recordset> recordset);
    // Leaves the current record and drops the recordset.
    bool close();
    bool isOpen() const { return rs_ != nullptr; }
    Recordset* recordset() const { return rs_.get(); }
    DatabasePtr database() const;
    QString table() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // Width of the box's field in the bound table (0: no limit known).
    int fieldWidth(int field) const;

    // The box texts of the current record.
    QString text(int field) const { return text_.at(size_t(field)); }
    // Sets a box text; as typing, it marks the field changed unless told not to.
    void setText(int field, const QString& text, bool markChanged = true);
    bool isChanged(int field) const { return changed_.at(size_t(field)); }
    void setChanged(int field, bool changed) { changed_.at(size_t(field)) = changed; }
    bool anyChanged() const;

    bool isNewRecord() const;
    bool hasCurrentRecord() const;
    // A QSO being typed: a call in a new record, or in the boxes while no
    // record is current. Leaving never writes it.
    bool holdsTypedQso() const;
    int recordCount() const;
    int absolutePosition() const;

    // Moving: leaves the current record (validate, write), moves, repositions.
    // False when validate kept the record or its write failed. Past the last
    // record moveNext opens a blank new one (add-new mode); movePrevious before
    // the first stays on the first and answers false.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int absolutePosition);
    bool moveToBookmark(const QVariant& bookmark);
    // Leaves the current record and opens a blank new one (add-new mode).
    bool addNew();
    // Deletes the stored record shown, empties the boxes, and moves to the last
    // one, or to a new record when the log is empty now. False when no stored
    // record is shown.
    bool deleteCurrent();
    // Standing on no record (a log just bound, a bookmark gone), what the boxes
    // hold becomes a new record in add-new mode, so a save keeps it. False
    // when a record is current.
    bool keepTypedAsNew();
    // Drops the QSO being typed (nothing is written): what was typed into a new
    // record, which stays new, or into the boxes while standing on no record.
    void dropNew();
    // Writes the current record's boxes now (the new row is added or the stored
    // one changed). Raises QvError when the write fails; nothing is then stored.
    void updateRecord();
    // Leaves the current record and reads the rows again. A QSO being typed
    // stays on screen as it is, still new, and is not written.
    bool refresh();

    // Display forms of the date and band boxes.
    void setDateFormat(const QString& vbFormat) { dateFormat_ = vbFormat; }
    void setBandFormat(const QString& vbFormat) { bandFormat_ = vbFormat; }
    QString dateText(const QDate& date) const;
    // A typed date in the display form or any common form; invalid when none fits.
    QDate parseDate(const QString& text) const;
    QString bandText(const QVariant& value) const;
    // Display text of any field value (the log page shows the same forms).
    QString displayText(int field, const QVariant& value) const;

Q_SIGNALS:
    void validate(qv::BoundRecord::ValidateEvent* event);
    void reposition();
    // A box text changed from the record side (the window refreshes that box).
    void textChanged(int field);
    // A row was added or written (the log page refreshes).
    void rowWritten(const QVariant& bookmark, bool added);
    // The rows or the recordset itself changed (bind, refresh, close).
    void rowsReset();
    // A record could not be written when it was left; it stays current.
    void writeFailed(double number, const QString& description);
    // A move or a close was refused: it would have left a QSO being typed.
    void typedQsoKept();
    // What was typed into a new record is gone unsaved (dropped, or cleared by
    // a validate).
    void typedQsoDropped();

private:
    bool leave();
    void writeBuffer();
    void loadBuffer();
    void blankBuffer();
    void afterMove();
    bool moveWith(const std::function<bool()>& move);

    std::unique_ptr<Recordset> rs_;
    std::array<QString, QsoField::Count> text_;
    std::array<bool, QsoField::Count> changed_{};
    std::array<int, QsoField::Count> width_{};
    bool enabled_ = true;
    QString dateFormat_;
    QString bandFormat_;
};

// A program date format ("dd/mm/yyyy", empty for the system's) in Qt's form.
QString qtDateFormat(const QString& vbFormat);

} // namespace qv
