/*
 * Builds and drives one award register window from an AwardWindowKind: a wrapping toolbar of view
 * and tool buttons, band and mode boxes (plus a continent box for some kinds), a list grid and a
 * worked grid over two AwardGridModel objects, and two count labels. The kind's fields decide
 * layout, editability and what clicks do, while a filter object made by the kind holds the view
 * state that the box and header handlers change before the grids are rebuilt. Data, view and
 * deletion steps fork on entities() into the entity or the reference paths. open must find the
 * register file before anything reads it through db.
 */
#include "awards/AwardWindow.h"

#include "awards/AwardCommands.h"
#include "awards/AwardRegister.h"
#include "awards/EntityChart.h"
#include "awards/windows/RegisterGridOutput.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/FlowLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "platform/Twips.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// The filter is made by the kind in the initializer list, so build can connect the boxes and
// headers to it.
AwardWindow::AwardWindow(const AwardWindowKind& kind, EntryCore* entry, QWidget* parent)
    : QWidget(parent), kind_(kind), entry_(entry), filter_(kind.newFilter(kind))
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    list_ = new AwardGridModel(kind.listTable, this);
    worked_ = new AwardGridModel(kind.workedTable, this);
    // Entity windows check list and worked cells with the entity rules. Other registers get a
    // read-only list and a worked-cell check by field name.
    if (entities()) {
        list_->setCellCheck([&k = kind_](int col, const QString& t, const QVariant& old) { return checkListCell(k, col, t, old); });
        worked_->setCellCheck([this](int col, const QString& t, const QVariant& old) {
            // A date the cell cannot read keeps the old one, and the operator is told why.
            if (worked_->fieldNames().value(col).compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0
                && !t.trimmed().isEmpty() && !workedCellDate(t).isValid())
                Prompter::instance().message(workedDateRefusal(t), kind_.caption, QMessageBox::Ok, QMessageBox::Warning);
            // The warning only explains; checkWorkedCell still decides what the cell gets.
            return checkWorkedCell(col, t, old);
        });
    } else {
        list_->setEditable(false);
        // Dashed references follow continentBox in both grids.
        list_->setDashedReferences(kind.continentBox);
        worked_->setDashedReferences(kind.continentBox);
        worked_->setCellCheck([this](int col, const QString& t, const QVariant& old) {
            return registerWorkedCell(kind_, worked_->fieldNames().value(col), t, old);
        });
    }
    // workedEditable is applied after either branch, so it alone decides whether the worked grid
    // takes edits.
    worked_->setEditable(kind.workedEditable);
    // build comes last because it puts both models into the grids.
    build();
}

AwardWindow::~AwardWindow()
{
    // A box that loses the focus while the window goes would refresh grids
    // that are gone already.
    for (QComboBox* box : {band_, mode_, continent_})
        if (box)
            box->disconnect(this);
}

// Looks the action up by the object name that buildToolbar gave it, and returns null when the kind
// has no such button.
QAction* AwardWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

QToolButton* AwardWindow::buttonWidget(int n) const
{
    // A null action matches no widget, so a missing button also gives null.
    QAction* a = button(n);
    for (QToolButton* b : toolbar_->findChildren<QToolButton*>())
        if (a && b->defaultAction() == a)
            return b;
    return nullptr;
}

void AwardWindow::buildToolbar()
{
    // The buttons wrap onto a second line in a narrow window: every view and
    // every export stays one click away, none waits behind an overflow arrow.
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    auto* flow = new FlowLayout(toolbar_);
    struct Def {
        int number;
        const char* tip;
        const char* text;
    };
    QList<Def> defs;
    // Views and tools come from two lists. Sorting by number merges them into one numbered order,
    // so a tool 7 stands between views 6 and 8.
    for (const AwardWindowKind::View& v : kind_.views)
        defs << Def{v.button, v.tip, v.text};
    for (const AwardWindowKind::ToolButton& t : kind_.tools)
        defs << Def{t.button, t.tip, t.text};
    std::sort(defs.begin(), defs.end(), [](const Def& a, const Def& b) { return a.number < b.number; });
    for (const Def& d : defs) {
        // A separator line goes before each button whose number the kind lists.
        if (kind_.separatorsBefore.contains(d.number)) {
            auto* line = new QFrame(toolbar_);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            flow->addWidget(line);
        }
        auto* a = new QAction(QString::fromLatin1(d.text), this);
        // button() and buttonWidget() search for this name.
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.number));
        a->setToolTip(QString::fromLatin1(d.tip));
        // The number is captured by value, so each action calls Toolbar1_ButtonClick with its own
        // number.
        connect(a, &QAction::triggered, this, [this, n = d.number] { Toolbar1_ButtonClick(n); });
        auto* b = new QToolButton(toolbar_);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        flow->addWidget(b);
        buttons_ << a;
    }
}

void AwardWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    buildToolbar();
    auto* top = new QHBoxLayout;
    // The buttons take the window's width; the filter boxes stand on the
    // line below them.
    layout->addWidget(toolbar_);
    // Each filter box is editable and sits on the line below the buttons; compact kinds skip the
    // nine-character minimum.
    const auto box = [&](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEditable(true);
        if (!kind_.compactLayout)
            b->setMinimumContentsLength(9);
        top->addWidget(b);
        return b;
    };
    // continent_ stays null without continentBox, which the destructor's null check allows for.
    if (kind_.continentBox)
        continent_ = box("ComboContinent");
    band_ = box("ComboBand");
    mode_ = box("ComboMode");
    top->addStretch(1);
    layout->addLayout(top);

    auto* grids = new QHBoxLayout;
    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("DBGrid1"));
    grid1_->setModel(list_);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid2_ = new QTableView(this);
    grid2_->setObjectName(QStringLiteral("DBGrid2"));
    grid2_->setModel(worked_);
    grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In the entity windows several rows can be chosen, so a deletion of
    // several is told it is refused.
    grid2_->setSelectionMode(entities() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grid1_->setMinimumWidth(Twips::toPixels(kind_.listMinWidth));
    grids->addWidget(grid1_, 0);
    // The zone panel stands between the two grids, and the worked grid takes the stretch.
    if (kind_.zonePanel) {
        auto* side = new QVBoxLayout;
        buildZonePanel(side);
        grids->addLayout(side);
    }
    grids->addWidget(grid2_, 1);
    layout->addLayout(grids, 1);
    listInfo_ = new QLabel(this);
    listInfo_->setObjectName(QString::fromLatin1(kind_.listLabelName));
    workedInfo_ = new QLabel(this);
    workedInfo_->setObjectName(QString::fromLatin1(kind_.workedLabelName));
    // Compact kinds put both count labels on one line, with the worked label taking the spare
    // width.
    if (kind_.compactLayout) {
        auto* counts = new QHBoxLayout;
        counts->addWidget(listInfo_);
        counts->addWidget(workedInfo_, 1);
        layout->addLayout(counts);
    } else {
        layout->addWidget(listInfo_);
        layout->addWidget(workedInfo_);
    }

    connect(grid2_, &QAbstractItemView::doubleClicked, this, [this] { CopyGridRow(grid2_); });
    connect(grid1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // The chart opens with column 2 and column 0 of the clicked row.
        if (kind_.listClick == AwardWindowKind::ListClick::EntityChart) {
            openEntityChart(list_->value(at.row(), 2).toString(), list_->value(at.row(), 0).toString());
        } else if (kind_.listClick == AwardWindowKind::ListClick::KeySlots) {
            // One reference's slots within the band and mode.
            referenceState().selectedKey = list_->value(at.row(), 0).toString();
            // Key is the filter the reference slot query reads with the selectedKey stored just
            // above, so the key must be stored before Getdata.
            Getdata(QStringLiteral("Key"));
            listInfo_->setText(kind_.exportTitle + QLatin1Char(' ') + referenceState().selectedKey + QStringLiteral("  ")
                               + list_->value(at.row(), 1).toString());
        }
    });
    connect(band_, &QComboBox::textActivated, this, [this](const QString& t) {
        // The filter changes first, and filtersChanged then rebuilds the grids from it.
        filter_->chooseBand(t);
        filtersChanged();
    });
    connect(mode_, &QComboBox::textActivated, this, [this](const QString& t) {
        filter_->chooseMode(t);
        filtersChanged();
    });
    connect(grid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Only a known column reruns the list, with the filter's current list view; the worked
        // header likewise reruns the current worked view.
        if (filter_->sortList(list_->fieldNames().value(section)))
            showList(filter_->listView());
    });
    connect(grid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (filter_->sortWorked(worked_->fieldNames().value(section)))
            Getdata(filter_->workedView());
    });
    // Delete on the worked grid deletes its current slot.
    grid2_->installEventFilter(this);
    if (entities())
        connectEntityGrids();
    else
        connectReferenceGrids();
    // The kind's design size is in twips and is converted to pixels.
    resize(Twips::toPixels(kind_.designWidth), Twips::toPixels(kind_.designHeight));
}

DatabasePtr AwardWindow::db()
{
    // Each call opens the register at path_, which open sets.
    return Database::open(path_);
}

bool AwardWindow::open()
{
    // An empty path means no register file was found, so the message names the log folder and the
    // window reads nothing.
    path_ = awardRegisterPath(kind_.file);
    if (path_.isEmpty()) {
        Prompter::instance().message(kind_.file + QStringLiteral(" database file not available in path ")
                                     + ProgramFolder::shown(QStringLiteral("Logs/") + logContext().LogFolderName));
        return false;
    }
    if (entities())
        openEntities();
    else
        openReferences();
    return true;
}

void AwardWindow::Getdata(const QString& filter)
{
    if (entities())
        entitySlots(filter);
    else
        referenceSlots(filter);
}

void AwardWindow::showList(const QString& view)
{
    if (entities()) {
        // guard_ is cleared before each fill of the entity list.
        guard_ = false;
        getcountries(view);
    } else {
        getList(view);
    }
}

QString AwardWindow::workedErrorText(int number) const
{
    // A damaged file fails both grids alike: its number stands once, under the list.
    if (number == JetError::UnrecognizedFormat)
        return QString();
    return QStringLiteral("Error: ") + QString::number(number);
}

QString AwardWindow::listErrorText(int number, const QString& description) const
{
    if (number == JetError::UnrecognizedFormat)
        return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" - ") + registerDamagedWords(path_);
    // The description is added only when one is given.
    return QStringLiteral("Error: ") + QString::number(number)
        + (description.isEmpty() ? QString() : QStringLiteral(" - ") + description);
}

void AwardWindow::tellGridError(int number)
{
    // Only the too-few-parameters and unrecognized-format errors have texts, both from the kind.
    // Any other number, or a kind without that text, gets no message and is not recorded.
    const QString& text = number == JetError::TooFewParameters     ? kind_.oldLayoutText
                          : number == JetError::UnrecognizedFormat ? kind_.corruptText
                                                                   : QString();
    // Each number is told once per window, so a grid rebuilt many times over the same file warns
    // only once.
    if (text.isEmpty() || toldGridErrors_.contains(number))
        return;
    toldGridErrors_.insert(number);
    Prompter::instance().message(text);
}

void AwardWindow::fillBoxes()
{
    // The entry window's bands and modes.
    userConfig().DecimalComma = QLocale().toString(1.1).at(1) == QLatin1Char(',');
    // DecimalComma, set just above from the locale's way of writing 1.1 (for example 1,1 sets it),
    // lives in the shared userConfig and so holds program-wide.
    band_->addItem(kind_.allBands);
    // Each band item is copied and given that decimal sign, so 1.8 becomes 1,8 under a comma
    // locale.
    for (QString b : userConfig().lists.BandList.items) {
        if (userConfig().DecimalComma)
            b.replace(QLatin1Char('.'), QLatin1Char(','));
        else
            b.replace(QLatin1Char(','), QLatin1Char('.'));
        band_->addItem(b);
    }
    mode_->addItem(kind_.allModes);
    // The DIGI MODES group comes right after the all-modes item, and only for kinds with a mode
    // group.
    if (kind_.modeGroup)
        mode_->addItem(QStringLiteral("DIGI MODES"));
    mode_->addItems(userConfig().lists.ModeList.items);
    // No item is selected and the kind's prompt text stands in the edit field, so textActivated
    // fires only when the user picks or enters a value.
    band_->setCurrentIndex(-1);
    band_->setEditText(kind_.bandBoxText);
    mode_->setCurrentIndex(-1);
    mode_->setEditText(kind_.modeBoxText);
}

void AwardWindow::Toolbar1_ButtonClick(int n)
{
    // The handler runs inside a trap named after the window and the button number.
    ErrorTrap trap(kind_.objectName + QStringLiteral("_CL_Toolbar ") + QString::number(n));
    trap.run([&] {
        // A kind with a lastKeyAfterButton stores it as its last key on every click, before the
        // tool or view runs.
        if (!kind_.lastKeyAfterButton.isEmpty())
            kind_.lastKey() = kind_.lastKeyAfterButton;
        // Reference windows reset the list's background on each click.
        if (!entities())
            list_->setBackground(kind_.background);
        // Tools are matched first, so a number listed as both a tool and a view runs the tool
        // only.
        for (const AwardWindowKind::ToolButton& t : kind_.tools)
            if (t.button == n) {
                runTool(t.tool);
                return;
            }
        if (entities())
            entityView(n);
        else
            referenceView(n);
    });
}

void AwardWindow::runTool(AwardWindowKind::Tool tool)
{
    using T = AwardWindowKind::Tool;
    switch (tool) {
    case T::FindQso:
        findQso();
        return;
    case T::AddSlot:
        startAdding();
        return;
    case T::ExportAdif:
        exportAdif();
        return;
    case T::ExportText:
        exportText();
        return;
    case T::ExportUpf:
        exportUpf();
        return;
    case T::Print:
        printGrids();
        return;
    case T::UpdateList:
        updateList();
        return;
    }
}

void AwardWindow::findQso()
{
    // Nothing is looked up when no cell is selected or the selection is on the new-row line.
    const QModelIndex cur = grid2_->currentIndex();
    if (!cur.isValid() || worked_->isNewRowLine(cur.row()))
        return;
    const QString call = worked_->value(cur.row(), 1).toString();
    // The date is the first ten characters of column 2 read as ISO, so a value with a time part
    // still gives the day.
    const QDate date = QDate::fromString(worked_->value(cur.row(), 2).toString().left(10), Qt::ISODate);
    if (call.isEmpty() || !date.isValid())
        return;
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    QVector<GridSql> criteria;
    // With findByBandAndMode, a criterion on call, day, band (column 3) and mode (column 4) is
    // listed before the call-and-day one.
    if (kind_.findByBandAndMode)
        criteria << GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ? AND Band = ? AND jet_like(Mode, ?)"),
                            {call, day, worked_->value(cur.row(), 3), worked_->value(cur.row(), 4)}};
    criteria << GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"), {call, day}};
    // The window returns to normal size only when findQsoInLog reports a find.
    if (findQsoInLog(entry_, criteria))
        showNormal();
}

void AwardWindow::exportText()
{
    const QString& title = kind_.exportQuestionTitle;
    // Yes exports the worked grid. No goes on to the kind's list question, and a kind without one
    // exports nothing.
    const bool worked = askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), title) == QMessageBox::Yes;
    if (!worked && (kind_.exportListQuestion.isEmpty() || askYesNo(kind_.exportListQuestion, title) != QMessageBox::Yes))
        return;
    writeRegisterGridText(worked ? grid2_ : grid1_, (worked ? worked_ : list_)->recordCount(), kind_.exportTitle);
    // After a worked export, entity windows also write their counts.
    if (worked && entities())
        writeCounts();
}

void AwardWindow::printGrids()
{
    const QString prompt = startupValues().PrintPromptText;
    const QString name = kind_.exportTitle;
    QTableView* grid = nullptr;
    // As with export, the worked grid is offered first, and the list only when the kind gives
    // wording for it.
    if (askYesNo(QStringLiteral("PRINT ") + name + QLatin1Char(' ') + prompt + kind_.printWorkedSuffix,
                 QStringLiteral("PRINTING"))
        == QMessageBox::Yes)
        grid = grid2_;
    else if (!kind_.printListWords.isEmpty()
             && askYesNo(QStringLiteral("PRINT ") + name + kind_.printListWords + prompt, QStringLiteral("PRINTING"))
                 == QMessageBox::Yes)
        grid = grid1_;
    if (!grid)
        return;
    // The heading names the register and the operator's callsign from the user settings.
    const QString heading = QStringLiteral("Quorvane ") + name + QStringLiteral(" Database of ")
        + userConfig().identity.OperatorCallsign;
    printRegisterGridRows(this, grid, (grid == grid2_ ? worked_ : list_)->recordCount(), name, heading);
    if (grid == grid2_ && entities())
        writeCounts();
}

void AwardWindow::deleteSlot()
{
    if (entities())
        deleteEntitySlot();
    else
        deleteReferenceSlot();
}

bool AwardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete on the worked grid is consumed here, so the grid never handles that key itself.
        if (watched == grid2_ && key->key() == Qt::Key_Delete) {
            deleteSlot();
            return true;
        }
        // The zone panel: Enter moves on; the zone takes digits only.
        if (watched == text_[0] && !key->text().isEmpty() && key->key() != Qt::Key_Backspace
            && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Tab
            && !key->text().at(0).isDigit())
            return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && panel_ && panel_->isAncestorOf(qobject_cast<QWidget*>(watched))) {
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && (watched == grid1_->viewport() || watched == grid2_->viewport()))
        return true; // the menu comes from the button press below
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QTableView* grid = watched == grid1_->viewport() ? grid1_ : watched == grid2_->viewport() ? grid2_ : nullptr;
        // A right press on either grid opens the menu at the pressed point.
        if (grid && mouse->button() == Qt::RightButton) {
            popUpAt(grid, mouse->position().toPoint());
            return true;
        }
        // A left press on the worked grid of a kind with new rows records the column in
        // currentColumn_.
        if (grid == grid2_ && mouse->button() == Qt::LeftButton && kind_.workedNewRows) {
            const QModelIndex at = grid2_->indexAt(mouse->position().toPoint());
            if (at.isValid())
                currentColumn_ = at.column();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AwardWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the kind's help page.
    if (event->key() == Qt::Key_F1) {
        getHelp(kind_.helpPage);
        return;
    }
    // Delete is also caught here when the worked grid has focus.
    if (event->key() == Qt::Key_Delete && grid2_->hasFocus()) {
        deleteSlot();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AwardWindow::closeEvent(QCloseEvent* event)
{
    // A row left typed on the new-row line is stored as the grid would on leaving it.
    if (kind_.workedNewRows)
        worked_->submitNewRow();
    QWidget::closeEvent(event);
    // unloaded is sent only when the close went through.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
