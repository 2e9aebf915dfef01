#include "entry/BoundRecord.h"
#include "entry/EntryKeys.h"

#include "convert/VbDateFormat.h"

#include "logdb/QsoRemoval.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfigValues.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qv {

namespace {

bool isNumberField(int field) { return field == QsoField::Band || field == QsoField::Code; }

// A number typed with "." or ",".
std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Decimals asked for by a number format such as "#.000".
int decimalsOf(const QString& format)
{
    const int dot = int(format.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < format.size() && (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

} // namespace

QString qtDateFormat(const QString& vbFormat)
{
    QString f = vbFormat.trimmed();
    if (f.isEmpty()) {
        f = QLocale::system().dateFormat(QLocale::ShortFormat);
        // Keep the century: a two-digit year would not read back unambiguously.
        if (!f.contains(QLatin1String("yyyy")))
            f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        return f;
    }
    return VbDateFormatToQt(f);
}

BoundRecord::BoundRecord(QObject* parent) : QObject(parent) { blankBuffer(); }

BoundRecord::~BoundRecord() = default;

DatabasePtr BoundRecord::database() const { return rs_ ? rs_->database() : DatabasePtr(); }
QString BoundRecord::table() const { return rs_ ? rs_->table() : QString(); }

bool BoundRecord::bind(std::unique_ptr<Recordset> recordset)
{
    if (!close())
        return false;
    rs_ = std::move(recordset);
    width_.fill(0);
    if (rs_) {
        const auto db = rs_->database();
        for (int f = 0; f < QsoField::Count; ++f) {
            if (rs_->fieldIndex(qsoFieldName(f)) >= 0)
                width_.at(size_t(f)) = db->columnWidth(rs_->table(), qsoFieldName(f));
        }
    }
    blankBuffer();
    Q_EMIT rowsReset();
    return true;
}

bool BoundRecord::close()
{
    if (!rs_)
        return true;
    if (!leave())
        return false;
    rs_.reset();
    blankBuffer();
    Q_EMIT rowsReset();
    return true;
}

int BoundRecord::fieldWidth(int field) const { return width_.at(size_t(field)); }

void BoundRecord::setText(int field, const QString& given, bool markChanged)
{
    // Whoever writes the callsign, the log keeps it as its box would.
    const QString text = field == QsoField::Callsign ? callsignText(given) : given;
    const bool differs = text_.at(size_t(field)) != text;
    text_.at(size_t(field)) = text;
    if (markChanged && differs)
        changed_.at(size_t(field)) = true;
    if (!markChanged)
        changed_.at(size_t(field)) = false;
    if (differs)
        Q_EMIT textChanged(field);
}

bool BoundRecord::anyChanged() const
{
    for (bool c : changed_)
        if (c)
            return true;
    return false;
}

bool BoundRecord::isNewRecord() const { return rs_ && rs_->editMode() == Recordset::EditMode::AddNew; }

bool BoundRecord::hasCurrentRecord() const
{
    return rs_ && (isNewRecord() || (!rs_->isBOF() && !rs_->isEOF() && rs_->absolutePosition() >= 0));
}

bool BoundRecord::holdsTypedQso() const
{
    if (!rs_ || text_.at(QsoField::Callsign).trimmed().isEmpty())
        return false;
    return isNewRecord() || !hasCurrentRecord();
}

int BoundRecord::recordCount() const { return rs_ ? rs_->recordCount() : 0; }
int BoundRecord::absolutePosition() const { return rs_ && !isNewRecord() ? rs_->absolutePosition() : -1; }

QString BoundRecord::dateText(const QDate& date) const
{
    return date.isValid() ? date.toString(qtDateFormat(dateFormat_)) : QString();
}

QDate BoundRecord::parseDate(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QString format = qtDateFormat(dateFormat_);
    const QDate d = QDate::fromString(t, format);
    if (d.isValid())
        return userconfig::twoDigitYearWindow(d, format);
    return userconfig::toDate(t).date();
}

QString BoundRecord::bandText(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    const double v = value.toDouble();
    if (!bandFormat_.isEmpty())
        return QString::number(v, 'f', decimalsOf(bandFormat_));
    // A Single holds about seven significant digits.
    return QString::number(double(float(v)), 'g', 7);
}

QString BoundRecord::displayText(int field, const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (field) {
    case QsoField::Date: {
        QDate d = value.toDate();
        if (!d.isValid())
            d = QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? dateText(d) : value.toString();
    }
    case QsoField::Band:
        return bandText(value);
    case QsoField::Code:
        return QString::number(double(float(value.toDouble())), 'g', 7);
    default:
        return value.toString();
    }
}

void BoundRecord::blankBuffer()
{
    for (int f = 0; f < QsoField::Count; ++f)
        setText(f, f == QsoField::Code && isNewRecord() ? QStringLiteral("0") : QString(), false);
}

void BoundRecord::loadBuffer()
{
    if (!rs_ || isNewRecord() || !hasCurrentRecord()) {
        blankBuffer();
        return;
    }
    for (int f = 0; f < QsoField::Count; ++f) {
        const QVariant v = rs_->fieldIndex(qsoFieldName(f)) >= 0 ? rs_->value(qsoFieldName(f)) : QVariant();
        setText(f, displayText(f, v), false);
    }
}

// Copies the changed boxes into the record and writes it. Only changed fields
// are written, so a field the window does not show keeps its stored value.
void BoundRecord::writeBuffer()
{
    if (!rs_)
        throw QvError(JetError::NoCurrentRecord, JetErrorText(JetError::NoCurrentRecord));
    const bool added = isNewRecord();
    // A stored QSO edited: the row as it stood, for what it backed in the
    // award registers (below).
    const DatabasePtr db = added ? DatabasePtr() : database();
    const QList<RemovedQso> before =
        db && hasCurrentRecord() ? readQsos(*db, table(), {rs_->bookmark().toLongLong()}) : QList<RemovedQso>{};
    if (!added)
        rs_->edit();
    try {
        for (int f = 0; f < QsoField::Count; ++f) {
            if (!changed_.at(size_t(f)) && !(added && f == QsoField::Code))
                continue;
            const QString& t = text_.at(size_t(f));
            if (rs_->fieldIndex(qsoFieldName(f)) < 0) {
                // Typed text is never dropped in silence: the log has no field to keep it.
                if (!t.trimmed().isEmpty())
                    throw QvError(JetError::ItemNotFound, QStringLiteral("The log has no field ")
                                                              + qsoFieldName(f)
                                                              + QStringLiteral(": \"") + t
                                                              + QStringLiteral("\" cannot be saved"));
                continue;
            }
            QVariant v;
            if (f == QsoField::Date) {
                const QDate d = parseDate(t);
                if (!d.isValid() && !t.trimmed().isEmpty())
                    throw QvError(JetError::DataTypeMismatch, QStringLiteral("Not a valid date: ") + t);
                v = d.isValid() ? QVariant(d) : QVariant();
            } else if (isNumberField(f)) {
                const auto n = parseNumber(t);
                if (!n && !t.trimmed().isEmpty())
                    throw QvError(JetError::DataTypeMismatch, QStringLiteral("Not a number: ") + t);
                v = n ? QVariant(*n) : (f == QsoField::Code ? QVariant(0.0) : QVariant());
            } else {
                v = t;
            }
            rs_->setValue(qsoFieldName(f), v);
        }
        rs_->update();
    } catch (...) {
        // Leave the recordset as it was: a stored record out of edit mode, a new
        // record still in add-new mode with the boxes as typed.
        if (!added && rs_->editMode() == Recordset::EditMode::Edit)
            rs_->cancelUpdate();
        throw;
    }
    changed_.fill(false);
    const QVariant bm = rs_->lastModified();
    // Its call, band, mode, entity or texts changed, the QSO as it was has left
    // the log: a register slot only it backed goes (one it still backs stays).
    if (db && before.size() == 1) {
        const QList<RemovedQso> after = readQsos(*db, table(), {before.front().rowid});
        if (after.size() != 1 || !sameForRegisters(before.front(), after.front()))
            tellQsosRemoved(*db, before);
    }
    Q_EMIT rowWritten(bm, added);
    if (added && bm.isValid())
        rs_->setBookmark(bm);   // the saved QSO is the current record
}

void BoundRecord::updateRecord()
{
    if (!rs_)
        throw QvError(JetError::NoCurrentRecord, JetErrorText(JetError::NoCurrentRecord));
    writeBuffer();
    loadBuffer();
}

// Validate, then write a changed record. A new record whose validate cancels is
// dropped; a stored record whose validate cancels stays current.
bool BoundRecord::leave()
{
    if (!rs_)
        return true;
    // The door: only the operator's save stores a QSO being typed.
    if (holdsTypedQso()) {
        Q_EMIT typedQsoKept();
        return false;
    }
    if (!hasCurrentRecord())
        return true;
    ValidateEvent ev;
    Q_EMIT validate(&ev);
    if (ev.stay)
        return false;
    if (ev.cancel) {
        if (isNewRecord()) {
            rs_->cancelUpdate();
            changed_.fill(false);
            Q_EMIT typedQsoDropped();
            return true;
        }
        return false;
    }
    if (!anyChanged()) {
        if (isNewRecord())
            rs_->cancelUpdate();
        return true;
    }
    ErrorTrap trap(QStringLiteral("LOGFORM_Data1_Write"));
    trap.alwaysLog();
    if (trap.run([&] { writeBuffer(); }))
        return true;
    Q_EMIT writeFailed(trap.errorNumber(), trap.errorDescription());
    return false;
}

void BoundRecord::afterMove()
{
    changed_.fill(false);
    loadBuffer();
    Q_EMIT reposition();
}

bool BoundRecord::moveWith(const std::function<bool()>& move)
{
    if (!rs_ || !leave())
        return false;
    bool moved = false;
    ErrorTrap trap(QStringLiteral("LOGFORM_Data1_Move"));
    trap.run([&] { moved = move(); });
    afterMove();
    return moved;
}

bool BoundRecord::moveFirst() { return moveWith([this] { return rs_->moveFirst(); }); }
bool BoundRecord::moveLast() { return moveWith([this] { return rs_->moveLast(); }); }
// The data control never stands on no record: past the last one it opens a
// blank new QSO (what is typed there is saved like any new QSO), before the
// first one it stays on the first.
bool BoundRecord::moveNext()
{
    return moveWith([this] {
        if (!rs_->isEOF() && rs_->moveNext() && !rs_->isEOF())
            return true;
        rs_->addNew();
        return true;
    });
}
bool BoundRecord::movePrevious()
{
    return moveWith([this] {
        if (!rs_->isBOF() && rs_->movePrevious() && !rs_->isBOF())
            return true;
        if (rs_->recordCount() > 0)
            rs_->moveFirst();
        else
            rs_->addNew();
        return false;
    });
}
bool BoundRecord::moveTo(int position) { return moveWith([&] { return rs_->setAbsolutePosition(position); }); }
bool BoundRecord::moveToBookmark(const QVariant& bookmark) { return moveWith([&] { return rs_->setBookmark(bookmark); }); }

bool BoundRecord::addNew()
{
    if (!rs_ || !leave())
        return false;
    rs_->addNew();
    changed_.fill(false);
    blankBuffer();
    Q_EMIT reposition();
    return true;
}

bool BoundRecord::deleteCurrent()
{
    if (!rs_ || isNewRecord() || !hasCurrentRecord())
        return false;
    // The record goes, and its values with it: nothing typed into it is
    // written first, and nothing of it stays in the boxes, where it would be
    // a QSO being typed that a move refuses to leave and a save stores again.
    changed_.fill(false);
    const DatabasePtr db = database();
    const QList<RemovedQso> gone = db ? readQsos(*db, table(), {rs_->bookmark().toLongLong()}) : QList<RemovedQso>{};
    rs_->deleteRecord();
    blankBuffer();
    if (db)
        tellQsosRemoved(*db, gone);
    Q_EMIT rowsReset();
    if (rs_->recordCount() > 0 && moveLast())
        return true;
    return addNew();
}

bool BoundRecord::keepTypedAsNew()
{
    if (!rs_ || hasCurrentRecord())
        return false;
    const auto typed = text_;
    rs_->addNew();
    for (int f = 0; f < QsoField::Count; ++f) {
        const QString& t = typed.at(size_t(f));
        text_.at(size_t(f)) = t;
        changed_.at(size_t(f)) = !t.isEmpty();
    }
    return true;
}

void BoundRecord::dropNew()
{
    // A stored record shown is no QSO being typed; the boxes typed while
    // standing on no record are.
    if (!rs_ || (hasCurrentRecord() && !isNewRecord()))
        return;
    changed_.fill(false);
    blankBuffer();
    Q_EMIT typedQsoDropped();
    Q_EMIT reposition();
}

bool BoundRecord::refresh()
{
    if (!rs_)
        return false;
    if (holdsTypedQso() || isNewRecord()) {
        // The rows are read again around the QSO being typed (or the blank new
        // one): it stays new, as typed, and unsaved.
        const bool wasNew = isNewRecord();
        const auto typed = text_;
        const auto changed = changed_;
        rs_->requery();
        if (wasNew)
            rs_->addNew();
        text_ = typed;
        changed_ = changed;
        Q_EMIT rowsReset();
        return true;
    }
    if (!leave())
        return false;
    rs_->requery();
    afterMove();
    Q_EMIT rowsReset();
    return true;
}

} // namespace qv
