// The log page's side of the contract with the shared pop-up menu: which items
// a right button on its grid shows, with what captions and Tags.
#include "entry/popups/PopMenu.h"

#include "settings/SettingsStore.h"

#include <QAction>

namespace qv {

QString qrzSiteName() { return QStringLiteral("QRZ.COM"); }
QString qrzcqSiteName() { return QStringLiteral("QRZCQ.COM"); }
QString managerServiceName() { return QStringLiteral("HamCall QSL Managers"); }

namespace {
// An unset or empty defaultCallbook setting gives the built-in callbook name.
QString callbookSourceName()
{
    const QString v = GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS"));
    return v.isEmpty() ? QStringLiteral("Radio Amateurs Callbook") : v;
}

// True only when the trimmed text parses as a number above 0. "291" gives true; "0", "" and "abc"
// give false.
bool numberAboveZero(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > 0;
}
} // namespace

void PopMenu::fillForLogPageCallsign(const LogPageRow& row)
{
    const QString c = row.callsign;
    // Every item is hidden first, because items keep their visibility, caption and Tag between
    // pop-ups.
    hideAll();
    // The web and callbook services know the home call, not the portable one.
    QString plain = c;
    // All occurrences are removed, so "AB1CD/P" and "AB1CD/QRP" both become "AB1CD".
    plain.remove(QStringLiteral("/QRP")).remove(QStringLiteral("/P"));
    showItem(QStringLiteral("mnuPopLookupLog"), QStringLiteral("Look Up ") + c + QStringLiteral(" in Log"), c);
    // The DXCC tag is the entity number when the row has one above 0, otherwise the callsign.
    // lookupDxcc resolves either form.
    showItem(QStringLiteral("mnuPopLookupDXCC"), QStringLiteral("Look Up ") + c + QStringLiteral(" for DXCC"),
             numberAboveZero(row.code) ? row.code.trimmed() : c);
    // The entity's QSOs: only for a row that has an entity number.
    setTag(QStringLiteral("mnuPopLookupLogDXCC"), row.code.trimmed());
    // The Tag was set before this check, so the log searches read this row's code from it even
    // while the item stays hidden.
    if (numberAboveZero(row.code))
        showItem(QStringLiteral("mnuPopLookupLogDXCC"), QStringLiteral("Look Up DXCC In Log"), row.code.trimmed());
    showItem(QStringLiteral("mnuPopLookupCallbook"), QStringLiteral("Look Up ") + c + QStringLiteral(" in ")
                 + callbookSourceName(), plain);
    showItem(QStringLiteral("mnuPopLookupQRZCom"), QStringLiteral("Look Up ") + c + QStringLiteral(" at ")
                 + qrzSiteName() + QStringLiteral("!"), plain);
    showItem(QStringLiteral("mnuPopLookupQRZCQcom"), QStringLiteral("Look Up ") + c + QStringLiteral(" at ")
                 + qrzcqSiteName() + QStringLiteral("!"), plain);
    showItem(QStringLiteral("mnuPopLookupManager"), QStringLiteral("Look UP Manager for ") + c + QStringLiteral(" at ")
                 + managerServiceName(), plain);
    showItem(QStringLiteral("mnuPopLookupCountry"), QStringLiteral("Look Up Country for ") + c, c);
    // The map tag is "call|remarks|", with the trailing bar always present.
    showItem(QStringLiteral("mnuPopLookupGoogle"), QStringLiteral("Look Up ") + c + QStringLiteral(" on Map"),
             c + QLatin1Char('|') + row.remarks + QLatin1Char('|'));
    // Without the map page the map item would do nothing.
    if (!lookupServices().mapPageLoaded || !lookupServices().mapPageLoaded())
        item(QStringLiteral("mnuPopLookupGoogle"))->setVisible(false);
    // The Club Log tag is "call|date", the form lookupClubLog splits at the first bar.
    showItem(QStringLiteral("mnuPopLookupClubLog"), QStringLiteral("Look Up Country for ") + c
                 + QStringLiteral(" at Club Log"), c + QLatin1Char('|') + row.date);
    showItem(QStringLiteral("mnuPopLookupCallClubLog"), QStringLiteral("Look Up Callsign ") + c
                 + QStringLiteral(" in Club Log"), c);
    showItem(QStringLiteral("mnuPopLookupLoTW"), QStringLiteral("Look Up ") + c + QStringLiteral(" in LoTW List"), c);
    // The HamCap item is shown only while the mnuHamCapEnabled menu item is ticked.
    if (lookupServices().menuChecked && lookupServices().menuChecked(QStringLiteral("mnuHamCapEnabled")))
        showItem(QStringLiteral("mnuPopLookupinHamCap"), QStringLiteral("Look Up ") + c + QStringLiteral(" in HamCap"),
                 c);
    // The rotate items get empty Tags and stay hidden from hideAll.
    for (const char* rotate : {"mnuPopRotateTo", "mnuPopRotateGrid"})
        setTag(QString::fromLatin1(rotate), QString());
}

void PopMenu::fillForLogPageRemarks(const QString& remarks)
{
    hideAll();
    // Each of these items gets the whole remarks text as its Tag.
    static const char* const items[][2] = {
        {"mnuPopLookupIOTA", "Look Up IOTA"},
        {"mnuPopLookupIOTALog", "Look Up IOTA in Log"},
        {"mnuPopLookupIOTAGoogle", "Look Up IOTA on Map"},
        {"mnuPopLookUpGrid", "Look up Grid"},
        {"mnuPopLookUpGridLog", "Look Up Grid in Log"},
        {"mnuPopLookupGridFieldLog", "Look Up Grid Field in Log"},
        {"mnuPopLookUpGridGoogle", "Look Up Grid on Map"},
    };
    const bool map = lookupServices().mapPageLoaded && lookupServices().mapPageLoaded();
    for (const auto& i : items) {
        showItem(QString::fromLatin1(i[0]), QString::fromLatin1(i[1]), remarks);
        // Items whose names end in "Google" are the map items; they are hidden again when there is
        // no map page.
        if (!map && QByteArray(i[0]).endsWith("Google"))
            item(QString::fromLatin1(i[0]))->setVisible(false);
    }
}

bool PopMenu::showForLogPageCallsign(const LogPageRow& row, const QPoint& globalPos)
{
    // An empty callsign shows nothing and returns false, leaving the items as they were.
    if (row.callsign.isEmpty())
        return false;
    fillForLogPageCallsign(row);
    popUp(globalPos);
    return true;
}

bool PopMenu::showForLogPageRemarks(const QString& remarks, const QPoint& globalPos)
{
    // Empty remarks show nothing and return false, leaving the items as they were.
    if (remarks.isEmpty())
        return false;
    fillForLogPageRemarks(remarks);
    popUp(globalPos);
    return true;
}

} // namespace qv
