#include "convert/SystemSound.h"

#include "platform/ProgramFolder.h"
#include "platform/SoundPlayer.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {
std::function<bool()>& soundOnSource()
{
    static std::function<bool()> source;
    return source;
}
} // namespace

void setSoundOnSource(std::function<bool()> source) { soundOnSource() = std::move(source); }

bool SoundOn()
{
    if (soundOnSource())
        return soundOnSource()();
    // Before the main window is there, the stored check mark stands for it.
    return TextToBoolean(GetINIValue(QStringLiteral("SoundsON"), QStringLiteral("MENUOPTIONS")));
}

QString soundFilePath(const QString& name)
{
    // A sound is named without folder: a name from the settings cannot reach
    // files outside PicSnd.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1String("..")))
        return QString();
    return ProgramFolder::path(QStringLiteral("PicSnd/") + name + QStringLiteral(".wav"));
}

void PlaySoundFile(const QString& name)
{
    if (name.isEmpty() || !SoundOn())
        return;
    const QString path = soundFilePath(name);
    if (!path.isEmpty())
        SoundPlayer::instance().play(path);
}

} // namespace qv
