/*
 * Carries out the toolbar buttons and the exports: file export and printing of the rows grid, the
 * highlight export to the dynamic map, and the most-wanted (MWD) list and file.
 * Toolbar1_ButtonClick dispatches on the button number inside an ErrorTrap, and buttons 7 to 13
 * pick the status filter. The most-wanted flow starts with openMwdFrame, which fills the frame and
 * empties the list. AddtoList then adds each square, called directly or through offerSquare.
 * GenerateMWD finally writes the list in the order it was built.
 */
#include "registers/vhf/VhfWindow.h"

#include "awards/AwardGridModel.h"
#include "callsign/LocatorStation.h"
#include "convert/SystemInfo.h"
#include "entry/EntryContext.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/ReadOnlyQuery.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridQsoFinder.h"
#include "registers/vhf/GridSquareMap.h"
#include "registers/vhf/MostWantedFile.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

// The call of the most-wanted frame: the station's, else the operator's.
QString mwdCall()
{
    const QString station = logContext().StationCallsign;
    return station.isEmpty() ? userConfig().identity.OperatorCallsign : station;
}

} // namespace

void VhfWindow::Toolbar1_ButtonClick(int n)
{
    // Each button's work runs inside an ErrorTrap whose name carries the button number.
    ErrorTrap trap(QStringLiteral("frmVHF_CL_Toolbar ") + QString::number(n));
    trap.run([&] {
        switch (n) {
        case 2:
            findQsoInLog();
            return;
        case 4:
            // Switches the stack between the rows grid and the map.
            stack_->setCurrentWidget(stack_->currentWidget() == dbGrid2_ ? static_cast<QWidget*>(mapView_) : dbGrid2_);
            return;
        case 6:
            // Button 6 resets the field, status, mode and propagation filters but leaves the band
            // alone. If a combo lacks the reset text, findText gives -1 and qMax selects the
            // placeholder at index 0.
            filter_.SelectedField = QStringLiteral("*");
            filter_.StatusFilter = QStringLiteral("ALL");
            filter_.chooseMode(QStringLiteral("ALL MODES"));
            filter_.chooseProp(QString());
            comboMode_->setCurrentIndex(qMax(0, comboMode_->findText(QStringLiteral("ALL MODES"))));
            comboProp_->setCurrentIndex(qMax(0, comboProp_->findText(QStringLiteral("ALL PROP"))));
            Getdata(filter_.StatusFilter);
            GetFieldsList(QStringLiteral("ALL"));
            redrawMap(false);
            return;
        case 15:
            searchFrame_->setVisible(!searchFrame_->isVisible());
            // Activating the layout reflows the window at once, so the stack narrows or widens as
            // the frame appears or goes.
            layout()->activate();
            return;
        case 16: {
            if (Prompter::instance().message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"),
                                             QStringLiteral("EXPORT GRID LOCATOR DATA"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                != QMessageBox::Yes)
                return;
            // The count and the export use whatever model the grid shows, so query results are
            // exported too.
            const int count = dbGrid2_->model()->rowCount();
            if (count == 0) {
                Prompter::instance().message(QStringLiteral("Nothing to export"));
                return;
            }
            setGridTag(dbGrid2_, count);
            QString title = QStringLiteral("LOCATOR");
            PrintToFile(dbGrid2_, title);
            return;
        }
        case 17:
            openMwdFrame();
            return;
        case 18:
            ExportToMap();
            refreshMapButton();
            return;
        case 19: {
            if (Prompter::instance().message(QStringLiteral("PRINT Grid Locator ") + startupValues().PrintPromptText,
                                             QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::Question)
                != QMessageBox::Yes)
                return;
            setGridTag(dbGrid2_, dbGrid2_->model()->rowCount());
            GridPrint job(QStringLiteral("Grid Locator"));
            // When begin returns false, nothing is printed.
            if (!job.begin(this, false))
                return;
            QString title = QStringLiteral("Quorvane Grid Locator Database of ") + userConfig().identity.OperatorCallsign;
            job.PrintHeader(dbGrid2_, title);
            job.PrintGrid(dbGrid2_);
            return;
        }
        case 20:
            if (links_.openSummary)
                links_.openSummary();
            return;
        default:
            break;
        }
        // The status buttons map to statusFilters() by n minus 7, e.g. 9 (Any Cfm) picks index 2
        // and 13 picks index 6.
        if (n >= 7 && n <= 13) {
            filter_.StatusFilter = GridSquareFilter::statusFilters().at(n - 7);
            filterRefresh();
        }
    });
}

void VhfWindow::ExportToMap()
{
    // Nothing happens, with no message, unless the map is loaded and the export link is set.
    if (!links_.mapLoaded || !links_.mapLoaded() || !links_.exportToMap)
        return;
    QStringList squares;
    ErrorTrap trap(QStringLiteral("frmVHF_ExportToMap"));
    // The query runs inside an ErrorTrap and its outcome is not checked, so the export goes ahead
    // with whatever squares were read.
    trap.run([&] {
        const BoundSql q = filter_.locatorQuery();
        QSqlQuery r = db_->exec(q.text, q.binds);
        while (r.next())
            squares << r.value(0).toString();
    });
    // A numeric band gets a unit, e.g. "144" becomes "144 MHz"; other band texts are used as they
    // are.
    bool numeric = false;
    filter_.bandText.toDouble(&numeric);
    const QString band = numeric ? filter_.bandText + QStringLiteral(" MHz") : filter_.bandText;
    const QString modeText = comboMode_->currentText();
    const QString mode = (modeText.startsWith(QLatin1String("ALL MODES"), Qt::CaseInsensitive) || modeText == QLatin1String("Mode"))
        ? QString()
        : modeText;
    const QString propText = comboProp_->currentText();
    const QString prop = (propText.startsWith(QLatin1String("Prop."), Qt::CaseInsensitive)
                          || propText.startsWith(QLatin1String("All Prop"), Qt::CaseInsensitive))
        ? QString()
        : propText;
    // With status Worked, band 144 and no mode or propagation, the caption reads "Quorvane Mapping
    // Grid Locators Worked on 144 MHz" followed by two spaces.
    const QString caption = QStringLiteral("Quorvane Mapping Grid Locators ") + filter_.StatusFilter + QStringLiteral(" on ")
        + band + QLatin1Char(' ') + mode + QLatin1Char(' ') + prop;
    // Mapping stays disabled through the export; button 18 calls refreshMapButton right after this
    // returns.
    if (QAction* a = button(18))
        a->setEnabled(false);
    // The busy cursor covers only the exportToMap call.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    links_.exportToMap(squares, caption);
    QApplication::restoreOverrideCursor();
}

void VhfWindow::openMwdFrame()
{
    const QString band = comboBand_->currentText();
    // A band beginning with ALL, in any case, is refused, because the MWD file covers one band.
    if (band.startsWith(QLatin1String("ALL"), Qt::CaseInsensitive)) {
        Prompter::instance().message(QStringLiteral("Select required 'Band' before attempting export"));
        return;
    }
    // A second press hides the frame, so button 17 toggles it.
    if (mwdFrame_->isVisible()) {
        mwdFrame_->hide();
        return;
    }
    const QString call = mwdCall();
    // The file name is built from the Output folder, the band and the call, and the list is
    // emptied each time the frame opens.
    txtMWDFilename_->setText(mostWantedPath(ProgramFolder::path(QStringLiteral("Output")), band, call));
    txtBandExport_->setText(band);
    txtCall_->setText(call);
    txtLocator_->setText(stationPosition().StationLocator);
    locList_->clear();
    lblNumberAdded_->setText(QStringLiteral("0"));
    mwdFrame_->show();
    layout()->activate();
}

void VhfWindow::offerSquare(const QString& square)
{
    const QPair<int, int> at = map_->cellOf(square);
    const int colour = map_->cellColour(at.first, at.second);
    // A square whose map cell is Red or LightRed needs the operator's confirmation; any other
    // colour is added straight away.
    if (colour == GridSquareMap::Red || colour == GridSquareMap::LightRed) {
        if (Prompter::instance().message(QStringLiteral("Locator Grid ") + square + QStringLiteral(" has been worked before\r\n"
                                                                                                   "Do you still want to add to MWD List?"),
                                         QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
    }
    AddtoList(square);
}

void VhfWindow::AddtoList(const QString& square)
{
    // A square already in the list is skipped silently.
    if (mostWantedHas(mwdSquares(), square))
        return;
    const int km = distanceTo(square);
    lblDistance_->setText(QString::number(km));
    bool ok = false;
    // Only the land radius is checked, with a comma read as the decimal point, e.g. "1500,5" gives
    // 1500.5; a value that is not a number brings a warning and the square is not added.
    const double radius = txtRadiusLand_->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) {
        Prompter::instance().message(QStringLiteral("DX Radius Land must be a distance in km: ") + txtRadiusLand_->text(),
                                     QStringLiteral("MWD"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // A square farther away than the radius needs confirmation; one at exactly the radius is added
    // without asking.
    if (radius < km
        && Prompter::instance().message(square + QStringLiteral(" @ ") + QString::number(km)
                                            + QStringLiteral(" km is ouside criteria distance\r\n"
                                                             "Do you still wish to add to MWD list?"),
                                        QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    // Squares are stored upper-cased, which is the form mwdSquares returns.
    locList_->addItem(square.toUpper());
    lblNumberAdded_->setText(QString::number(locList_->count()));
}

void VhfWindow::GenerateMWD()
{
    MostWantedHead head;
    head.programVersion = GetProgramVersion(false);
    // The header takes the operator's callsign and the band combo's current text, not the values
    // shown in txtCall and txtBandExport.
    head.call = userConfig().identity.OperatorCallsign;
    head.mailAddress = txtEmail_->text();
    head.locator = stationPosition().StationLocator;
    head.date = QDate::currentDate();
    head.band = comboBand_->currentText();
    head.radiusLand = txtRadiusLand_->text();
    head.radiusSea = txtRadiusSea_->text();
    head.radiusDXCC = txtRadiusDXCC_->text();
    QString error;
    // On a write failure the error is raised as QvError 75 inside an ErrorTrap and then shown to
    // the operator; success shows "Done".
    if (!writeMostWanted(txtMWDFilename_->text(), mostWantedText(head, mwdSquares()), &error)) {
        ErrorTrap trap(QStringLiteral("frmVHF_Sub_GenerateMWD"));
        trap.run([&] { throw QvError(75, error); });
        Prompter::instance().message(QStringLiteral("Error Generating MWD: 75 - ") + error, QStringLiteral("MWD"),
                                     QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    Prompter::instance().message(QStringLiteral("Done"));
}

} // namespace qv
