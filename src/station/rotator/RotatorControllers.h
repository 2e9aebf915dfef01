#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::rotator {

// How a controller's replies are read.
enum class ReplyKind { None, Gs232A, Gs232B, Dcu, ProSisTel };

// One controller type as data: what goes on the line after opening, at each
// poll tick, to turn and to stop, and how its replies read. A type text that
// names no row gets kNoController: polled, but silent and deaf.
struct RotatorController {
    const char* name;           // the type list's text, compared exactly
    bool polled;                // the poll timer runs once the controller is initialised
    QByteArray afterOpen;       // sent once the port is up (empty: nothing)
    QByteArray poll;            // each poll tick (empty: nothing)
    QByteArray turnPrefix;      // turn: prefix + bearing + turnSuffix ...
    QByteArray turnSuffix;
    QByteArray turnFollow;      // ... then, as a second write, this (empty: none)
    bool bearingSecond;         // M2: prefix, then the bearing as a second write
    QByteArray stop;            // empty: nothing
    ReplyKind reply;
};

// The six known types in the order the type list offers them.
const QList<RotatorController>& rotatorControllers();
QStringList rotatorTypeNames();
// The row of a type text (exact, letters' case included); the silent row otherwise.
const RotatorController& rotatorController(const QString& type);
bool namesController(const QString& type);

// The writes that turn the controller to a bearing text (as handed in) and stop it.
QList<QByteArray> turnCommand(const RotatorController& c, const QString& bearing);
QList<QByteArray> stopCommand(const RotatorController& c);

} // namespace qv::rotator
