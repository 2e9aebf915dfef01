// The parser hand-off of a cluster window: a received line to a spot row, its
// classification, sounds and status panels, and the spot database writes.
#include "cluster/ui/ClusterWindow.h"
#include "cluster/mail/EmailAlerts.h"

#include "convert/DecimalText.h"

#include "entry/EntryServices.h"
#include "cluster/options/ClusterSettings.h"
#include "cluster/spots/Alarms.h"
#include "cluster/spots/SolarLine.h"
#include "awards/updates/BeaconCheck.h"
#include "cluster/store/ClusterDatabase.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/SpotDatabaseView.h"
#include "cluster/ui/SpotGridModel.h"
#include "callsign/PrefixState.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "platform/Clock.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/TextLogs.h"
#include "settings/UserConfig.h"

#include <QLabel>
#include <cmath>
#include <QPlainTextEdit>

namespace qv {

namespace {
// How often a write the lock refused is tried again.
constexpr int kStoreRetryMs = 250;
// The database view is listed again at most this often during a long burst.
constexpr int kViewRefreshMs = 1000;
// How long the notice that the spots were stored after all stays.
constexpr int kNoticeMs = 8000;
} // namespace

void ClusterWindow::showTalk(const QString& line, bool personal)
{
    if (opts_.showAllTalks) {
        talk_->setFixedHeight(Twips::toPixels(1600));
        if (personal && !talk_->toPlainText().isEmpty())
            talk_->setPlainText(talk_->toPlainText() + QStringLiteral("\n") + line);
        else
            talk_->appendPlainText(line);
    } else {
        talk_->setFixedHeight(qMax(Twips::toPixels(200), fontMetrics().height() + 8));
        talk_->setPlainText(line);
    }
    talk_->show();
    talk_->raise();
    if (opts_.talkAlarm)
        sound(0);
}

void ClusterWindow::addSolar(const QString& line, bool wcy)
{
    const QString marker = solarMarkerText(line, wcy);
    if (marker.isEmpty() || !SolarRepeatGuard::instance().isNew(wcy, marker))
        return;
    const auto report = wcy ? parseWcyLine(line) : parseWwvLine(line);
    if (!report)
        return;
    ClusterSession& s = ClusterSession::instance();
    s.ClusterCaptionPrefix = QStringLiteral(" : WWV ") + report->captionText;
    refreshCaption();
    if (!db_)
        return;
    try {
        db_->addSolar(*report, Clock::nowLocal().date());
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + (wcy ? QStringLiteral("_Sub_AddWCY") : QStringLiteral("_Sub_AddWWV")), e.number(),
                     e.description());
    }
}

bool ClusterWindow::resolveAndFilter(ParsedSpot& spot, const QDateTime& now)
{
    const QString& call = spot.call;
    const bool skip = call.endsWith(QLatin1String("/AM"), Qt::CaseInsensitive)
        || call.endsWith(QLatin1String("/MM"), Qt::CaseInsensitive) || call.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0;
    if (!skip) {
        try {
            spot.country = countries_->resolve(call, now, 0, false, QString());
            spot.entityCode = spot.country.Code;
            // The frame's clocks are redrawn only when the DX time changes.
            const CountryDisplay& shown = prefixState().display;
            const int offset = int(spot.country.LocalTimeOffset);
            if (frame_ && traits_.feedsLogWindow && (shown.DXTimeOffset != offset || !shown.localtimeVisible))
                frame_->showDXLocalTime(offset);
        } catch (const QvError&) {
            spot.country = CountryInfo{};
            spot.entityCode = 0;
        }
    }
    const QString own = ownContinent();
    if (opts_.showOutsideCont && spot.country.Continent.compare(own, Qt::CaseInsensitive) == 0)
        return false;
    if (opts_.showSpottedFromCont) {
        CountryInfo from;
        try {
            from = countries_->resolve(spot.spotter, now, 0, false, QString());
        } catch (const QvError&) {
        }
        if (from.Continent.compare(own, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

void ClusterWindow::stripspot(const QString& line)
{
    if (closing_)
        return;
    ClusterSession& s = ClusterSession::instance();
    const ClusterLine cut = cutClusterLine(line, opts_, s.ClusterLogOnCall, userConfig().identity.OperatorCallsign,
                                           adminCall_);
    if (cut.adminLog)
        DXCTelnetLog(cleanClusterLine(line));
    switch (cut.kind) {
    case ClusterLine::Kind::Dropped:
        return;
    case ClusterLine::Kind::Wwv:
        if (opts_.autoAdd[1])
            addSolar(line, false);
        return;
    case ClusterLine::Kind::Wcy:
        if (opts_.autoAdd[2])
            addSolar(line, true);
        return;
    case ClusterLine::Kind::Talk:
    case ClusterLine::Kind::PersonalTalk:
        showTalk(cleanClusterLine(line), cut.kind == ClusterLine::Kind::PersonalTalk);
        return;
    case ClusterLine::Kind::Spot:
        break;
    }
    if (cut.linkWord == ClusterLine::LinkWord::Connected)
        s.ClusterLinkState = QStringLiteral("Connected ");
    else if (cut.linkWord == ClusterLine::LinkWord::Monitoring)
        s.ClusterLinkState = QLatin1String(traits_.monitorWord);
    refreshCaption();

    qint16& number = runningNumber(traits_.id);
    auto count = [&number] {
        if (number < 32767)
            ++number;
    };
    ParsedSpot spot = cut.spot;
    if (traits_.countBeforeCallTest)
        count();
    // The local time is costly to work out (the zone file is looked at each
    // time): one reading serves the spots of the same second.
    const QDateTime now = localNow();
    if (spot.call.isEmpty() || !resolveAndFilter(spot, now))
        return;
    if (!traits_.countBeforeCallTest)
        count();

    std::array<QString, 9> cells{QString::number(number),
                                       spot.freqText,
                                       spot.call,
                                       spot.shownInfo,
                                       spot.time,
                                       dateText(now.date()),
                                       u'<' + spot.spotter + u'>',
                                       spot.locator,
                                       QString::number(spot.entityCode)};
    model_->addTop(cells);
    if (opts_.spotArrivalSound)
        sound(1);
    if (frame_) {
        frame_->setStatusPanel(3, QString::number(spot.kHz));
        frame_->setStatusPanel(4, spot.call);
    }

    const SpotVerdict verdict = classifier_->classify(spot, opts_);
    model_->styleTop(verdict);
    // Every value shown whole, in the font it is drawn in: a portable call or
    // a full comment cut short reads as another station or another split.
    for (int c = 0; c <= 7; ++c)
        widenFor(c, cells[size_t(c)], verdict.bold[size_t(c)]);
    for (int kind : verdict.sounds)
        sound(kind);
    if (verdict.ended)
        return;
    if (mail_ && !verdict.alertText.isEmpty())
        mail_->SendAlert({QString::number(spot.kHz), spot.call, spot.time, spot.spotter, spot.info, spot.country.Country,
                          verdict.alertText});
    if (verdict.store && db_) {
        db_->addSpot(spot, now.date());
        // The beacon administrator's stored beacon spots keep the beacon list current.
        if (opts_.spotsBand[15] && spot.kHz >= 1001
            && userConfig().identity.OperatorCallsign == adminCall_) {
            QString call = spot.call;
            call.remove(QStringLiteral("\\BCN"));
            QuickBeaconUpdate(call, spot.info, spot.spotter, spot.freqText, true, true);
        }
    }
    if (traits_.id == ClusterWindowId::Two)
        s.ClusterLinkState = QStringLiteral("Connected ");
    // The band view takes the spot (cluster-2 only while cluster-1 is closed).
    if (traits_.id == ClusterWindowId::Two && s.ClusterOneOpen())
        return;
    if (BandMatrixWindow* bandView = openBandMatrix(); bandView && bandView->engaged()) {
        const std::optional<double> kHz = ReadDecimal(spot.freqText);
        if (kHz)
            bandView->AddCallsign(spot.call, std::round(*kHz * 10.0) / 10.0, spot.shownInfo, spot.spotter,
                                  QString::number(qint16(spot.entityCode)), true);
    }
}

QString ClusterWindow::dateText(const QDate& day)
{
    if (day != shownDay_) {
        shownDay_ = day;
        shownDayText_ = day.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return shownDayText_;
}

QDateTime ClusterWindow::localNow()
{
    // Any arithmetic on a local time looks at the zone again: the reading is
    // used as it is, at most a second old.
    if (!clockRead_.isValid() || clockRead_.elapsed() >= 1000 || !lastNow_.isValid()) {
        lastNow_ = Clock::nowLocal();
        clockRead_.start();
    }
    return lastNow_;
}

void ClusterWindow::holdNewRows(bool hold)
{
    model_->holdNewRows(hold);
}

void ClusterWindow::burstDone()
{
    storeWaitingSpots();
}

void ClusterWindow::storeWaitingSpots()
{
    if (!db_ || db_->waitingRows() == 0) {
        storeRetry_.stop();
        return;
    }
    const int waiting = db_->waitingSpots();
    QString why;
    const ClusterDatabase::Store result = db_->storeWaiting(&why);
    if (result == ClusterDatabase::Store::Written) {
        storeRetry_.stop();
        if (waitingSince_ > 0) {
            showStoreNotice(QStringLiteral("Cluster.MDB is free again: the %1 spots that waited are stored").arg(waiting),
                            false);
            waitingSince_ = 0;
        }
        // The listing follows the table, at most once a second in a long burst.
        if (dbView_ && !viewRefresh_.isActive())
            viewRefresh_.start(kViewRefreshMs);
        return;
    }
    // Locked by another program (or failing otherwise): the spots stay in
    // memory and the write is tried again shortly; the operator is told.
    if (waitingSince_ == 0 && ErrorLoggingOn())
        ErrorLog(objectName() + QStringLiteral("_AddSpot"), 3218, why);
    waitingSince_ = waiting;
    showStoreNotice(result == ClusterDatabase::Store::Locked
                        ? QStringLiteral("Cluster.MDB is locked by another program: %1 spots are waiting and will be "
                                         "stored when it is free")
                              .arg(waiting)
                        : QStringLiteral("Cluster.MDB cannot be written (%1): %2 spots are waiting")
                              .arg(why)
                              .arg(waiting),
                    true);
    if (!storeRetry_.isActive())
        storeRetry_.start(kStoreRetryMs);
}

void ClusterWindow::showStoreNotice(const QString& text, bool lasting)
{
    storeNotice_->setText(text);
    storeNotice_->show();
    if (lasting)
        noticeHide_.stop();
    else
        noticeHide_.start(kNoticeMs);
}

void ClusterWindow::checkStoredBeacon(const QString& call, const QString& info, const QString& spotter,
                                      const QString& kHz)
{
    if (!opts_.spotsBand[15])
        return;
    // The beacon administrator keeps the master list in TPL/BeaconData.tpl.
    QuickBeaconUpdate(call, info, spotter, kHz, false, userConfig().identity.OperatorCallsign == adminCall_);
}

} // namespace qv
