// The steps of the callsign road that reach windows of other parts of the
// program: the callbook, the QSL manager, the map and HamCap.
#include "entry/CallsignRoad.h"

#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/EntryKeys.h"
#include "entry/EntryNeighbours.h"
#include "entry/LookupServices.h"

#include "callsign/Wpx.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

namespace qv {

namespace {
// Reads a LOGOPTIONS switch from the settings as a boolean.
bool logOption(const char* key)
{
    return TextToBoolean(GetINIValue(QLatin1String(key), QStringLiteral("LOGOPTIONS")));
}

// The sources the callbook setting may name whose answer comes from a CD-ROM.
bool isCdCallbook(const QString& source, CallbookKind* kind)
{
    // Sets kind only when it returns true; both names are compared ignoring case.
    if (source.compare(QLatin1String("Ham Call"), Qt::CaseInsensitive) == 0) {
        *kind = CallbookKind::HamCall;
        return true;
    }
    if (source.compare(QLatin1String("Radio Amateurs Callbook"), Qt::CaseInsensitive) == 0) {
        *kind = CallbookKind::RadioAmateurs;
        return true;
    }
    // The QRZ CD-ROM only shows its address text; it fills nothing.
    return false;
}
} // namespace

QString CallsignRoad::callbookStep(const QString& call)
{
    EntryFrame& frame = core_.frame();
    if (call.isEmpty() || !frame.isMenuChecked(QStringLiteral("mnuCallbookON")))
        return {};
    // The callbook comes from defaultCallbook, else from the user's CallbookSource, else it is
    // HamQTH Callbook Online.
    QString source = GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS")).trimmed();
    if (source.isEmpty())
        source = GetINIValue(QStringLiteral("CallbookSource"), QStringLiteral("USER")).trimmed();
    if (source.isEmpty())
        source = QStringLiteral("HamQTH Callbook Online");
    const QString base = GetBaseCall(call, false, false);
    LookupServices& s = lookupServices();
    // An online service that answers ends the step with no message.
    if (s.onlineCallbook && s.onlineCallbook(source, base))
        return {};
    CallbookKind kind = CallbookKind::HamCall;
    const bool fills = isCdCallbook(source, &kind);
    // Past this point only the two filling CD sources and QRZ Callbook continue.
    if (!fills && source.compare(QLatin1String("QRZ Callbook"), Qt::CaseInsensitive) != 0)
        return {};   // no callbook chosen: nothing to look up
    if (!s.cdCallbook)
        return notAvailableText(QStringLiteral("The \"") + source + QStringLiteral("\" CD-ROM"));
    // Ham Call is searched by the base call and the others by the call as typed; a QRZ answer is
    // fetched but fills nothing.
    const std::optional<CallbookRecord> r = s.cdCallbook(source, fills && kind == CallbookKind::HamCall ? base : call);
    if (!r || !fills)
        return {};
    BoundRecord& rec = core_.Data1();
    CallbookFillSwitches sw;
    sw.name = logOption("AddcheckName");
    sw.city = logOption("AddcheckCity");
    sw.grid = logOption("AddcheckGrid");
    sw.state = logOption("AddcheckState");
    sw.county = logOption("AddcheckCounty");
    sw.qslManager = logOption("AddcheckQSL");
    // Each of the six LOGOPTIONS switches lets one kind of callbook text in. The fill gets the
    // boxes' current text and field widths and reports the parts that did not fit.
    const CallbookFillResult f = callbookFill(kind, *r, rec.text(QsoField::User), rec.text(QsoField::Remarks),
                                              bandValue(core_.lists.band), sw, rec.fieldWidth(QsoField::User),
                                              rec.fieldWidth(QsoField::Remarks));
    // Only a box whose text actually changed is written.
    if (f.user != rec.text(QsoField::User))
        rec.setText(QsoField::User, f.user);
    if (f.remarks != rec.text(QsoField::Remarks))
        rec.setText(QsoField::Remarks, f.remarks);
    // The parts that did not fit are joined with semicolons into the step's message.
    if (!f.tooLong.isEmpty())
        return QStringLiteral("Callbook text too long, not added: ") + f.tooLong.join(QStringLiteral("; "));
    return {};
}

// Puts "QSL Via" and the manager into Remarks, only when both manager menus allow it, a manager is
// found and Remarks is empty.
void CallsignRoad::managerToRemarks(const QString& call)
{
    EntryFrame& frame = core_.frame();
    if (!frame.isMenuChecked(QStringLiteral("mnuManagerAutoadd")) || !frame.isMenuEnabled(QStringLiteral("mnuQSLManIntegral")))
        return;
    const auto& find = lookupServices().qslManagerOf;
    const std::optional<QString> manager = find ? find(call) : std::nullopt;
    BoundRecord& rec = core_.Data1();
    if (manager && rec.text(QsoField::Remarks).isEmpty())
        rec.setText(QsoField::Remarks, QStringLiteral("QSL Via ") + *manager);
}

QString CallsignRoad::managerWindowStep(const QString& call)
{
    // Returns the manager window's message, or an empty string when the automatic manager menu is
    // off.
    if (!core_.frame().isMenuChecked(QStringLiteral("mnuManagerAuto")))
        return {};
    return showManagerWindow(call);
}

void CallsignRoad::mapStep()
{
    // The map is panned to the station just looked up (its country's or its
    // Remarks locator's position), not to a position left from an earlier QSO.
    LookupServices& s = lookupServices();
    // Needs the dynamic map menu to be on, a map-loaded service that exists and reports true, and
    // a valid last path.
    if (!core_.frame().isMenuChecked(QStringLiteral("mnuMapDynamicEnable")) || !s.mapPageLoaded || !s.mapPageLoaded())
        return;
    const PathInfo& p = core_.lastPath;
    if (!p.Valid)
        return;
    // The DX position is stored on the core even when no pan service is set.
    core_.MapDXLatitude = p.DXLatitude;
    core_.MapDXLongitude = p.DXLongitude;
    if (s.mapPan)
        s.mapPan(p.DXLatitude, p.DXLongitude, 5);
}

void CallsignRoad::hamCapStep(const QString& call)
{
    if (core_.frame().isMenuChecked(QStringLiteral("mnuHamCapAutoDisplay")))
        lookUpHamCap(core_.frame(), call);
}

} // namespace qv
