/*
 * Builds the User and Remarks texts that a CD-ROM callbook look-up adds to a QSO, filling each box
 * only when the text passed in for it is empty. The switches choose which record fields go in.
 * HamCall names and towns are proper-cased, and its grid is added only above 30 MHz. Every built
 * text goes through put, which keeps the old box text when the new one is longer than a positive
 * width and lists the rejected text in tooLong.
 */
#include "entry/CallbookFill.h"

#include "callsign/ClubLogResolver.h"

namespace qv {

namespace {
// Joins with a blank and trims, as the fill's texts are built.
QString joined(const QString& a, const QString& b)
{
    // The separator travels at the front of b; trimming drops it when a is empty, e.g. "" + " QTH
    // Leeds" gives "QTH Leeds".
    return QString(a + b).trimmed();
}

// A box takes the text when it fits; otherwise it keeps what it had.
void put(QString& box, const QString& text, int width, const char* boxName, QStringList& tooLong)
{
    // A width of 0 or less sets no limit. A 25-character text in a 20-wide User box is listed as
    // "User (25 of 20 characters): …".
    if (width > 0 && text.size() > width) {
        tooLong << QStringLiteral("%1 (%2 of %3 characters): %4").arg(QLatin1String(boxName)).arg(text.size()).arg(width).arg(text);
        return;
    }
    // An empty text is also put in, so an empty box stays empty.
    box = text;
}
} // namespace

CallbookFillResult callbookFill(CallbookKind kind, const CallbookRecord& r, const QString& user, const QString& remarks,
                                double bandMHz, const CallbookFillSwitches& s, int userWidth, int remarksWidth)
{
    CallbookFillResult out{user, remarks, {}};
    const bool hamCall = kind == CallbookKind::HamCall;
    if (user.isEmpty()) {
        QString u;
        if (s.name)
            u = hamCall ? properCase(r.firstName.isEmpty() ? r.secondName : r.firstName) : r.firstName;
        if (s.city && !r.city.isEmpty())
            u = joined(u, QStringLiteral(" QTH ") + (hamCall ? properCase(r.city) : r.city));
        put(out.user, u, userWidth, "User", out.tooLong);
    }
    // Filled Remarks stop the fill here, but User may already have been filled above.
    if (!remarks.isEmpty())
        return out;
    QString m;
    if (hamCall) {
        if (s.grid && bandMHz > 30)
            m = r.grid;
        if (s.qslManager && !r.manager.isEmpty())
            m = joined(m, QStringLiteral(" QSL Via ") + r.manager);
        if (s.county)
            m = joined(m, QStringLiteral(" ") + r.county);
        if (s.state && !r.state.isEmpty())
            m = joined(m, QStringLiteral(" CTY ") + r.state);
    } else if (s.state && !r.state.isEmpty()) {
        // Without a state the Radio Amateurs Callbook adds nothing to Remarks, not even the
        // county.
        const QString county = s.county ? r.county.trimmed() : QString();
        m = joined(county, QStringLiteral(" CTY ") + r.state);
    }
    put(out.remarks, m, remarksWidth, "Remarks", out.tooLong);
    return out;
}

} // namespace qv
