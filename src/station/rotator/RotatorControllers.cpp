/*
 * Describes each rotator controller as one row of bytes to send plus a reply kind, and turns a row
 * and a bearing into the serial writes that move or stop it. Lookup matches the type text exactly,
 * letter case included. Text that matches no row gets the silent row, which is polled but has no
 * bytes to send and reads no reply, so callers never need a null check.
 */
#include "station/rotator/RotatorControllers.h"

namespace qv::rotator {

namespace {
const QByteArray CR("\r");
const QByteArray STX("\x02");

// The silent row is polled, has every byte field empty and reads ReplyKind::None. namesController
// recognises it by its address.
const RotatorController kSilent{"", true, {}, {}, {}, {}, {}, false, {}, ReplyKind::None};
} // namespace

const QList<RotatorController>& rotatorControllers()
{
    // Function-local static built on the first call. It is returned by reference, so the address
    // of each row stays fixed for the life of the program.
    static const QList<RotatorController> rows = {
        // name             polled afterOpen         poll           turn prefix, suffix, follow       M2     stop             reply
        {"GS-232A",         true,  {},               "C" + CR,      "M",        CR,  {},              false, "A" + CR,        ReplyKind::Gs232A},
        {"GS-232B",         true,  {},               "C" + CR,      "M",        CR,  {},              false, "A" + CR,        ReplyKind::Gs232B},
        {"Hygain DCU-1",    true,  {},               "AI1;",        "AP1",      ";", "AM1;",          false, ";",             ReplyKind::Dcu},
        {"Idiom Rotor-EZ",  true,  {},               "AI1;",        "AP1",      ";", "AM1;",          false, ";",             ReplyKind::Dcu},
        {"ProSisTel",       false, STX + "A?" + CR,  {},            STX + "AG", CR,  {},              false, STX + "AG977" + CR, ReplyKind::ProSisTel},
        {"M2",              false, CR,               {},            "A" + CR,   CR,  {},              true,  "S" + CR,        ReplyKind::None},
    };
    return rows;
}

QStringList rotatorTypeNames()
{
    QStringList names;
    for (const RotatorController& c : rotatorControllers())
        names << QString::fromLatin1(c.name);
    return names;
}

const RotatorController& rotatorController(const QString& type)
{
    for (const RotatorController& c : rotatorControllers())
        if (type == QLatin1String(c.name))
            return c;
    // Returns a reference to the silent row itself. namesController tells a real row from it by
    // comparing addresses, not contents.
    return kSilent;
}

bool namesController(const QString& type) { return &rotatorController(type) != &kSilent; }

QList<QByteArray> turnCommand(const RotatorController& c, const QString& bearing)
{
    // A row without a turn prefix yields no writes, so nothing empty ever reaches the line.
    if (c.turnPrefix.isEmpty())
        return {};
    const QByteArray b = bearing.toLatin1();
    // With bearing "090", M2 gives {"A\r", "090\r"}, GS-232A gives {"M090\r"}, and DCU-1 gives
    // {"AP1090;", "AM1;"}.
    if (c.bearingSecond)
        return {c.turnPrefix, b + c.turnSuffix};
    QList<QByteArray> writes{c.turnPrefix + b + c.turnSuffix};
    if (!c.turnFollow.isEmpty())
        writes << c.turnFollow;
    return writes;
}

QList<QByteArray> stopCommand(const RotatorController& c)
{
    if (c.stop.isEmpty())
        return {};
    return {c.stop};
}

} // namespace qv::rotator
