// Remarks, User and the QSL boxes: the keys that do more than type.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "convert/ContestText.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

namespace qv {

namespace {
// The widths of the boxes when the log table gives none.
int boxWidth(const BoundRecord& rec, int field)
{
    // A positive width from the log table wins, with the QSL boxes held to QslBoxMaxLength; zero
    // or less falls back to the fixed widths below, and 32767 stands for no limit.
    const int w = rec.fieldWidth(field);
    if (w > 0)
        return field == QsoField::QSLIn || field == QsoField::QSLOut ? qMin(w, QslBoxMaxLength) : w;
    switch (field) {
    case QsoField::Remarks: return 64;
    case QsoField::User: return 30;
    case QsoField::ReportIn:
    case QsoField::ReportOut: return 9;
    default: return 32767;
    }
}
} // namespace

// Returns true whenever the key is taken, refused text included, and false only for keys outside
// F5 to F8. The report check comes first, so a report box with no callsign takes any key and
// changes nothing.
bool EntryCore::insertMacro(int field, int key, bool shift)
{
    if ((field == QsoField::ReportIn || field == QsoField::ReportOut) && data1_.text(QsoField::Callsign).isEmpty())
        return true;
    const LogOptions& o = userConfig().options;
    const QString* plain[] = {&o.F5Macro, &o.F6Macro, &o.F7Macro, &o.F8Macro};
    const QString* shifted[] = {&o.ShiftF5Macro, &o.ShiftF6Macro, &o.ShiftF7Macro, &o.ShiftF8Macro};
    if (key < 5 || key > 8)
        return false;
    // F5 to F8 map to index 0 to 3, so Shift+F7 reads ShiftF7Macro at index 2.
    const QString macro = *(shift ? shifted : plain)[key - 5];
    const QString old = data1_.text(field);
    // Text already in the box is kept and the macro follows a space: "59" and "TNX" give "59 TNX".
    const QString text = old.isEmpty() ? macro : old + QLatin1Char(' ') + macro;
    // A macro that does not fit is refused as a whole: nothing is cut in silence.
    const int width = boxWidth(data1_, field);
    if (text.size() > width) {
        Prompter::instance().message(QStringLiteral("The text of F%1 does not fit into %2 (%3 characters at most)")
                                         .arg(key)
                                         .arg(qsoFieldCaption(field))
                                         .arg(width));
        return true;
    }
    data1_.setText(field, text);
    Q_EMIT focusRequested(qsoControlName(field));
    return true;
}

bool EntryCore::expandTilde()
{
    const QString r = data1_.text(QsoField::Remarks);
    // Only a three-character remark that starts with "~" is expanded; the result of ConvertLocator
    // goes in front with a space, and the typed text stays at the end.
    if (r.size() != 3 || r.at(0) != QLatin1Char('~'))
        return false;
    data1_.setText(QsoField::Remarks, ConvertLocator(GetMiddleTwo(r)) + QLatin1Char(' ') + r);
    return true;
}

void EntryCore::autoaddUser()
{
    const QString remarks = data1_.text(QsoField::Remarks);
    // Remarks of three characters or fewer are not searched for a locator.
    const QString found = remarks.size() > 3 ? CheckValidLocator(remarks) : QString();
    if (found.isEmpty())
        return;
    const StationPosition& st = stationPosition();
    const PathInfo path = GetPathFromLocator(found, st.StationLatitude, st.StationLongitude);
    panel_.ShowPathInfo(path, true);
    // The User box gets the distance only when flag 3 is 1 and the band is above 30 MHz; the
    // fraction is cut off, so 123.9 km gives "123 km".
    if (userConfig().options.AutoAddFlags[3] == 1 && bandMHz() > 30)
        data1_.setText(QsoField::User, QString::number(qint64(path.Km)) + QStringLiteral(" km"));
}

bool EntryCore::freeTextEnter(int field)
{
    const bool addNew = data1_.isNewRecord();
    const bool callsign = !data1_.text(QsoField::Callsign).isEmpty();
    if (field == QsoField::Remarks) {
        // Enter in Remarks saves at once only for a new QSO with a callsign, toolbar button 2
        // down, and SpeedLog or mnuContestPlus checked.
        if (addNew && callsign && frame_->isToolbarButtonDown(2)
            && (frame_->isMenuChecked(QStringLiteral("SpeedLog")) || frame_->isMenuChecked(QStringLiteral("mnuContestPlus")))) {
            if (frame_->isMenuChecked(QStringLiteral("mnuLocatorAuto")))
                autoaddUser();
            QString locator;
            saveQSO(logContext().LocalComputerName, locator);
            return true;
        }
        if (!data1_.text(QsoField::Band).isEmpty())
            awardChecks().CheckAll(*this);
        return false;
    }
    // User: a Rover's locator typed here moves the station.
    const QString user = data1_.text(QsoField::User).trimmed();
    if (user.isEmpty() || data1_.text(QsoField::Band).isEmpty())
        return false;
    // A date that does not parse ends the key here with true, before the award checks or the rover
    // move.
    if (!data1_.parseDate(data1_.text(QsoField::Date)).isValid())
        return true;
    ErrorTrap trap(QStringLiteral("LOGFORM_Usertext_KeyPress"));
    trap.run([&] {
        if (frame_->isMenuChecked(QStringLiteral("mnuRovermode"))) {
            QString locator;
            // The length of the trimmed text picks the locator's size: four characters give four,
            // six or more give the first six, and exactly five gives none.
            if (user.size() == 4)
                locator = CheckValidLocator(data1_.text(QsoField::User).left(4));
            else if (user.size() > 5)
                locator = CheckValidLocator(data1_.text(QsoField::User).left(6));
            if (!locator.isEmpty())
                SetHomeLocator(locator, false);
            return;
        }
        awardChecks().userEnter(*this);
    });
    return false;
}

void EntryCore::hotKey(int action, int memory)
{
    // Without a handler the key does nothing.
    if (hotKeyHandler)
        hotKeyHandler(action, memory);
}

} // namespace qv
