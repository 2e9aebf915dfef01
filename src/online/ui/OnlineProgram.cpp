/*
 * Wires the online logbooks and callbooks into one frame window. The constructor builds the
 * outbox, sender, message line, switches and uploader in member declaration order, because each
 * later one takes the earlier ones. It then connects the frame's upload switch entries, installs
 * lambdas into the shared lookupServices(), and records itself as the instance OnlineFollowUps
 * forwards to. An application-wide event filter catches the entry window's first Show, which
 * queues the release of leftover uploads, and right clicks on its callsign box, which open the
 * upload menu. The callbook and Club Log windows are created on first use and held in guarded
 * pointers.
 */
#include "online/ui/OnlineProgram.h"

#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "online/ui/ClubLogForm.h"
#include "online/ui/QRZForm.h"
#include "online/ui/WebCallbookLookup.h"
#include "online/callbooks/CallbookChoice.h"
#include "online/callbooks/CdCallbooks.h"
#include "online/callbooks/WebCallbook.h"
#include "entry/EntryContext.h"
#include "platform/Prompter.h"
#include "online/uploads/OnlineSettings.h"
#include "online/uploads/UploadRules.h"
#include "platform/PlaceBeside.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace qv {

namespace {
// The most recently constructed instance; the destructor clears it only when it still points at
// itself.
OnlineProgram* g_current = nullptr;

// Object names of the six real-time upload switch entries; any name the frame lacks is skipped.
const char* const kSwitchMenus[] = {"mnueQSLRealTimeUpload", "mnuCLRealTimeUpload", "mnuHRDLOGRealTimeUpload",
                                    "mnuHAMQTHLogRealTimeUpload", "mnuQRZLOGRealTimeUpload", "mnuQSLDeskRealTimeUpload"};
} // namespace

OnlineProgram::OnlineProgram(LogMdi& frame)
    : QObject(&frame)
    , frame_(frame)
    , sender_(outbox_)
    , line_([this] { return messageLabel(); })
    , switches_(line_, [](const QString& menu, bool on) { MenuSwitches::shared().setChecked(menu, on); })
    , uploader_(outbox_, sender_, line_, switches_)
{
    g_current = this;
    // A QSO is being typed while the keys go to the entry window or its boxes
    // hold one not yet saved.
    uploader_.qsoBeingTyped = [this] {
        // With no entry window, or a hidden one, no QSO counts as being typed.
        LogForm* f = entryWindow();
        if (!f || !f->isVisible())
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == f || f->isAncestorOf(focus)))
            return true;
        LogEntryLink* link = frame_.logEntry();
        // Without focus inside the window, a QSO counts as typed only while a new record is
        // pending and its callsign box is not empty.
        return link && link->addNewPending() && !f->box(QsoField::Callsign)->text().isEmpty();
    };
    for (const char* name : kSwitchMenus) {
        QAction* a = frame.menuEntry(QString::fromLatin1(name));
        if (!a)
            continue;
        // The frame flips the mark first (its connection is older), then the
        // switch's own steps run.
        connect(a, &QAction::triggered, this, [this, a, name] { switches_.clicked(QString::fromLatin1(name), a->isChecked()); });
    }
    // New accounts from the options dialog: the uploads held back try again.
    connect(&frame, &LogMdi::optionsCommitted, this, [this] {
        // Each index from 0 to UploadServiceCount - 1 is taken as a service.
        for (int i = 0; i < UploadServiceCount; ++i)
            sender_.credentialsChanged(UploadService(i));
    });
    frame.setCommand(QStringLiteral("mnuCallbookOpen"), [this] {
        QRZForm* w = callbookWindow();
        w->show();
        w->raise();
        // The entry window's box Text1 comes up with the callbook.
        if (LogForm* f = entryWindow())
            if (auto* text1 = f->findChild<QWidget*>(QStringLiteral("Text1")))
                text1->show();
    });
    lookup_.readBoxes = [this] {
        // With no entry window the texts stay empty, but both callbook switches are still read.
        CallbookEntryBoxes b;
        if (LogForm* f = entryWindow()) {
            b.callsign = f->box(QsoField::Callsign)->text();
            b.user = f->box(QsoField::User)->text();
            b.remarks = f->box(QsoField::Remarks)->text();
            b.code = f->box(QsoField::Code)->text();
        }
        b.addName = onlineSwitch(onlinekeys::AddCallbookName);
        b.addState = onlineSwitch(onlinekeys::AddCallbookState);
        return b;
    };
    lookup_.writeBoxes = [this](const CallbookEntryBoxes& b) {
        LogForm* f = entryWindow();
        if (!f)
            return;
        // Through the record, so the boxes and the QSO to be saved agree.
        if (f->box(QsoField::User)->text() != b.user)
            f->core().Data1().setText(QsoField::User, b.user);
        if (f->box(QsoField::Remarks)->text() != b.remarks)
            f->core().Data1().setText(QsoField::Remarks, b.remarks);
    };
    // The callsign road's callbook step looks the base call up here.
    lookupServices().onlineCallbook = [this](const QString& source, const QString& baseCall) {
        // An empty source falls back to the configured callbook; returning false for no callbook
        // or an empty call lets the caller go on to its next step.
        const QString chosen = source.isEmpty() ? callbookSource() : source;
        if (CallbookLookup::sourceOf(chosen) == CallbookLookup::Source::None || baseCall.isEmpty())
            return false;
        callbookWindow()->lookUp(baseCall);
        return true;
    };
    // The CD-ROM callbooks: the listing in the callbook window, the record for
    // the entry window's User and Remarks.
    lookupServices().cdCallbook = [this](const QString& source, const QString& call) -> std::optional<CallbookRecord> {
        QRZForm* w = callbookWindow();
        const bool always = onlineSwitch(onlinekeys::AlwaysShowCallbook);
        const QString drive = callbookDrive();
        // Source names are matched without regard to case; any name other than the two tested here
        // falls through to the RAC lookups.
        if (source.compare(QLatin1String("QRZ Callbook"), Qt::CaseInsensitive) == 0) {
            const CdLookup found = QRZFind(call, always);
            w->showCdResult(found);
            // A QRZ hit returns an empty record, so only the listing carries the data; the
            // listing's NOT FOUND ending is the only sign of a miss.
            return found.text.endsWith(QLatin1String(" NOT FOUND IN QRZ CALLBOOK")) ? std::nullopt
                                                                                   : std::optional<CallbookRecord>(CallbookRecord());
        }
        if (source.compare(QLatin1String("Ham Call"), Qt::CaseInsensitive) == 0) {
            const CDCallbookRecord r = HamcallGetData(call, drive);
            // The listing is built from the record when the Ham Call library is installed, and by
            // a separate search otherwise.
            w->showCdResult(CdCallbookLibraries::instance().installed(QStringLiteral("Ham Call"))
                                ? hamCallListing(call, r, always)
                                : HamCallFind(call, drive, always));
            // A blank first field means the call was not found; the record's fields are then taken
            // from fixed positions.
            if (r[0].trimmed().isEmpty())
                return std::nullopt;
            CallbookRecord c;
            c.firstName = r[3];
            c.secondName = r[5];
            c.city = r[8];
            c.state = r[9];
            c.county = r[15];
            c.grid = r[19];
            c.manager = r[25];
            return c;
        }
        w->showCdResult(RACFind(call, drive, always));
        CallbookRecord c;
        c.firstName = RAC_GetRACName(call, drive);
        c.city = RAC_GetRACQTH(call, drive);
        c.county = RAC_GetRACCounty(call, drive);
        c.state = RAC_GetRACState(call, drive);
        // The RAC lookup counts as a miss only when all four lookups come back empty.
        if (c.firstName.isEmpty() && c.city.isEmpty() && c.county.isEmpty() && c.state.isEmpty())
            return std::nullopt;
        return c;
    };
    wireCallbookMenus();
    // The filter sees every object's events, so eventFilter returns at once for all but four event
    // types.
    qApp->installEventFilter(this);
}

WebLookupPlace OnlineProgram::webLookupPlace() const
{
    WebLookupPlace p;
    // The frame is always the owner; both texts stay empty without an entry window or its search
    // box.
    p.owner = &frame_;
    if (LogForm* f = entryWindow()) {
        p.entryCall = f->box(QsoField::Callsign)->text();
        if (auto* search = f->findChild<QLineEdit*>(QStringLiteral("SearchCallsignTEXT")))
            p.searchBox = search->text();
    }
    return p;
}

void OnlineProgram::wireCallbookMenus()
{
    // The callsign pop-up's "Look Up in Callbook": the chosen callbook, online or on disc.
    lookupServices().callbookLookup = [this](const QString& call) {
        QRZForm* w = callbookWindow();
        w->show();
        w->raise();
        w->lookUp(call.trimmed());
    };
    // The callsign pop-up's "Look Up Callsign -Club Log" and the menu entry.
    lookupServices().clubLogWindow = [this](const QString& call) { clubLogWindow()->lookUp(call.trimmed()); };
    // The menu entry passes an empty call, which shows the window with an empty DX box.
    frame_.setCommand(QStringLiteral("mnuClubLogStatus"), [this] { clubLogWindow()->lookUp(QString()); });
    // F11, the pop-up menus and the cluster windows' web look-ups.
    lookupServices().webCallbookLookup = [this](const QString& service, const QString& call) {
        const bool system = MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
        webCallbookKeyLookup(service, call, system, webLookupPlace());
    };
    const struct {
        const char* entry;
        const char* service;
        // A null help entry leaves the current help page unchanged.
        const char* help; // nullptr: the help page stays as it is
    } entries[] = {
        {"mnuInternetLookupQRZ", "QRZ", "hlp_callbook_qrz.aspx"},
        {"mnuCallbookLookupHamcall", "HamCall", "hlp_callbook_cd_buck.aspx"},
        {"mnuInternetLookupQRZCQ", "QRZCQ", nullptr},
        {"mnuCallbookLookupDovelin", "Dovelin", "hlp_callbook_dovelin.aspx"},
        {"mnuCallbookLookupFCCCalLook", "CalLook", "hlp_callbook_callook.aspx"},
    };
    for (const auto& e : entries) {
        const QString service = QString::fromLatin1(e.service);
        const QString help = e.help ? QString::fromLatin1(e.help) : QString();
        frame_.setCommand(QString::fromLatin1(e.entry), [this, service, help] {
            if (!help.isEmpty())
                logContext().HelpPage = help;
            const bool system = MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
            const WebLookupPlace place = webLookupPlace();
            // This check only runs for the built-in browser; with the system browser the entry
            // goes straight through even when nothing is typed.
            if (!system && webCallbookSubject(service, QString(), place.entryCall, place.searchBox).isEmpty()) {
                // Nothing typed: say so rather than do nothing.
                Prompter::instance().message(QStringLiteral("No callsign to look up - type one into the Callsign box"),
                                             QStringLiteral("Callbooks: Internet"));
                return;
            }
            webCallbookMenuEntry(service, system, place);
        });
    }
}

ClubLogForm* OnlineProgram::clubLogWindow()
{
    // A closed window deletes itself and the guarded pointer turns null, so the next call builds
    // and registers a new one.
    if (!clubLogWindow_) {
        clubLogWindow_ = new ClubLogForm(&frame_);
        frame_.registerLoaded(clubLogWindow_);
    }
    return clubLogWindow_;
}

OnlineProgram::~OnlineProgram()
{
    // The filter goes first, so no event reaches a half-destroyed object.
    qApp->removeEventFilter(this);
    // The hooks are cleared only by the current instance, so an older instance's destruction
    // cannot remove a newer one's hooks.
    if (g_current == this) {
        g_current = nullptr;
        lookupServices().onlineCallbook = nullptr;
        lookupServices().cdCallbook = nullptr;
        lookupServices().callbookLookup = nullptr;
        lookupServices().clubLogWindow = nullptr;
        lookupServices().webCallbookLookup = nullptr;
    }
    delete callbookWindow_;
    delete clubLogWindow_;
}

OnlineProgram* OnlineProgram::current() { return g_current; }

LogForm* OnlineProgram::entryWindow() const
{
    LogEntryLink* link = frame_.logEntry();
    // nullptr when there is no entry link or its window is not a LogForm.
    return link ? qobject_cast<LogForm*>(link->window()) : nullptr;
}

QLabel* OnlineProgram::messageLabel()
{
    // An existing lblinfo child is reused, and only a found or created label is cached; with no
    // entry window nothing is cached, and a later call tries again.
    if (label_)
        return label_;
    LogForm* f = entryWindow();
    if (!f)
        return nullptr;
    label_ = f->findChild<QLabel*>(QStringLiteral("lblinfo"));
    if (!label_) {
        label_ = new QLabel(QStringLiteral("eQSL Confirm"), f);
        label_->setObjectName(QStringLiteral("lblinfo"));
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The new label sits 64 pixels above the window's bottom edge, clamped at 0; for example a
        // height of 40 puts it at y 0.
        label_->setGeometry(8, std::max(0, f->height() - 64), 420, 60);
        label_->hide();
    }
    return label_;
}

QRZForm* OnlineProgram::callbookWindow()
{
    if (!callbookWindow_) {
        callbookWindow_ = new QRZForm(lookup_, &frame_);
        // The hooks are set before registration, so every path that reaches the window sees them.
        callbookWindow_->keepClearOf = [this] { return entryBoxesArea(entryWindow()); };
        callbookWindow_->entryCallsign = [this] {
            LogForm* f = entryWindow();
            return f ? f->box(QsoField::Callsign)->text() : QString();
        };
        callbookWindow_->entrySearchBox = [this] { return webLookupPlace().searchBox; };
        callbookWindow_->focusEntry = [this] {
            if (LogForm* f = entryWindow())
                f->box(QsoField::Callsign)->setFocus();
        };
        frame_.registerLoaded(callbookWindow_);
    }
    return callbookWindow_;
}

// Reads what the boxes show, not the saved record; the bookmark is added only when the form has a
// recordset.
QsoValues OnlineProgram::valuesOnShow(LogForm* f) const
{
    QsoValues v;
    auto t = [f](int field) { return f->box(field)->text(); };
    v.Callsign = t(QsoField::Callsign);
    v.Date = t(QsoField::Date);
    v.STime = t(QsoField::STime);
    v.ETime = t(QsoField::ETime);
    v.Band = t(QsoField::Band);
    v.Mode = t(QsoField::Mode);
    v.Pwr = t(QsoField::Pwr);
    v.ReportOut = t(QsoField::ReportOut);
    v.ReportIn = t(QsoField::ReportIn);
    v.Remarks = t(QsoField::Remarks);
    v.User = t(QsoField::User);
    v.QSLIn = t(QsoField::QSLIn);
    v.QSLOut = t(QsoField::QSLOut);
    v.Prop = t(QsoField::Prop);
    v.Code = t(QsoField::Code);
    if (Recordset* rs = f->core().Data1().recordset())
        v.Bookmark = rs->bookmark();
    return v;
}

void OnlineProgram::showUploadMenu(LogForm* f)
{
    QLineEdit* call = f->box(QsoField::Callsign);
    // Built once and parented to the first form passed in; the HamCap item's visibility is fixed
    // from the switch at that moment.
    if (!popUpload_) {
        popUpload_ = new QMenu(QStringLiteral("Pop"), f);
        popUpload_->setObjectName(QStringLiteral("mnuPopUpload"));
        auto add = [this](const char* name, const QString& caption, std::function<void()> run) {
            QAction* a = popUpload_->addAction(caption);
            a->setObjectName(QString::fromLatin1(name));
            connect(a, &QAction::triggered, this, std::move(run));
            return a;
        };
        // The country correction box and HamCap belong to other parts of the
        // program; their items wait for them.
        add("mnuPopUploadChangeCC", QStringLiteral("Change Country Code for this Callsign"), [] {})->setEnabled(false);
        const std::pair<const char*, std::pair<const char*, UploadService>> items[] = {
            {"mnuUploadClubLog", {"Upload QSO to Clublog", UploadService::ClubLog}},
            {"mnupopUploadeQSL", {"Upload QSO to eQSL", UploadService::Eqsl}},
            {"mnuPopUploadHRD", {"Upload QSO to HRDLOG", UploadService::HrdLog}},
            {"mnuPopUploadHamQTH", {"Upload QSO to HamQTH", UploadService::HamQth}},
            {"mnuPopUploadQSLDesk", {"Upload QSO to QSL Desk", UploadService::QslDesk}},
            {"mnuPopUploadQRZLog", {"Upload QSO to QRZ Log", UploadService::QrzLog}},
        };
        for (const auto& [name, item] : items) {
            const UploadService s = item.second;
            add(name, QString::fromLatin1(item.first), [this, s] {
                LogForm* form = entryWindow();
                if (!form)
                    return;
                // The message line is cleared before each upload, so the caption shows only that
                // upload's result.
                line_.setCaption(QString());
                uploader_.upload(s, valuesOnShow(form));
            });
        }
        QAction* hamcap = add("mnuLookupHamCap", QStringLiteral("Look Up in HamCap"), [] {});
        hamcap->setVisible(MenuSwitches::shared().isChecked(QStringLiteral("mnuHamCapEnabled")));
        connect(popUpload_, &QMenu::aboutToHide, this, [call] {
            call->setEnabled(true);
            call->setFocus();
        });
    }
    // The callsign box is disabled and focus goes to txtDummy while the menu is open; the
    // aboutToHide handler re-enables it and gives it focus back.
    call->setEnabled(false);
    if (QWidget* dummy = f->findChild<QWidget*>(QStringLiteral("txtDummy")))
        dummy->setFocus();
    // Beside the boxes, so the QSO it acts on stays in view.
    popUpload_->adjustSize();
    placeBeside(popUpload_, entryBoxesArea(f));
    popUpload_->popup(popUpload_->pos());
}

void OnlineProgram::entryShown()
{
    // The start-up is done (settings, log, station): entries left from an
    // earlier run go out again at once.
    outbox_.makeAllDue();
    sender_.kick();
    // At start-up: the eQSL switch is on but no password is held.
    if (MenuSwitches::shared().isChecked(QStringLiteral("mnueQSLRealTimeUpload")))
        switches_.PrompteQSLMessage();
}

bool OnlineProgram::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::ContextMenu && type != QEvent::Show)
        return false;
    LogForm* f = entryWindow();
    if (!f)
        return false;
    if (type == QEvent::Show) {
        if (watched == f && !entrySeen_) {
            entrySeen_ = true;
            // Queued so entryShown runs after the show has finished.
            QMetaObject::invokeMethod(this, [this] { entryShown(); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (watched != f->box(QsoField::Callsign))
        return false;
    // Show and key events are never consumed.
    if (type == QEvent::KeyPress)
        return false;
    const bool right = type == QEvent::ContextMenu
        || (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
    if (!right)
        return false;
    LogEntryLink* link = frame_.logEntry();
    const bool filled = !f->box(QsoField::Callsign)->text().isEmpty() && !f->box(QsoField::Band)->text().isEmpty()
        && !f->box(QsoField::Date)->text().isEmpty() && !f->box(QsoField::Mode)->text().isEmpty()
        && !f->box(QsoField::STime)->text().isEmpty();
    // Consumed only when the box is not on a pending new record and callsign, band, date, mode and
    // start time are all filled; otherwise the box's own context menu handles the click.
    if (link && !link->addNewPending() && filled) {
        // The menu opens on the mouse press, and the ContextMenu event that follows is only
        // swallowed, so only one menu appears.
        if (type == QEvent::MouseButtonPress)
            showUploadMenu(f);
        return true;
    }
    return false;
}

// ---- OnlineFollowUps ------------------------------------------------------------

#define QV_FORWARD(method)                                                \
    void OnlineFollowUps::method(const QsoValues& q)                      \
    {                                                                     \
        if (OnlineProgram* p = OnlineProgram::current())                  \
            p->uploader().method(q);                                      \
    }
// Each follow-up goes to the current instance's uploader and does nothing when there is no
// instance.
QV_FORWARD(eqslUpload)
QV_FORWARD(hrdLogUpload)
QV_FORWARD(qrzLogUpload)
QV_FORWARD(hamQthUpload)
QV_FORWARD(qslDeskUpload)
QV_FORWARD(clubLogUpload)
#undef QV_FORWARD

} // namespace qv
