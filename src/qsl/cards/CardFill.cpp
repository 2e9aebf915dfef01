#include "qsl/cards/CardFill.h"

#include "qsl/LatinZero.h"
#include "qsl/cards/CardDesign.h"

#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "convert/VbDateFormat.h"
#include "entry/QsoFields.h"
#include "mainwindow/GridLayout.h"
#include "platform/db/JetFunctions.h"

#include <QLocale>

namespace qv {

namespace {


QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A number in a format of digit places ("#" or "0") and other characters kept
// as they stand: "59" in "#-#" is "5-9". A value that is no whole number stays as it is.
QString digitFormat(const QString& value, const QString& format)
{
    if (value.isEmpty())
        return value;
    for (const QChar c : value)
        if (!c.isDigit())
            return value;
    QString out;
    qsizetype next = value.size() - 1;
    for (qsizetype i = format.size() - 1; i >= 0; --i) {
        const QChar f = format[i];
        if (f == QLatin1Char('#') || f == QLatin1Char('0')) {
            if (next >= 0)
                out.prepend(value[next--]);
            else if (f == QLatin1Char('0'))
                out.prepend(QLatin1Char('0'));
        } else {
            out.prepend(f);
        }
    }
    // Digits beyond the format's places stand in front.
    if (next >= 0)
        out.prepend(value.left(next + 1));
    return out;
}

QString formattedDate(const QVariant& v, const QString& vbFormat)
{
    if (v.isNull())
        return {};
    const auto d = jet::parseDate(v, false);
    if (!d)
        return v.toString();
    if (!vbFormat.isEmpty())
        return QLocale::c().toString(d->date(), VbDateFormatToQt(vbFormat));
    return d->date().toString(QStringLiteral("dd/MM/yyyy"));
}

void fillCommon(CardDataTexts& t, const CardQso& q, const CardFillSettings& s)
{
    t.text[0] = s.formats.LabelLatinZero ? QString(q.callsign).replace(QLatin1Char('0'), kLatinZero) : q.callsign;
    t.text[2] = q.stime;
    t.text[5] = cardReport(q.reportOut, s.formats);
    const QString manager = GetQSLVia(q.remarks);
    if (!manager.isEmpty()) {
        t.text[6] = QStringLiteral("QSL Via ") + manager;
        t.show7 = true;
    }
    t.text[7] = StripQSLComment(q.remarks) + QLatin1Char(' ') + StripQSLComment(q.user);
    t.show8 = !t.text[7].trimmed().isEmpty();
    if (!t.show8)
        t.text[7].clear();
}

} // namespace

QString cardReport(const QString& reportOut, const QslFormats& f)
{
    if (!f.AddRSTFormatSetting || f.RSTFormatSetting.isEmpty())
        return reportOut;
    QString part = SplitExchange(reportOut).Report;
    part.remove(QLatin1Char(' '));
    if (part.size() == 2)
        return digitFormat(part, f.RSTFormatSetting.left(f.RSTFormatSetting.size() - 1));
    if (part.size() == 3)
        return digitFormat(part, f.RSTFormatSetting);
    return reportOut;
}

CardDataTexts cardTextsFromRecord(const CardQso& q, const CardFillSettings& s)
{
    CardDataTexts t;
    fillCommon(t, q, s);
    const bool cardDate = s.printLogDateFormat && !s.formats.QSLDateFormatSetting.isEmpty() && s.formats.AddQSLDateFormatSetting;
    t.text[1] = formattedDate(q.date, cardDate ? s.formats.QSLDateFormatSetting : QString());
    if (!q.band.isNull()) {
        if (s.formats.LabelIncludeKHz)
            t.text[3] = formatGridCell(q.band, QStringLiteral("Band"),
                                       s.printLogFrequencyFormat ? s.frequencyFormat : QString());
        else
            t.text[3] = QString::number(GetBandFromFreq(q.band.toDouble()), 'g', 10);
    }
    t.text[4] = s.useIaruModes ? EmissionToMode(q.mode) : q.mode;
    if (s.roverMode && !q.user.isEmpty()) {
        t.text[6] = q.user;
        t.show7 = true;
    }
    return t;
}

CardDataTexts cardTextsFromEntry(const CardQso& q, const CardFillSettings& s)
{
    CardDataTexts t;
    fillCommon(t, q, s);
    const bool cardDate = !s.formats.QSLDateFormatSetting.isEmpty() && s.formats.AddQSLDateFormatSetting;
    t.text[1] = cardDate ? formattedDate(q.date, s.formats.QSLDateFormatSetting) : text(q.date);
    t.text[3] = text(q.band);
    t.text[4] = q.mode;
    return t;
}

bool fillCardDesign(CardDesign& design, const CardDataTexts& t, const CardQso& q)
{
    if (!design.hasDataLabels())
        return false;
    for (int i = 0; i < 8; ++i)
        design.labels[i + 1].caption = t.text[size_t(i)];
    design.labels[7].visible = t.show7;
    design.labels[8].visible = t.show8;
    const bool received = !q.qslIn.isEmpty();
    for (auto& [index, l] : design.labels) {
        if (index < 8 || !l.caption.contains(QLatin1String("QSL")))
            continue;
        if (received)
            l.caption.replace(QStringLiteral("Please"), QStringLiteral("Thanks"));
        else
            l.caption.replace(QStringLiteral("Thanks"), QStringLiteral("Please"));
    }
    const QString listener = StripListener(q.qslOut);
    if (!listener.isEmpty()) {
        design.labels[8].caption = listener;
        design.labels[8].visible = true;
    }
    return true;
}

std::optional<QString> queueCardSentMark(const QVariant& present, const QDate& today)
{
    if (present.isNull())
        return std::nullopt;
    const QString v = present.toString();
    if (v.isEmpty())
        return std::nullopt;
    const QString d = today.toString(QStringLiteral("dd/MM/yy"));
    const QString u = v.toUpper();
    if (u == QLatin1String("B") || u == QLatin1String("D"))
        return u + QLatin1Char(' ') + d;
    if (u == QLatin1String("Y") || u == QLatin1String("E"))
        return QStringLiteral("B ") + d;
    if (u == QLatin1String("V"))
        return QStringLiteral("BV ") + d;
    if (u.startsWith(QLatin1String("L ")))
        return QStringLiteral("LS-") + StripListener(v);
    return QStringLiteral("B ") + d;
}

QString instantCardSentMark(const QVariant& present, const QDate& today)
{
    const QString v = present.isNull() ? QString() : present.toString();
    const QString d = today.toString(QStringLiteral("dd/MM/yy"));
    if (v == QLatin1String("B") || v == QLatin1String("D") || v == QLatin1String("Y") || v == QLatin1String("E"))
        return v + QLatin1Char(' ') + d;
    if (v.startsWith(QLatin1String("L ")))
        return QStringLiteral("LS-") + StripListener(v);
    return QStringLiteral("B ") + d;
}

CardQso cardQsoFrom(const std::function<QVariant(int field)>& value)
{
    CardQso q;
    q.callsign = text(value(QsoField::Callsign));
    q.date = value(QsoField::Date);
    q.stime = text(value(QsoField::STime));
    q.band = value(QsoField::Band);
    q.mode = text(value(QsoField::Mode));
    q.reportOut = text(value(QsoField::ReportOut));
    q.remarks = text(value(QsoField::Remarks));
    q.user = text(value(QsoField::User));
    q.qslIn = text(value(QsoField::QSLIn));
    q.qslOut = text(value(QsoField::QSLOut));
    return q;
}

} // namespace qv
