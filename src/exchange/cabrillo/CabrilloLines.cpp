/*
 * Turns one log row into one Cabrillo QSO line for a named contest. getstring asks
 * CabrilloBuilderName for the builder. Names starting "RSGB-" go to OutputRSGBContest, "NOT
 * SPECIFIC" gives an empty string, and any other name picks a Layout from the table. buildLine
 * then appends that layout's columns one by one through buildColumn. Each column is written by
 * formatContestOutput or as blanks, so it is cut to width minus one and padded to width, leaving a
 * blank between columns. Sent-side columns read the station's base data, received-side ones the
 * row's remarks.
 */
#include "exchange/cabrillo/CabrilloLines.h"

#include "callsign/Locator.h"
#include "convert/ContestText.h"
#include "convert/DecimalText.h"
#include "convert/IotaText.h"
#include "exchange/LogRowFields.h"

#include <QDate>

#include <cmath>

namespace qv {

namespace {

using namespace logrow;

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString rightAligned(const QString& t, int n)
{
    // Never truncates: text as long as n or longer comes back unchanged, and shorter text gets
    // leading blanks, e.g. "1800" at 5 gives " 1800".
    return t.size() >= n ? t : blanks(n - int(t.size())) + t;
}

// The frequency column: kHz on the HF bands, whole MHz on 6 m to 70 cm,
// blanks elsewhere (WARC gaps and microwaves have no Cabrillo form here).
QString frequencyColumn(const QVariant& value, int& width)
{
    // Float and double variants are taken as numbers; anything else is parsed as decimal text, and
    // a failed parse leaves five blanks.
    const std::optional<double> f = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                                        ? std::optional<double>(value.toDouble())
                                        : ReadDecimal(value.toString());
    if (!f)
        return blanks(5);
    const double mhz = *f;
    // HF is written in kHz, rounded, at least three digits and right-aligned in five: 14.025 gives
    // "14025", 1.8 gives " 1800". Values between 4 and 5 MHz or between 30 and 31 MHz match
    // neither range and fall through to blanks.
    if ((mhz >= 1 && mhz <= 4) || (mhz >= 5 && mhz <= 30))
        return rightAligned(QStringLiteral("%1").arg(qlonglong(std::llround(mhz * 1000)), 3, 10, QLatin1Char('0')), 5);
    if ((mhz >= 31 && mhz <= 99) || (mhz >= 100 && mhz <= 999)) {
        // Narrows the caller's width, so the VHF/UHF value gets a four-character column: 50.1
        // rounds to "50", is right-aligned to " 50", then padded to " 50 " whatever width the
        // layout asked for.
        width = 4;
        return rightAligned(QString::number(std::llround(mhz)), 3);
    }
    return blanks(5);
}

// A number written with a zero-padded format such as "0000".
QString zeroPadded(double n, int digits)
{
    // Rounds, then pads with zeros to at least the given digits; longer numbers keep all their
    // digits. For example, 7 with 4 gives "0007" and 12345 with 4 gives "12345", which only the
    // column cut can shorten.
    return QStringLiteral("%1").arg(qlonglong(std::llround(n)), digits, 10, QLatin1Char('0'));
}

// The parts a layout is made of.
enum class QsoLineItem {
    Freq,          // Band, kind BAND
    ContestMode,   // changeContestMode(Mode)
    StraightMode,  // GetStraightMode(Mode)
    Date,          // Date, kind DATE
    Time,          // STime
    MyCall,        // the contest callsign
    OperatorCall,  // OperatorCallsign
    DxCall,        // the other station
    Report,        // the report of the split report field
    WholeReport,   // the report field as it stands
    Serial,        // the serial in the format given, or blanks
    SerialOrExch,  // the serial as "0000", else the exchange word, else blanks
    SentZone,      // the sent serial as "00", else the fixed exchange, else blanks
    Locator,       // CheckValidLocator of the base data (sent) or the remarks (received)
    Text,          // the base data (sent) or the remarks (received) with a kind
    FoundGrid,     // the locator found anywhere in the remarks, kind GRID
    Fixed,         // a constant
};

// Chooses the report field (ReportOut or ReportIn) and the text source (the station's base data or
// the row's remarks) that a column reads.
enum Side { Sent, Received };

struct Column {
    QsoLineItem part;
    // The width includes the blank that formatContestOutput leaves at the end, so a 14-wide call
    // column holds 13 characters.
    int width;
    Side side = Sent;
    // For Serial only the length of this text counts, as the digit count: "0000" pads to four
    // digits, "000" to three.
    const char* arg = nullptr; // number format, kind or constant
};

struct Layout {
    const char* name;
    // Whether the line starts with "QSO: "; only the VHF DX report layout leaves it out.
    bool qsoPrefix;
    std::vector<Column> columns;
};

const std::vector<Layout>& layouts()
{
    using P = QsoLineItem;
    // Built once on first use. The first entry must stay CONTEST_STANDARD, because layoutNamed
    // falls back to the front for an unknown name. BARTG RTTY writes the time column twice.
    static const std::vector<Layout> table = {
        {"CONTEST_STANDARD", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::Serial, 5, Sent, "0000"},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::Serial, 5, Received, "0000"}}},
        {"CONTEST_STANDARD_ZONE", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::Text, 3, Sent, "REMARKS"},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::Text, 3, Received, "REMARKS"}}},
        {"CONTEST_SERIAL_ZONE", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::Serial, 4, Sent, "000"},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::Text, 3, Received, "REMARKS"}}},
        {"CONTEST_ARRL", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::OperatorCall, 14}, {P::Report, 4, Sent}, {P::SerialOrExch, 7, Sent},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::SerialOrExch, 7, Received}, {P::Fixed, 2, Sent, "0"}}},
        {"CONTEST_CQ_WW", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::SentZone, 7, Sent},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::Serial, 7, Received, "00"}, {P::Fixed, 2, Sent, "0"}}},
        {"CONTEST_CQ_STANDARD", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::SerialOrExch, 7, Sent},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::SerialOrExch, 7, Received}}},
        {"CONTEST_NRRL_FYLKESTEST", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 6, Sent}, {P::SerialOrExch, 7, Sent},
          {P::DxCall, 14}, {P::Report, 6, Received}, {P::SerialOrExch, 7, Received}}},
        {"CONTEST_ARRL_VHF", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 18}, {P::Locator, 7, Sent},
          {P::DxCall, 18}, {P::Locator, 7, Received}}},
        {"CONTEST_VHF", true,
         {{P::Freq, 7}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 18}, {P::Report, 4, Sent}, {P::Locator, 7, Sent},
          {P::DxCall, 18}, {P::Report, 4, Received}, {P::Locator, 7, Received}}},
        {"CONTEST_NEQP", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Report, 4, Sent}, {P::Text, 6, Sent, "REMARKS"},
          {P::DxCall, 14}, {P::Report, 4, Received}, {P::Text, 6, Received, "REMARKS"}}},
        {"CONTEST_MIQP", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 14}, {P::Serial, 4, Sent, "000"}, {P::Text, 6, Sent, "REMARKS"},
          {P::DxCall, 14}, {P::Serial, 4, Received, "000"}, {P::Text, 6, Received, "REMARKS"}}},
        {"CONTEST_BARTG_RTTY", true,
         {{P::Freq, 6}, {P::ContestMode, 3}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 11}, {P::Report, 4, Sent}, {P::Serial, 5, Sent, "0000"}, {P::Time, 5},
          {P::DxCall, 11}, {P::Report, 4, Received}, {P::Serial, 5, Received, "0000"},
          {P::Text, 5, Received, "REMARKS"}}},
        {"CONTEST_WW_DIGI", true,
         {{P::Freq, 7}, {P::Fixed, 3, Sent, "DG"}, {P::Date, 11}, {P::Time, 5},
          {P::MyCall, 18}, {P::Text, 5, Sent, "GRID"},
          {P::DxCall, 18}, {P::FoundGrid, 5, Received}, {P::Fixed, 3, Sent, "0"}}},
        {"VHF_DX_REPORT", false,
         {{P::Freq, 7}, {P::StraightMode, 5}, {P::Time, 5},
          {P::WholeReport, 4, Sent}, {P::WholeReport, 4, Received},
          {P::DxCall, 10}, {P::Locator, 7, Received}}},
    };
    return table;
}

// Maps a contest name to a builder name, which is a layout's name, an "RSGB-" variant handled by
// OutputRSGBContest, or "NOT SPECIFIC".
struct Dispatch {
    const char* contest;
    const char* builder;
};

// Contest names and the layout each uses; any other name is standard.
constexpr Dispatch kDispatch[] = {
    {"RSGB-AFS-CW", "RSGB-BASIC"},
    {"RSGB-AFS-SSB", "RSGB-BASIC"},
    {"RSGB-NFD", "RSGB-BASIC"},
    {"RSGB-SSB-FD", "RSGB-BASIC"},
    {"RSGB-80M-CC", "RSGB-BASIC"},
    {"RSGB-IOTA", "RSGB-IOTA"},
    {"RSGB-COMMONWEALTH", "RSGB-COMMONWEALTH"},
    {"RSGB-160", "RSGB-COMMONWEALTH"},
    {"RSGB-21/28-SSB", "RSGB-COMMONWEALTH"},
    {"RSGB-21/28-CW", "RSGB-COMMONWEALTH"},
    {"RSGB-LOW-POWER", "RSGB-LOW-POWER"},
    {"RSGB-CLUB-CALLS", "RSGB-CLUB-CALLS"},
    {"NOT SPECIFIC", "NOT SPECIFIC"},
    {"CQ-VHF", "CONTEST_ARRL_VHF"},
    {"ARRL-VHF-SEP", "CONTEST_ARRL_VHF"},
    {"STEW-PERRY", "CONTEST_ARRL_VHF"},
    {"TMC-RTTY", "CONTEST_VHF"},
    {"VHF-NO-SERIAL", "CONTEST_VHF"},
    {"ARRL/CQ", "CONTEST_ARRL"},
    {"CQ-WPX-RTTY", "CONTEST_CQ_STANDARD"},
    {"CQ-WW-SSB", "CONTEST_CQ_WW"},
    {"CQ-WW-CW", "CONTEST_CQ_WW"},
    {"IARU", "CONTEST_STANDARD_ZONE"},
    {"JIDX-CW", "CONTEST_STANDARD_ZONE"},
    {"JARTS-WW-RTTY", "CONTEST_STANDARD_ZONE"},
    {"ARRL-10", "CONTEST_SERIAL_ZONE"},
    {"NEQP", "CONTEST_NEQP"},
    {"MI-QSO-PARTY", "CONTEST_MIQP"},
    {"BARTG-RTTY", "CONTEST_BARTG_RTTY"},
    {"VHF_DX_REPORT", "VHF_DX_REPORT"},
    {"NRRL_FYLKESTEST", "CONTEST_NRRL_FYLKESTEST"},
    {"WW-DIGI-DX", "CONTEST_WW_DIGI"},
    {"WW-DIGI", "CONTEST_WW_DIGI"},
};

// A column from a value, or blanks when the value is empty.
QString columnOf(const QString& value, const char* kind, int width)
{
    // An empty value never reaches formatContestOutput, so kinds such as REMARKS or GRID only
    // shape non-empty text.
    if (value.isEmpty())
        return blanks(width);
    // A null kind becomes an empty string, which formatContestOutput writes unchanged.
    return formatContestOutput(value, kind ? QString::fromLatin1(kind) : QString(), width);
}

QString buildColumn(const Column& c, const LogRow& row, const CabrilloStation& st)
{
    // The report field and the text source are picked by side for every column, even for columns
    // that read neither.
    const QString reportField = text(row, c.side == Sent ? ReportOut : ReportIn);
    const QString source = c.side == Sent ? st.baseInfo : text(row, Remarks);
    switch (c.part) {
    case QsoLineItem::Freq:
        // A missing band, or one whose text is empty, gives blanks; otherwise the BAND kind turns
        // megahertz into the frequency column.
        return at(row, Band).isNull() || text(row, Band).isEmpty() ? blanks(c.width)
                                                                    : formatContestOutput(at(row, Band), QStringLiteral("BAND"), c.width);
    case QsoLineItem::ContestMode:
        // Not routed through columnOf: an empty mode still becomes "RY", since changeContestMode
        // maps every unlisted mode there.
        return formatContestOutput(changeContestMode(text(row, Mode)), QString(), c.width);
    case QsoLineItem::StraightMode:
        return columnOf(GetStraightMode(text(row, Mode)), nullptr, c.width);
    case QsoLineItem::Date:
        return at(row, Date).isNull() ? blanks(c.width) : formatContestOutput(at(row, Date), QStringLiteral("DATE"), c.width);
    case QsoLineItem::Time:
        return columnOf(text(row, STime), nullptr, c.width);
    case QsoLineItem::MyCall:
        return columnOf(st.callsign, nullptr, c.width);
    case QsoLineItem::OperatorCall:
        return columnOf(st.operatorCallsign, nullptr, c.width);
    case QsoLineItem::DxCall:
        return columnOf(text(row, Callsign), nullptr, c.width);
    case QsoLineItem::Report:
        return columnOf(SplitExchange(reportField, st.lockExchange).Report, nullptr, c.width);
    case QsoLineItem::WholeReport:
        return columnOf(reportField, nullptr, c.width);
    case QsoLineItem::Serial: {
        const ContestExchange x = SplitExchange(reportField, st.lockExchange);
        // A serial of zero or less leaves blanks. Example: serial 12 with format "0000" in width 5
        // gives "0012 ".
        return x.Serial > 0 ? columnOf(zeroPadded(x.Serial, int(qstrlen(c.arg))), nullptr, c.width) : blanks(c.width);
    }
    case QsoLineItem::SerialOrExch: {
        const ContestExchange x = SplitExchange(reportField, st.lockExchange);
        // A serial wins over the exchange word; with neither, the column is blank.
        if (x.Serial > 0)
            return columnOf(zeroPadded(x.Serial, 4), nullptr, c.width);
        return columnOf(x.Exchange, nullptr, c.width);
    }
    case QsoLineItem::SentZone: {
        const ContestExchange x = SplitExchange(reportField, st.lockExchange);
        // With no serial, a fixed exchange of " 5" parses as 5 and gives "05". A non-numeric one
        // such as "ON" is written as it stands, untrimmed.
        if (x.Serial > 0)
            return columnOf(zeroPadded(x.Serial, 2), nullptr, c.width);
        const QString fixed = st.exchangeFixed;
        bool numeric = false;
        const int n = fixed.trimmed().toInt(&numeric);
        return columnOf(numeric ? zeroPadded(n, 2) : fixed, nullptr, c.width);
    }
    case QsoLineItem::Locator:
        return columnOf(CheckValidLocator(source), nullptr, c.width);
    case QsoLineItem::Text:
        return columnOf(source, c.arg, c.width);
    case QsoLineItem::FoundGrid:
        // Reads the remarks whatever the side, and the GRID kind keeps the first four characters
        // in capitals.
        return columnOf(Findlocator(text(row, Remarks)), "GRID", c.width);
    case QsoLineItem::Fixed:
        // A constant such as "0" in width 2 gives "0 ".
        return formatContestOutput(QLatin1String(c.arg), QString(), c.width);
    }
    return {};
}

QString buildLine(const Layout& layout, const LogRow& row, const CabrilloStation& st)
{
    QString line = layout.qsoPrefix ? QStringLiteral("QSO: ") : QString();
    for (const Column& c : layout.columns)
        line += buildColumn(c, row, st);
    return line;
}

// Names compare exactly, case included; an unknown name gets the first layout, CONTEST_STANDARD.
const Layout& layoutNamed(const QString& name)
{
    for (const Layout& l : layouts()) {
        if (name == QLatin1String(l.name))
            return l;
    }
    return layouts().front();
}

// "CLUB", "NONE" or "MEMBER" and the rest of the remarks, for the club-calls contest.
QString clubStatus(const QString& remarks)
{
    // Words are tried in the order CLUB, NONE, MEMBER, as case-blind substrings. The first one
    // found decides, so "club member" counts as CLUB with "MEMBER" as the rest.
    const struct {
        const char* word;
        const char* written;
    } words[] = {{"CLUB", "CLUB   "}, {"NONE", "NON   "}, {"MEMBER", "MEMBER "}};
    for (const auto& w : words) {
        if (remarks.contains(QLatin1String(w.word), Qt::CaseInsensitive)) {
            QString rest = remarks;
            // Removes every occurrence of the word, in any case, before the rest is trimmed and
            // capitalised into a 25-wide column.
            rest.remove(QLatin1String(w.word), Qt::CaseInsensitive);
            return QLatin1String(w.written) + columnOf(rest.trimmed().toUpper(), nullptr, 25);
        }
    }
    // With none of the words, the status column is 25 dashes.
    return QString(25, QLatin1Char('-'));
}

// The code of the Commonwealth and low-power contests: the text as it stands
// when it qualifies, else dashes.
QString rsgbCode(const QString& variant, const QString& textValue)
{
    // Commonwealth takes only a text of exactly two characters, so "ab" gives "AB "; anything else
    // gives "-- ".
    if (variant == QLatin1String("RSGB-COMMONWEALTH"))
        return textValue.size() == 2 ? columnOf(textValue.toUpper(), nullptr, 3) : QStringLiteral("-- ");
    // Low power takes the first three characters in capitals, so "g4abc" gives "G4A "; empty text
    // gives "--- ".
    return !textValue.isEmpty() ? columnOf(textValue.left(3).toUpper(), nullptr, 4) : QStringLiteral("--- ");
}

} // namespace

QString formatContestOutput(const QVariant& value, const QString& kind, int width)
{
    QString t;
    if (kind == QLatin1String("DATE")) {
        const QDate d = StoredQsoDate(value);
        // A value StoredQsoDate cannot read as a date is written as its plain text.
        t = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
    } else if (kind == QLatin1String("BAND")) {
        // frequencyColumn may lower width to 4 before the cut below.
        t = frequencyColumn(value, width);
    } else if (kind == QLatin1String("REMARKS")) {
        t = value.toString().toUpper();
    } else if (kind == QLatin1String("GRID")) {
        t = value.toString().left(4).toUpper();
    } else {
        t = value.toString();
    }
    if (width <= 0)
        return {};
    // Cutting to width - 1 keeps at least one trailing blank: "ABCDEF" in width 5 gives "ABCD ".
    if (t.size() > width - 1)
        t.truncate(width - 1);
    return t + blanks(width - int(t.size()));
}

QString changeContestMode(const QString& mode)
{
    // Compares trimmed and in capitals. CW and A1A give "CW", the listed voice modes give "PH",
    // and everything else, empty included, gives "RY".
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("A1A") || m == QLatin1String("CW"))
        return QStringLiteral("CW");
    // USB, LSB and A3E are voice as much as SSB is.
    for (const char* phone : {"J3E", "F3E", "SSB", "FM", "AM", "USB", "LSB", "A3E"}) {
        if (m == QLatin1String(phone))
            return QStringLiteral("PH");
    }
    return QStringLiteral("RY");
}

QString GetStraightMode(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("A1A"))
        return QStringLiteral("CW");
    if (m == QLatin1String("J3E"))
        return QStringLiteral("SSB");
    if (m == QLatin1String("F3E"))
        return QStringLiteral("FM");
    // Any other mode comes back untouched, without trimming or capitals.
    return mode;
}

QString GetCorrectIOTAFormat(const QString& reference)
{
    const QString bare = QString(reference).remove(QLatin1Char('-'));
    // Lengths are those of the input with its dashes. Only four- and five-character inputs are
    // rewritten, "EU005" and "EU05" both giving "EU-005"; any other length gives six dashes.
    if (reference.size() == 5)
        return bare.left(2) + QLatin1Char('-') + bare.mid(2, 3);
    if (reference.size() == 4)
        return bare.left(2) + QStringLiteral("-0") + bare.mid(2, 2);
    return QStringLiteral("------");
}

QString CabrilloBuilderName(const QString& contest)
{
    // A linear, case-blind search that stops at the first match; an unlisted contest gets
    // CONTEST_STANDARD.
    for (const Dispatch& d : kDispatch) {
        if (contest.compare(QLatin1String(d.contest), Qt::CaseInsensitive) == 0)
            return QLatin1String(d.builder);
    }
    return QStringLiteral("CONTEST_STANDARD");
}

QString OutputRSGBContest(const QString& variant, const LogRow& row, const QString& contestCallsign,
                          const QString& baseInfo, bool lockExchange)
{
    // Only the callsign, base data and lock flag are filled; the columns built here read nothing
    // else from the station.
    CabrilloStation st;
    st.callsign = contestCallsign;
    st.baseInfo = baseInfo;
    st.lockExchange = lockExchange;
    const bool iota = variant == QLatin1String("RSGB-IOTA");
    // IOTA sends four-digit serials in a five-wide column, the other variants three digits in
    // four.
    const Column serialColumn = iota ? Column{QsoLineItem::Serial, 5, Sent, "0000"} : Column{QsoLineItem::Serial, 4, Sent, "000"};
    // Copies the serial column and sets its side, so both directions share one format.
    auto serialOf = [&](Side side) {
        Column c = serialColumn;
        c.side = side;
        return buildColumn(c, row, st);
    };
    const QString remarks = text(row, Remarks);

    QString line = QStringLiteral("QSO: ");
    // These leading columns are the same as those of CONTEST_STANDARD.
    for (const Column& c : {Column{QsoLineItem::Freq, 6}, Column{QsoLineItem::ContestMode, 3}, Column{QsoLineItem::Date, 11},
                            Column{QsoLineItem::Time, 5}, Column{QsoLineItem::MyCall, 14}, Column{QsoLineItem::Report, 4, Sent}})
        line += buildColumn(c, row, st);
    line += serialOf(Sent);
    // On the sent side, IOTA puts the reference found in the base data in a seven-wide column, and
    // Commonwealth and low power add their code. Basic and club-calls add nothing here.
    if (iota)
        line += columnOf(GetCorrectIOTAFormat(FindIOTA(baseInfo)), nullptr, 7);
    else if (variant == QLatin1String("RSGB-COMMONWEALTH") || variant == QLatin1String("RSGB-LOW-POWER"))
        line += rsgbCode(variant, baseInfo);
    line += buildColumn({QsoLineItem::DxCall, 14}, row, st);
    line += buildColumn({QsoLineItem::Report, 4, Received}, row, st);
    line += serialOf(Received);
    if (iota) {
        const QString found = FindIOTA(remarks);
        // The received side reads the remarks; when no reference is found, the column is six
        // dashes.
        line += found.isEmpty() ? QStringLiteral("------") : columnOf(GetCorrectIOTAFormat(found).toUpper(), nullptr, 7);
    } else if (variant == QLatin1String("RSGB-COMMONWEALTH") || variant == QLatin1String("RSGB-LOW-POWER")) {
        line += rsgbCode(variant, remarks);
    } else if (variant == QLatin1String("RSGB-CLUB-CALLS")) {
        line += clubStatus(remarks);
    }
    return line;
}

QString getstring(const QString& contest, const LogRow& row, const CabrilloStation& station)
{
    // The RSGB test comes first, then NOT SPECIFIC; every other builder is a layout. The RSGB path
    // takes only the callsign, base data and lock flag from the station.
    const QString builder = CabrilloBuilderName(contest);
    if (builder.startsWith(QLatin1String("RSGB-")))
        return OutputRSGBContest(builder, row, station.callsign, station.baseInfo, station.lockExchange);
    if (builder == QLatin1String("NOT SPECIFIC"))
        return {};
    return buildLine(layoutNamed(builder), row, station);
}

} // namespace qv
