#pragma once

#include <QString>

#include <functional>

namespace qv {

// Whether the main window's "Sounds ON" entry (SoundOn) carries its check mark.
// The program installs a function that reads the frame's mark; without one (a
// subsystem's own tests) the stored mark ([MENUOPTIONS] SoundsON) is read from
// the settings store.
void setSoundOnSource(std::function<bool()> source);
bool SoundOn();

// The sound file of a name: PicSnd/<name>.wav in the program folder (found
// without regard to letter case). Empty for a name that holds a folder part.
QString soundFilePath(const QString& name);

// Plays PicSnd/<name>.wav through the sound player and returns at once; nothing
// happens for an empty name or while "Sounds ON" is not checked. A missing file
// or a playback failure is ignored.
void PlaySoundFile(const QString& name);

} // namespace qv
