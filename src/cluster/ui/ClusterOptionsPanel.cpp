/*
 * Builds the tabbed options panel for a cluster window. Most controls are bound by reference to a
 * field of the ClusterOptions passed in, so each toggle, edit or selection writes straight into
 * that object. The constructor builds nine pages in a fixed order through the *Tab methods, which
 * create bound controls with the check, text and combo helpers. Window one gets the database and
 * mail pages and more host choices; other windows get note pages and fewer controls. Colour
 * choices run through eventFilter, which reads the "colourKind" and "colourIndex" properties set
 * on some boxes. The setters at the end let outside code update the panel after construction, and
 * signals such as layoutChanged and hostChosen report changes outward.
 */
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterOptionsPage.h"

#include "cluster/mail/EmailAlerts.h"
#include "cluster/options/CountryList.h"
#include "mainwindow/MenuTree.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "platform/WindowsColour.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv {

using namespace clusteroptions;

namespace {

// Captions for the 18 alarm band boxes. Position n pairs with o_.alarmBand[n] and
// o_.alarmBackColour[n], so entries cannot be reordered without moving stored data; "5" and "40"
// sit after ">1296" rather than in band order.
const char* const kAlarmCaptions[18] = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28",
                                        "50", "70", "144", "220", "432", "1296", ">1296", "5", "40"};
// Captions for the 17 database band boxes, indexed like o_.spotsBand; databaseTab treats index 15
// ("BCN") specially, so its position matters.
const char* const kSpotsCaptions[17] = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28",
                                        "50", "70", "144", "432", "1296", ">1296", "BCN", "5"};
// Six captions indexed like o_.autoCheck.
const char* const kAutoCheckCaptions[6] = {"Auto Check DXCC", "Auto Check IOTA", "Auto Check Grid Locator",
                                           "Auto Check User Alarm", "Auto Check Callsigns", "Auto Check WAZ"};
// Three captions indexed like o_.autoAdd.
const char* const kAutoAddCaptions[3] = {"Add to Cluster Database", "Add WWV to Solar Database",
                                         "Add WCY to Solar Database"};

// Gives the displayed form of a band caption, swapping the decimal point for a comma when the user
// config asks for decimal commas: "3.5" becomes "3,5", while "144" is unchanged.
QString bandCaption(const char* caption)
{
    // The copy is needed because replace alters its string in place.
    QString c = QLatin1String(caption);
    return userConfig().DecimalComma ? c.replace(u'.', u',') : c;
}

// Tabs down the left side with their captions written across, so that nine
// tabs take little room: the shape of a side tab, the label of a top one.
class SideTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // The base class sizes a West tab for vertical text, so width and height are swapped to fit
    // the horizontal caption; a base hint of 24x90 becomes 90x24.
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        s.transpose();
        return s;
    }

    void paintEvent(QPaintEvent*) override
    {
        // Each tab is painted in two steps: its shape in the full tab rectangle, then its label
        // through a turned painter.
        QStylePainter painter(this);
        QStyleOptionTab tab;
        for (int i = 0; i < count(); ++i) {
            initStyleOption(&tab, i);
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            // Saving and restoring keeps one tab's rotation from carrying over to the next.
            painter.save();
            // The label rectangle has the tab's sides swapped and shares its centre, so a 90x24
            // tab gives a 24x90 label rectangle, which covers the tab's own area once the painter
            // turns 90 degrees about that centre.
            QSize across = tab.rect.size();
            across.transpose();
            QRect label(QPoint(), across);
            label.moveCenter(tab.rect.center());
            tab.rect = label;
            // Rotating about the tab's centre keeps the label over its tab instead of swinging it
            // about the bar's origin.
            const QPoint centre = tabRect(i).center();
            painter.translate(centre);
            painter.rotate(90);
            painter.translate(-centre);
            painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
            painter.restore();
        }
    }
};

} // namespace

// one_ is true only for ClusterWindowId::One; it chooses between full pages and note pages and
// narrows several others.
ClusterOptionsPanel::ClusterOptionsPanel(ClusterOptions& options, QWidget* parent)
    : QTabWidget(parent), o_(options), one_(options.window == ClusterWindowId::One)
{
    setObjectName(QStringLiteral("ClusterOptions"));
    // Nine tabs side by side would not fit a window's width; down the left
    // side every tab stays in view.
    setTabBar(new SideTabBar(this));
    // With scroll buttons off, the bar lays out every tab rather than hiding some behind arrows.
    setTabPosition(QTabWidget::West);
    setUsesScrollButtons(false);
    addTab(autoCheckTab(), QStringLiteral("Auto Check"));
    addTab(rigSelectTab(), QStringLiteral("Rig Select"));
    addTab(alarmBandTab(), QStringLiteral("Alarm/Band"));
    // The other window gets a note page under the same caption, so both windows have nine tabs at
    // the same indexes.
    addTab(one_ ? databaseTab()
                : noteTab(QStringLiteral("NOT AVAILABLE IN DXCLUSTER-2 WINDOW USE DXCLUSTER-1 FOR THIS OPTION")),
           QStringLiteral("Add to Cluster Database"));
    addTab(soundTab(), QStringLiteral("Sound"));
    addTab(hostTab(), QStringLiteral("Host"));
    addTab(showTab(), QStringLiteral("Show"));
    addTab(alertsTab(), QStringLiteral("Alerts"));
    addTab(one_ ? mailTab()
                : noteTab(QStringLiteral("NOT AVAILABLE IN DXCLUSTER-2 WINDOW - USE DXCLUSTER-1 FOR THIS OPTION")),
           QStringLiteral("SMTP/POP3 service"));
    // Page object names follow tab order, ClusterOptions_Tab0 to ClusterOptions_Tab8, so
    // reordering the addTab calls renames pages.
    for (int n = 0; n < count(); ++n)
        widget(n)->setObjectName(QStringLiteral("ClusterOptions_Tab%1").arg(n));
}

QString ClusterOptionsPanel::smtpPasswordKey()
{
    // A fixed key string; it reads no panel state.
    return QStringLiteral("CLUSTER/POP3Pass");
}

// Creates a check box showing the field's current value and writes every toggle back into it. The
// field is captured by reference, so it must outlive the box. setChecked runs before connect, so
// building the box writes nothing.
QCheckBox* ClusterOptionsPanel::check(QWidget* page, const QString& name, const QString& caption, bool& field)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setChecked(field);
    connect(box, &QCheckBox::toggled, this, [&field](bool on) { field = on; });
    return box;
}

// textChanged fires for typing and for setText alike, so text set by code, such as the
// upper-casing in alertsTab, also reaches the field.
QLineEdit* ClusterOptionsPanel::text(QWidget* page, const QString& name, QString& field)
{
    auto* box = new QLineEdit(field, page);
    box->setObjectName(name);
    connect(box, &QLineEdit::textChanged, this, [&field](const QString& t) { field = t; });
    return box;
}

// Creates a combo box preselected from the field. A non-editable box whose stored text is missing
// from the list gets that text appended and selected, so it is kept: a stored size "20" among
// "8".."16" shows as a last item "20". An empty field leaves the first item showing without
// writing it.
QComboBox* ClusterOptionsPanel::combo(QWidget* page, const QString& name, const QStringList& items, QString& field,
                                      bool editable)
{
    auto* box = new QComboBox(page);
    box->setObjectName(name);
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentText(field);
    if (!editable && box->currentText() != field && !field.isEmpty()) {
        box->addItem(field);
        box->setCurrentText(field);
    }
    // Connecting last matters: addItems makes the first item current and emits currentTextChanged,
    // which would otherwise overwrite the stored value during setup.
    connect(box, &QComboBox::currentTextChanged, this, [&field](const QString& t) { field = t; });
    return box;
}

// Opens a colour dialog starting from the field's colour, or from white when the field holds
// kButtonFace. On cancel the dialog returns an invalid colour, so the field stays as it was and
// the result is false. On accept the field gets the converted number and the result is true.
bool ClusterOptionsPanel::pickColour(QWidget* owner, qint32& field)
{
    const QColor start = field == kButtonFace ? QColor(Qt::white) : colourFromWindowsNumber(field);
    const QColor c = QColorDialog::getColor(start, owner, QStringLiteral("Colour"));
    if (!c.isValid())
        return false;
    field = qint32(windowsNumberFromColour(c));
    return true;
}

void ClusterOptionsPanel::showBackColour(QWidget* w, qint32 colour)
{
    // kButtonFace means no highlight: the default palette comes back and the widget stops filling
    // its own background.
    if (colour == kButtonFace) {
        w->setAutoFillBackground(false);
        w->setPalette(QPalette());
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromWindowsNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void ClusterOptionsPanel::showForeColour(QWidget* w, qint32 colour)
{
    // Only the Text role changes, and kButtonFace gets no special case here, unlike the
    // background.
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colourFromWindowsNumber(colour));
    w->setPalette(p);
}

bool ClusterOptionsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only widgets carrying a "colourKind" property are handled; all other events go to the base
    // filter. Boxes without "colourIndex" read 0, which only the band, watch and alert kinds use.
    auto* w = qobject_cast<QWidget*>(watched);
    const QVariant kind = w ? w->property("colourKind") : QVariant();
    if (!kind.isValid())
        return QTabWidget::eventFilter(watched, event);
    const int index = w->property("colourIndex").toInt();
    const QString k = kind.toString();
    // Watch calls and user alerts: a double-click on a box holding text sets
    // its text colour; band boxes and the highlight boxes: the right button.
    if (event->type() == QEvent::MouseButtonDblClick && (k == QLatin1String("watch") || k == QLatin1String("alert"))) {
        auto* box = static_cast<QLineEdit*>(w);
        // A double-click on an empty box returns false, so the box handles the click normally and
        // no colour is chosen.
        if (box->text().isEmpty())
            return false;
        // The index set when the box was built picks the slot, e.g. the third watch box updates
        // watchCallColour[2].
        qint32& field = k == QLatin1String("watch") ? o_.watchCallColour[size_t(index)] : o_.userAlarmColour[size_t(index)];
        if (pickColour(box, field))
            showForeColour(box, field);
        // The double-click is consumed even when the dialog was cancelled.
        return true;
    }
    // A right-button release on band, LoTW, unconfirmed or mode boxes picks a background colour. A
    // watch or alert box matches no kind here, so field stays null and the event is not consumed.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        qint32* field = nullptr;
        if (k == QLatin1String("band"))
            field = &o_.alarmBackColour[size_t(index)];
        else if (k == QLatin1String("lotw"))
            field = &o_.lotwUserBackColour;
        else if (k == QLatin1String("unconfirmed"))
            field = &o_.showUnconfirmedBackColour;
        else if (k == QLatin1String("mode"))
            field = &o_.specificModeBackColour;
        if (field && pickColour(w, *field))
            showBackColour(w, *field);
        return field != nullptr;
    }
    return QTabWidget::eventFilter(watched, event);
}

// Builds the auto-check page. The left column holds six auto-check boxes in rows 0 to 5 and the
// country watch in rows 6 to 10; columns 1 and 2 hold the mode, highlight and band filter
// controls.
QWidget* ClusterOptionsPanel::autoCheckTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    for (int n = 0; n < 6; ++n)
        g->addWidget(check(page, QStringLiteral("AutoCheck_%1").arg(n), QLatin1String(kAutoCheckCaptions[n]),
                           o_.autoCheck[size_t(n)]),
                     n, 0);
    QCheckBox* allow = check(page, QStringLiteral("chkAllowModeSplit"), QStringLiteral("Allow Mode checking"),
                             o_.allowModeSplit);
    QCheckBox* only = check(page, QStringLiteral("chkSpecificMode"), QStringLiteral("Check Only"), o_.checkSpecificMode);
    // The "mode" kind makes a right-click on this box choose specificModeBackColour through
    // eventFilter.
    only->setProperty("colourKind", QStringLiteral("mode"));
    only->installEventFilter(this);
    showBackColour(only, o_.specificModeBackColour);
    // A stored mode missing from the mode list goes first in the list. This happens even when it
    // is empty, which gives a blank top item.
    QStringList modes = userConfig().lists.ModeList.items;
    if (!modes.contains(o_.specificMode))
        modes.prepend(o_.specificMode);
    QComboBox* mode = combo(page, QStringLiteral("cmbSpecificMode"), modes, o_.specificMode, false);
    // "Allow Mode checking" and "Check Only" exclude each other.
    connect(allow, &QCheckBox::toggled, only, [only](bool on) { if (on) only->setChecked(false); });
    // The exclusion acts only on toggles to on; unchecking one box leaves the other as it is.
    connect(only, &QCheckBox::toggled, allow, [allow](bool on) { if (on) allow->setChecked(false); });
    auto* unconfirmed = check(page, QStringLiteral("chkShowUnConfirmed"), QStringLiteral("Show Unconfirmed"),
                              o_.showUnconfirmed);
    unconfirmed->setProperty("colourKind", QStringLiteral("unconfirmed"));
    unconfirmed->installEventFilter(this);
    showBackColour(unconfirmed, o_.showUnconfirmedBackColour);
    // lotw_ is kept so setLotwListPresent can later uncheck and disable it.
    lotw_ = check(page, QStringLiteral("chkloTWUser"), QStringLiteral("Highlight LoTW User -"), o_.lotwUser);
    lotw_->setProperty("colourKind", QStringLiteral("lotw"));
    lotw_->installEventFilter(this);
    showBackColour(lotw_, o_.lotwUserBackColour);
    auto* highlight = check(page, QStringLiteral("chkHighlightSelectedBands"), QStringLiteral("Highlight Selected Bands"),
                            o_.highlightSelectedBands);
    g->addWidget(allow, 0, 1);
    g->addWidget(only, 1, 1);
    g->addWidget(mode, 1, 2);
    g->addWidget(unconfirmed, 2, 1);
    g->addWidget(lotw_, 3, 1);
    g->addWidget(highlight, 4, 1);

    // Watch countries: the DXCC entities of the template, each with its code.
    g->addWidget(check(page, QStringLiteral("chkAutoCheckCountries"), QStringLiteral("Auto Check Countries"),
                       o_.autoCheckCountries),
                 6, 0);
    g->addWidget(new QLabel(QStringLiteral("Watch for Countries"), page), 7, 0);
    // The country list is fetched once and reused for all three combo boxes.
    const std::vector<CountryListItem> countries = GetCountryList();
    for (int n = 0; n < 3; ++n) {
        auto* box = new QComboBox(page);
        box->setObjectName(QStringLiteral("cmbWatchCountry_%1").arg(n));
        // A blank item with data 0 at index 0 stands for "no country".
        box->addItem(QString(), 0);
        for (const CountryListItem& c : countries)
            box->addItem(c.country, c.code);
        // A stored name not in the list, including an empty one, selects the blank item.
        const int at = box->findText(o_.watchCountry[size_t(n)]);
        box->setCurrentIndex(at >= 0 ? at : 0);
        // These boxes get no colour kind, so their text colour is only shown here, never chosen.
        showForeColour(box, o_.watchCountryColour[size_t(n)]);
        // Choosing index 0 clears both name and code; any other index stores the name and the code
        // held as item data. Connected after the initial selection, so setup writes nothing.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, n](int i) {
            o_.watchCountry[size_t(n)] = i > 0 ? box->itemText(i) : QString();
            o_.watchCountryCode[size_t(n)] = i > 0 ? box->itemData(i).toInt() : 0;
        });
        g->addWidget(box, 8 + n, 0, 1, 2);
    }
    g->addWidget(new QLabel(QStringLiteral("Band Filter"), page), 6, 1);
    // The band filter list always starts with "0" ahead of the configured bands.
    QStringList bands{QStringLiteral("0")};
    bands += userConfig().lists.BandList.items;
    g->addWidget(combo(page, QStringLiteral("cmbBandFilter"), bands, o_.bandFilter, false), 6, 2);

    auto* clear = new QPushButton(QStringLiteral("Clear Highlight Colours"), page);
    clear->setObjectName(QStringLiteral("cmdClearColours"));
    // Resets all 18 alarm band colours and the unconfirmed colour; the LoTW and mode colours are
    // left as they are. The alarm boxes live on a page built later, so they are found by object
    // name when clicked, after addTab has made every page a child of this panel.
    connect(clear, &QPushButton::clicked, this, [this, unconfirmed] {
        o_.alarmBackColour.fill(kButtonFace);
        o_.showUnconfirmedBackColour = kButtonFace;
        showBackColour(unconfirmed, kButtonFace);
        for (int n = 0; n < 18; ++n)
            if (auto* box = findChild<QCheckBox*>(QStringLiteral("AlarmCheck_%1").arg(n)))
                showBackColour(box, kButtonFace);
    });
    g->addWidget(clear, 8, 2);
    closeGrid(g);
    return page;
}

QWidget* ClusterOptionsPanel::rigSelectTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    QStringList rigs;
    // The rig list holds the captions of menu entries whose names start with "mnuRigType", in menu
    // order; rigWindow stores a position in that list.
    for (const MenuTreeEntry& e : menuTree())
        if (QByteArray(e.name).startsWith("mnuRigType"))
            rigs << QString::fromLatin1(e.caption);
    for (int n = 0; n < 3; ++n) {
        DirectTuneRange& range = o_.tuneRanges[size_t(n)];
        auto* on = new QCheckBox(QStringLiteral("Direct Cluster QRG between "), page);
        on->setObjectName(QStringLiteral("chkDXCRigDirect_%1").arg(n));
        on->setChecked(range.ticked);
        connect(on, &QCheckBox::toggled, this, [&range](bool t) { range.ticked = t; });
        // Makes a limit box that saves its raw text in one field and its parsed number in another.
        // A comma is read as a point, so "14,025" gives 14.025. Text that fails to parse is still
        // saved as text, while the number keeps its last good value.
        auto limit = [&](const QString& name, QString& textField, double& value) {
            QLineEdit* box = text(page, name, textField);
            box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) + 12);
            connect(box, &QLineEdit::textChanged, this, [&value](const QString& t) {
                bool ok = false;
                // The copy is needed because replace alters its string in place.
                const double v = QString(t).replace(u',', u'.').toDouble(&ok);
                if (ok)
                    value = v;
            });
            return box;
        };
        auto* rig = new QComboBox(page);
        rig->setObjectName(QStringLiteral("cmbRigTypes_%1").arg(n));
        rig->addItems(rigs);
        // The stored index is kept in range: 7 with four rigs selects 3, and a negative value
        // selects 0.
        rig->setCurrentIndex(qBound(0, range.rigWindow, int(rigs.size()) - 1));
        // Cluster-2 shows the ranges cluster-1 keeps; only cluster-1 chooses.
        if (one_)
            connect(rig, &QComboBox::currentIndexChanged, this, [&range](int i) { range.rigWindow = i; });
        // Each range takes row n: check box, low limit, "and", high limit, "MHz", rig.
        g->addWidget(on, n, 0);
        g->addWidget(limit(QStringLiteral("txtLowMHz_%1").arg(n), o_.tuneLowText[size_t(n)], range.lowMHz), n, 1);
        g->addWidget(new QLabel(QStringLiteral("and"), page), n, 2);
        g->addWidget(limit(QStringLiteral("txtHighMHz_%1").arg(n), o_.tuneHighText[size_t(n)], range.highMHz), n, 3);
        g->addWidget(new QLabel(QStringLiteral("MHz"), page), n, 4);
        g->addWidget(rig, n, 5);
    }
    // For the other window the note spans all six columns in row 3, under the three ranges.
    if (!one_) {
        auto* note = new QLabel(
            QStringLiteral("Set values in main DXCluster #1 Options, will require restart of DXCluster windows "), page);
        note->setWordWrap(true);
        g->addWidget(note, 3, 0, 1, 6);
    }
    closeGrid(g);
    return page;
}

QWidget* ClusterOptionsPanel::alarmBandTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("SET ALARM / BAND (MHz.)"), page);
    auto* g = new QGridLayout(group);
    // Eighteen boxes in rows of six: n=7 lands in row 1, column 1. Each is tagged "band" with its
    // index, so a right-click sets alarmBackColour[n]. The AlarmCheck_n names are what the clear
    // button on the auto-check page searches for.
    for (int n = 0; n < 18; ++n) {
        QCheckBox* box = check(group, QStringLiteral("AlarmCheck_%1").arg(n), bandCaption(kAlarmCaptions[n]),
                               o_.alarmBand[size_t(n)]);
        box->setProperty("colourKind", QStringLiteral("band"));
        box->setProperty("colourIndex", n);
        box->installEventFilter(this);
        showBackColour(box, o_.alarmBackColour[size_t(n)]);
        g->addWidget(box, n / 6, n % 6);
    }
    v->addWidget(group);
    v->addWidget(check(page, QStringLiteral("chkShowSelectedBands"), QStringLiteral("Show Only Selected bands"),
                       o_.showSelectedBands));
    v->addStretch(1);
    return page;
}

QWidget* ClusterOptionsPanel::databaseTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("ADD SPOT TO DATABASE FROM THESE BANDS"), page);
    auto* g = new QGridLayout(group);
    // Collects the 16 band boxes other than BCN. The grey lambda below copies this vector because
    // it outlives this function.
    std::vector<QCheckBox*> bandBoxes;
    QCheckBox* bcn = nullptr;
    for (int n = 0; n < 17; ++n) {
        QCheckBox* box = check(group, QStringLiteral("SpotsCheck_%1").arg(n), bandCaption(kSpotsCaptions[n]),
                               o_.spotsBand[size_t(n)]);
        // Seventeen boxes in rows of six, so the last row has five.
        g->addWidget(box, n / 6, n % 6);
        if (n == 15)
            bcn = box;
        else
            bandBoxes.push_back(box);
    }
    // "BCN" stores beacons only: the band boxes are greyed meanwhile.
    auto grey = [bandBoxes](bool on) {
        for (QCheckBox* b : bandBoxes)
            b->setEnabled(!on);
    };
    // toggled fires only on change, so the stored BCN state is applied once here.
    grey(bcn->isChecked());
    connect(bcn, &QCheckBox::toggled, this, grey);
    v->addWidget(group);
    for (int n = 0; n < 3; ++n)
        v->addWidget(check(page, QStringLiteral("AutoAdd_%1").arg(n), QLatin1String(kAutoAddCaptions[n]),
                           o_.autoAdd[size_t(n)]));
    v->addStretch(1);
    return page;
}

QWidget* ClusterOptionsPanel::soundTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    // sound_ is kept so setSoundOn can set it later.
    sound_ = check(page, QStringLiteral("SoundOn"), QStringLiteral("Sound On"), o_.soundOn);
    // Connected after the binding made in check, so o_.soundOn is already updated when
    // soundToggled runs.
    connect(sound_, &QCheckBox::toggled, this, &ClusterOptionsPanel::soundToggled);
    g->addWidget(sound_, 0, 0);
    g->addWidget(check(page, QStringLiteral("chkAlarmSound"), QStringLiteral("Band Alarm Sound On"), o_.alarmSoundOn), 1, 0);
    g->addWidget(check(page, QStringLiteral("chkSpotArrivalSoundON"), QStringLiteral("Spot Arrival Sound On"),
                       o_.spotArrivalSound),
                 2, 0);
    g->addWidget(check(page, QStringLiteral("chkAlarmTalk"), QStringLiteral("Talk Alarm Sound On"), o_.talkAlarm), 3, 0);
    closeGrid(g);
    return page;
}

QWidget* ClusterOptionsPanel::hostTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    auto* hostGroup = new QGroupBox(QStringLiteral("DXCluster Host"), page);
    auto* hg = new QVBoxLayout(hostGroup);
    // Window one offers four hosts; the other offers only QVNET, and any other stored host is
    // appended by combo.
    const QStringList hosts = one_ ? QStringList{"QVNET", "WINPACK", "DXTELNET", "AGWPE"} : QStringList{"QVNET"};
    QComboBox* host = combo(hostGroup, QStringLiteral("ComboHost"), hosts, o_.host, false);
    hg->addWidget(host);
    g->addWidget(hostGroup, 0, 0);
    // The other window stops after the host group, so the packet group, connectButton_ and
    // packetStatus_ are never built there.
    if (!one_) {
        g->addWidget(new QLabel(QStringLiteral("QVNET (INTERNET) ONLY AVAILABLE WITH DXCLUSTER-2 WINDOW"), page), 1, 0);
        closeGrid(g);
        return page;
    }
    auto* packet = new QGroupBox(QStringLiteral("Packet Cluster"), page);
    packet->setObjectName(QStringLiteral("framePacketSettings"));
    auto* pg = new QGridLayout(packet);
    QCheckBox* winpack = check(packet, QStringLiteral("AutoStartWinpack"), QStringLiteral("Auto Start Winpack on Start-up"),
                               o_.winpackAuto);
    QCheckBox* agw = check(packet, QStringLiteral("AutoStartAGW"), QStringLiteral("Auto Start AGWPE on Start-up"), o_.agwAuto);
    pg->addWidget(winpack, 0, 0);
    pg->addWidget(text(packet, QStringLiteral("WinpackPath"), o_.winpackPath), 0, 1);
    pg->addWidget(text(packet, QStringLiteral("Text2"), o_.winpackProgram), 0, 2);
    pg->addWidget(agw, 1, 0);
    pg->addWidget(text(packet, QStringLiteral("AGWPath"), o_.agwPath), 1, 1);
    pg->addWidget(text(packet, QStringLiteral("Text4"), o_.agwProgram), 1, 2);
    pg->addWidget(new QLabel(QStringLiteral("AGWPE ARGUMENTS"), packet), 2, 0);
    pg->addWidget(text(packet, QStringLiteral("txtAGWArguments"), o_.agwArguments), 2, 1, 1, 2);
    pg->addWidget(new QLabel(QStringLiteral("AGWPE ADDRESS"), packet), 3, 0);
    pg->addWidget(text(packet, QStringLiteral("txtAGWAddress"), o_.agwAddress), 3, 1);
    QCheckBox* connectWinpack = check(packet, QStringLiteral("Check2"),
                                      QStringLiteral("Auto Connect Winpack to Cluster on Startup"), o_.autoConnectWinpack);
    QCheckBox* connectAgw = check(packet, QStringLiteral("Check1"), QStringLiteral("Auto Connect AGW to Cluster on Startup"),
                                  o_.autoConnectAgw);
    // The two auto-connect options exclude each other, on turning on only.
    connect(connectWinpack, &QCheckBox::toggled, connectAgw, [connectAgw](bool on) { if (on) connectAgw->setChecked(false); });
    connect(connectAgw, &QCheckBox::toggled, connectWinpack,
            [connectWinpack](bool on) { if (on) connectWinpack->setChecked(false); });
    pg->addWidget(connectWinpack, 4, 0, 1, 3);
    pg->addWidget(connectAgw, 5, 0, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("NODE"), packet), 6, 0);
    pg->addWidget(text(packet, QStringLiteral("txtConnect"), o_.node), 6, 1);
    connectButton_ = new QPushButton(QStringLiteral("Connect"), packet);
    connectButton_->setObjectName(QStringLiteral("Command1"));
    connect(connectButton_, &QPushButton::clicked, this, &ClusterOptionsPanel::connectClicked);
    pg->addWidget(connectButton_, 6, 2);
    pg->addWidget(new QLabel(QStringLiteral("CLUSTER"), packet), 7, 0);
    pg->addWidget(text(packet, QStringLiteral("txtcluster"), o_.clusterCall), 7, 1);
    // The status always starts as "DISCONNECTED"; only setPacketStatus changes it.
    packetStatus_ = new QLineEdit(QStringLiteral("DISCONNECTED"), packet);
    packetStatus_->setObjectName(QStringLiteral("Text5"));
    packetStatus_->setReadOnly(true);
    pg->addWidget(packetStatus_, 7, 2);
    g->addWidget(packet, 1, 0);
    // Packet settings show only for a non-empty host other than QVNET, in any case: "qvnet" and ""
    // both hide them.
    packet->setVisible(o_.host.compare(QLatin1String("QVNET"), Qt::CaseInsensitive) != 0 && !o_.host.isEmpty());
    // activated fires only on a user choice, so restoring the stored host during setup raises no
    // prompt.
    connect(host, &QComboBox::activated, this, [this, packet, host](int) {
        Prompter::instance().message(QStringLiteral("YOU HAVE CHANGED HOST - CLOSE CLUSTER WINDOW AND RE-OPEN\r"
                                                    "ENSURE THAT THE HOST IS RUNNING BEFORE STARTING DXCLUSTER"),
                                     QStringLiteral("DX CLUSTER"));
        // Here only the QVNET test applies, because every choice in the list is non-empty.
        packet->setVisible(host->currentText().compare(QLatin1String("QVNET"), Qt::CaseInsensitive) != 0);
        Q_EMIT hostChosen(host->currentText());
    });
    closeGrid(g);
    return page;
}

void ClusterOptionsPanel::setPacketStatus(const QString& status, const QString& buttonCaption)
{
    // Each widget is touched only if set; the host page creates both only for window one.
    if (packetStatus_)
        packetStatus_->setText(status);
    if (connectButton_)
        connectButton_->setText(buttonCaption);
}

QWidget* ClusterOptionsPanel::showTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    int row = 0;
    // Places a widget in the current row and moves to the next row after column 1, so calls must
    // alternate 0 and 1: the first pair fills row 0, the next pair row 1.
    auto add = [&](QWidget* w, int column) {
        g->addWidget(w, row, column);
        if (column == 1)
            ++row;
    };
    add(check(page, QStringLiteral("chkShowTalk"), QStringLiteral("Show Talk"), o_.showTalk), 0);
    add(check(page, QStringLiteral("chkShowAllTalks"), QStringLiteral("Show All Talks"), o_.showAllTalks), 1);
    add(check(page, QStringLiteral("optShowHF"), QStringLiteral("Show HF spots"), o_.showHF), 0);
    add(check(page, QStringLiteral("optShowVHF"), QStringLiteral("Show VHF spots"), o_.showVHF), 1);
    outsideCont_ = check(page, QStringLiteral("chkShowOutsideCont"), QStringLiteral("Show Only DX Outside my Continent"),
                         o_.showOutsideCont);
    spottedFromCont_ = check(page, QStringLiteral("chkShowSpottedFromCont"),
                             QStringLiteral("Show Only Spotted from my Continent"), o_.showSpottedFromCont);
    add(outsideCont_, 0);
    add(spottedFromCont_, 1);
    // Options that change the window's look re-lay it at once.
    auto relay = [this](QCheckBox* box) {
        // Toggling also updates the bound field, since check connected its binding first.
        connect(box, &QCheckBox::toggled, this, &ClusterOptionsPanel::layoutChanged);
        return box;
    };
    if (one_) {
        add(relay(check(page, QStringLiteral("chkShowDate"), QStringLiteral("Show Date"), o_.showDate)), 0);
        add(relay(check(page, QStringLiteral("chkSpotterQTH"), QStringLiteral("Show Spotter QTH"), o_.showSpotterQth)), 1);
        add(relay(check(page, QStringLiteral("chkHideDXCDatabase"), QStringLiteral("Show DXCluster Database"),
                        o_.showDatabase)),
            0);
    } else {
        // An empty placeholder keeps column 0 filled, so Hide Toolbar still pairs in column 1.
        add(new QWidget(page), 0);
    }
    add(relay(check(page, QStringLiteral("chkHideToolbar"), QStringLiteral("Hide Toolbar"), o_.hideToolbar)), 1);
    add(check(page, QStringLiteral("chkAutoShowMaps"), QStringLiteral("Show Maps For Incoming Custer Spots"),
              o_.autoShowMaps),
        0);
    auto* sizeRow = new QWidget(page);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Display Font Size"), sizeRow));
    QStringList sizes;
    for (int n = 8; n <= 16; ++n)
        sizes << QString::number(n);
    QComboBox* size = combo(sizeRow, QStringLiteral("cmbFontSize"), sizes, o_.fontSize, false);
    // Changing the font size also re-lays the window.
    connect(size, &QComboBox::currentTextChanged, this, &ClusterOptionsPanel::layoutChanged);
    sizeLayout->addWidget(size);
    sizeLayout->addStretch(1);
    add(sizeRow, 1);
    // Comments to leave out.
    const QString suffix = one_ ? QString() : QStringLiteral("D");
    // The "D" suffix gives the other window's boxes distinct names, e.g. chkIgnoreCommentsD and
    // txtIgnoreCommentsD2.
    add(check(page, QStringLiteral("chkIgnoreComments") + suffix, QStringLiteral("If comments include:-"),
              o_.ignoreComments),
        0);
    auto* words = new QWidget(page);
    auto* wordsLayout = new QHBoxLayout(words);
    wordsLayout->setContentsMargins(0, 0, 0, 0);
    wordsLayout->addWidget(text(words, QStringLiteral("txtIgnoreComments") + suffix, o_.ignoreText));
    wordsLayout->addWidget(text(words, QStringLiteral("txtIgnoreComments") + suffix + QStringLiteral("2"), o_.ignoreText2));
    add(words, 1);
    closeGrid(g);
    return page;
}

// Builds the alerts page: seven watch-call boxes in column 0 and five info-alert boxes in column
// 1, each tagged so that a double-click sets its text colour.
QWidget* ClusterOptionsPanel::alertsTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    g->addWidget(new QLabel(QStringLiteral("Watch for Callsigns"), page), 0, 0);
    for (int n = 0; n < 7; ++n) {
        QLineEdit* box = text(page, QStringLiteral("txtWatchCallsign_%1").arg(n), o_.watchCall[size_t(n)]);
        box->setProperty("colourKind", QStringLiteral("watch"));
        box->setProperty("colourIndex", n);
        box->installEventFilter(this);
        showForeColour(box, o_.watchCallColour[size_t(n)]);
        // Every key typed into a watch box is taken in upper case.
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            // textEdited fires only for user edits, so the setText below, which does not raise
            // textEdited, cannot loop. It does raise textChanged, so the field gets the upper-case
            // text.
            if (t != t.toUpper()) {
                const int at = box->cursorPosition();
                // setText moves the cursor to the end, so the earlier position is restored: typing
                // "g" after "W1" leaves the cursor after "W1G".
                box->setText(t.toUpper());
                box->setCursorPosition(at);
            }
        });
        g->addWidget(box, 1 + n, 0);
    }
    // Each alert box left blank raises no alert.
    auto* alertLabel = new QLabel(QStringLiteral("ALERT IF 'INFO' CONTAINS... (leave blank = no alert) ."), page);
    g->addWidget(alertLabel, 0, 1);
    for (int n = 0; n < 5; ++n) {
        QLineEdit* box = text(page, QStringLiteral("txtUserAlarm_%1").arg(n), o_.userAlarm[size_t(n)]);
        box->setProperty("colourKind", QStringLiteral("alert"));
        box->setProperty("colourIndex", n);
        box->installEventFilter(this);
        showForeColour(box, o_.userAlarmColour[size_t(n)]);
        g->addWidget(box, 1 + n, 1);
    }
    closeGrid(g);
    return page;
}

QWidget* ClusterOptionsPanel::noteTab(const QString& note)
{
    // Builds a page showing only a wrapped message, kept at the top by the stretch.
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* label = new QLabel(note, page);
    label->setWordWrap(true);
    v->addWidget(label);
    v->addStretch(1);
    return page;
}

void ClusterOptionsPanel::setLotwListPresent(bool present)
{
    // Does nothing until the auto-check page has created the box.
    if (!lotw_)
        return;
    // Without a list the box is unchecked, which also writes false into o_.lotwUser through its
    // binding. With a list it is only re-enabled, not re-checked.
    if (!present)
        lotw_->setChecked(false);
    lotw_->setEnabled(present);
}

void ClusterOptionsPanel::setOwnContinent(const QString& continent)
{
    // An empty continent keeps the current captions.
    if (continent.isEmpty())
        return;
    outsideCont_->setText(QStringLiteral("Show Only Outside ") + continent);
    spottedFromCont_->setText(QStringLiteral("Show Only Spotted From ") + continent);
}

void ClusterOptionsPanel::setSoundOn(bool on)
{
    // setChecked emits toggled only when the state changes, and that updates o_.soundOn and runs
    // soundToggled.
    if (sound_)
        sound_->setChecked(on);
}

} // namespace qv
