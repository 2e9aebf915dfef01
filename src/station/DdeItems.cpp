#include "station/DdeItems.h"

#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"
#include "station/IntakeSettings.h"

#include <QLocalSocket>

namespace qv {

DdeItems::DdeItems(std::function<IntakeEntry*()> entry, QObject* parent) : QObject(parent), entry_(std::move(entry)) {}

const QStringList& DdeItems::itemNames()
{
    static const QStringList names = {
        QStringLiteral("DDE_Callsign"), QStringLiteral("DDE_Date"),     QStringLiteral("DDE_STime"),
        QStringLiteral("DDE_ETime"),    QStringLiteral("DDE_FrequencyKHz"), QStringLiteral("DDE_PWR"),
        QStringLiteral("DDE_Mode"),     QStringLiteral("DDE_ReportIn"), QStringLiteral("DDE_ReportOut"),
        QStringLiteral("DDE_Remarks"),  QStringLiteral("DDE_Name"),     QStringLiteral("DDE_QTH"),
        QStringLiteral("DDE_Prop"),     QStringLiteral("DDE_Locator"),  QStringLiteral("DDE_Log")};
    return names;
}

bool DdeItems::poke(const QString& name, const QString& value)
{
    QString key;
    for (const QString& n : itemNames())
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            key = n;
    if (key.isEmpty())
        return false;
    const bool changed = items_.value(key) != value;
    items_[key] = value;
    Q_EMIT itemChanged(key);
    if (changed && key == QLatin1String("DDE_Log"))
        DDE_Log_Change();
    return true;
}

QDate DateLocaleFormat(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char('-'))) {
        for (const char* f : {"dd/MM/yyyy", "yyyyMMdd", "d/M/yyyy", "dd.MM.yyyy"}) {
            const QDate d = QDate::fromString(t, QString::fromLatin1(f));
            if (d.isValid())
                return d;
        }
        return QDate();
    }
    if (QDate iso = QDate::fromString(t, Qt::ISODate); iso.isValid())
        return iso;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int dash = int(t.indexOf(QLatin1Char('-')));
    const QString mon = t.mid(dash + 1, 3);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (mon.compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0)
            month = i + 1;
    if (month == 0)
        return QDate();
    return QDate(t.right(4).toInt(), month, t.left(dash).toInt());
}

void DdeItems::DDE_Log_Change()
{
    auto v = [this](const char* n) { return items_.value(QString::fromLatin1(n)); };
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    if (!entry || v("DDE_Log").isEmpty() || v("DDE_Callsign").isEmpty())
        return;
    const QString computer = computerName ? computerName() : QString();
    const QString call = v("DDE_Callsign").trimmed().toUpper();
    if (!intake::savePending(*entry, computer)) {
        ErrorLog(QStringLiteral("LOGFORM_intake pending QSO not saved: ") + entry->text(QsoField::Callsign) +
                     QStringLiteral("; not logged: ") + call,
                 0, QStringLiteral("The QSO in the entry window could not be saved"));
        return;
    }
    const QDateTime utc = Clock::nowUtc();
    QDate date = utc.date();
    if (!v("DDE_Date").isEmpty())
        date = DateLocaleFormat(v("DDE_Date"));
    if (!date.isValid()) {
        // A date that cannot be read would make the save refuse the QSO and leave it in the window.
        return;
    }
    entry->setText(QsoField::Callsign, call);
    entry->setText(QsoField::Date, entry->dateText(date));
    if (entry->prefixAuto()) {
        const CountryInfo info = entry->resolve(call, Clock::nowLocal(), 0, false, QString());
        entry->clearCountryLabels();
        entry->clearPathLabels();
        entry->setCountryLabel(0, info.Country);
        entry->setCountryLabel(1, info.Continent);
        entry->setCountryLabel(2, info.Status);
        entry->setCountryLabel(3, info.CQZone);
        entry->setCountryLabel(4, info.ITUZone);
        entry->setCountryLabel(6, info.Capital);
        entry->setCountryLabel(7, QString::number(info.Code));
        const QString code = entry->text(QsoField::Code);
        if ((code.isEmpty() || code == QLatin1String("0")) && info.Code != 0)
            entry->setText(QsoField::Code, QString::number(info.Code));
    }
    const QString now = utc.toString(QStringLiteral("HHmm"));
    entry->setText(QsoField::STime, v("DDE_STime").isEmpty() ? now : v("DDE_STime").remove(QLatin1Char(':')));
    entry->setText(QsoField::ETime, v("DDE_ETime").isEmpty() ? now : v("DDE_ETime").remove(QLatin1Char(':')));
    const double khz = ReadDecimal(v("DDE_FrequencyKHz")).value_or(0);
    if (khz > 0)
        entry->setText(QsoField::Band, PointDecimal(intakeSettings().options.addBandOnly ? GetBandFromFreq(khz / 1000) : khz / 1000));
    else if (!entry->bandListText().isEmpty())
        entry->setText(QsoField::Band, entry->bandListText());
    else
        entry->setText(QsoField::Band, QStringLiteral("0"));
    entry->setText(QsoField::Mode, v("DDE_Mode"));
    entry->setText(QsoField::ReportIn, v("DDE_ReportIn"));
    entry->setText(QsoField::ReportOut, v("DDE_ReportOut"));
    if (!v("DDE_PWR").isEmpty())
        entry->setText(QsoField::Pwr, v("DDE_PWR"));
    else if (!entry->powerListText().isEmpty())
        entry->setText(QsoField::Pwr, entry->powerListText());
    if (!CheckValidLocator(v("DDE_Locator")).isEmpty())
        entry->setText(QsoField::Remarks, v("DDE_Locator"));
    const QString info = QString(v("DDE_Name") + QLatin1Char(' ') + v("DDE_QTH")).trimmed();
    const IntakeOptions& o = intakeSettings().options;
    if (o.addInfoToUser)
        entry->setText(QsoField::User, info);
    if (o.addInfoToRemarks)
        entry->setText(QsoField::Remarks, QString(entry->text(QsoField::Remarks) + QLatin1Char(' ') + info).trimmed());
    entry->saveQSO(computer);
    items_[QStringLiteral("DDE_Log")] = QString();
    Q_EMIT itemChanged(QStringLiteral("DDE_Log"));
}

DdeServer::DdeServer(DdeItems& items, QObject* parent) : QObject(parent), items_(items)
{
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                while (s->canReadLine()) {
                    const QString line = QString::fromUtf8(s->readLine()).trimmed();
                    const qsizetype eq = line.indexOf(QLatin1Char('='));
                    const bool ok = eq > 0 && items_.poke(line.left(eq), line.mid(eq + 1));
                    s->write(ok ? "OK\n" : "ERROR\n");
                }
            });
        }
    });
}

DdeServer::~DdeServer() { stop(); }

bool DdeServer::start(const QString& name)
{
    stop();
    // Only this user may poke QSOs into the log.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name))
        return true;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void DdeServer::stop()
{
    if (server_.isListening())
        server_.close();
}

} // namespace qv
