/*
 * Reads the one shared UserConfig from the settings store and writes it back, and lets windows
 * join both passes through registered hooks. ReadUserSettings fills the pick lists, then the
 * operator identity, then the log options, and finally runs each hook's afterRead. Each key is
 * read in its own numbered readStep, so one bad key is logged and defaulted without stopping the
 * pass. WriteUserSettings runs the beforeWrite hooks, writes the lists and the options (ending
 * with the stored program keys), and then runs the hooks' write parts. Read and write steps are
 * numbered in separate series, and the numbers only label error-log lines.
 */
#include "settings/UserConfig.h"

#include "platform/TimeZoneBias.h"

#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/RotatorChoice.h"
#include "settings/StoredProgramKeys.h"
#include "settings/UserConfigStore.h"
#include "settings/UserConfigValues.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimeZone>

#include <map>

namespace qv {

using namespace userconfig;

namespace {

// The single configuration behind userConfig(); every read and write step works on it directly.
UserConfig g_config;
// Ordered by id, and ids only grow, so hooks run in the order they were added.
std::map<int, UserSettingsHook> g_hooks;
int g_nextHookId = 1;

// Busy pointer while a pass runs (only with a GUI).
struct BusyPointer {
    // Only a GUI application has an override cursor; in a console or test run the pointer is left
    // alone.
    bool active = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    BusyPointer()
    {
        if (active)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The destructor restores the cursor however the pass leaves the scope.
    ~BusyPointer()
    {
        if (active)
            QGuiApplication::restoreOverrideCursor();
    }
};

// Every step of the reader is guarded on its own: a failure is logged with the
// step number whatever the error-logging switch says, the active-field colour is
// repaired, and the step's "test holds" branch (onFail) is taken.
void readStep(const QString& step, const std::function<void()>& body, const std::function<void()>& onFail = {})
{
    ErrorTrap t(QStringLiteral("Sub_ReadUserSettings_"));
    t.alwaysLog().step(step);
    if (t.run(body))
        return;
    // Any failed step repairs the colour, not only the colour step, so a colour still below 1 gets
    // the default.
    if (g_config.options.ActiveFieldColour < 1)
        g_config.options.ActiveFieldColour = DefaultActiveFieldColour;
    // onFail runs only after the body failed, under a second trap with the same step label.
    if (onFail) {
        ErrorTrap again(QStringLiteral("Sub_ReadUserSettings_"));
        again.alwaysLog().step(step);
        again.run(onFail);
    }
}
void readStep(int step, const std::function<void()>& body, const std::function<void()>& onFail = {})
{
    readStep(QString::number(step), body, onFail);
}

// The writer logs only while error logging is on.
void writeStep(int step, const std::function<void()>& body)
{
    // Unlike readStep there is no alwaysLog and no fallback branch.
    ErrorTrap t(QStringLiteral("Sub_WriteUserSettings_"));
    t.step(step);
    t.run(body);
}

// A Boolean key: a failing read leaves the switch on (the test's holding branch).
void readBool(int step, const QString& section, const QString& key, bool& target)
{
    // If the read fails, the target becomes true, not false.
    readStep(step, [&] { target = iniBool(section, key); }, [&] { target = true; });
}
// A text key with a default for the empty value.
void readText(int step, const QString& section, const QString& key, QString& target, const QString& def = {})
{
    readStep(step, [&] {
        const QString v = iniGet(section, key);
        // An empty value gives def, which is empty unless the caller passes one, so the old target
        // is overwritten either way.
        target = v.isEmpty() ? def : v;
    });
}
// A text key that leaves the target as it was when empty.
void readTextKeep(int step, const QString& section, const QString& key, QString& target)
{
    readStep(step, [&] {
        const QString v = iniGet(section, key);
        if (!v.isEmpty())
            target = v;
    });
}

const QString kUser = QStringLiteral("USER");
const QString kLogOptions = QStringLiteral("LOGOPTIONS");

QString bandItemForm(QString text, bool decimalComma)
{
    // Band items use the system's decimal separator: with DecimalComma "1.8" becomes "1,8", and
    // without it "1,8" becomes "1.8".
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

enum class ListKind { Band, Mode, Power, Prop };

// Reads the items stem0, stem1, ... until the first empty value; a failure ends
// the list with the items read so far.
void readListItems(int step, const QString& section, const QString& stem, ListKind kind, PickList& list)
{
    // Cleared before the read, so a failure part-way through leaves only the items read so far and
    // no selection.
    list.items.clear();
    list.selected = -1;
    readStep(step, [&] {
        for (int n = 0;; ++n) {
            const QString v = iniGet(section, stem + QString::number(n));
            // A gap ends the list, and items after the first empty key are never read; this is why
            // writeListItems blanks left-over keys.
            if (v.isEmpty())
                break;
            // Band items are converted to the current separator. USB and LSB, in any case, are
            // each stored as SSB, so a stored list holding both shows SSB twice.
            if (kind == ListKind::Band)
                list.items << bandItemForm(v, g_config.DecimalComma);
            else if (kind == ListKind::Mode
                     && (v.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0
                         || v.compare(QLatin1String("LSB"), Qt::CaseInsensitive) == 0))
                list.items << QStringLiteral("SSB");
            else
                list.items << v;
        }
    });
}

void fillBuiltIn(ListKind kind, PickList& list)
{
    // Uses the callsign already in the configuration. readIdentityAndLists reads the lists before
    // UserCall, so during a pass this is the value from before the pass, which is empty after
    // resetUserConfig.
    const bool uk = IsUkCallsign(g_config.identity.OperatorCallsign);
    switch (kind) {
    case ListKind::Band:
        list.items = {g_config.DecimalComma ? QStringLiteral("1,8") : QStringLiteral("1.8"),
                      g_config.DecimalComma ? QStringLiteral("3,5") : QStringLiteral("3.5"),
                      QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("14"), QStringLiteral("18"),
                      QStringLiteral("21"), QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("50"),
                      QStringLiteral("144"), QStringLiteral("432")};
        break;
    case ListKind::Mode:
        list.items = uk ? QStringList{QStringLiteral("A1A"), QStringLiteral("J3E"), QStringLiteral("FT8")}
                        : QStringList{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8")};
        break;
    case ListKind::Power:
        list.items = uk ? QStringList{QStringLiteral("10"), QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("26")}
                        : QStringList{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("100"),
                                      QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
        break;
    case ListKind::Prop:
        list.items = {QStringLiteral("TR"), QStringLiteral("ES"), QStringLiteral("MS"), QStringLiteral("AR"),
                      QStringLiteral("EME")};
        break;
    }
    // Built-in lists always start at their first item.
    list.selected = 0;
}

void setSelected(PickList& list, int index)
{
    list.selected = index;
    // The text follows the index; an index outside the items, such as -1, gives empty text.
    list.text = list.selectedText();
}

void readBandSelection(int step)
{
    PickList& list = g_config.lists.BandList;
    readStep(step, [&] {
        const QString stored = iniGet(QStringLiteral("BANDS"), QStringLiteral("LastBand"));
        const double v = leadingNumber(stored);
        const int count = int(list.items.size());
        // The range test uses the leading number. With twelve items, "2" selects item 2 and "15"
        // selects item 0. The index itself comes from the whole text, with any comma turned into a
        // point first.
        if (v > -1 && v < count)
            setSelected(list, toWhole(bandItemForm(stored, false)));
        else
            setSelected(list, 0);
    });
}

void readModeSelection(int step)
{
    PickList& list = g_config.lists.ModeList;
    readStep(step, [&] {
        const double v = leadingNumber(iniGet(QStringLiteral("MODES"), QStringLiteral("Lastmode")));
        // Only a value below the item count changes the selection; otherwise the previous
        // selection stays. The value is rounded to the nearest whole number and negatives become
        // 0, so "-1" selects item 0 and "1.4" selects item 1.
        if (v < list.items.size()) {
            const int i = int(std::nearbyint(v));
            setSelected(list, i < 0 ? 0 : i);
        }
    });
}

// Power and propagation: an absent key gives item 0, -1 nothing, below -1 fails.
void readIndexSelection(int step, const QString& section, const QString& key, PickList& list)
{
    readStep(step, [&] {
        const QString stored = iniGet(section, key);
        // A value not below the item count leaves the selection unchanged. With four items, a
        // blank value selects item 0, "3" selects item 3, "-1" clears the selection and "-2"
        // throws, which readStep logs.
        if (leadingNumber(stored) < list.items.size()) {
            const int i = stored.trimmed().isEmpty() ? 0 : toWhole(stored);
            if (i < -1)
                throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
            setSelected(list, i);
        }
    });
}

void readList(int itemStep, int selStep, const QString& section, const QString& stem, ListKind kind, PickList& list,
              const std::function<void()>& readSelection)
{
    readListItems(itemStep, section, stem, kind, list);
    // An empty stored list falls back to the built-in items and skips the stored selection
    // entirely.
    if (list.items.isEmpty()) {
        fillBuiltIn(kind, list);
        list.text = list.selectedText();
        return;
    }
    (void)selStep;
    // The selection reader carries its own step number inside the caller's lambda.
    readSelection();
}

// Writes items, empties left-over item keys, then the selection.
void writeListItems(int itemStep, int emptyStep, const QString& section, const QString& stem, const PickList& list)
{
    // One step per item, so a failed item write does not stop the later ones.
    for (int n = 0; n < list.items.size(); ++n)
        writeStep(itemStep, [&] { iniSet(section, stem + QString::number(n), list.items.at(n)); });
    writeStep(emptyStep, [&] {
        // Blanks stem<n> from the new length upwards until a key is already empty. Shrinking from
        // five bands to three blanks Band3 and Band4, so the reader, which stops at the first
        // empty key, sees three.
        for (int n = int(list.items.size());; ++n) {
            const QString key = stem + QString::number(n);
            if (iniGet(section, key).isEmpty())
                break;
            iniSet(section, key, QString());
        }
    });
}

void readIdentityAndLists()
{
    UserConfig& c = g_config;
    readList(6, 7, QStringLiteral("BANDS"), QStringLiteral("Band"), ListKind::Band, c.lists.BandList,
             [] { readBandSelection(7); });
    readList(9, 10, QStringLiteral("MODES"), QStringLiteral("Mode"), ListKind::Mode, c.lists.ModeList,
             [] { readModeSelection(10); });
    readList(11, 11, QStringLiteral("POWER"), QStringLiteral("Power"), ListKind::Power, c.lists.PowerList,
             [&] { readIndexSelection(11, QStringLiteral("POWER"), QStringLiteral("LastPower"), c.lists.PowerList); });
    readList(12, 12, QStringLiteral("PROP"), QStringLiteral("Prop"), ListKind::Prop, c.lists.Proplist,
             [&] { readIndexSelection(12, QStringLiteral("PROP"), QStringLiteral("lastProp"), c.lists.Proplist); });

    readText(13, kUser, QStringLiteral("UserCall"), c.identity.OperatorCallsign);
    readText(13, kUser, QStringLiteral("UserName"), c.identity.OperatorName);
    readText(13, kUser, QStringLiteral("UserLoc"), c.identity.HomeLocator);
    readStep(13, [&] {
        c.PrefixManagerCallsigns.clear();
        // Split on commas, with empty parts dropped and each name trimmed, so "A, B," gives two
        // callsigns.
        for (const QString& call : iniGet(kUser, QStringLiteral("PrefixManagerCalls")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            c.PrefixManagerCallsigns << call.trimmed();
    });
    readStep(14, [&] {
        c.identity.UserUTCOffsetSetting = iniGet(kUser, QStringLiteral("UserUTCOffset"));
        const QString s = c.identity.UserUTCOffsetSetting;
        // Any text other than empty or "0" is taken as hours, so "2" gives 120 minutes; otherwise
        // the system bias is used.
        if (!s.isEmpty() && s != QLatin1String("0"))
            c.identity.UTCOffsetMinutes = leadingNumber(s) * 60.0;
        else
            c.identity.UTCOffsetMinutes = GetUTCBiasMinutes();
    });
}

void readLogOptions()
{
    LogOptions& o = g_config.options;
    const QString& s = kLogOptions;
    readText(15, s, QStringLiteral("LogSortOrder"), o.LogSortField);
    readText(15, s, QStringLiteral("AscDescOrder"), o.LogSortDirection);
    readText(15, s, QStringLiteral("DescAscOrder"), o.LookupSortDirection);
    readStep(16, [&] {
        const QDateTime d = toDate(iniGet(s, QStringLiteral("LogLowerDate")));
        // An unreadable date gives zeroDate() rather than an invalid QDateTime.
        o.LogLowerDateSetting = d.isValid() ? d : zeroDate();
    });
    readBool(17, s, QStringLiteral("ENDTimeVisible"), o.EndTimeVisible);
    readText(18, s, QStringLiteral("UserDateFormat"), o.LogDateFormat);
    readBool(19, s, QStringLiteral("Autodate"), o.AutoDate);
    readStep(21, [&] {
        const QString v = iniGet(s, QStringLiteral("ActivebackColour"));
        // A missing value gives the default colour; any stored text goes through toNumber.
        o.ActiveFieldColour = v.isEmpty() ? DefaultActiveFieldColour : toNumber(v);
    });
    const char* const addKeys[] = {"AutoAddCountry", "AutoAddCQZ", "AutoAddITUZ", "AutoAddQRB"};
    // Steps 24 to 27; a missing key keeps the flag's current value.
    for (int i = 0; i < 4; ++i)
        readStep(24 + i, [&] {
            const QString v = iniGet(s, QString::fromLatin1(addKeys[i]));
            if (!v.isEmpty())
                o.AutoAddFlags[size_t(i)] = toWhole(v);
        });
    readTextKeep(28, s, QStringLiteral("F5text"), o.F5Macro);
    readTextKeep(29, s, QStringLiteral("F6Text"), o.F6Macro);
    readTextKeep(30, s, QStringLiteral("F7Text"), o.F7Macro);
    readTextKeep(31, s, QStringLiteral("F8Text"), o.F8Macro);
    readTextKeep(31, s, QStringLiteral("SF5text"), o.ShiftF5Macro);
    readTextKeep(31, s, QStringLiteral("SF6Text"), o.ShiftF6Macro);
    readTextKeep(31, s, QStringLiteral("SF7Text"), o.ShiftF7Macro);
    readTextKeep(31, s, QStringLiteral("SF8Text"), o.ShiftF8Macro);
    readBool(32, s, QStringLiteral("AutoLoad"), o.AutoLoadLog);
    readBool(33, s, QStringLiteral("chksimilarcalls"), o.SimilarCallsOn);
    readBool(33, s, QStringLiteral("ActiveSearch"), o.ActiveSearchOn);
    readBool(65, s, QStringLiteral("CheckallDXCC"), o.CheckDXCCEachQSO);
    readText(79, s, QStringLiteral("QRGFormat"), o.FrequencyFormat, QStringLiteral("#.000"));
    readBool(92, s, QStringLiteral("InfoLink"), o.InfoLinkOn);
    // A failing read turns error logging on.
    readStep(116, [&] { setErrorLoggingOn(iniBool(s, QStringLiteral("Error_Logger"))); },
             [&] { setErrorLoggingOn(true); });
    const QString menu = QStringLiteral("MENUOPTIONS");
    readStep(20, [&] {
        // Compared with True rather than read as a switch: "-1" (or "True") turns
        // it on, anything else leaves it as it is.
        const QString v = iniGet(menu, QStringLiteral("KeepCurrentDate")).trimmed();
        if (v == QLatin1String("-1") || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            o.KeepDateCurrent = true;
    });
    readBool(73, menu, QStringLiteral("LocWindow"), o.LocatorFrameShown);
    // Only the exact text "1", after trimming, counts; unlike the switches, "-1" or "True" leave
    // it off.
    readStep(77, [&] { o.IgnoreEmptyReport = iniGet(menu, QStringLiteral("Ignore0report")).trimmed() == QLatin1String("1"); });
    readBool(121, s, QStringLiteral("AddIOTAFromREMARKS"), o.AddIOTAFromRemarksSetting);
    readBool(122, s, QStringLiteral("AddALLFromREMARKS"), o.AddAllFromRemarksSetting);
    readBool(123, s, QStringLiteral("AddLocFromREMARKS"), o.AddLocatorFromRemarksSetting);
    // These two are only ever switched on here.
    readStep(136, [&] { if (iniBool(s, QStringLiteral("enablefontBold"))) o.BoldFontSetting = true; },
             [&] { o.BoldFontSetting = true; });
    readStep(136, [&] { if (iniBool(s, QStringLiteral("IncludeSearchPage"))) o.SearchPageFontToo = true; },
             [&] { o.SearchPageFontToo = true; });
    readBool(158, s, QStringLiteral("AutoAddTextRemarksEnabled"), o.AutoTextRemarksOn);
    readText(158, s, QStringLiteral("AutoAddTextRemarks"), o.AutoTextRemarks);
    readBool(159, s, QStringLiteral("AutoAddTextUserEnabled"), o.AutoTextUserOn);
    readText(159, s, QStringLiteral("AutoAddTextUser"), o.AutoTextUser);
    readBool(165, s, QStringLiteral("ClearLog"), o.ClearOnBlankCall);
    readText(169, s, QStringLiteral("LogPageFontSize"), o.LogGridFontSize, QStringLiteral("8"));
    // The rotator choice is read last, under step 124, after every other log option.
    readStep(124, [] { readRotatorChoice(); });
}

void writeLists()
{
    const EntryPickLists& l = g_config.lists;
    writeListItems(2, 3, QStringLiteral("BANDS"), QStringLiteral("Band"), l.BandList);
    writeStep(4, [&] {
        const PickList& b = l.BandList;
        int index = 0;
        // A selection wins. With none, the typed box text is matched against the items ignoring
        // case, with the last match counting; no match stores 0.
        if (b.selected >= 0) {
            index = b.selected;
        } else {
            for (int i = 0; i < b.items.size(); ++i)
                if (b.items.at(i).compare(b.text, Qt::CaseInsensitive) == 0)
                    index = i;
        }
        iniSet(QStringLiteral("BANDS"), QStringLiteral("LastBand"), QString::number(index));
    });
    writeListItems(5, 6, QStringLiteral("MODES"), QStringLiteral("Mode"), l.ModeList);
    // Mode, power and propagation store the raw index, so -1 is written when nothing is selected;
    // readIndexSelection reads -1 back as no selection.
    writeStep(7, [&] { iniSet(QStringLiteral("MODES"), QStringLiteral("Lastmode"), QString::number(l.ModeList.selected)); });
    writeListItems(8, 9, QStringLiteral("POWER"), QStringLiteral("Power"), l.PowerList);
    writeStep(10, [&] { iniSet(QStringLiteral("POWER"), QStringLiteral("LastPower"), QString::number(l.PowerList.selected)); });
    writeListItems(11, 12, QStringLiteral("PROP"), QStringLiteral("Prop"), l.Proplist);
    writeStep(13, [&] { iniSet(QStringLiteral("PROP"), QStringLiteral("lastProp"), QString::number(l.Proplist.selected)); });
}

void writeOptions()
{
    const UserConfig& c = g_config;
    const LogOptions& o = c.options;
    const QString& s = kLogOptions;
    auto text = [&](int step, const QString& section, const char* key, const QString& value) {
        writeStep(step, [&] { iniSet(section, QString::fromLatin1(key), value); });
    };
    // The step numbers here are the writer's own series and differ from the reader's for the same
    // key.
    text(14, QStringLiteral("FILENAME"), "LogDBName", c.LogDatabaseName);
    text(15, s, "LogSortOrder", o.LogSortField);
    text(16, s, "AscDescOrder", o.LogSortDirection);
    text(17, s, "DescAscOrder", o.LookupSortDirection);
    text(18, s, "UserDateFormat", o.LogDateFormat);
    // Written with no decimal places, so a fractional colour is rounded in the store.
    text(19, s, "ActivebackColour", QString::number(o.ActiveFieldColour, 'f', 0));
    text(47, s, "ENDTimeVisible", boolText(o.EndTimeVisible));
    text(48, kUser, "UserCall", c.identity.OperatorCallsign);
    text(49, kUser, "UserName", c.identity.OperatorName);
    text(50, kUser, "UserLoc", c.identity.HomeLocator);
    text(56, kUser, "UserUTCOffset", c.identity.UserUTCOffsetSetting);
    // Autodate is written with stateText, not boolText like the other switches.
    text(57, s, "Autodate", stateText(o.AutoDate));
    const char* const addKeys[] = {"AutoAddCountry", "AutoAddCQZ", "AutoAddITUZ", "AutoAddQRB"};
    for (int i = 0; i < 4; ++i)
        text(60 + i, s, addKeys[i], QString::number(o.AutoAddFlags[size_t(i)]));
    text(64, s, "F5text", o.F5Macro);
    text(64, s, "F6Text", o.F6Macro);
    text(64, s, "F7Text", o.F7Macro);
    text(64, s, "F8Text", o.F8Macro);
    text(64, s, "SF5text", o.ShiftF5Macro);
    text(64, s, "SF6Text", o.ShiftF6Macro);
    text(64, s, "SF7Text", o.ShiftF7Macro);
    text(64, s, "SF8Text", o.ShiftF8Macro);
    text(65, s, "AutoLoad", boolText(o.AutoLoadLog));
    text(66, s, "chksimilarcalls", boolText(o.SimilarCallsOn));
    text(66, s, "ActiveSearch", boolText(o.ActiveSearchOn));
    text(67, s, "LastLog", QString::number(c.LastLogIndex));
    text(71, s, "CheckallDXCC", boolText(o.CheckDXCCEachQSO));
    text(85, s, "QRGFormat", o.FrequencyFormat);
    text(94, s, "InfoLink", boolText(o.InfoLinkOn));
    // Written from the live error-logging switch, not from the configuration.
    text(112, s, "Error_Logger", boolText(ErrorLoggingOn()));
    text(92, QStringLiteral("MENUOPTIONS"), "KeepCurrentDate", boolText(o.KeepDateCurrent));
    text(79, QStringLiteral("MENUOPTIONS"), "LocWindow", boolText(o.LocatorFrameShown));
    text(83, QStringLiteral("MENUOPTIONS"), "Ignore0report", o.IgnoreEmptyReport ? QStringLiteral("1") : QStringLiteral("0"));
    text(116, s, "AddALLFromREMARKS", boolText(o.AddAllFromRemarksSetting));
    text(117, s, "AddIOTAFromREMARKS", boolText(o.AddIOTAFromRemarksSetting));
    text(118, s, "AddLocFromREMARKS", boolText(o.AddLocatorFromRemarksSetting));
    text(128, s, "enablefontBold", boolText(o.BoldFontSetting));
    text(128, s, "IncludeSearchPage", boolText(o.SearchPageFontToo));
    text(149, s, "AutoAddTextRemarksEnabled", boolText(o.AutoTextRemarksOn));
    text(149, s, "AutoAddTextRemarks", o.AutoTextRemarks);
    text(150, s, "AutoAddTextUserEnabled", boolText(o.AutoTextUserOn));
    text(150, s, "AutoAddTextUser", o.AutoTextUser);
    text(155, s, "ClearLog", boolText(o.ClearOnBlankCall));
    text(156, s, "LogPageFontSize", o.LogGridFontSize);
    writeStep(122, [] { writeRotatorChoice(); });
    // The stored program keys go last, each normalised from its own stored text.
    writeStoredProgramKeys();
}

} // namespace

UserConfig& userConfig() { return g_config; }
// Resets every field to its default; registered hooks are kept.
void resetUserConfig() { g_config = UserConfig(); }

int addUserSettingsHook(UserSettingsHook hook)
{
    // Ids start at 1 and are not reused during a run.
    const int id = g_nextHookId++;
    g_hooks.emplace(id, std::move(hook));
    return id;
}
// Removing an unknown id does nothing.
void removeUserSettingsHook(int id) { g_hooks.erase(id); }

bool IsUkCallsign(const QString& callsign)
{
    // Only the first character counts, ignoring case; an empty callsign is not a UK one.
    const QChar c = callsign.isEmpty() ? QChar() : callsign.at(0).toUpper();
    return c == QLatin1Char('G') || c == QLatin1Char('M') || c == QLatin1Char('2');
}

double GetUTCBiasMinutes()
{
    // Through the program's clock, so the bias follows the time tests set.
    return systemUtcBiasMinutes();
}

void ReadUserSettings()
{
    BusyPointer busy;
    readIdentityAndLists();
    readLogOptions();
    // Copy the map so a hook may remove itself.
    const auto hooks = g_hooks;
    for (const auto& [id, h] : hooks)
        if (h.afterRead)
            readStep(QStringLiteral("hook") + QString::number(id), h.afterRead);
}

void WriteUserSettings()
{
    // With a frozen store nothing runs, not even the beforeWrite hooks.
    if (iniFrozen())
        return;
    BusyPointer busy;
    const auto hooks = g_hooks;
    // Every beforeWrite runs before any key is written, so each window has copied its controls
    // into the configuration first.
    for (const auto& [id, h] : hooks)
        if (h.beforeWrite)
            writeStep(0, h.beforeWrite);
    writeLists();
    writeOptions();
    // The same copied map is used, so a hook removed during the pass still gets its write call.
    for (const auto& [id, h] : hooks)
        if (h.write)
            writeStep(0, h.write);
}

} // namespace qv
