/*
 * Turns one ADIF record into a MappedQso whose columns 0 to 14 hold the log row's values. map
 * reads all fields in one loop, where a tag seen twice keeps its later value, and cleans each
 * value: lengths are cut, case is changed, dates are reformatted and modes converted by the
 * options. It then fills the columns. For an own file (ownFile) the app-specific mode, remarks and
 * QSL fields go in as written. For other files the remarks, user text and QSL columns are composed
 * from grid, distance, state, IOTA, name, QTH and the QSL flags. Mode lookups are cached per
 * ImportMapping.
 */
#include "exchange/ImportMapping.h"

#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/Satellites.h"

#include <cstdio>

namespace qv {

namespace {

// One band: the names a BAND field may use for it, and the MHz stored for it.
struct BandName {
    std::initializer_list<const char*> names;
    double mhz;
};

// Searched top to bottom, first match wins, case ignored. Bare numbers are metres in the upper
// rows, centimetres from "35" on and millimetres in the leading-point rows: "2" gives 144, "23"
// gives 1296 and ".25" gives 120000.
const BandName kBands[] = {
    {{"2190m", "2190"}, 0.136}, {{"600M", "600", "630", "630M"}, 0.475}, {{"160M", "160"}, 1.8},
    {{"80M", "75M", "80"}, 3.5}, {{"60m", "60"}, 5}, {{"40M", "40"}, 7}, {{"30M", "30"}, 10},
    {{"20M", "20"}, 14}, {{"17M", "17"}, 18}, {{"15M", "15"}, 21}, {{"12M", "12"}, 24},
    {{"10M", "10"}, 28}, {{"6M", "6"}, 50}, {{"4M", "4"}, 70}, {{"2M", "2"}, 144}, {{"1.25M"}, 220},
    {{"35cm", "35"}, 902}, {{"70cm", "70"}, 432}, {{"23cm", "23"}, 1296}, {{"13cm", "13"}, 2320},
    {{"9cm", "9"}, 3400}, {{"6cm"}, 5680}, {{"3cm", "3"}, 10368}, {{"1.25cm", "1.25"}, 24000},
    {{"6mm", ".6"}, 47000}, {{"4mm", ".4"}, 75000}, {{"2.5mm", ".25"}, 120000}, {{"2mm", ".2"}, 142000},
    {{"1mm", ".1"}, 241000},
};

// One ordinary mode and the emission designators that map back to it.
struct Emission {
    std::initializer_list<const char*> designators;
    const char* mode;
};

// getmode searches this list: "J3E" or "A3J" give "SSB", and an unlisted designator gives an empty
// mode.
const Emission kEmissions[] = {
    {{"A1A", "A1B", "A2A", "F2A"}, "CW"}, {{"A3J", "J3E"}, "SSB"}, {{"A3E"}, "AM"}, {{"C3F", "C7W"}, "ATV"},
    {{"F3E"}, "FM"}, {{"F1C", "J2C", "F2C"}, "FAX"}, {{"F2D", "J2D", "F2B"}, "PKT"}, {{"F2F", "J2F"}, "SSTV"},
    {{"F1B", "F1D"}, "RTTY"}, {{"J2B", "G1B"}, "PSK"},
};

// Lowercases the text, then uppercases each letter that starts the text or follows whitespace, so
// "JOHN o'BRIEN" gives "John O'brien". A word that starts with a digit keeps all its letters
// lowercase.
QString properCase(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

// Joins with one space and trims, so an empty side leaves no stray space: "Bob" and "" give "Bob".
QString joinTrim(const QString& a, const QString& b)
{
    return QString(a + QLatin1Char(' ') + b).trimmed();
}

// R + " " + word, or the word alone when R is empty.
void appendTo(QString& r, const QString& word)
{
    r = r.isEmpty() ? word : QString(r + QLatin1Char(' ') + word);
}

// "DD/MM/YY" of a "YYYYMMDD" text, empty when it is no date.
QString shortQslDate(const QString& adif)
{
    // A ZeroDate is refused like an invalid one, so it gives an empty QSL date. The year keeps
    // only its last two digits.
    const QDate d = ParseADIFDate(adif);
    if (!d.isValid() || d == ZeroDate())
        return {};
    // Formatted by hand: Qt's asprintf costs more than the rest of the date.
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.day(), d.month(), d.year() % 100);
    return QString::fromLatin1(text);
}

// Empty text and text ReadDecimal cannot read both give nullopt, so callers treat them alike.
std::optional<double> number(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (auto v = ReadDecimal(text))
        return v;
    return std::nullopt;
}

} // namespace

// Cycles the caption Km, then Mls, then empty, then Km again; any other caption also gives Km.
QString NextDistanceUnit(const QString& caption)
{
    if (caption == QLatin1String("Km"))
        return QStringLiteral("Mls");
    if (caption == QLatin1String("Mls"))
        return QString();
    return QStringLiteral("Km");
}

// Trims the text, then looks it up in kBands with case ignored; an unknown band gives 0.
double getBand(const QString& band)
{
    const QString b = band.trimmed();
    for (const BandName& row : kBands) {
        for (const char* n : row.names) {
            if (b.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return row.mhz;
        }
    }
    return 0;
}

QString getmode(const QString& designator)
{
    const QString d = designator.trimmed();
    for (const Emission& row : kEmissions) {
        for (const char* n : row.designators) {
            if (d.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return QLatin1String(row.mode);
        }
    }
    return {};
}

ImportMapping::ImportMapping(ImportOptions options, bool ownFile, EntityCodeFn entity, DistanceFn distance)
    : o_(std::move(options)), own_(ownFile), entity_(std::move(entity)), distance_(std::move(distance))
{
}

// Caches GetImportMode's AdifMode by the exact mode text, so each spelling is looked up once per
// mapping. The key keeps case, so "ssb" and "SSB" are cached apart.
QString ImportMapping::importMode(const QString& mode) const
{
    auto hit = importModes_.constFind(mode);
    if (hit != importModes_.constEnd())
        return *hit;
    const QString adif = GetImportMode(mode).AdifMode;
    importModes_.insert(mode, adif);
    return adif;
}

// Tags are compared in capitals and unknown tags are ignored. resolveEntity lets the caller skip
// the entity lookup, which runs only when the options also ask for it.
MappedQso ImportMapping::map(const AdifRecord& record, bool resolveEntity) const
{
    QString call, dateText, timeOn, timeOff, bandText, freqText, ownMode, modeText, subMode;
    QString rstRcvd, rstSent, srx, stx, grid, iota, power, qslrDate, qslsDate;
    bool cardRcvd = false, bureau = false, direct = false, lotw = false, eqsl = false;
    QString qslSentLetter, qslSentVia, ownQslIn, ownQslOut, prop, satName, remarks, comment;
    QString county, state, name, qth, dxcc;
    // 1900-01-01 stands for a missing or unreadable QSO_DATE, so column 1 always holds a date.
    QDate date(1900, 1, 1);
    bool noFrequency = true;
    (void)noFrequency;

    for (const AdifValue& f : record.fields) {
        const QString tag = f.name.toUpper();
        const QString& v = f.value;
        if (tag == QLatin1String("CALL") || tag == QLatin1String("CALLSIGN")) {
            call = v.left(15).trimmed().toUpper(); // the log holds callsigns in capitals
        } else if (tag == QLatin1String("QSO_DATE")) {
            const QDate d = ParseADIFDate(v);
            if (d.isValid() && d != ZeroDate()) {
                date = d;
                dateText = ADIFDateToText(v);
            } else {
                date = QDate(1900, 1, 1);
                dateText = QStringLiteral("01/01/1900");
            }
        } else if (tag == QLatin1String("TIME_ON")) {
            // Only the HHMM part is kept; the seconds of a six-digit time are dropped.
            timeOn = v.left(4);
        } else if (tag == QLatin1String("TIME_OFF")) {
            timeOff = v.left(4);
        } else if (tag == QLatin1String("BAND")) {
            // Stored as getBand's MHz in text form; an unknown band gives getBand's 0.
            bandText = PointDecimal(getBand(v));
        } else if (tag == QLatin1String("FREQ")) {
            // Spaces are dropped and a comma becomes a point, so " 14,074 " reads as 14.074.
            QString t = RemoveSecondDot(v).trimmed();
            t.remove(QLatin1Char(' '));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            // A comma written as the decimal separator leaves a second point
            // behind only when the text had both; fold it the same way.
            freqText = RemoveSecondDot(t);
            noFrequency = freqText.isEmpty();
        } else if (tag == QLatin1String("QV_MODE") || tag == QLatin1String("APP_QVNE_MODE")) {
            if (v.isEmpty()) {
                ownMode.clear();
            } else if (o_.iaruToNormal) {
                ownMode = getmode(v);
            } else {
                ownMode = o_.normalToIaru ? ModeToEmission(v) : v;
                if (ownMode.compare(QLatin1String("DIGITALVOICE"), Qt::CaseInsensitive) == 0 ||
                    ownMode.compare(QLatin1String("DIGITALVOI"), Qt::CaseInsensitive) == 0)
                    ownMode = QStringLiteral("DV");
            }
        } else if (tag == QLatin1String("MODE")) {
            // An own file's MODE is never converted to IARU; other files' modes are converted when
            // normalToIaru is set.
            if (v.isEmpty())
                modeText.clear();
            else if (own_)
                modeText = importMode(v);
            else
                modeText = o_.normalToIaru ? ModeToEmission(v) : importMode(v);
        } else if (tag == QLatin1String("SUBMODE")) {
            subMode = GetADIFMode(v).AdifSubMode;
        } else if (tag == QLatin1String("RST_RCVD")) {
            rstRcvd = v.left(9);
        } else if (tag == QLatin1String("RST_SENT")) {
            rstSent = v.left(9);
        } else if (tag == QLatin1String("SRX")) {
            // Serials keep their last five characters, so "001234" becomes "01234".
            srx = v.size() > 5 ? v.right(5) : v;
        } else if (tag == QLatin1String("STX")) {
            stx = v.size() > 5 ? v.right(5) : v;
            // A sent serial that reads as a number below 1, such as "0", is dropped; text that is
            // not a number stays.
            if (const auto n = number(stx); n && *n < 1)
                stx.clear();
        } else if (tag == QLatin1String("SRX_STRING")) {
            // The string forms replace the serial only at five characters or fewer; a longer one
            // clears it. Whichever of the two tags comes later in the record wins.
            srx = v.size() <= 5 ? v : QString();
        } else if (tag == QLatin1String("STX_STRING")) {
            stx = v.size() <= 5 ? v : QString();
        } else if (tag == QLatin1String("GRIDSQUARE")) {
            grid = v.left(6).toUpper();
        } else if (tag == QLatin1String("IOTA")) {
            // An IOTA of seven or more characters is dropped whole.
            iota = v.size() < 7 ? v : QString();
        } else if (tag == QLatin1String("TX_PWR")) {
            power = v.left(4);
        } else if (tag == QLatin1String("QSLRDATE")) {
            qslrDate = shortQslDate(v);
        } else if (tag == QLatin1String("QSLSDATE")) {
            qslsDate = shortQslDate(v);
        } else if (tag == QLatin1String("QSL_RCVD")) {
            // Only the first letter counts: Y marks a card received. A QSL_RCVD_VIA letter other
            // than B or D clears the mark again, unless a later QSL_RCVD sets it afresh.
            if (!v.isEmpty())
                cardRcvd = v.at(0).toUpper() == QLatin1Char('Y');
        } else if (tag == QLatin1String("QSL_RCVD_VIA")) {
            if (!v.isEmpty()) {
                const QChar c = v.at(0).toUpper();
                if (c == QLatin1Char('B'))
                    bureau = true;
                else if (c == QLatin1Char('D'))
                    direct = true;
                else
                    cardRcvd = false;
            }
        } else if (tag == QLatin1String("LOTW_QSL_RCVD")) {
            // Either Y or V counts as confirmed, here and for eQSL.
            if (!v.isEmpty() && (v.at(0).toUpper() == QLatin1Char('Y') || v.at(0).toUpper() == QLatin1Char('V')))
                lotw = true;
        } else if (tag == QLatin1String("EQSL_QSL_RCVD")) {
            if (!v.isEmpty() && (v.at(0).toUpper() == QLatin1Char('Y') || v.at(0).toUpper() == QLatin1Char('V')))
                eqsl = true;
        } else if (tag == QLatin1String("QSL_SENT")) {
            // A sent letter of N is stored as nothing; any other first letter is kept as written.
            qslSentLetter = v.left(1).toUpper() == QLatin1String("N") ? QString() : v.left(1);
        } else if (tag == QLatin1String("QSL_SENT_VIA")) {
            qslSentVia = v;
        } else if (tag == QLatin1String("QV_QSL_OUT") || tag == QLatin1String("APP_QVNE_QSLOUT")) {
            ownQslOut = v;
        } else if (tag == QLatin1String("QV_QSL_IN") || tag == QLatin1String("APP_QVNE_QSLIN")) {
            ownQslIn = v;
        } else if (tag == QLatin1String("PROP_MODE")) {
            // Cut to five characters first, then AUR becomes AR.
            prop = v.left(5).replace(QLatin1String("AUR"), QLatin1String("AR"));
        } else if (tag == QLatin1String("SAT_NAME")) {
            satName = GetADIFSatName(v);
        } else if (tag == QLatin1String("QV_REMARKS") || tag == QLatin1String("APP_QVNE_REMARKS") ||
                   tag == QLatin1String("REMARKS")) {
            remarks = v.left(64);
        } else if (tag == QLatin1String("COMMENT")) {
            comment = v.left(30);
        } else if (tag == QLatin1String("CNTY")) {
            county = v;
        } else if (tag == QLatin1String("STATE")) {
            state = v.toUpper();
        } else if (tag == QLatin1String("NAME")) {
            name = properCase(v);
        } else if (tag == QLatin1String("QTH")) {
            qth = v;
        } else if (tag == QLatin1String("DXCC")) {
            dxcc = v;
        }
    }

    MappedQso q;
    q.callsign = call;
    q.date = date;
    q.startTime = timeOn;
    q.frequencyText = freqText;
    q.bandText = bandText;
    q.modeText = modeText;
    auto& c = q.columns;

    // Columns hold only what the record supplied, and a missing field leaves its column unset. The
    // date (1) and band (4) columns are always set.
    if (!call.isEmpty())
        c[0] = call;
    c[1] = date;
    if (!timeOn.isEmpty())
        c[2] = timeOn;
    if (!timeOff.isEmpty())
        c[3] = timeOff;
    // Column 4 gets FREQ when it reads as a number, else FREQ's leading number, else the BAND's
    // MHz. FREQ "0" with BAND "20m" puts 14 in column 4 and sets no q.frequency.
    double band = 0;
    if (!freqText.isEmpty()) {
        const auto n = number(freqText);
        band = n ? *n : LeadingNumber(freqText);
    }
    // A FREQ that names no frequency ("0", text) leaves the record's BAND to
    // say where the QSO was, rather than a row without a band.
    if (band > 0)
        q.frequency = band;
    else if (!bandText.isEmpty())
        band = number(bandText).value_or(0);
    c[4] = band;
    // Mode priority: an own file's own mode, then SUBMODE, then MODE.
    if (own_ && !ownMode.isEmpty())
        c[5] = ownMode;
    else if (!subMode.isEmpty())
        c[5] = subMode;
    else if (!modeText.isEmpty())
        c[5] = modeText;
    // TX_PWR wins; the option's power text fills only a record without one.
    if (!power.isEmpty())
        c[6] = power;
    else if (o_.addPower)
        c[6] = o_.powerText;
    // The serial follows the report after one space unless serials are excluded, so RST 599 with
    // STX 012 gives "599 012". A serial with no report is dropped.
    if (!rstSent.isEmpty())
        c[7] = (!o_.excludeSerials && !stx.isEmpty()) ? QString(rstSent + QLatin1Char(' ') + stx) : rstSent;
    if (!rstRcvd.isEmpty())
        c[8] = (!o_.excludeSerials && !srx.isEmpty()) ? QString(rstRcvd + QLatin1Char(' ') + srx) : rstRcvd;

    // user starts as the COMMENT and gathers distance, name, QTH and the extra comment before its
    // final cut to 30 characters.
    QString user = comment;
    if (own_) {
        c[9] = remarks.left(64);
    } else {
        QString r;
        // Grid: a locator is an HF datum only when asked for.
        QString g = grid;
        // The grid is kept when the frequency, or failing that the band, rounds to 30 MHz or more.
        // 28.5 rounds to 28 and loses it, 50 keeps it, and with neither value it is dropped.
        if (!o_.includeGridHf && !g.isEmpty()) {
            std::optional<double> mhz = !freqText.isEmpty() ? number(freqText)
                                        : (!bandText.isEmpty() ? number(bandText) : std::nullopt);
            if (!mhz || RoundHalfEven(*mhz) < 30)
                g.clear();
        }
        r = g;
        // Needs a 4- or 6-character locator and a valid distance. In Remarks the distance follows
        // the grid, e.g. "AB12 512 Km"; in User it leads the text. With an empty unit the
        // kilometre number stands alone.
        if (o_.addDistance && !g.isEmpty() && (g.size() == 4 || g.size() == 6) && distance_) {
            const Distance d = distance_(g);
            if (d.valid) {
                const bool miles = o_.unit == QLatin1String("Mls");
                if (o_.distanceToRemarks) {
                    r = miles ? QString(g + QLatin1Char(' ') + QString::number(d.miles) + QStringLiteral(" Mls"))
                              : QString(g + QLatin1Char(' ') + QString::number(d.km) + QLatin1Char(' ') + o_.unit);
                } else {
                    user = miles ? QString(QString::number(d.miles) + QStringLiteral(" Mls ") + user).trimmed()
                                 : QString(QString::number(d.km) + QLatin1Char(' ') + o_.unit + QLatin1Char(' ') + user)
                                       .trimmed();
                }
            }
        }
        // County wins over state; either one follows the word STATE.
        if (o_.includeStateCounty) {
            if (!county.isEmpty())
                r = r.isEmpty() ? QString(QStringLiteral("STATE ") + county) : QString(r + QStringLiteral(" STATE ") + county);
            else if (!state.isEmpty())
                r = r.isEmpty() ? QString(QStringLiteral("STATE ") + state) : QString(r + QStringLiteral(" STATE ") + state);
        }
        if (!iota.isEmpty())
            r = r.isEmpty() ? QString(QStringLiteral("IOTA ") + iota) : QString(r + QStringLiteral(" IOTA ") + iota);
        // Name and QTH go to the user text only when the option is both chosen and enabled;
        // otherwise they are appended to the remarks. With a QRZ download each also needs its own
        // include box. The name goes before the user text and the QTH after it.
        const bool toUser = o_.addNameQthToUser && o_.addNameQthEnabled;
        if (!name.isEmpty() && (!o_.qrzDownload || o_.includeName)) {
            if (toUser)
                user = joinTrim(name, user);
            else
                appendTo(r, name);
        }
        if (!qth.isEmpty() && (!o_.qrzDownload || o_.includeQth)) {
            if (toUser)
                user = joinTrim(user, qth);
            else
                appendTo(r, qth);
        }
        // Remarks are trimmed and cut to 64 characters.
        c[9] = r.trimmed().left(64);
    }
    // The extra comment leads the user text and counts toward its 30 characters.
    if (o_.addComment && !o_.commentText.isEmpty())
        user = o_.commentText + QLatin1Char(' ') + user;
    user = user.trimmed().left(30);
    // A satellite name takes the user column in place of the user text.
    c[10] = satName.isEmpty() ? user : satName;

    if (own_) {
        if (!ownQslIn.isEmpty())
            c[11] = ownQslIn.left(12);
        if (!ownQslOut.isEmpty())
            c[12] = ownQslOut.left(12);
    } else {
        // The received mark is B and/or D for a card, or Y when no route was given, followed by V
        // for LoTW and E for eQSL. A mark of two letters or fewer gets the received date after a
        // space; a longer mark, such as "BDVE", stands alone.
        QString m;
        if (cardRcvd) {
            if (bureau || direct) {
                if (bureau)
                    m += QLatin1Char('B');
                if (direct)
                    m += QLatin1Char('D');
            } else {
                m = QStringLiteral("Y");
            }
        }
        if (lotw)
            m += QLatin1Char('V');
        if (eqsl)
            m += QLatin1Char('E');
        if (m.size() > 2)
            c[11] = m;
        else if (!m.isEmpty())
            c[11] = QString(m.left(12) + QLatin1Char(' ') + qslrDate).trimmed();
        QString letter = qslSentLetter;
        // A sent letter is dropped when QSL_SENT_VIA is E.
        if (qslSentVia.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
            letter.clear();
        if (!letter.isEmpty())
            c[12] = QString(letter.left(12) + QLatin1Char(' ') + qslsDate).trimmed();
    }
    if (!prop.isEmpty())
        c[13] = prop;

    // DXCC is rounded to a whole code, and a DXCC that is not a number writes 0. The entity lookup
    // then replaces a missing, non-numeric or zero code when it is allowed and a callsign exists.
    double code = 0;
    bool codeIsNumber = false;
    if (!dxcc.isEmpty()) {
        if (const auto n = number(dxcc)) {
            code = RoundHalfEven(*n);
            codeIsNumber = true;
        }
        c[14] = code;
    }
    if (resolveEntity && o_.addEntityCode && (!codeIsNumber || code == 0) && entity_ && !call.isEmpty())
        c[14] = double(entity_(call, date, timeOn));
    return q;
}

} // namespace qv
