/*
 * Turns raw key codes and texts into what the entry fields accept, keep or do, as stateless
 * functions with no shared data. callsignText runs each character of a text through callsignKey,
 * so a pasted call is filtered exactly as typed keys are. bandRestore compares numbers read by
 * bandValue. hotKeyAction maps a key, its modifiers and a HotKeyState snapshot to one
 * HotKeyAction. webCallbookUrl builds the F11 look-up page.
 */
#include "entry/EntryKeys.h"

#include "convert/ContestText.h"

#include <QUrl>

#include <cmath>

namespace qv {

namespace {
bool isDigit(int c) { return c >= '0' && c <= '9'; }
double intPart(double v) { return std::floor(v); }
} // namespace

CallsignKey callsignKey(int code)
{
    CallsignKey k;
    // Lower case is folded first, so "k" becomes "K" and passes the letter range below.
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    // The range '/' to '9' takes the slash and the digits.
    if (code == kBackspace || (code >= '/' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        k.code = code;
        k.editsCallsign = true;
    } else if (code == kEnter) {
        k.code = code;
        k.enter = true;
    } else if (code == '?') {
        k.code = code;
    }
    return k;
}

QString callsignText(const QString& text)
{
    QString call;
    call.reserve(text.size());
    for (const QChar c : text) {
        // Non-ASCII characters become -1 and are dropped; backspace and Enter are kept out of the
        // returned text.
        const CallsignKey k = callsignKey(c.unicode() < 128 ? int(c.unicode()) : -1);
        if (k.code > 0 && k.code != kBackspace && !k.enter)
            call += QChar(k.code);
    }
    return call;
}

bool timeKeyAccepted(int code)
{
    return isDigit(code) || code == kBackspace || code == kEnter;
}

bool frequencyKeyAccepted(int code)
{
    return isDigit(code) || code == kBackspace || code == kEnter || code == ',' || code == '.';
}

bool timeBoxValid(const QString& text)
{
    // A non-empty box is accepted only when CheckTimeDigits gives a non-empty result for it.
    return text.isEmpty() || !CheckTimeDigits(text).isEmpty();
}

double bandValue(const QString& text)
{
    QString t = text.trimmed();
    // The comma becomes a point, so "3,5" reads as 3.5; text that is not a number gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QString bandRestore(const QString& listValue, const QString& remembered, BandRestoreVariant variant)
{
    // Example: list "14" with remembered "14.074" takes the last branch, where 14 equals
    // floor(14.074), so "14.074" is kept. With remembered "3.5", 14 is not 3, so "14" is returned.
    // An empty remembered text reads as 0, which usually fails the match.
    const double L = bandValue(listValue);
    const double T = bandValue(remembered);
    const bool enter = variant == BandRestoreVariant::Enter;
    bool same = false;
    if (L >= 0.1 && L <= 0.2)
        same = false;
    else if (L > 0.2 && L < 0.4)
        same = enter && L == intPart(T);
    else if (L >= 0.4 && L <= 0.5)
        same = false;
    else if (L > 0.5 && L <= 0.6)
        same = !enter && L == intPart(T);
    else if ((L >= 1 && L <= 2) || (L >= 3 && L <= 4))
        same = intPart(L) == intPart(T);
    else if (L >= 28 && L < 50)
        same = enter ? intPart(L / 10) == intPart(T / 10) : L == intPart(T);
    else if (L >= 50 && L <= 999)
        same = intPart(L / 10) == intPart(T / 10);
    else
        same = L == intPart(T);
    return same ? remembered.trimmed() : listValue.trimmed();
}

HotKeyAction hotKeyAction(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, const HotKeyState& s)
{
    // Only Shift, Ctrl and Alt count, so the exact matches below ignore other modifiers.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    auto swallowed = [](HotKey a, int memory = 0) { return HotKeyAction{a, memory, true}; };

    // A function key reaching the window while another one is active is a stray:
    // it neither sends a keyer memory nor types a macro.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && !s.formActive)
        return swallowed(HotKey::Nothing);
    if (key == Qt::Key_F1)
        return s.keyerOpen ? swallowed(HotKey::KeyerMemory, 1) : swallowed(HotKey::Help);
    // F2 gives memory 2 and F7 memory 7; without the keyer these keys reach the field.
    if (key >= Qt::Key_F2 && key <= Qt::Key_F7)
        return s.keyerOpen ? swallowed(HotKey::KeyerMemory, key - Qt::Key_F1 + 1) : HotKeyAction{};
    // The key left of "1" (code 223 on the keyboard this map was made for).
    if (nativeScanCode == 49 || key == Qt::Key_QuoteLeft || key == Qt::Key_notsign)
        return s.keyerOpen ? swallowed(HotKey::KeyerStop) : HotKeyAction{};
    if (ctrl && key == Qt::Key_Left)
        return swallowed(HotKey::PreviousRecord);
    if (ctrl && key == Qt::Key_Right)
        return swallowed(HotKey::NextRecord);
    if (key == Qt::Key_Escape) {
        if (s.keyerOpen)
            return swallowed(s.focusInCallsign ? HotKey::FocusKeyer : HotKey::FocusCallsign);
        return swallowed(s.callsignEnabled ? HotKey::FocusCallsign : HotKey::Nothing);
    }
    if (key == Qt::Key_F9)
        return swallowed(HotKey::SpotWindow);
    if (key == Qt::Key_F10)
        return swallowed(HotKey::Nothing);
    if (key == Qt::Key_F11)
        return swallowed(HotKey::WebLookup);
    if (key == Qt::Key_F12) {
        if (!s.keyerOpen && s.callsignPresent && (s.addNew || s.netListHasStations))
            return swallowed(HotKey::AskDateTime);
        return swallowed(HotKey::Nothing);
    }
    if (ctrl && key == Qt::Key_D)
        return swallowed(HotKey::DeleteOrNew);
    if (ctrl && key == Qt::Key_W)
        return swallowed(HotKey::ClearLog);
    // Ctrl+A turns the antenna and, in a text box, goes on to select the
    // box's text as it does in every text box of the desktop.
    if (ctrl && key == Qt::Key_A)
        return HotKeyAction{HotKey::Rotate, 0, !(s.focusInTextBox && mods == Qt::ControlModifier)};
    if (ctrl && key == Qt::Key_R)
        return swallowed(HotKey::Rotate);
    // Both keys of each pair are tested, because the shifted or unshifted key code may arrive.
    const bool up = key == Qt::Key_Plus || key == Qt::Key_Equal;
    const bool down = key == Qt::Key_Minus || key == Qt::Key_Underscore;
    if ((up || down) && mods == Qt::ShiftModifier && s.serialFrameVisible)
        return swallowed(up ? HotKey::StepSerialUp : HotKey::StepSerialDown);
    // Ctrl steps the report only in add-new mode, while Shift steps the serial in any mode.
    if ((up || down) && mods == Qt::ControlModifier && s.addNew && s.serialFrameVisible)
        return swallowed(up ? HotKey::StepReportUp : HotKey::StepReportDown);
    if (key == Qt::Key_S && mods == (Qt::ControlModifier | Qt::AltModifier))
        return swallowed(HotKey::RestoreFrame);
    if (key == Qt::Key_Shift && ctrl)
        return swallowed(HotKey::KeyerClear);
    return {};
}

QString webCallbookUrl(const QString& service, const QString& callsign)
{
    // The trimmed call is percent-encoded; a service other than the two named falls back to the
    // QRZ page.
    const QString call = QString::fromLatin1(QUrl::toPercentEncoding(callsign.trimmed()));
    const QString s = service.trimmed().toUpper();
    if (s == QLatin1String("QRZCQ"))
        return QStringLiteral("https://www.qrzcq.com/call/") + call;
    if (s == QLatin1String("HAMCALL"))
        return QStringLiteral("https://hamcall.net/call/") + call;
    return QStringLiteral("https://www.qrz.com/db/") + call;
}

} // namespace qv
