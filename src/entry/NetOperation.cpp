// Net operation: the stations of a net are listed as they are entered, their
// QSOs keep an open end time, and the end times are set as they leave.
#include "entry/EntryCore.h"

#include "convert/ContestText.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {
const QString kCallLike = QStringLiteral("jet_like(Callsign, ?)");
} // namespace

QVariant EntryCore::newestQso(const QString& criterion, const QVariantList& binds) const
{
    Recordset* rs = data1_.recordset();
    if (!rs)
        return {};
    auto copy = rs->clone();
    return copy->findLast(criterion, binds) ? copy->bookmark() : QVariant();
}

QString EntryCore::clockHHMM() const
{
    return TimeToHHMM(frame_->utcTimeCaption());
}

void EntryCore::Netop()
{
    if (frame_->isToolbarButtonDown(4)) {
        netListShown = true;
        Q_EMIT netListChanged();
        return;
    }
    if (NetList.isEmpty()) {
        netListShown = false;
        Q_EMIT netListChanged();
        return;
    }
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("Do you want to Leave/Close the Net?"), QString(),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes) {
        netListShown = false;
        Q_EMIT netListChanged();
        return;
    }
    prompt.message(QStringLiteral(" Setting end Times and clearing Net list"));
    // Every step is tried; the first failure is logged at the end.
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_NetOp"));
    bool complete = true;
    for (const QString& station : std::as_const(NetList)) {
        bool found = false;
        trap.run([&] {
            const QVariant bookmark = newestQso(kCallLike, {station});
            if (!bookmark.isValid() || !data1_.moveToBookmark(bookmark))
                return;
            found = true;
            if (data1_.text(QsoField::ETime).isEmpty())
                data1_.setText(QsoField::ETime, clockHHMM());
        });
        if (!found) {
            // A station without a QSO stops the closing; the end times set so far stay.
            complete = false;
            break;
        }
    }
    if (!complete) {
        trap.run([&] { data1_.moveLast(); });
        Q_EMIT netListChanged();
        return;
    }
    NetList.clear();
    // The last end time is written by leaving its record; a blank QSO then waits.
    trap.run([&] {
        data1_.moveLast();
        data1_.addNew();
    });
    netListShown = false;
    Q_EMIT netListChanged();
}

void EntryCore::netStationClicked(int row)
{
    if (row < 0 || row >= NetList.size() || !data1_.recordset())
        return;
    const QString station = NetList.at(row);
    ErrorTrap trap(QStringLiteral("LOGFORM_NetList_Click"));
    trap.run([&] {
        // Today's QSO first: the date is compared as a date, not as text.
        QVariant bookmark = newestQso(kCallLike + QStringLiteral(" AND date(Date) = ?"),
                                      {station, frame_->utcDate().toString(Qt::ISODate)});
        if (bookmark.isValid()) {
            data1_.moveToBookmark(bookmark);
            return;
        }
        bookmark = newestQso(kCallLike, {station});
        if (bookmark.isValid()) {
            data1_.moveToBookmark(bookmark);
            Prompter::instance().message(QStringLiteral("QSO FOUND BUT FROM PREVIOUS DATE"));
            return;
        }
        Prompter::instance().message(QStringLiteral("This QSO not in Log!"));
        NetList.removeAt(row);
        Q_EMIT netListChanged();
    });
}

void EntryCore::netStationLeaving(int row)
{
    if (row < 0 || row >= NetList.size())
        return;
    const QString station = NetList.at(row);
    if (Prompter::instance().message(station + QStringLiteral("  is leaving the Net "), QString(),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
        != QMessageBox::Ok)
        return;
    ErrorTrap trap(QStringLiteral("LOGFORM_NetList_KeyDown"));
    trap.run([&] {
        if (!data1_.isNewRecord() && data1_.text(QsoField::ETime).isEmpty())
            data1_.setText(QsoField::ETime, clockHHMM());
        NetList.removeAt(row);
        if (!data1_.isNewRecord())
            data1_.moveLast();
    });
    Q_EMIT netListChanged();
}

void EntryCore::netStationToEnd(int row)
{
    if (NetList.size() < 2 || row < 0 || row >= NetList.size())
        return;
    NetList.append(NetList.takeAt(row));
    Q_EMIT netListChanged();
}

} // namespace qv
