#pragma once

#include <QDate>

namespace qv {

class LogEntryLink;
class LogMdi;

// The day the note pad opens on: today while no log is loaded or a new QSO is
// being typed, else the day of the QSO the log-entry window shows (today when
// that is no valid date).
QDate notePadDay(LogEntryLink* entry, const QDate& today);

// Opens the note pad in the frame ("&NotePad", "&View", and at start when
// today has a note); with Notepad.mdb missing it tells the operator and opens
// nothing. An open note pad comes to the front.
void loadNotePad(LogMdi& frame);

} // namespace qv
