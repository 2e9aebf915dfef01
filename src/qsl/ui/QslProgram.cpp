/*
 * Hooks the QSL tools into the log's MDI frame by binding menu and toolbar commands, then opens
 * the card register, label print, manager lookup and card designer windows. Each window gets a set
 * of closures that reach the entry window's current record through entryWindow. The constructor
 * also fills the shared lookup services and installs an application-wide event filter that opens
 * the pop-up menu of the entry window's QSL-sent box. One instance is remembered in g_current, and
 * its destructor removes the lookup services only while it is still that instance. Card windows
 * are found again by searching the frame's subwindows and direct children rather than being
 * stored.
 */
#include "qsl/ui/QslProgram.h"

#include "qsl/databases/CardPrefill.h"
#include "qsl/databases/ManagerCheck.h"
#include "qsl/databases/QslSentMarks.h"
#include "qsl/databases/RegisterKind.h"
#include "qsl/labels/LabelSettings.h"
#include "qsl/cards/CardDesignFiles.h"
#include "qsl/cards/CardRemote.h"
#include "qsl/ui/CardDesignWindow.h"
#include "qsl/ui/CardToolbox.h"
#include "qsl/ui/ManagerLookupWindow.h"
#include "qsl/ui/PrintQslWindow.h"
#include "qsl/ui/QslRegisterWindow.h"

#include "awards/EntryAwardChecks.h"
#include "callsign/LocatorStation.h"
#include "convert/QslMarks.h"
#include "entry/CallsignRoad.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "entry/pickers/QslCountryPicker.h"
#include "entry/QsoFields.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/OpenWindow.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <QSqlQuery>

namespace qv {

namespace {
// Set by each constructor and cleared by the destructor of the same instance, so current() returns
// null when none is alive.
QslProgram* g_current = nullptr;

QString label(LogForm* f, const char* name)
{
    // Empty when there is no form or no QLabel of that object name.
    auto* l = f ? f->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return l ? l->text() : QString();
}

QString direction()
{
    // Only DESC, in any letter case, gives a descending sort; any other setting gives ASC.
    return userConfig().options.LookupSortDirection.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("DESC")
        : QStringLiteral("ASC");
}
} // namespace

QslProgram::QslProgram(LogMdi& frame) : QObject(&frame), frame_(frame)
{
    g_current = this;
    // The card and label formats of [QSLLABELS] that the card fill reads.
    readQslFormats();
    frame.setCommand(QStringLiteral("FilePrintQSL"), [this] { openPrintQsl(); });
    frame.setCommand(QStringLiteral("mnuQSLEdit"), [this] { openRegister(cardRegisterKind(), true); });
    frame.setCommand(QStringLiteral("mnuManagerEdit"), [this] { openRegister(managerRegisterKind(), true); });
    frame.setCommand(QStringLiteral("mnuManagerLookup"), [this] { openLookup(0); });
    frame.setCommand(QStringLiteral("mnuQSLManagerGowinlookup"), [this] { openLookup(1); });
    frame.setCommand(QStringLiteral("mnuToolsCarddesigner"), [this] { openCardDesigner(); });
    frame.setCommand(QStringLiteral("Toolbar1_Button8"), [this] { showInstantCard(); });

    LookupServices& ls = lookupServices();
    // A manager is reported only when found and not blank after trimming.
    ls.qslManagerOf = [](const QString& call) -> std::optional<QString> {
        const ManagerInfo m = QuickCheckManager(call);
        if (!m.found || m.manager.trimmed().isEmpty())
            return std::nullopt;
        return m.manager.trimmed();
    };
    ls.managerWindow = [this](const QString& call) {
        // The answer comes from the log's own table, whichever list the window searches later.
        // Shown beside the entry window, which keeps the keyboard for the QSO.
        QPointer<QWidget> focus = QApplication::focusWidget();
        // The focused widget and active subwindow are noted so they can be given back if the
        // lookup window takes them.
        QMdiSubWindow* active = frame_.mdiArea()->activeSubWindow();
        ManagerLookupWindow* w = openLookup(ManagerLookupSource);
        w->gofinduserManager(call);
        // Only when another window was active is it made active again and its focused widget given
        // the keyboard.
        if (active && active->widget() != w) {
            frame_.mdiArea()->setActiveSubWindow(active);
            if (focus)
                focus->setFocus();
        }
    };
    ls.qslCardRegister = [this] {
        // Opened as from the entry window, not the menu, so the Add button rather than the first
        // text box gets the focus.
        if (QslRegisterWindow* w = openRegister(cardRegisterKind(), false))
            w->addButton()->setFocus();
    };
    // Every widget's events in the application pass through eventFilter while this object lives.
    qApp->installEventFilter(this);
}

QslProgram::~QslProgram()
{
    qApp->removeEventFilter(this);
    // A later QslProgram may have replaced this one; its services are then left alone.
    if (g_current == this) {
        g_current = nullptr;
        LookupServices& ls = lookupServices();
        ls.qslManagerOf = nullptr;
        ls.managerWindow = nullptr;
        ls.qslCardRegister = nullptr;
    }
}

QslProgram* QslProgram::current() { return g_current; }

LogForm* QslProgram::entryWindow() const
{
    LogEntryLink* link = frame_.logEntry();
    // Null when there is no entry link or its window is not a LogForm.
    return link ? qobject_cast<LogForm*>(link->window()) : nullptr;
}

void QslProgram::focusEntry()
{
    LogForm* f = entryWindow();
    if (!f)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
        frame_.mdiArea()->setActiveSubWindow(sub);
    // The focus passes through Remarks and ends on the User box.
    f->box(QsoField::Remarks)->setFocus();
    f->box(QsoField::User)->setFocus();
}

QslRegisterWindow* QslProgram::openRegister(const RegisterKind& kind, bool fromMenu)
{
    // The register opens anew each time: it reads the entry window's QSO as it opens.
    ChildOpening how;
    // Placed 2250 twips from the left at the top, at its made size.
    how.at = QPoint(Twips::toPixels(2250), 0);
    how.size = ChildOpening::Size::AsMade;
    how.reopen = true;
    auto* w = openChild<QslRegisterWindow>(frame_, QLatin1String(kind.objectName),
                                           [this, &kind, fromMenu] { return makeRegister(kind, fromMenu); }, how);
    // Only from the menu is the first text box, Text1, given the focus.
    if (w && fromMenu)
        if (auto* first = w->findChild<QLineEdit*>(QStringLiteral("Text1")))
            first->setFocus();
    return w;
}

QslRegisterWindow* QslProgram::makeRegister(const RegisterKind& kind, bool fromMenu)
{
    QslRegisterServices s;
    // Each field is left empty when there is no entry window; the country and zones come from the
    // entry window's country labels.
    s.entryQso = [this] {
        CardPrefill q;
        if (LogForm* f = entryWindow()) {
            auto t = [f](int field) { return f->box(field)->text(); };
            q.country = label(f, "Countrylabel_0");
            q.callsign = t(QsoField::Callsign);
            q.date = t(QsoField::Date);
            q.band = t(QsoField::Band);
            q.mode = t(QsoField::Mode);
            q.remarks = t(QsoField::Remarks);
            q.user = t(QsoField::User);
            q.cqZone = label(f, "Countrylabel_3");
            q.ituZone = label(f, "Countrylabel_4");
        }
        return q;
    };
    s.showLogQso = [this](const QString& where, const QVariantList& binds) {
        LogForm* f = entryWindow();
        if (!f)
            return false;
        BoundRecord& rec = f->core().Data1();
        const DatabasePtr db = rec.database();
        const QString table = logContext().LogTableName;
        if (!db || table.isEmpty())
            return false;
        // The where text and binds come from the register; the first matching QSO by rowid is
        // brought up in the entry window. No form, database, table name or match gives false.
        QSqlQuery q = db->exec(QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(Database::quoteIdentifier(db->tableName(table)))
                                   + where + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                               binds);
        if (!q.next())
            return false;
        return rec.moveToBookmark(q.value(0));
    };
    // A card for a QSO whose country the entry window does not show: the
    // operator picks it (frmQSLAddCountry).
    s.pickCountry = [this] {
        LogForm* f = entryWindow();
        return f ? pickQslCountry(*f) : QString();
    };
    s.managerFromRemarks = [this] {
        LogForm* f = entryWindow();
        auto* checks = f ? dynamic_cast<EntryAwardChecks*>(&f->core().awardChecks()) : nullptr;
        return checks ? checks->QSLManagerFromRemarks : QString();
    };
    auto* w = new QslRegisterWindow(kind, std::move(s));
    // A register that fails to open is deleted and nullptr returned, so openChild gets no window.
    if (!w->open(fromMenu)) {
        delete w;
        return nullptr;
    }
    // Closing the register gives the keyboard back to the entry window.
    connect(w, &QslRegisterWindow::unloaded, this, [this] { focusEntry(); });
    return w;
}

PrintQslWindow* QslProgram::openPrintQsl()
{
    ChildOpening how;
    how.areaPlaces = true;
    how.size = ChildOpening::Size::AsMade;
    return openChild<PrintQslWindow>(frame_, QStringLiteral("frmPrintQSL"), [this] { return makePrintQsl(); }, how);
}

PrintQslWindow* QslProgram::makePrintQsl()
{
    PrintQslServices s;
    // No entry window means a null database, which the print window's callers must check.
    s.logDatabase = [this]() -> DatabasePtr {
        LogForm* f = entryWindow();
        return f ? f->core().Data1().database() : nullptr;
    };
    s.logTable = [] { return logContext().LogTableName; };
    s.showQso = [this](const QVariant& qsoNo) {
        LogForm* f = entryWindow();
        return f && f->core().Data1().moveToBookmark(qsoNo);
    };
    s.managerFromRemarks = [this] {
        LogForm* f = entryWindow();
        auto* checks = f ? dynamic_cast<EntryAwardChecks*>(&f->core().awardChecks()) : nullptr;
        return checks ? checks->QSLManagerFromRemarks : QString();
    };
    s.clearManagerFromRemarks = [this] {
        LogForm* f = entryWindow();
        if (auto* checks = f ? dynamic_cast<EntryAwardChecks*>(&f->core().awardChecks()) : nullptr)
            checks->QSLManagerFromRemarks.clear();
    };
    // The designer gets the print window's queue as its source of QSOs.
    s.showCardDesigner = [this](const CardRemote& queue) -> CardDesignWindow* {
        CardDesignWindow* card = openCardDesigner();
        if (!card)
            return nullptr;
        card->attachRemote(queue);
        return card;
    };
    s.hideCardDesigner = [this] {
        // The designer is hidden rather than closed, so openCardDesigner can show it again; its
        // remote is dropped first.
        if (CardDesignWindow* card = cardWindow()) {
            card->detachRemote();
            card->parentWidget()->hide();
        }
        if (CardToolbox* t = cardToolbox())
            t->parentWidget()->hide();
    };
    s.printCard = [this] {
        if (CardToolbox* t = cardToolbox())
            t->PrintQSLCard();
    };
    auto* w = new PrintQslWindow(std::move(s));
    if (!w->open()) {
        delete w;
        return nullptr;
    }
    connect(w, &PrintQslWindow::unloaded, this, [this] { focusEntry(); });
    return w;
}

// ---- the card designer and the instant card -------------------------------------

CardDesignWindow* QslProgram::cardWindow() const
{
    // A closed window waiting to be deleted is no longer the card.
    for (QMdiSubWindow* sub : frame_.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<CardDesignWindow*>(sub->widget()); w && !w->isClosed())
            return w;
    // One that came up over the frame's windows of their own as a window of its own.
    for (auto* w : frame_.findChildren<CardDesignWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow() && !w->isClosed())
            return w;
    // No card window was found in the area or standing alone.
    return nullptr;
}

CardToolbox* QslProgram::cardToolbox() const
{
    // A toolbox in the area counts whether shown or hidden; one standing alone counts only when
    // visible.
    for (QMdiSubWindow* sub : frame_.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<CardToolbox*>(sub->widget()))
            return w;
    for (auto* w : frame_.findChildren<CardToolbox*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            return w;
    return nullptr;
}

CardRemote QslProgram::entryLogRemote()
{
    CardRemote r;
    // Nothing is given when there is no entry window, no recordset, a new record being typed or no
    // current record.
    r.qso = [this]() -> std::optional<CardQso> {
        LogForm* f = entryWindow();
        if (!f)
            return std::nullopt;
        BoundRecord& rec = f->core().Data1();
        Recordset* rs = rec.recordset();
        if (!rs || rec.isNewRecord() || !rec.hasCurrentRecord())
            return std::nullopt;
        // A field the recordset lacks gives a null value on the card.
        CardQso q = cardQsoFrom([rs](int field) {
            const QString name = qsoFieldName(field);
            return rs->fieldIndex(name) >= 0 ? rs->value(name) : QVariant();
        });
        q.qsoNo = rs->value(QStringLiteral("QSONo"));
        return q;
    };
    r.mark = [this](const QVariant& qsoNo, const QString& mark, QString* error) {
        LogForm* f = entryWindow();
        const DatabasePtr db = f ? f->core().Data1().database() : nullptr;
        if (!db) {
            *error = QStringLiteral("no log is open");
            return false;
        }
        // Only the card's QSO, and only its mark: the entry window's record is
        // not written, so neither a QSO being typed nor unsaved edits of a
        // stored one reach the log past the operator's save and its rule.
        try {
            writeCardQslOut(*db, logContext().LogTableName, qsoNo, mark);
        } catch (const QvError& e) {
            *error = QString::number(e.number()) + QStringLiteral(" ") + e.description();
            return false;
        }
        // After the write, the entry window and log page are brought in step with the new mark.
        showCardMark(*f, qsoNo, mark);
        return true;
    };
    return r;
}

void QslProgram::showCardMark(LogForm& f, const QVariant& qsoNo, const QString& mark)
{
    BoundRecord& rec = f.core().Data1();
    Recordset* rs = rec.recordset();
    // The QSO counts as shown only when the stored current record's QSONo equals the card's.
    const bool shown = rs && !rec.isNewRecord() && rec.hasCurrentRecord()
        && rs->value(QStringLiteral("QSONo")) == qsoNo;
    // Being edited, the QSO keeps the operator's typing; its QSL-sent box shows
    // the mark, unless typed into, without making it an edit to write.
    if (shown && rec.anyChanged() && !rec.isChanged(QsoField::QSLOut))
        rec.setText(QsoField::QSLOut, mark, false);
    // An untouched QSO shown is read again, and the log page with it.
    if (LogEntryLink* link = frame_.logEntry())
        link->logRowsChanged();
}

CardDesignWindow* QslProgram::newCardWindow()
{
    CardServices s;
    // True while the entry window is typing a new QSO.
    s.entryAddingNew = [this] {
        LogForm* f = entryWindow();
        return f && f->core().Data1().isNewRecord();
    };
    s.entryQso = [this] {
        LogForm* f = entryWindow();
        // The card takes the box texts as they stand, saved or not.
        return f ? cardQsoFrom([f](int field) { return QVariant(f->box(field)->text()); }) : CardQso();
    };
    s.setEntryQslOut = [this](const QString& mark) {
        if (LogForm* f = entryWindow())
            f->core().Data1().setText(QsoField::QSLOut, mark);
    };
    s.roverMode = [this] {
        // True only when the rover mode action exists and is checked.
        QAction* rover = frame_.entryAction(QStringLiteral("mnuRovermode"));
        return rover && rover->isChecked();
    };
    auto* w = new CardDesignWindow(std::move(s));
    QMdiSubWindow* sub = frame_.addChild(w);
    // Not deleted by its close: the save question and dialog of a close run
    // inside it, and the window must outlive them. It goes once its close
    // was accepted (closing()), at the next turn of the event loop.
    sub->setWindowTitle(w->windowTitle());
    // Its frame may be gone by then: a window that came up over the frame's
    // windows of their own (placeChildOverFloating) has left it, and goes
    // itself when closed.
    connect(w, &CardDesignWindow::closing, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
        // The Design Window takes its Toolbox with it.
        if (CardToolbox* t = cardToolbox()) {
            // The toolbox's subwindow is closed, or the toolbox itself when it stands alone.
            if (auto* tsub = qobject_cast<QMdiSubWindow*>(t->parentWidget()))
                tsub->close();
            else if (t->isWindow())
                t->close();
        }
        // The QPointer is null if the subwindow has already gone; otherwise it is deleted at the
        // next turn of the event loop.
        if (sub)
            sub->deleteLater();
    });
    return w;
}

CardDesignWindow* QslProgram::openCardDesigner()
{
    CardDesignWindow* w = cardWindow();
    // CardDesignOpen true marks the open window as the instant card.
    if (w && cardDesigner().CardDesignOpen) {
        // The instant card is no designer: it closes, and the designer opens afresh.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
        else
            w->close();
        // If another card window is still found after the close, that one is returned as it
        // stands.
        w = cardWindow();
        if (w)
            return w;
    }
    // An existing toolbox standing alone is shown itself, one in the area through its subwindow,
    // before the card is shown and activated.
    if (w) {
        // A designer hidden by the label window's "QSL Card" shows again.
        if (CardToolbox* t = cardToolbox())
            (t->isWindow() ? t : t->parentWidget())->show();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->show();
            frame_.mdiArea()->setActiveSubWindow(sub);
        } else {
            bringToFront(w);
        }
        return w;
    }
    // The new window is a designer, not the instant card.
    cardDesigner().CardDesignOpen = false;
    w = newCardWindow();
    w->load();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // sub is the subwindow that addChild made in newCardWindow.
    sub->adjustSize();
    // The card below the Toolbox, both inside the frame's area.
    auto* toolbox = new CardToolbox(w);
    toolbox->operatorValues = [] {
        CardOperator op;
        op.name = userConfig().identity.OperatorName;
        op.callsign = userConfig().identity.OperatorCallsign;
        op.locator = stationPosition().StationLocator;
        op.latinZero = qslFormats().LabelLatinZero;
        return op;
    };
    QMdiSubWindow* tsub = frame_.addChild(toolbox);
    // The toolbox is deleted with its subwindow when closed, and cannot be maximised.
    tsub->setAttribute(Qt::WA_DeleteOnClose);
    tsub->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    connect(toolbox, &CardToolbox::resized, tsub, [tsub] { tsub->adjustSize(); });
    // The Toolbox losing the focus to another window of the frame drops its frames.
    connect(frame_.mdiArea(), &QMdiArea::subWindowActivated, toolbox, [toolbox, tsub](QMdiSubWindow* now) {
        // Activating the toolbox's own subwindow, or none, keeps its frames.
        if (now && now != tsub)
            toolbox->focusLost();
    });
    connect(w, &QWidget::windowTitleChanged, sub, [sub](const QString& t) { sub->setWindowTitle(t); });
    tsub->move(0, 0);
    tsub->show();
    tsub->adjustSize();
    // Example: a toolbox frame ending at y 120 places the card's subwindow at y 121, just below
    // it.
    sub->move(0, tsub->frameGeometry().bottom() + 1);
    sub->show();
    frame_.mdiArea()->setActiveSubWindow(sub);
    toolbox->open();
    // The card is sized again once the toolbox is open.
    sub->adjustSize();
    return w;
}

CardDesignWindow* QslProgram::showInstantCard()
{
    CardDesignWindow* w = cardWindow();
    if (!w) {
        // Without a design the card would be an empty designer: the operator
        // is told where to get one instead.
        readRememberedCardDesign();
        // The remembered design is read from the settings first, so the path is the current one.
        const QString path = rememberedCardDesignPath();
        // An empty path, or one naming no file, stops with a message that names the design when
        // one is known.
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            const QString name = cardDesigner().CardDesignFile;
            Prompter::instance().message(
                (name.isEmpty() ? QStringLiteral("No QSL card design has been opened yet.")
                                : QStringLiteral("The QSL card design ") + name + QStringLiteral(" is not in the QSL folder.")) +
                    QChar(13) + QStringLiteral("Open or save a design in Tools, QSLCard Designer first."),
                QStringLiteral("QSL Card"), QMessageBox::Ok, QMessageBox::Information);
            return nullptr;
        }
    }
    // Marks the window as the instant card, which openCardDesigner closes before opening a
    // designer.
    cardDesigner().CardDesignOpen = true;
    if (!w) {
        w = newCardWindow();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        connect(w, &QWidget::windowTitleChanged, sub, [sub](const QString& t) { sub->setWindowTitle(t); });
        w->load();
        sub->adjustSize();
        // A new instant card opens 1000 twips from the top and left of the area.
        sub->move(Twips::toPixels(1000), Twips::toPixels(1000));
        sub->show();
    } else if (CardToolbox* t = cardToolbox()) {
        // The instant card is not edited: its Toolbox goes.
        if (auto* tsub = qobject_cast<QMdiSubWindow*>(t->parentWidget()))
            tsub->hide();
        else
            t->hide();
    }
    // A card that came up over the frame's windows of their own stands as a
    // window of its own: brought to the front as it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->adjustSize();
        // A card larger than the frame's area is moved back into it as far as it goes.
        sub->move(placeInsideArea(frame_.mdiArea(), sub, sub->pos()));
        frame_.mdiArea()->setActiveSubWindow(sub);
    } else {
        bringToFront(w);
    }
    LogForm* f = entryWindow();
    // A QSO being typed fills the card through GetLogItems; otherwise the card is given
    // entryLogRemote and fills from it with GetItems, which also carries the card's mark back to
    // the log.
    if (f && f->core().Data1().isNewRecord()) {
        w->GetLogItems();
    } else {
        w->attachRemote(entryLogRemote());
        w->GetItems();
    }
    return w;
}

ManagerLookupWindow* QslProgram::openLookup(int source)
{
    // Stored before the window opens, so the window's source closure reads the new value.
    ManagerLookupSource = source;
    bool okLeft = false, okTop = false;
    // Positions are in twips from the settings; a value that is not a number falls back to 4460
    // across and 1000 down.
    const double left = GetINIValue(QStringLiteral("ManWindowPosLeft"), QStringLiteral("WINDOWPOSITION")).toDouble(&okLeft);
    const double top = GetINIValue(QStringLiteral("ManWindowPosTop"), QStringLiteral("WINDOWPOSITION")).toDouble(&okTop);
    ChildOpening how;
    // A place saved on a larger screen is brought back into the frame.
    how.at = QPoint(Twips::toPixels(okLeft ? left : 4460), Twips::toPixels(okTop ? top : 1000));
    how.size = ChildOpening::Size::AsMade;
    // Opened again from the entry window, a minimised lookup stays so.
    how.restoreMinimised = false;
    // Set only by the factory, so it tells a new window from one already open.
    bool made = false;
    const auto make = [this, &made] {
        ManagerLookupWindow::Services s;
        s.entryCallsign = [this] {
            LogForm* f = entryWindow();
            return f ? f->box(QsoField::Callsign)->text() : QString();
        };
        s.source = [this] { return ManagerLookupSource; };
        s.callbookLookup = [this](const QString& call) {
            if (callbookSearch)
                callbookSearch(call);
        };
        auto* w = new ManagerLookupWindow(std::move(s));
        connect(w, &ManagerLookupWindow::unloaded, this, [this] { focusEntry(); });
        made = true;
        return w;
    };
    ManagerLookupWindow* w = openChild<ManagerLookupWindow>(frame_, QStringLiteral("frmManagerlookup"), make, how);
    // An existing window is told to take up the new source, which a new one reads as it is made.
    if (w && !made)
        w->takeSource();
    return w;
}

// ---- the QSL-sent box's pop-up menu ---------------------------------------------

QMenu* QslProgram::sentMenu()
{
    // Made once, on first use, with the entry window open at that time as its parent.
    if (sentMenu_)
        return sentMenu_;
    LogForm* f = entryWindow();
    sentMenu_ = new QMenu(QStringLiteral("QSLUpdate"), f);
    sentMenu_->setObjectName(QStringLiteral("mnupop"));
    struct Item {
        const char* name;
        const char* caption;
        std::function<void(QslProgram*)> run;
    };
    const Item items[] = {
        {"mnupopQSLSentB", "Update QSL Sent 'B'", [](QslProgram* p) { p->markShownQso(QStringLiteral("B")); }},
        {"mnupopQSLSentD", "Update QSL Sent 'D'", [](QslProgram* p) { p->markShownQso(QStringLiteral("D")); }},
        {"mnupopNewQSLB", "QSL ALL QSL via B", [](QslProgram* p) { p->bulk(QString(), QStringLiteral("B"), true); }},
        {"mnupopNewQSLD", "QSL ALL QSL via D", [](QslProgram* p) { p->bulk(QString(), QStringLiteral("D"), true); }},
        {"mnupopUpdateALLQSLB", "Update ALL as sent for via B",
         [](QslProgram* p) { p->bulk(QString(), QStringLiteral("B"), false); }},
        {"mnupopUpdateALLQSLD", "Update ALL as sent for via D",
         [](QslProgram* p) { p->bulk(QString(), QStringLiteral("D"), false); }},
    };
    for (const Item& i : items) {
        QAction* a = sentMenu_->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        // Each action passes this object to its run closure.
        connect(a, &QAction::triggered, this, [this, run = i.run] { run(this); });
    }
    return sentMenu_;
}

void QslProgram::showSentMenu(LogForm* f)
{
    QLineEdit* out = f->box(QsoField::QSLOut);
    const QString call = f->box(QsoField::Callsign)->text();
    QMenu* menu = sentMenu();
    // Captions are rewritten with the box's callsign each time the menu opens.
    const QPair<const char*, QString> captions[] = {
        {"mnupopQSLSentB", QStringLiteral("Send a QSL for this QSO with ") + call + QStringLiteral(" Via 'B'")},
        {"mnupopQSLSentD", QStringLiteral("Send a QSL for this QSO with ") + call + QStringLiteral(" Via 'D'")},
        {"mnupopNewQSLB", QStringLiteral("Send a QSL for ALL QSO with ") + call + QStringLiteral(" Via 'B'")},
        {"mnupopNewQSLD", QStringLiteral("Send a QSL for ALL QSO with ") + call + QStringLiteral(" Via 'D'")},
        {"mnupopUpdateALLQSLB", QStringLiteral("UPDATE ALL QSOs with ") + call + QStringLiteral(" as SENT Via 'B'")},
        {"mnupopUpdateALLQSLD", QStringLiteral("UPDATE ALL QSOs with ") + call + QStringLiteral(" as SENT Via 'D'")},
    };
    for (const auto& [name, caption] : captions)
        if (QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name)))
            a->setText(caption);
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("mnupopNewQSLB"))
            a->setVisible(true);
    // The QSL-sent box is disabled and the focus sent to txtDummy while the menu runs; exec blocks
    // until it closes, then both are restored.
    out->setEnabled(false);
    if (auto* dummy = f->findChild<QWidget*>(QStringLiteral("txtDummy")))
        dummy->setFocus();
    menu->exec(QCursor::pos());
    out->setEnabled(true);
    out->setFocus();
}

void QslProgram::markShownQso(const QString& method)
{
    LogForm* f = entryWindow();
    if (!f)
        return;
    QString field = f->box(QsoField::QSLOut)->text();
    // MergeQSLMark combines the chosen method with the box's current text.
    const QString merged = MergeQSLMark(method, field);
    // An empty merge means the box already holds this mark: it stays as it is,
    // so a queued card is never lost without being recorded as sent.
    if (merged.isEmpty())
        return;
    f->core().Data1().setText(QsoField::QSLOut, merged);
}

void QslProgram::MarkQSLToSend(const QString& callsign, const QString& method)
{
    // Marks only the callsign's QSOs that have no QSL sent yet.
    bulk(callsign, method, true);
}

void QslProgram::MarkALLasSent(const QString& callsign, const QString& method)
{
    // Marks every QSO of the callsign as sent.
    bulk(callsign, method, false);
}

void QslProgram::bulk(const QString& givenCall, const QString& method, bool unsentOnly)
{
    LogForm* f = entryWindow();
    if (!f)
        return;
    // An empty given callsign means the one in the entry window's box; with both empty nothing
    // happens.
    const QString call = givenCall.isEmpty() ? f->box(QsoField::Callsign)->text() : givenCall;
    if (call.isEmpty())
        return;
    BoundRecord& rec = f->core().Data1();
    const DatabasePtr db = rec.database();
    const QString table = logContext().LogTableName;
    if (!db || table.isEmpty())
        return;
    try {
        const QslSentSelection sel = qslSentSelection(db->tableName(table), call, unsentOnly, direction());
        // The matching QSOs are shown on the log page, in the order direction() gives, before the
        // question is asked.
        f->core().roadServices().searchLogFast({sel.sql, sel.binds, call, QString(), true});
        const QString question = unsentOnly
            ? QString(QStringLiteral("Do you wish to QSL All Previous QSO with ") + call + QStringLiteral("\r")
                      + QStringLiteral("Where QSL's Have not Been Sent?"))
            : QString(QStringLiteral("Do you wish Update QSL as 'SENT' for All Previous QSO with ") + call
                      + QStringLiteral(" via ") + method + QStringLiteral(" ?"));
        if (Prompter::instance().message(question, QString(), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        // The count of QSOs whose marks were written.
        const int changed = writeQslSentMarks(*db, table, call, method, unsentOnly);
        // With nothing changed, only the entry window's box takes the method.
        if (changed == 0) {
            Prompter::instance().message(unsentOnly ? QStringLiteral("No Previous QSLs Required")
                                                    : QStringLiteral("No previous QSO to Update"));
            rec.setText(QsoField::QSLOut, method);
            return;
        }
        // A stored QSO on show displays its new mark; one being typed stays as typed.
        rec.refresh();
    } catch (const QvError& e) {
        // Every failure is shown; it is logged only with a positive error number and logging on.
        if (e.number() > 0 && ErrorLoggingOn())
            ErrorLog(QStringLiteral("MarkQSLtoSend"), e.number(), e.description());
        Prompter::instance().message(QStringLiteral("The QSL marks could not be written: ") + e.description());
    }
}

bool QslProgram::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses and context-menu events are looked at; all others pass.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::ContextMenu)
        return false;
    LogForm* f = entryWindow();
    // Only the QSL-sent box of the current entry window is handled.
    if (!f || watched != f->box(QsoField::QSLOut))
        return false;
    const bool right = event->type() == QEvent::ContextMenu
        || static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (!right)
        return false;
    // Without a callsign the box's own context menu is held back, but the press goes through.
    if (f->box(QsoField::Callsign)->text().isEmpty())
        return event->type() == QEvent::ContextMenu;
    // The menu opens after this event returns, and not at all if the entry window is gone by then;
    // a context-menu event with a callsign is swallowed, so the box's own menu never shows.
    if (event->type() == QEvent::MouseButtonPress)
        QMetaObject::invokeMethod(this, [this, f = QPointer<LogForm>(f)] {
            if (f)
                showSentMenu(f);
        }, Qt::QueuedConnection);
    return true;
}

} // namespace qv
