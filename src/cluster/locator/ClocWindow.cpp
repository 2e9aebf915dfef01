/*
 * Builds the locator calculator window and keeps its three boxes in step. A locator typed into the
 * first box fills latitude and longitude, and a typed position fills the locator, both through the
 * LocatorCalculator functions. Each such update then calls settitle, which in rover mode hands the
 * rover text on and makes the locator the station's own. Apply and Show on Map read the boxes as
 * they stand. Every Links callback is checked for being set before it is used, so any of them may
 * be left empty.
 */
#include "cluster/locator/ClocWindow.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "cluster/locator/LocatorCalculator.h"
#include "convert/SystemHelp.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace qv {

ClocWindow::ClocWindow(Links links, QWidget* owner) : QWidget(owner, Qt::Window), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmCloc"));
    setWindowTitle(QStringLiteral("CLOC Calculate - Locator <> Latitude/Longitude"));
    auto* grid = new QGridLayout(this);
    const auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* heading = label("Label5", "Quorvane World Wide Locator/Grid calculator");
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 4);
    // Each caption stands over its box.
    grid->addWidget(label("Label4", "Latitude/Longitude   Decimal"), 1, 2, 1, 2);
    grid->addWidget(label("Label1", "WW LOCATOR"), 2, 0);
    grid->addWidget(label("Label2", "LATITUDE"), 2, 2);
    grid->addWidget(label("Label3", "LONGITUDE"), 2, 3);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Capped at 6 characters, the longest locator clocPositionOfLocator converts (it takes 4 or 6
    // characters only).
    text1_->setMaxLength(6);
    grid->addWidget(text1_, 3, 0);
    grid->addWidget(label("Label6", "> >"), 3, 1);
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text3_ = new QLineEdit(this);
    text3_->setObjectName(QStringLiteral("Text3"));
    grid->addWidget(text2_, 3, 2);
    grid->addWidget(text3_, 3, 3);
    rover_ = label("Label10", "Rover Mode Active");
    rover_->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(rover_, 4, 0, 1, 2);
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    apply_->setObjectName(QStringLiteral("Command1"));
    map_ = new QPushButton(QStringLiteral("Show on Map"), this);
    map_->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(apply_, 4, 2);
    grid->addWidget(map_, 4, 3);
    // All three boxes are filtered, though eventFilter acts only on the locator box; the other two
    // pass through to QWidget.
    for (QLineEdit* box : {text1_, text2_, text3_})
        box->installEventFilter(this);
    // textEdited fires only for the operator's edits, not for setText, so the boxes filled by
    // locatorTyped and positionTyped do not set off each other's handlers in a loop.
    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != LocatorUpper(t)) {
            // setText would move the cursor to the end, so it is put back where the operator was
            // typing.
            const int at = text1_->cursorPosition();
            text1_->setText(LocatorUpper(t));
            text1_->setCursorPosition(at);
        }
        locatorTyped();
    });
    connect(text2_, &QLineEdit::textEdited, this, [this] { positionTyped(); });
    connect(text3_, &QLineEdit::textEdited, this, [this] { positionTyped(); });
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    connect(map_, &QPushButton::clicked, this, [this] { showOnMap(); });

    // The station's position as the window opens.
    const StationPosition& station = stationPosition();
    text1_->setText(PositionToLocator(station.StationLatitude, station.StationLongitude));
    text2_->setText(QString::number(station.StationLatitude));
    text3_->setText(QString::number(station.StationLongitude));
    // Shown only when the roverMode link is set and returns true; the map button follows
    // mapPageLoaded the same way.
    rover_->setVisible(links_.roverMode && links_.roverMode());
    map_->setVisible(links_.mapPageLoaded && links_.mapPageLoaded());
    adjustSize();
    // Centred across the screen, at its top.
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: an available area 1920 wide starting at 0 and a window 400 wide gives x = 760.
        move(area.left() + (area.width() - width()) / 2, area.top());
    }
}

void ClocWindow::locatorTyped()
{
    // Nothing happens until the text is 4 or 6 characters long, so a half-typed "JO6" leaves the
    // position boxes as they are. A text of 4 or 6 characters that is no locator sets them to 0
    // and 0.
    const auto p = clocPositionOfLocator(text1_->text());
    if (!p)
        return;
    text2_->setText(QString::number(p->latitude));
    text3_->setText(QString::number(p->longitude));
    settitle();
}

void ClocWindow::positionTyped()
{
    // Waits until both boxes hold something; a pair out of range or not numeric leaves the locator
    // box unchanged.
    if (text2_->text().trimmed().isEmpty() || text3_->text().trimmed().isEmpty())
        return;
    if (const auto locator = clocLocatorOfPosition(text2_->text(), text3_->text())) {
        text1_->setText(*locator);
        settitle();
    }
}

void ClocWindow::settitle()
{
    // Outside rover mode the typed values change nothing in the station's position.
    if (!links_.roverMode || !links_.roverMode())
        return;
    const QString locator = CheckValidLocator(text1_->text());
    if (locator.isEmpty())
        return;
    // Boxes that are not numbers count as 0 in the rover text. The station locator is taken from
    // the box as typed, once CheckValidLocator has accepted it.
    ErrorTrap trap(QStringLiteral("frmCloc_Sub_SetTitle"));
    trap.run([&] {
        const double lat = clocNumber(text2_->text()).value_or(0);
        const double lon = clocNumber(text3_->text()).value_or(0);
        if (links_.roverText)
            links_.roverText(clocRoverText(text1_->text(), lat, lon));
        stationPosition().StationLocator = text1_->text();
        SetHomeLocator(stationPosition().StationLocator, false);
    });
}

void ClocWindow::apply()
{
    // In rover mode Apply only repeats settitle: there are no checks and no question, and latitude
    // and longitude are not stored.
    if (links_.roverMode && links_.roverMode()) {
        settitle();
        return;
    }
    // The position is checked before the operator is asked; the locator is checked only after the
    // Yes.
    const QString refusal = clocApplyRefusal(text2_->text(), text3_->text());
    if (!refusal.isEmpty()) {
        Prompter::instance().message(refusal);
        return;
    }
    if (Prompter::instance().message(QStringLiteral("Do you want to set this as your base location?\r\n"
                                                    "This will only temporarly override any 'Station Location' "
                                                    "Locator if already set for this log"),
                                     QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const QString locator = CheckValidLocator(text1_->text());
    if (locator.isEmpty()) {
        Prompter::instance().message(QStringLiteral("NOT A VALID GRID LOCATOR"));
        return;
    }
    // The typed position, not the locator's centre.
    StationPosition& station = stationPosition();
    station.StationLocator = locator;
    station.HomeLocator = locator;
    // clocApplyRefusal returned empty, so both boxes parsed as numbers and these values exist.
    station.StationLatitude = *clocNumber(text2_->text());
    station.StationLongitude = *clocNumber(text3_->text());
    if (links_.rebuildCaption)
        links_.rebuildCaption();
}

void ClocWindow::showOnMap()
{
    // clocMayShowOnMap has found both boxes numeric, so the dereferences below have values.
    if (!clocMayShowOnMap(text2_->text(), text3_->text()) || !links_.mapPageLoaded || !links_.mapPageLoaded())
        return;
    if (links_.showOnMap)
        links_.showOnMap(*clocNumber(text2_->text()), *clocNumber(text3_->text()), text1_->text());
}

bool ClocWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves on, as Tab does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClocWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this tool's help page; other keys go to QWidget.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_tools_cloc.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
