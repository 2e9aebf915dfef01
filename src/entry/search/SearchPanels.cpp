// The search panels' frames and the behaviour their boxes share: upper case,
// focus colour, Enter, the fresh start after a pause, right-click copy and the
// date double-clicks.
#include "entry/search/SearchPanels.h"

#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// One state for the whole process, made on first use and shared by every handler that reads
// PrefixSearchDate or CountryDisplayHold.
SearchPanelState& searchPanelState()
{
    static SearchPanelState state;
    return state;
}

namespace {

// Object names of one floating panel. Its box is the one cleared when the panel is closed and
// focused when the panel is shown.
struct PanelDesign {
    const char* frame;
    const char* caption;
    const char* box;
    const char* closeButton;   // "X"
};
// The floating panels this class makes (the locator panel belongs to the window).
const PanelDesign kPanels[] = {
    {"SearchCallsignFrame", "SEARCH CALLSIGN", "SearchCallsignTEXT", "Command13"},
    {"frameSearchDates", "SEARCH DATE", "SearchDateFrom", "Command18"},
    {"SearchIOTAFrame", "CHECK IOTA", "SearchIOTAtext", "Command15"},
    {"SearchPrefixFrame", "SEARCH PREFIX", "SearchPrefixText", "Command3"},
    {"countryFrame", "COUNTRY SEARCH", "CountryText", "Command8"},
};

// Handlers are connected later by looking buttons up by object name, so the name set here is what
// links each button to its action.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Local time in seconds since midnight. It drops back to zero at midnight, which freshStart treats
// as a pause.
double secondsSinceMidnight()
{
    const QTime t = Clock::nowLocal().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

// Every panel that floats over the window, the locator panel included.
const char* const kFloating[] = {"SearchCallsignFrame", "frameSearchDates", "SearchIOTAFrame", "SearchPrefixFrame",
                                 "countryFrame", "VHFFrame"};

// Boxes whose typed text is turned to upper case.
const char* const kUpperBoxes[] = {"SearchCallsignTEXT", "SearchIOTAtext", "SearchPrefixText", "VHFTEXT",
                                   "CountryText"};
// Boxes that take the active-field colour while they have focus.
const char* const kColourBoxes[] = {"SearchCallsignTEXT", "SearchIOTAtext", "SearchPrefixText", "SearchDateFrom",
                                    "SearchDateTo", "VHFTEXT", "CountryText"};

} // namespace

// The object is a child of the form and is deleted with it. build() adds to frames the window
// already holds (the locator panel, the prefix list, the country code frame) only when they exist
// at construction.
SearchPanels::SearchPanels(QWidget* form, EntryCore& core) : QObject(form), form_(form), core_(core)
{
    setObjectName(QStringLiteral("SearchPanels"));
    build(form);
}

QLineEdit* SearchPanels::box(const char* name) const
{
    return form_->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QFrame* SearchPanels::frame(const char* name) const
{
    return form_->findChild<QFrame*>(QString::fromLatin1(name));
}

QString SearchPanels::entryText(int field) const
{
    return core_.Data1().text(field);
}

// A new record in the entry form counts as waiting for a new QSO.
bool SearchPanels::waitingForNewQso() const
{
    return core_.Data1().isNewRecord();
}

// Makes the five floating panels, each hidden, with a caption and an X button. It fills in their
// rows, completes the frames the window owns, connects the buttons by name and installs the event
// filters.
void SearchPanels::build(QWidget* form)
{
    for (const PanelDesign& p : kPanels) {
        auto* f = new QFrame(form);
        f->setObjectName(QString::fromLatin1(p.frame));
        f->setFrameShape(QFrame::Box);
        f->setAutoFillBackground(true);
        // Narrow enough for the callsign and prefix panels to stand side by
        // side, and never narrower than its buttons' captions.
        f->setMinimumWidth(Twips::toPixels(2250));
        f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* v = new QVBoxLayout(f);
        v->setContentsMargins(4, 2, 4, 4);
        v->setSpacing(2);
        auto* head = new QHBoxLayout;
        auto* caption = new QLabel(QString::fromLatin1(p.caption), f);
        caption->setObjectName(QString::fromLatin1(p.frame) + QStringLiteral("Caption"));
        head->addWidget(caption, 1);
        QPushButton* x = button(p.closeButton, QStringLiteral("X"), f);
        x->setFixedWidth(Twips::toPixels(330));
        head->addWidget(x);
        v->addLayout(head);
        // The design is captured by value. Closing the date panel also clears the To box, which is
        // not its design box.
        connect(x, &QPushButton::clicked, this, [this, f, p] {
            f->hide();
            if (QLineEdit* b = box(p.box))
                b->clear();
            if (p.box == QLatin1String("SearchDateFrom"))
                box("SearchDateTo")->clear();
        });
        f->hide();
    }
    // Relies on the frame's layout being the QVBoxLayout made in the loop above.
    auto addRow = [](QFrame* f, std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : widgets)
            row->addWidget(w);
        static_cast<QVBoxLayout*>(f->layout())->addLayout(row);
    };

    QFrame* call = frame("SearchCallsignFrame");
    addRow(call, {lineEdit("SearchCallsignTEXT", call)});
    addRow(call, {button("SEARCHCALLBUTTON", QStringLiteral("SEARCH"), call),
                  button("SearchANYButton", QStringLiteral("PARTIAL"), call)});

    QFrame* dates = frame("frameSearchDates");
    auto* fromLabel = new QLabel(QStringLiteral("From:"), dates);
    auto* toLabel = new QLabel(QStringLiteral("To:"), dates);
    addRow(dates, {fromLabel, lineEdit("SearchDateFrom", dates)});
    addRow(dates, {toLabel, lineEdit("SearchDateTo", dates)});
    addRow(dates, {button("Command12", QStringLiteral("SEARCH DATE(S)"), dates)});

    QFrame* iota = frame("SearchIOTAFrame");
    addRow(iota, {lineEdit("SearchIOTAtext", iota)});
    addRow(iota, {button("Command16", QStringLiteral("SEARCH"), iota),
                  button("Command14", QStringLiteral("CHK &IOTA"), iota)});

    QFrame* prefix = frame("SearchPrefixFrame");
    addRow(prefix, {lineEdit("SearchPrefixText", prefix)});
    QPushButton* yy = button("Command20", QStringLiteral("YY"), prefix);
    yy->setToolTip(QStringLiteral("Resolve the prefix as at the start of a year"));
    addRow(prefix, {button("Command2", QStringLiteral("SEARCH"), prefix),
                    button("Command4", QStringLiteral("CH&K DXCC"), prefix), yy});
    buildYearList(prefix);

    QFrame* country = frame("countryFrame");
    addRow(country, {lineEdit("CountryText", country)});
    addRow(country, {button("Command7", QStringLiteral("SEARCH"), country),
                     button("Command9", QStringLiteral("PREFIXES"), country)});

    // The locator panel and the prefix list belong to the window; their buttons
    // and heading are added here.
    if (QFrame* vhf = frame("VHFFrame"); vhf && vhf->layout()) {
        // Its heading gets the close button the other panels have.
        auto* column = static_cast<QVBoxLayout*>(vhf->layout());
        // The caption is taken out of the column and put into a header row with an X button, like
        // the other panels.
        if (QLabel* caption = vhf->findChild<QLabel*>(QStringLiteral("VHFFrameCaption"))) {
            column->removeWidget(caption);
            auto* head = new QHBoxLayout;
            head->addWidget(caption, 1);
            QPushButton* x = button("VHFLOCBUTTON", QStringLiteral("X"), vhf);
            x->setFixedWidth(Twips::toPixels(330));
            head->addWidget(x);
            column->insertLayout(0, head);
            connect(x, &QPushButton::clicked, this, [this, vhf] {
                if (QLineEdit* b = box("VHFTEXT"))
                    b->clear();
                vhf->hide();
            });
        }
        auto* row = new QHBoxLayout;
        row->addWidget(button("SEARCHLocatorButton", QStringLiteral("SEARCH"), vhf));
        row->addWidget(button("Command17", QStringLiteral("CHK LOC"), vhf));
        static_cast<QVBoxLayout*>(vhf->layout())->addLayout(row);
        vhf->adjustSize();
    }
    // countryList_ stays null when the window's list has no "Countrylist" widget; listPrefixes and
    // the double-click handler check it.
    if (QFrame* list = frame("PrefixList"); list && list->layout()) {
        countryNameLabel_ = new QLabel(list);
        countryNameLabel_->setObjectName(QStringLiteral("CountryNameLabel"));
        static_cast<QVBoxLayout*>(list->layout())->insertWidget(0, countryNameLabel_);
        countryList_ = list->findChild<QListWidget*>(QStringLiteral("Countrylist"));
    }
    if (QFrame* code = frame("frameCountryCode"); code && code->layout()) {
        auto* caption = new QLabel(QStringLiteral("Country code for this QSO"), code);
        caption->setObjectName(QStringLiteral("frameCountryCodeCaption"));
        cmbCountry_ = new QComboBox(code);
        cmbCountry_->setObjectName(QStringLiteral("cmbCountry"));
        cmbCountry_->setEditable(true);
        cmbCountry_->setInsertPolicy(QComboBox::NoInsert);
        auto* layout = static_cast<QBoxLayout*>(code->layout());
        layout->insertWidget(0, caption);
        layout->addWidget(cmbCountry_, 1);
        auto* change = button("Command23", QStringLiteral("Change"), code);
        auto* clubLog = button("Command24", QStringLiteral("Check with Club Log"), code);
        auto* x = button("Command22", QStringLiteral("X"), code);
        layout->addWidget(change);
        layout->addWidget(clubLog);
        layout->addWidget(x);
        connect(change, &QPushButton::clicked, this, &SearchPanels::changeCountryCode);
        connect(clubLog, &QPushButton::clicked, this, &SearchPanels::checkWithClubLog);
        connect(x, &QPushButton::clicked, code, &QWidget::hide);
    }

    // Buttons not found under the form are skipped, so a missing frame leaves its actions
    // unconnected.
    struct Click {
        const char* name;
        void (SearchPanels::*handler)();
    } const clicks[] = {
        {"SEARCHCALLBUTTON", &SearchPanels::searchCallsign}, {"SearchANYButton", &SearchPanels::searchPartial},
        {"Command12", &SearchPanels::searchDates},           {"SEARCHLocatorButton", &SearchPanels::searchLocator},
        {"Command17", &SearchPanels::checkLocator},          {"Command16", &SearchPanels::searchIota},
        {"Command14", &SearchPanels::checkIota},             {"Command4", &SearchPanels::checkDxcc},
        {"Command2", &SearchPanels::searchPrefix},           {"Command7", &SearchPanels::searchCountry},
        {"Command9", &SearchPanels::listPrefixes},
    };
    for (const Click& c : clicks)
        if (auto* b = form->findChild<QPushButton*>(QString::fromLatin1(c.name)))
            connect(b, &QPushButton::clicked, this, c.handler);

    // textEdited fires only on the operator's edits, not on setText. The cursor is put back, so a
    // letter typed mid-text stays where it was typed.
    for (const char* name : kUpperBoxes)
        if (QLineEdit* e = box(name))
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                const QString upper = t.toUpper();
                if (upper != t) {
                    const int at = e->cursorPosition();
                    e->setText(upper);
                    e->setCursorPosition(at);
                }
            });
    for (const char* name : kColourBoxes)
        if (QLineEdit* e = box(name))
            e->installEventFilter(this);
    // Any change of the prefix text resets the search date to today, so a date set for one prefix
    // does not carry over to the next.
    if (QLineEdit* prefixBox = box("SearchPrefixText"))
        connect(prefixBox, &QLineEdit::textChanged, this,
                [] { searchPanelState().PrefixSearchDate = Clock::nowUtc().date(); });
    if (QLineEdit* countryBox = box("CountryText"))
        connect(countryBox, &QLineEdit::textChanged, this, [this] {
            core_.panel().ClearCountryLabels();
            core_.panel().ClearPathLabels();
        });
    // The entry callsign box is filtered for its double-click only; the focus and key handling in
    // eventFilter skip it.
    if (QLineEdit* callBox = box("CallsignText"))
        callBox->installEventFilter(this);
    // The panel frames are filtered so that a double-click on one lowers it behind the others.
    for (const PanelDesign& p : kPanels)
        frame(p.frame)->installEventFilter(this);
    // The form's events drive startup placement, following the country panel, and keeping panels
    // inside a smaller window.
    form->installEventFilter(this);
    if (QFrame* vhf = frame("VHFFrame"))
        vhf->installEventFilter(this);
    // A prefix double-clicked in the list resolves as of today.
    if (countryList_)
        connect(countryList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            if (item && !item->text().isEmpty())
                CheckCountry(item->text(), Clock::nowUtc().date());
        });
}

// Returns, in twips, the lowest bottom edge plus 4 pixels over the country, locator and path
// labels, or 0 when there are none. The layout is applied first so the label positions are
// current.
double SearchPanels::belowCountryPanel() const
{
    if (form_->layout())
        form_->layout()->activate();
    double below = 0;
    for (QLabel* l : form_->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("VHFLabel_")) || l->objectName().startsWith(QLatin1String("VLabel_"))
            || l->objectName().startsWith(QLatin1String("Countrylabel_")))
            below = std::max(below, Twips::fromPixels(l->mapTo(form_, QPoint(0, l->height())).y() + 4));
    return below;
}

// Clamps the wanted spot into the window. If the spot overlaps another open panel, it scans rows 4
// pixels apart downward and tries several columns on each row. On failure it sets found to false
// and returns the clamped spot.
QPoint SearchPanels::freeSpot(const QWidget* panel, QPoint wanted, bool* found) const
{
    if (found)
        *found = true;
    QList<QRect> taken;
    for (const char* name : kFloating)
        if (const QFrame* other = frame(name); other && other != panel && other->isVisible())
            taken << other->geometry();
    const QRect window = form_->rect();
    const auto fits = [&](QPoint at) {
        const QRect r(at, panel->size());
        if (!window.contains(r))
            return false;
        return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& t) { return t.intersects(r); });
    };
    const auto inside = [&](QPoint at) {
        // qMax keeps the upper bound valid when the panel is larger than the window: a 400-pixel
        // panel in a 300-pixel window gets x = 0.
        return QPoint(qBound(0, at.x(), qMax(0, window.width() - panel->width())),
                      qBound(0, at.y(), qMax(0, window.height() - panel->height())));
    };
    wanted = inside(wanted);
    if (fits(wanted))
        return wanted;
    // The columns the panels stand in: where it was asked for, the window's
    // left edge, and beside each open panel; row by row downwards.
    QList<int> columns{wanted.x(), Twips::toPixels(165)};
    // Each open panel adds a column 5 pixels to the right of its right edge.
    for (const QRect& t : std::as_const(taken))
        columns << t.right() + 5;
    for (int y = wanted.y(); y + panel->height() <= window.height(); y += 4)
        for (int x : std::as_const(columns))
            if (fits(QPoint(x, y)))
                return QPoint(x, y);
    // No free room: the panel stands where it was asked for, in front.
    if (found)
        *found = false;
    return wanted;
}

// Shows a panel at the asked place, moved below the country panel and clear of the other open
// panels. When the window has no free room it is made taller. focus puts the cursor in the panel's
// box.
void SearchPanels::showPanel(const QString& frameName, double leftTwips, double topTwips, bool focus)
{
    QFrame* f = form_->findChild<QFrame*>(frameName);
    if (!f)
        return;
    f->adjustSize();
    // Below the country and distance panel, beside the other open panels, and
    // inside the window: a smaller window than the places were made for must
    // not hide a panel's box or buttons.
    const double top = std::max(topTwips, belowCountryPanel());
    bool found = true;
    QPoint at = freeSpot(f, QPoint(Twips::toPixels(leftTwips), Twips::toPixels(top)), &found);
    if (!found) {
        // The open panels fill the window (a narrow one): it grows downwards
        // and the panel stands below them, over none of them.
        int bottom = Twips::toPixels(top);
        // The new top is 5 pixels below the lowest open panel, or the asked top if that is lower.
        for (const char* name : kFloating)
            if (const QFrame* other = frame(name); other && other != f && other->isVisible())
                bottom = std::max(bottom, other->geometry().bottom() + 5);
        makeRoomBelow(bottom, f->height());
        at = QPoint(Twips::toPixels(165), bottom);
    }
    f->move(at);
    f->show();
    f->raise();
    for (const PanelDesign& p : kPanels)
        if (focus && frameName == QLatin1String(p.frame))
            if (QLineEdit* b = box(p.box))
                b->setFocus();
    if (focus && frameName == QLatin1String("VHFFrame"))
        if (QLineEdit* b = box("VHFTEXT"))
            b->setFocus();
}

// Grows the form, and its parent widget when there is one, by the height missing for a panel at
// belowPixels plus 4 pixels. Example: below 500, panel 120, form 600 gives a deficit of 24.
void SearchPanels::makeRoomBelow(int belowPixels, int panelHeight)
{
    const int deficit = belowPixels + panelHeight + 4 - form_->height();
    if (deficit <= 0)
        return;
    if (QWidget* sub = form_->parentWidget())
        sub->resize(sub->width(), sub->height() + deficit);
    form_->resize(form_->width(), form_->height() + deficit);
}

// Moves every open panel that now starts above the country panel's bottom down below it. The
// window is grown first, and the bottom is measured again after growing.
void SearchPanels::followCountryPanel()
{
    // belowCountryPanel() applies the layout first.
    int below = Twips::toPixels(belowCountryPanel());
    for (const char* name : kFloating)
        if (QFrame* f = frame(name); f && f->isVisible() && f->y() < below)
            makeRoomBelow(below, f->height());
    // A window made taller spreads its layout again: the country panel may
    // stand lower now (the database list above it).
    below = Twips::toPixels(belowCountryPanel());
    for (const char* name : kFloating)
        if (QFrame* f = frame(name); f && f->isVisible() && f->y() < below)
            f->move(freeSpot(f, QPoint(f->x(), below)));
}

// Places the panels now and asks for a second placement on the window's first show event.
void SearchPanels::showAtStartup()
{
    placeStartupPanels();
    // The window takes its final size when it is shown: the panels are placed
    // again then.
    startupPlacementPending_ = true;
}

// Shows the callsign and prefix panels side by side when the primary screen is more than 8000
// twips tall, and only the callsign panel otherwise. An open locator panel is shown again after
// them.
void SearchPanels::placeStartupPanels()
{
    const QScreen* screen = QApplication::primaryScreen();
    const double screenTwips = screen ? Twips::fromPixels(screen->geometry().height()) : 0;
    // The panels stand below the country and distance panel, whose labels they
    // would otherwise cover where the window's fields take more room than the
    // twips places were made for.
    const double below = belowCountryPanel();
    // A window too short for them is made taller (its frame is the MDI child).
    if (QFrame* f = frame("SearchCallsignFrame"); f && below > 0) {
        f->adjustSize();
        makeRoomBelow(Twips::toPixels(std::max(5845.0, below)), f->height());
    }
    // The locator panel the operator left open comes back where it stands.
    QFrame* vhf = frame("VHFFrame");
    // The locator panel is hidden, so the other panels are placed first, and it is shown again
    // afterwards.
    if (vhf && !vhf->isHidden())
        vhf->hide();
    else
        vhf = nullptr;
    // Placed afresh one after the other, each clear of those before it.
    for (const char* name : {"SearchCallsignFrame", "SearchPrefixFrame"})
        if (QFrame* f = frame(name))
            f->hide();
    if (screenTwips > 8000) {
        showPanel(QStringLiteral("SearchCallsignFrame"), 165, std::max(5845.0, below), false);
        showPanel(QStringLiteral("SearchPrefixFrame"), 2445, std::max(5845.0, below), false);
    } else {
        showPanel(QStringLiteral("SearchCallsignFrame"), 2445, std::max(4090.0, below), false);
    }
    if (vhf)
        showPanel(QStringLiteral("VHFFrame"), 2445, 4090, false);
}

// Clears the box before a key after a long enough pause in typing. A pause counts when this is the
// box's first key (negative last time), when more than the given seconds have passed, or when
// midnight has passed. Delete always clears; Backspace, Tab and Enter never do. Example: last key
// at 100.0 s, now 125.0 s, limit 20 s clears the box.
void SearchPanels::freshStart(QLineEdit* b, int key, double seconds)
{
    const bool passKey = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Every box other than the callsign and IOTA boxes shares the locator's time.
    double& last = b->objectName() == QLatin1String("SearchCallsignTEXT") ? lastKeyCallsign_
        : b->objectName() == QLatin1String("SearchIOTAtext")              ? lastKeyIota_
                                                                           : lastKeyLocator_;
    const double now = secondsSinceMidnight();
    if (key == Qt::Key_Delete)
        b->clear();
    else if (!passKey && (last < 0 || now - last > seconds || now < last))
        b->clear();
    last = now;
}

// Filters each widget of the form's top-level layout once. A destroyed widget is removed from the
// set, so its freed address is never matched again.
void SearchPanels::watchLayoutWidgets()
{
    QLayout* layout = form_->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w || layoutWidgets_.contains(w))
            continue;
        layoutWidgets_.insert(w);
        connect(w, &QObject::destroyed, this, [this, w] { layoutWidgets_.remove(w); });
        w->installEventFilter(this);
    }
}

bool SearchPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (layoutWidgets_.contains(watched)) {
        // Shown, it has moved the country panel already (Qt applies the
        // window's layout before the show event).
        if (event->type() == QEvent::Show)
            followCountryPanel();
        return false;
    }
    if (watched == form_) {
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            watchLayoutWidgets();
        // Placement waits for a zero-length timer, so it runs after the show event has finished
        // and the window has its final size. The flag is cleared, so this happens on the first
        // show only.
        if (event->type() == QEvent::Show && startupPlacementPending_) {
            startupPlacementPending_ = false;
            QTimer::singleShot(0, this, [this] {
                if (form_->isVisible())
                    placeStartupPanels();
            });
        }
        // A frame shown in the window's layout (the net list, the contest
        // exchange) moves the country panel down: the open panels move below it
        // as the layout is applied, not an event later, so no paint shows them
        // over the country labels in between.
        if (event->type() == QEvent::LayoutRequest)
            followCountryPanel();
        // A window made smaller keeps its open panels inside.
        if (event->type() == QEvent::Resize)
            for (const char* name : kFloating)
                if (QFrame* f = frame(name); f && !f->isHidden() && !form_->rect().contains(f->geometry()))
                    f->move(freeSpot(f, f->pos()));
        return false;
    }
    const QString name = watched->objectName();
    if (name == QLatin1String("Command2") && prefixButtonEvent(event))
        return true;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Losing focus turns the box white. Gaining focus applies ActiveFieldColour, a Windows
        // colour number, only when it is above 0.
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && name != QLatin1String("CallsignText")) {
            QPalette pal = e->palette();
            const double colour = userConfig().options.ActiveFieldColour;
            if (event->type() == QEvent::FocusOut)
                pal.setColor(QPalette::Base, Qt::white);
            else if (colour > 0)
                pal.setColor(QPalette::Base, colourFromWindowsNumber(qint64(colour)));
            e->setPalette(pal);
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (!e || name == QLatin1String("CallsignText"))
            break;
        // The pause that clears a box is 20 seconds for the callsign box, 10 for IOTA and 15 for
        // the locator.
        if (name == QLatin1String("SearchCallsignTEXT"))
            freshStart(e, k->key(), 20);
        else if (name == QLatin1String("SearchIOTAtext"))
            freshStart(e, k->key(), 10);
        else if (name == QLatin1String("VHFTEXT"))
            freshStart(e, k->key(), 15);
        // Enter is consumed in the callsign, IOTA, prefix and country boxes. In any other box it
        // goes on to the box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (name == QLatin1String("SearchCallsignTEXT"))
                searchCallsign();
            else if (name == QLatin1String("SearchIOTAtext"))
                checkIota();
            else if (name == QLatin1String("SearchPrefixText"))
                searchPrefix();
            else if (name == QLatin1String("CountryText"))
                searchCountry();
            else
                break;
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped, so a held key triggers one lookup when it is let go.
        if (k->isAutoRepeat())
            break;
        if (name == QLatin1String("SearchCallsignTEXT"))
            callsignTyped();
        else if (name == QLatin1String("SearchPrefixText"))
            prefixTyped();
        else if (name == QLatin1String("VHFTEXT")) {
            const int key = k->key();
            const bool letterOrDigit = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)
                || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
            const QString t = static_cast<QLineEdit*>(watched)->text();
            // After a letter, digit or arrow key, a 4- or 6-character text goes to the locator
            // lookup, e.g. "JO62" as the "2" is released.
            if (letterOrDigit && (t.size() == 4 || t.size() == 6) && lookupServices().findMultiLocator)
                lookupServices().findMultiLocator(t);
        }
        break;
    }
    case QEvent::ContextMenu:
        // A right-click replaces the context menu in both boxes and is consumed even when the copy
        // is declined. The copy is offered only while waiting for a new QSO.
        if (name == QLatin1String("SearchCallsignTEXT") || name == QLatin1String("SearchPrefixText")) {
            const QString t = static_cast<QLineEdit*>(watched)->text();
            if (!t.isEmpty() && waitingForNewQso()
                && Prompter::instance().message(QStringLiteral("Copy ") + t + QStringLiteral(" to Log?"), QString(),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                    == QMessageBox::Yes) {
                core_.Data1().setText(QsoField::Callsign, t);
                if (name == QLatin1String("SearchCallsignTEXT"))
                    if (QLineEdit* callBox = box("CallsignText"))
                        callBox->setFocus();
            }
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // From takes the entry's QSO date when its date field is not blank. To takes today's UTC
        // date. Both are written as MM/dd/yyyy, which readTypedDate accepts through its US
        // pattern.
        if (name == QLatin1String("SearchDateFrom")) {
            const QDate d = core_.qsoDateFromBoxes(false).date();
            if (!entryText(QsoField::Date).trimmed().isEmpty() && d.isValid())
                static_cast<QLineEdit*>(watched)->setText(d.toString(QStringLiteral("MM/dd/yyyy")));
            return true;
        }
        if (name == QLatin1String("SearchDateTo")) {
            static_cast<QLineEdit*>(watched)->setText(Clock::nowUtc().date().toString(QStringLiteral("MM/dd/yyyy")));
            return true;
        }
        if (name == QLatin1String("CallsignText")) {
            openCountryCodeFrame();
            return true;
        }
        // Any other filtered frame is lowered behind its siblings, so a panel covering another can
        // be sent back.
        if (qobject_cast<QFrame*>(watched)) {
            static_cast<QWidget*>(watched)->lower();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
