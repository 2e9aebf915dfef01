// The keyboard layer of the log-entry window: the window sees every key of its
// fields first (hot keys, Esc), then each field's own rules apply.
#include "entry/LogForm.h"

#include "entry/EntryContext.h"
#include "entry/EntryKeys.h"
#include "entry/FormActivation.h"
#include "entry/ReportRules.h"
#include "entry/EntryNeighbours.h"
#include "entry/LookupServices.h"

#include "convert/ContestText.h"
#include "convert/LikePattern.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "settings/SettingsStore.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace qv {

namespace {

// The character code of a key press; -1 for keys that type nothing (arrows, F-keys).
int charCode(const QKeyEvent* k)
{
    // Enter, Return, Backspace and Esc are mapped before the modifier test, so Ctrl+Enter still
    // yields kEnter rather than -1.
    switch (k->key()) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEsc;
    default: break;
    }
    // A Ctrl or Alt chord types nothing into a box, so it counts as a non-character key and only
    // the hot-key and F-key rules can act on it.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return -1;
    const QString t = k->text();
    // Only a single printable character counts: "a" gives 97, while empty text, text of two or
    // more characters, or a control character below 32 gives -1.
    return t.size() == 1 && t.at(0).unicode() >= 32 ? int(t.at(0).unicode()) : -1;
}

QColor fromVbColour(double bgr)
{
    // The number holds red in its low byte, green in the next and blue in the third; for example
    // 255 gives pure red and 16711680 gives pure blue.
    const auto v = quint32(bgr);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}
} // namespace

void LogForm::setTabStop(QWidget* w, bool on)
{
    // StrongFocus includes the Tab bit that synthTabFrom tests; ClickFocus lacks it, so the field
    // can still be clicked but is skipped when tabbing.
    if (w)
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void LogForm::synthTab()
{
    synthTabFrom(QApplication::focusWidget());
}

void LogForm::synthTabFrom(QWidget* from)
{
    // A null start or a widget outside this window falls back to the callsign box, so the walk
    // always begins inside the window.
    if (!from || !isAncestorOf(from))
        from = boxes_[QsoField::Callsign];
    // The walk goes round the focus ring until it comes back to the start; when no field
    // qualifies, the focus stays where it was.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // A widget with a focus proxy is skipped, because its proxy target is met on its own in
        // the chain.
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

// Each pick list shares the caption of the field it feeds, so a list and its box light the same
// caption.
int LogForm::captionIndex(QWidget* w) const
{
    if (w == bandList_)
        return QsoField::Band;
    if (w == modeList_)
        return QsoField::Mode;
    if (w == powerList_)
        return QsoField::Pwr;
    if (w == propList_)
        return QsoField::Prop;
    // Only fields numbered below QsoField::Code are searched; any other widget gives -1, which
    // focusIn and focusOut treat as having no caption.
    for (int f = 0; f < QsoField::Code; ++f)
        if (boxes_.at(size_t(f)) == w)
            return f;
    return -1;
}

void LogForm::showProp(bool on)
{
    // The core's flag is kept in step with the box, the list and the caption, which may be
    // missing.
    core_->propVisible = on;
    boxes_[QsoField::Prop]->setVisible(on);
    propList_->setVisible(on);
    if (captions_[QsoField::Prop])
        captions_[QsoField::Prop]->setVisible(on);
}

bool LogForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // With interception off, a key that fieldKey sends again to a box passes straight through
    // instead of being handled a second time.
    if (!w || !interceptKeys_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(w, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Any key release ends a pending swallow, so a step chord can eat at most the character
        // that arrives before its release.
        swallowStepKey_ = false;
        // Esc is taken on release as well as on press, so no widget of the window ever sees it.
        if (k->key() == Qt::Key_Escape)
            return true;
        // Auto-repeat releases are ignored, so the callsign logic sees one key-up for each
        // physical key.
        if (w == boxes_[QsoField::Callsign] && !k->isAutoRepeat())
            core_->road().keyUp();
        // The QSL box reports the first character of the released key, upper-cased.
        if (w == boxes_[QsoField::QSLIn] && !k->text().isEmpty())
            core_->qslInKeyUp(k->text().toUpper().at(0).unicode());
        // When the core expanded a tilde in the remarks, the caret is put after the new text.
        if (w == boxes_[QsoField::Remarks] && core_->expandTilde())
            boxes_[QsoField::Remarks]->setCursorPosition(boxes_[QsoField::Remarks]->text().size());
        break;
    }
    case QEvent::ShortcutOverride: {
        // The window's own key map comes before any shortcut: Esc, and every
        // chord it acts on (Ctrl+W clears the QSO rather than closing the window).
        auto* k = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the chord as a KeyPress to this filter instead
        // of firing an application shortcut, so runHotKey gets it.
        if (k->key() == Qt::Key_Escape
            || hotKeyAction(k->key(), k->modifiers(), k->nativeScanCode(), hotKeyState(w)).action != HotKey::None) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // The activation tracker is told first; the field's own focus handling runs after it.
        FormActivation::focused();
        focusIn(w);
        break;
    case QEvent::FocusOut:
        focusOut(w);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool LogForm::keyPress(QWidget* w, QKeyEvent* k)
{
    // The order is a pending swallow first, then hot keys, then Esc, and the field's own rules
    // last.
    const int code = charCode(k);
    // The character of a stepping key never reaches a box.
    if (swallowStepKey_ && code >= 0) {
        swallowStepKey_ = false;
        return true;
    }
    if (runHotKey(w, k))
        return true;
    if (code == kEsc)
        return true;
    return fieldKey(w, k, code);
}

HotKeyState LogForm::hotKeyState(QWidget* w) const
{
    const BoundRecord& rec = core_->Data1();
    HotKeyState state;
    state.focusInCallsign = w == boxes_[QsoField::Callsign];
    const auto* list = qobject_cast<const QComboBox*>(w);
    // An editable combo box counts as a text box, just like a line edit.
    state.focusInTextBox = qobject_cast<const QLineEdit*>(w) || (list && list->isEditable());
    state.callsignEnabled = boxes_[QsoField::Callsign]->isEnabled();
    state.serialFrameVisible = serialFrame_->isVisible();
    state.addNew = rec.isNewRecord();
    state.callsignPresent = !rec.text(QsoField::Callsign).isEmpty();
    state.netListHasStations = !core_->NetList.isEmpty();
    state.keyerOpen = core_->roadServices().keyerWindowOpen();
    state.formActive = logContext().LogFormActive;
    return state;
}

bool LogForm::runHotKey(QWidget* w, QKeyEvent* k)
{
    BoundRecord& rec = core_->Data1();
    // The action is decided from the key, its modifiers, the native scan code and the state
    // snapshot; the same call in eventFilter decides whether to override shortcuts.
    const HotKeyAction a = hotKeyAction(k->key(), k->modifiers(), k->nativeScanCode(), hotKeyState(w));
    QLineEdit* call = boxes_[QsoField::Callsign];
    switch (a.action) {
    case HotKey::None:
        return false;
    case HotKey::FocusCallsign:
        call->setFocus();
        call->setCursorPosition(call->text().size());
        break;
    case HotKey::PreviousRecord:
        // From the blank QSO one step back is the newest one logged.
        if (rec.recordCount() > 0 && rec.isNewRecord())
            rec.moveLast();
        else if (rec.recordCount() > 0 && rec.absolutePosition() != 0)
            rec.movePrevious();
        break;
    case HotKey::NextRecord:
        // The last record stays shown: Ctrl+Right never opens a new QSO.
        if (rec.recordCount() > 0 && !rec.isNewRecord() && rec.absolutePosition() < rec.recordCount() - 1)
            rec.moveNext();
        break;
    case HotKey::AskDateTime:
        if (Prompter::instance().message(QStringLiteral("Update QSO Date/Time?"), QString(),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes) {
            // The start time and date come from the frame's UTC clock, with the date in the
            // record's own date format.
            rec.setText(QsoField::STime, TimeToHHMM(core_->frame().utcTimeCaption()));
            rec.setText(QsoField::Date, rec.dateText(core_->frame().utcDate()));
        }
        break;
    case HotKey::ClearLog:
        core_->ClearLog();
        break;
    case HotKey::StepSerialUp:
    case HotKey::StepSerialDown:
        // The flag is set before stepping so that the character the chord would also type is
        // dropped by keyPress.
        swallowStepKey_ = true;
        stepBox(serialNo_, a.action == HotKey::StepSerialUp);
        break;
    case HotKey::StepReportUp:
    case HotKey::StepReportDown:
        swallowStepKey_ = true;
        stepBox(boxes_[QsoField::ReportIn], a.action == HotKey::StepReportUp);
        break;
    case HotKey::Help:
        // The page of the window or command last opened; the operator is told
        // when no browser can show it.
        getHelp(logContext().HelpPage.isEmpty() ? HelpPage() : logContext().HelpPage);
        break;
    case HotKey::SpotWindow:
        openSpotWindow();
        break;
    case HotKey::Rotate:
        // Without a rotator the status line says so: no box to click away in
        // the middle of a QSO.
        if (lookupServices().rotate)
            rotateToShownBearing();
        else
            core_->frame().showStatusMessage(QStringLiteral("No rotator is set up: the antenna was not turned"));
        // The window is activated again after either branch.
        activateWindow();
        break;
    case HotKey::WebLookup:
        webLookup();
        break;
    default:
        // Windows of other subsystems (keyer, spot window, web look-up, rotator)
        // answer through the frame's own commands.
        core_->hotKey(int(a.action), a.memory);
        break;
    }
    // When swallow is false the key goes on to the field after the action, because keyPress then
    // calls fieldKey.
    return a.swallow;
}

void LogForm::webLookup()
{
    // F11: the web callbook's page of the callsign (QRZ when none is chosen); the
    // desktop's browser while "Use Default Browser" is ticked or when the program
    // has no web window of its own.
    QString service = GetINIValue(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
    // An empty setting means QRZ.
    if (service.isEmpty())
        service = QStringLiteral("QRZ");
    QString call = core_->Data1().text(QsoField::Callsign).trimmed();
    LookupServices& s = lookupServices();
    // Without a callsign the service is forced to QRZ, whatever the setting says.
    if (call.isEmpty())
        service = QStringLiteral("QRZ");
    // The desktop browser is used when the menu item is checked or when no in-program look-up hook
    // is set.
    if (core_->frame().isMenuChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser")) || !s.webCallbookLookup)
        OpenWebPage(QUrl(webCallbookUrl(service, call)));
    else
        s.webCallbookLookup(service, call);
}

void LogForm::stepBox(QLineEdit* box, bool up)
{
    bool ok = true;
    // The lock-contest tick is passed to stepReportText; when it sets ok to false, the box is left
    // unchanged and only the message appears.
    const QString text = stepReportText(box->text(), up, lockContest_->isChecked(), &ok);
    if (!ok) {
        Prompter::instance().message(QStringLiteral(" error 13 - Type mismatch"));
        return;
    }
    // The serial box is not a record field, so it is written directly; the report box is written
    // through the record under its caption's field.
    if (box == serialNo_)
        serialNo_->setText(text);
    else
        core_->Data1().setText(captionIndex(box), text);
    box->setCursorPosition(box->text().size());
}

void LogForm::quickReport(QWidget* w, int digit)
{
    BoundRecord& rec = core_->Data1();
    // The report text depends on whether the shown QSO's mode is a phone mode.
    const QString report = qv::quickReport(digit, isPhoneMode(rec.text(QsoField::Mode)));
    const bool callsign = !rec.text(QsoField::Callsign).isEmpty();
    // The serial box always takes the report; Report In needs a callsign; Report Out is filled
    // only when it is empty and a callsign is present. Any other case changes nothing and leaves
    // the caret alone.
    if (w == serialNo_)
        serialNo_->setText(withQuickReport(serialNo_->text(), report));
    else if (w == boxes_[QsoField::ReportIn] && callsign)
        rec.setText(QsoField::ReportIn, withQuickReport(rec.text(QsoField::ReportIn), report));
    else if (w == boxes_[QsoField::ReportOut] && callsign && rec.text(QsoField::ReportOut).isEmpty())
        rec.setText(QsoField::ReportOut, report);
    else
        return;
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setCursorPosition(box->text().size());
}

bool LogForm::fieldKey(QWidget* w, QKeyEvent* k, int code)
{
    BoundRecord& rec = core_->Data1();
    QLineEdit* call = boxes_[QsoField::Callsign];
    const bool enter = code == kEnter;
    auto box = [&](int f) { return boxes_.at(size_t(f)); };

    // Ctrl and a number pad digit: the report in one chord.
    if ((k->modifiers() & Qt::ControlModifier) && (k->modifiers() & Qt::KeypadModifier) && k->key() >= Qt::Key_2
        && k->key() <= Qt::Key_9 && (w == serialNo_ || w == box(QsoField::ReportIn) || w == box(QsoField::ReportOut))) {
        // The digit is the key's offset from Key_0, so Ctrl+keypad 5 gives 5.
        quickReport(w, k->key() - Qt::Key_0);
        return true;
    }
    // F5 to F8: the text macros of the free-text and report boxes.
    if (k->key() >= Qt::Key_F5 && k->key() <= Qt::Key_F8
        && (w == box(QsoField::Remarks) || w == box(QsoField::User) || w == box(QsoField::ReportIn)
            || w == box(QsoField::ReportOut)))
        return core_->insertMacro(captionIndex(w), k->key() - Qt::Key_F5 + 5, k->modifiers() & Qt::ShiftModifier);

    if (w == call) {
        if (code < 0)
            return false;
        // The core returns 0 to drop the key, or the character the box should get instead.
        const int typed = core_->road().keyPress(code);
        if (typed == 0)
            return true;
        if (typed != code) {
            // Typed in upper case, as the box's own key.
            QKeyEvent upper(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(typed)));
            // Interception is turned off around the resend so eventFilter lets the new event reach
            // the box untouched, then turned back on.
            interceptKeys_ = false;
            QApplication::sendEvent(call, &upper);
            interceptKeys_ = true;
            return true;
        }
        // An unchanged character is left to the box's default handling.
        return false;
    }
    if (w == box(QsoField::Date)) {
        if (enter) {
            synthTab();
            return true;
        }
        return false;
    }
    if (w == box(QsoField::STime) || w == box(QsoField::ETime)) {
        // Characters that timeKeyAccepted refuses are swallowed; control keys and arrows pass.
        if (code >= 0 && !timeKeyAccepted(code))
            return true;
        if (enter) {
            // Enter moves on only when the time is valid; otherwise the message shows and the
            // focus stays in the box.
            if (timeBoxValid(static_cast<QLineEdit*>(w)->text()))
                synthTab();
            else
                Prompter::instance().message(QStringLiteral("Invalid Time"));
            return true;
        }
        return false;
    }
    // A key other than Enter typed into a list picks the entry it starts, as a
    // list does ("14" picks 14, "CW" picks CW); the box after the list gets its
    // tab stop back.
    if (w == bandList_) {
        if (enter) {
            bandListEnter();
            return true;
        }
        // Typing into the band list gives the frequency box its tab stop back.
        if (code >= 0)
            setTabStop(box(QsoField::Band), true);
        return typeIntoList(static_cast<QComboBox*>(w), code);
    }
    if (w == box(QsoField::Band)) {
        // Characters that frequencyKeyAccepted refuses are swallowed; Enter skips straight to the
        // mode list.
        if (code >= 0 && !frequencyKeyAccepted(code))
            return true;
        if (enter) {
            modeList_->setFocus();
            return true;
        }
        return false;
    }
    if (w == modeList_) {
        if (enter) {
            // The list's mode is copied only into a new QSO that already has a callsign and has no
            // mode yet.
            if (rec.isNewRecord() && rec.text(QsoField::Mode).isEmpty() && !rec.text(QsoField::Callsign).isEmpty())
                rec.setText(QsoField::Mode, modeList_->currentText());
            // The mode box loses its tab stop, so this Tab passes over it.
            setTabStop(box(QsoField::Mode), false);
            synthTab();
            return true;
        }
        if (code >= 0)
            setTabStop(box(QsoField::Mode), true);
        return typeIntoList(static_cast<QComboBox*>(w), code);
    }
    if (w == box(QsoField::Mode) || w == box(QsoField::Prop)) {
        if (enter) {
            if (w == box(QsoField::Mode))
                powerList_->setFocus();
            else
                synthTab();
            return true;
        }
        // Lower-case ASCII is sent again in upper case: 'a' (97) becomes 'A' (65).
        if (code >= 'a' && code <= 'z') {
            QKeyEvent upper(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(code - 32)));
            interceptKeys_ = false;
            QApplication::sendEvent(w, &upper);
            interceptKeys_ = true;
            return true;
        }
        return false;
    }
    if (w == powerList_) {
        if (enter) {
            if (rec.isNewRecord()) {
                // A power of "OFF" clears the power field, and the focus stays on the list.
                if (MatchesLikePattern(powerList_->currentText(), QStringLiteral("OFF"))) {
                    rec.setText(QsoField::Pwr, QString());
                    return true;
                }
                if (rec.text(QsoField::Pwr).isEmpty() && !rec.text(QsoField::Callsign).isEmpty())
                    rec.setText(QsoField::Pwr, powerList_->currentText());
            }
            // The power box loses its tab stop, so the Tab passes it over.
            setTabStop(box(QsoField::Pwr), false);
            synthTab();
            return true;
        }
        if (code >= 0)
            setTabStop(box(QsoField::Pwr), true);
        return typeIntoList(static_cast<QComboBox*>(w), code);
    }
    if (w == box(QsoField::Pwr)) {
        if (enter) {
            box(QsoField::ReportOut)->setFocus();
            return true;
        }
        return false;
    }
    if (w == propList_) {
        if (enter) {
            if (rec.isNewRecord()) {
                if (rec.text(QsoField::Prop).isEmpty() && !rec.text(QsoField::Callsign).isEmpty())
                    rec.setText(QsoField::Prop, propList_->currentText());
                // The prop box loses its tab stop only on a new record.
                setTabStop(box(QsoField::Prop), false);
            }
            synthTab();
            return true;
        }
        if (code >= 0)
            setTabStop(box(QsoField::Prop), true);
        return typeIntoList(static_cast<QComboBox*>(w), code);
    }
    if (w == box(QsoField::ReportOut)) {
        if (enter) {
            synthTab();
            return true;
        }
        // Fed from the serial box while a contest runs.
        return core_->contest.reportSentLocked && code >= 0;
    }
    if (w == box(QsoField::ReportIn)) {
        if (enter) {
            // With this menu item checked, Enter in Report In saves the QSO at once instead of
            // moving on.
            if (core_->frame().isMenuChecked(QStringLiteral("mnuContestslick"))) {
                QString locator;
                core_->saveQSO(logContext().LocalComputerName, locator);
            } else {
                synthTab();
            }
            return true;
        }
        return false;
    }
    if (w == box(QsoField::Remarks) || w == box(QsoField::User)) {
        if (enter) {
            // The award questions Enter may raise take the focus while they
            // are up: the Tab goes on from the box that took the Enter.
            QPointer<QWidget> from(w);
            // A true answer from the core means it handled the focus itself, so no Tab follows.
            if (!core_->freeTextEnter(captionIndex(w)) && from)
                synthTabFrom(from);
            return true;
        }
        return false;
    }
    if (w == box(QsoField::QSLIn) || w == box(QsoField::QSLOut)) {
        if (enter) {
            const int f = captionIndex(w);
            // The field is written only when the trimmed text differs from the stored text.
            if (rec.text(f) != rec.text(f).trimmed())
                rec.setText(f, rec.text(f).trimmed());
            synthTab();
            return true;
        }
        if (code >= 0)
            return core_->qslKey(captionIndex(w), code);
        return false;
    }
    if (w == end_ && enter) {
        // The Enter chain through the fields ends here: Enter on END saves.
        QString locator;
        core_->saveQSO(logContext().LocalComputerName, locator);
        return true;
    }
    if (w == serialNo_)
        return code == '+' || code == '-';
    if (w == netList_ && enter) {
        // Ctrl+Enter marks the current net station as leaving; a plain Enter moves that station to
        // the end.
        if (k->modifiers() & Qt::ControlModifier)
            core_->netStationLeaving(netList_->currentRow());
        else
            core_->netStationToEnd(netList_->currentRow());
        return true;
    }
    return false;
}

void LogForm::bandListEnter()
{
    BoundRecord& rec = core_->Data1();
    QLineEdit* freq = boxes_[QsoField::Band];
    const bool allowKHz = core_->frame().isMenuChecked(QStringLiteral("AllowKHz"));
    // The frequency box loses its tab stop first; the branches below may give it back.
    setTabStop(freq, false);
    if (rec.isNewRecord()) {
        const bool callsign = !rec.text(QsoField::Callsign).isEmpty();
        if (core_->frame().isToolbarButtonDown(2)) {
            // A rig frequency above zero is written to up to 10 significant digits, for example
            // 14.074 becomes "14.074", and the Tab follows at once.
            if (const double rigMHz = core_->rigLogFreq(); rigMHz > 0 && callsign) {
                rec.setText(QsoField::Band, QString::number(rigMHz, 'g', 10));
                synthTab();
                return;
            }
            setTabStop(freq, true);
        }
        // The box is filled from the list's band only when it is empty and the QSO has a callsign.
        if (freq->text().isEmpty() && callsign)
            rec.setText(QsoField::Band, bandRestore(bandList_->currentText(), core_->bandTag, BandRestoreVariant::Enter));
        // Whether the box ends with a tab stop follows the AllowKHz menu item; for a stored record
        // only the Tab is made.
        setTabStop(freq, allowKHz);
    }
    synthTab();
}

bool LogForm::typeIntoList(QComboBox* list, int code)
{
    // Space opens the list; other keys are the list's own (arrows, Home, End).
    if (code <= 32)
        return false;
    const int field = captionIndex(list);
    // The band list hears only what its frequency box would take.
    if (field == QsoField::Band && !frequencyKeyAccepted(code))
        return true;
    // The run of keys is kept for each list and restarted in focusIn; typeAheadPick matches it
    // against the entries starting from the current index.
    const QString typed = typeAhead_.add(list, QString(QChar(code)));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    const int pick = typeAheadPick(entries, list->currentIndex(), typed);
    // The new entry is the list's pick, as a click on it is (listPicked).
    if (pick >= 0) {
        // The index is set only when it changes.
        if (pick != list->currentIndex())
            list->setCurrentIndex(pick);
        return true;
    }
    // Keys that begin no entry go into the box after the list as typed (the
    // box is what the QSO stores), never the entry the list happens to show;
    // the caret follows them there, so the next keys go on with the text.
    BoundRecord& rec = core_->Data1();
    // On a stored record or without a callsign the key is swallowed and nothing is written.
    if (!rec.isNewRecord() || rec.text(QsoField::Callsign).isEmpty())
        return true;
    QLineEdit* box = boxes_.at(size_t(field));
    // The run is shaped for the box: with frequency rules for the band field and cut to the box's
    // maximum length. An empty result is swallowed.
    const QString text = textPastList(typed, field == QsoField::Band, box->maxLength());
    if (text.isEmpty())
        return true;
    if (field == QsoField::Band)
        core_->dropRigLogFreq();
    rec.setText(field, text);
    box->setFocus(Qt::TabFocusReason);
    box->setCursorPosition(box->text().size());
    return true;
}

void LogForm::listPicked(QComboBox* list)
{
    BoundRecord& rec = core_->Data1();
    const bool addNew = rec.isNewRecord();
    const bool callsign = !rec.text(QsoField::Callsign).isEmpty();
    const QString text = list->currentText();
    if (list == bandList_) {
        // A band value above 30 shows the propagation field: 50 shows it, 14 hides it.
        showProp(bandValue(text) > 30);
        // Any band pick drops the rig frequency; the record itself is written only for a new QSO
        // with a callsign.
        core_->dropRigLogFreq();
        if (addNew && callsign)
            rec.setText(QsoField::Band, bandRestore(text, core_->bandTag, BandRestoreVariant::Click));
    } else if (list == modeList_) {
        if (addNew && callsign)
            rec.setText(QsoField::Mode, text);
        // In contest mode, and unless the contest is locked, the serial box's exchange is reshaped
        // for the new mode.
        if (core_->contestMode() && !lockContest_->isChecked())
            serialNo_->setText(exchangeForMode(serialNo_->text(), text));
    } else if (list == powerList_) {
        // "OFF" is never stored as a power.
        if (addNew && callsign && !MatchesLikePattern(text, QStringLiteral("OFF")))
            rec.setText(QsoField::Pwr, text);
    } else if (list == propList_) {
        // Propagation is stored only when the record's band is above 30.
        if (addNew && callsign && bandValue(rec.text(QsoField::Band)) > 30)
            rec.setText(QsoField::Prop, text);
    }
}

namespace {
// What the frequency box may hold: empty, "," or "." alone (a number begun), or a number.
bool bandBoxAcceptable(const QString& text, double* value)
{
    const QString t = text.trimmed();
    *value = 0;
    // A lone "," or "." counts as a number just begun, with value 0.
    if (t.isEmpty() || t == QLatin1String(",") || t == QLatin1String("."))
        return true;
    QString n = t;
    // A comma is read as a decimal point, so "14,074" gives 14.074; "abc" fails.
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *value = n.toDouble(&ok);
    return ok;
}
} // namespace

void LogForm::bandBoxChanged()
{
    double v = 0;
    const QString text = boxes_[QsoField::Band]->text();
    // Only acceptable text is remembered; it is the value bandBoxEdited restores.
    if (bandBoxAcceptable(text, &v))
        bandBoxAccepted_ = text;
    // Text that is not a number reads as 0, so the propagation field is hidden.
    showProp(v > 30);
}

void LogForm::bandBoxEdited(const QString& text)
{
    double v = 0;
    if (bandBoxAcceptable(text, &v))
        return;
    // The key that made the text no number is refused, with one message; the
    // box keeps the number it held.
    core_->Data1().setText(QsoField::Band, bandBoxAccepted_);
    Prompter::instance().message(QStringLiteral("Enter only valid 'numeric' frequency Band"));
    boxes_[QsoField::Band]->setFocus();
}

void LogForm::focusIn(QWidget* w)
{
    BoundRecord& rec = core_->Data1();
    const int caption = captionIndex(w);
    if (caption >= 0 && captions_.at(size_t(caption)))
        captions_.at(size_t(caption))->setStyleSheet(QStringLiteral("color: red"));
    const double colour = userConfig().options.ActiveFieldColour;
    // The colour is applied only to line edits that have a caption, never to the User box, and
    // only when the colour option is above zero.
    if (qobject_cast<QLineEdit*>(w) && caption >= 0 && caption != QsoField::User && colour > 0) {
        const QColor c = fromVbColour(colour);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        w->setPalette(p);
    }
    if (w == bandList_ || w == modeList_ || w == powerList_ || w == propList_)
        typeAhead_.restart();
    // Entering one list gives the other lists' boxes their tab stops back, because earlier Enter
    // presses may have taken them.
    if (w == bandList_) {
        setTabStop(boxes_[QsoField::Pwr], true);
        setTabStop(boxes_[QsoField::Mode], true);
    } else if (w == modeList_) {
        setTabStop(boxes_[QsoField::Band], true);
        setTabStop(boxes_[QsoField::Pwr], true);
    } else if (w == powerList_) {
        setTabStop(boxes_[QsoField::Band], true);
        setTabStop(boxes_[QsoField::Mode], true);
        // A power list showing "OFF" on a new QSO clears the power and moves on to Report Out at
        // once.
        if (rec.isNewRecord() && MatchesLikePattern(powerList_->currentText(), QStringLiteral("OFF"))) {
            rec.setText(QsoField::Pwr, QString());
            boxes_[QsoField::ReportOut]->setFocus();
        }
    } else if (w == propList_) {
        setTabStop(boxes_[QsoField::Prop], true);
    } else if (w == end_) {
        setTabStop(boxes_[QsoField::Prop], true);
    } else if (w == endTabStopper_) {
        if (end_->isEnabled())
            end_->setFocus();
    } else if (w == boxes_[QsoField::Band]) {
        boxes_[QsoField::Band]->setCursorPosition(boxes_[QsoField::Band]->text().size());
    } else if (w == boxes_[QsoField::ReportOut]) {
        // The core may name another control to take the focus from Report Out.
        const QString next = core_->reportSentFocus();
        if (!next.isEmpty())
            focusControl(next);
    } else if ((w == boxes_[QsoField::Remarks] && userConfig().options.AutoTextRemarksOn)
               || (w == boxes_[QsoField::User] && userConfig().options.AutoTextUserOn)) {
        // With auto-text on, the caret goes after the existing text.
        auto* e = static_cast<QLineEdit*>(w);
        e->setCursorPosition(e->text().size());
    }
}

void LogForm::focusOut(QWidget* w)
{
    const int caption = captionIndex(w);
    if (caption >= 0 && captions_.at(size_t(caption)))
        captions_.at(size_t(caption))->setStyleSheet(QString());
    if (qobject_cast<QLineEdit*>(w) && caption >= 0 && caption != QsoField::User
        && userConfig().options.ActiveFieldColour > 0) {
        QPalette p = w->palette();
        // The active-field colour is undone by setting the base colour back to white, under the
        // same conditions focusIn used.
        p.setColor(QPalette::Base, Qt::white);
        w->setPalette(p);
    }
    // A non-empty date is remembered as dateTag when the date box loses focus.
    if (w == boxes_[QsoField::Date] && !boxes_[QsoField::Date]->text().isEmpty())
        core_->dateTag = boxes_[QsoField::Date]->text();
    // With AllowKHz checked, the frequency box's text becomes bandTag, which bandRestore later
    // reads.
    if (w == boxes_[QsoField::Band] && core_->frame().isMenuChecked(QStringLiteral("AllowKHz")))
        core_->bandTag = boxes_[QsoField::Band]->text();
}

} // namespace qv
