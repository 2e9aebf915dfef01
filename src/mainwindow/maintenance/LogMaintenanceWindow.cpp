/*
 * Checks one field of the log at a time and offers repairs for the QSOs that fail. Each toolbar
 * action sets field_ and calls checklog, which asks LogChecks for a Result and passes it to
 * showResult; showResult fills the grid, the counts and the error and remedy labels, and shows
 * only the repair controls the Result offers. Moving the grid's current row runs rowChanged, which
 * copies the row's field value into rText_ and, for Callsign, narrows the error and remedy texts.
 * Each repair button first asks the operator, then runs its change through repair, which logs and
 * reports a QvError and re-runs checklog on field_ in every case. checks_ stays empty when the log
 * could not be opened, and checklog then only says so.
 */
#include "mainwindow/maintenance/LogMaintenanceWindow.h"

#include "logdb/StoredQso.h"

#include "convert/SystemHelp.h"
#include "logdb/EntityResolver.h"
#include "mainwindow/maintenance/FoundQsosModel.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {
// A named label that wraps its text, used for the info, error, remedy and notice texts, which can
// be longer than the panel's fixed width.
QLabel* wrapped(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton* pushButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A named line edit; the read-only ones only display values (the two counts and rText_), the
// others take input for a bulk repair.
QLineEdit* box(const QString& name, QWidget* parent, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}
} // namespace

LogMaintenanceWindow::LogMaintenanceWindow(const QString& logPath, const QString& logTable,
                                           std::shared_ptr<EntityResolver> entities, QWidget* parent)
    : QWidget(parent), entities_(std::move(entities))
{
    setObjectName(QStringLiteral("frmLogMaintenance"));
    setWindowTitle(QStringLiteral("Log Maintenance"));

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Actions are numbered from 1 in the order LogChecks::fields() gives them, so the names run
    // Toolbar1_Button1, Toolbar1_Button2, and so on.
    int n = 1;
    for (const QString& field : LogChecks::fields()) {
        QAction* a = toolbar->addAction(field);
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n++));
        // The field is captured by value so each action keeps its own name; field_ is set before
        // the check so that later repairs and rowChanged refer to this field.
        connect(a, &QAction::triggered, this, [this, field] {
            field_ = field;
            checklog(field);
        });
    }

    // The texts and buttons of the check, left of the grid.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel"));
    txtTotal_ = box(QStringLiteral("txtTotal"), panel, true);
    txtTotal_->setText(QStringLiteral("0"));
    txtErrorsdetected_ = box(QStringLiteral("txtErrorsdetected"), panel, true);
    txtErrorsdetected_->setText(QStringLiteral("0"));
    auto* counts = new QFormLayout;
    auto* totalLabel = new QLabel(QStringLiteral("QSOs in Log"), panel);
    totalLabel->setObjectName(QStringLiteral("lblTotal"));
    auto* errorsLabel = new QLabel(QStringLiteral("Errors detected"), panel);
    errorsLabel->setObjectName(QStringLiteral("lblErrorsdetected"));
    counts->addRow(totalLabel, txtTotal_);
    counts->addRow(errorsLabel, txtErrorsdetected_);
    lblInfo_ = wrapped(QStringLiteral("lblInfo"), QStringLiteral("Errors Detected in Callsign"), panel);
    lblError_ = wrapped(QStringLiteral("lblError"), QStringLiteral("Error:"), panel);
    lblRemedy_ = wrapped(QStringLiteral("lblRemedy"), QStringLiteral("Remedy:"), panel);
    rText_ = box(QStringLiteral("rText"), panel, true);
    Command2_ = pushButton(QStringLiteral("Command2"), QStringLiteral("Correct this error"), panel);
    Command1_ = pushButton(QStringLiteral("Command1"), QStringLiteral("Update all Blank ETime with STime +"), panel);
    // Editable, and starts at 1; Command1_Click accepts only whole numbers from 0 to 60 here and
    // puts 1 back otherwise.
    txtMin_ = box(QStringLiteral("txtMin"), panel);
    txtMin_->setText(QStringLiteral("1"));
    lblMin_ = new QLabel(QStringLiteral("Min."), panel);
    lblMin_->setObjectName(QStringLiteral("lblMin"));
    Command3_ = pushButton(QStringLiteral("Command3"), QStringLiteral("BULK update empty Mode Field"), panel);
    txtMode_ = box(QStringLiteral("txtMode"), panel);
    // Mode input is capped at 10 characters and PWR input at 4, the same lengths CheckFieldLength
    // gives for Mode and Pwr.
    txtMode_->setMaxLength(10);
    Command4_ = pushButton(QStringLiteral("Command4"), QStringLiteral("BULK update empty PWR field"), panel);
    txtPWR_ = box(QStringLiteral("txtPWR"), panel);
    txtPWR_->setMaxLength(4);
    // Each bulk value box is named and stands beside its name above its
    // button, so neither reads as belonging to the button below it.
    lblMode_ = new QLabel(QStringLiteral("Mode:"), panel);
    lblMode_->setObjectName(QStringLiteral("lblMode"));
    lblMode_->setBuddy(txtMode_);
    lblPWR_ = new QLabel(QStringLiteral("PWR:"), panel);
    lblPWR_->setObjectName(QStringLiteral("lblPWR"));
    lblPWR_->setBuddy(txtPWR_);
    Command5_ = pushButton(QStringLiteral("Command5"), QStringLiteral("Repair QSLIN field"), panel);
    Command6_ = pushButton(QStringLiteral("Command6"), QStringLiteral("Repair QSLOUT field"), panel);
    Command7_ = pushButton(QStringLiteral("Command7"), QStringLiteral("Bulk Update DXCC Entity Codes"), panel);
    auto* notice = wrapped(QStringLiteral("Label2"),
                           QStringLiteral("    I  M  P  O  R  T  A  N  T    BACK-UP LOG BEFORE STARTING MAINTENANCE N.B. "
                                          "NOT ALL ERRORS HAVE ANY SIGNIFICANCE. RE-LOAD LOG AFTER MAINTENANCE "),
                           panel);

    auto* minutes = new QHBoxLayout;
    minutes->addWidget(txtMin_);
    minutes->addWidget(lblMin_);
    auto* column = new QVBoxLayout(panel);
    column->addLayout(counts);
    column->addWidget(lblInfo_);
    column->addWidget(lblError_);
    column->addWidget(lblRemedy_);
    column->addWidget(rText_);
    column->addWidget(Command2_);
    column->addWidget(Command1_);
    column->addLayout(minutes);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(lblMode_);
    modeRow->addWidget(txtMode_, 1);
    column->addLayout(modeRow);
    column->addWidget(Command3_);
    auto* pwrRow = new QHBoxLayout;
    pwrRow->addWidget(lblPWR_);
    pwrRow->addWidget(txtPWR_, 1);
    column->addLayout(pwrRow);
    column->addWidget(Command4_);
    column->addWidget(Command5_);
    column->addWidget(Command6_);
    column->addWidget(Command7_);
    column->addStretch(1);
    column->addWidget(notice);
    // The panel scrolls vertically inside a fixed width with no horizontal bar, so the wrapping
    // labels grow downward; the grid, with stretch 1, takes the rest of the width.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(Twips::toPixels(3800));

    model_ = new FoundQsosModel(this);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setModel(model_);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lambda reaches this selection model, so any change of the current row, by mouse, keys or
    // showResult's setCurrentIndex, refreshes rText_ and the callsign texts.
    connect(DBGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });

    auto* body = new QHBoxLayout;
    body->addWidget(scroll);
    body->addWidget(DBGrid1_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    resize(Twips::toPixels(15000), Twips::toPixels(8400));

    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5_, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6_, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7_, &QPushButton::clicked, this, [this] { Command7_Click(); });

    // All repair controls are hidden before the first check. A failure to open the log is only
    // logged and leaves checks_ empty, which the checklog call below then reports as "No QSOs in
    // Log".
    setDefaultDisplay();
    try {
        checks_ = std::make_unique<LogChecks>(Database::open(logPath), logTable);
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLogMaintenance_Load"), e.number(), e.description());
    }
    // The first check runs on field_'s starting value, Callsign.
    checklog(field_);
}

LogMaintenanceWindow::~LogMaintenanceWindow()
{
    // The grid's rows are read through the checks, which go first.
    model_->clear();
}

// Hides every repair button, value box and label, plus rText_, and empties the error and remedy
// texts; lblInfo_ and the two counts are left alone, so callers set those themselves.
void LogMaintenanceWindow::setDefaultDisplay()
{
    for (QWidget* w : std::initializer_list<QWidget*>{rText_, lblMode_, txtMode_, lblPWR_, txtPWR_, txtMin_, lblMin_, Command1_, Command2_,
                                                      Command3_, Command4_, Command5_, Command6_, Command7_})
        w->hide();
    lblError_->clear();
    lblRemedy_->clear();
}

void LogMaintenanceWindow::showResult(const LogChecks::Result& r)
{
    // The checked field's column is looked up by exact name first, then case-insensitively, so
    // field "Callsign" also finds a column "CALLSIGN"; it stays -1 when no column matches.
    fieldColumn_ = int(r.columns.indexOf(r.field));
    for (int i = 0; i < r.columns.size() && fieldColumn_ < 0; ++i)
        if (r.columns.at(i).compare(r.field, Qt::CaseInsensitive) == 0)
            fieldColumn_ = i;
    // The grid reads the rows it shows (the checks read only which QSOs).
    model_->setFound(r.columns, r.qsos, [checks = checks_.get()](const QList<qint64>& qsos) { return checks->rowsOf(qsos); });
    // Column widths are recomputed for each new result, since the columns and their values change
    // with the field checked.
    DBGrid1_->resizeColumnsToContents();
    // The errors count is the number of QSOs the check found, shown even when it is zero.
    txtErrorsdetected_->setText(QString::number(r.qsos.size()));
    // Kept in the same order as the grid rows; rowChanged looks a reason up by row number.
    reasons_ = r.reasons;
    // With nothing found, only the info text is shown and every repair control stays hidden.
    if (r.qsos.isEmpty()) {
        setDefaultDisplay();
        lblInfo_->setText(r.info);
        return;
    }
    lblInfo_->setText(r.info);
    lblError_->setText(r.error);
    lblRemedy_->setText(r.remedy);
    lblError_->show();
    lblRemedy_->show();
    rText_->show();
    // Command2_ is relabelled DELETE here; Command2_Click acts only while its text is exactly
    // DELETE, so the label also serves as its guard.
    Command2_->setText(QStringLiteral("DELETE"));
    Command2_->setVisible(r.offerDelete);
    for (QWidget* w : std::initializer_list<QWidget*>{Command1_, txtMin_, lblMin_})
        w->setVisible(r.offerETime);
    Command3_->setVisible(r.offerMode);
    lblMode_->setVisible(r.offerMode);
    txtMode_->setVisible(r.offerMode);
    Command4_->setVisible(r.offerPwr);
    lblPWR_->setVisible(r.offerPwr);
    txtPWR_->setVisible(r.offerPwr);
    Command5_->setVisible(r.offerQslIn);
    Command6_->setVisible(r.offerQslOut);
    // The entity-code repair needs both the check's offer and a resolver given to the constructor.
    Command7_->setVisible(r.offerCodes && entities_);
    // The first row is made current and rowChanged is also called directly, so the first row's
    // texts appear even when setting the index raises no row change.
    DBGrid1_->setCurrentIndex(model_->index(0, 0));
    rowChanged();
}

void LogMaintenanceWindow::checklog(const QString& field)
{
    // The count and Command7_ are reset before the check, so neither keeps a stale value when the
    // check fails or finds nothing.
    txtErrorsdetected_->setText(QStringLiteral("0"));
    Command7_->hide();
    // No checks_ means the constructor could not open the log.
    if (!checks_) {
        lblError_->setText(QStringLiteral("No QSOs in Log"));
        lblError_->show();
        return;
    }
    try {
        const LogChecks::Result r = checks_->check(field);
        // On an empty log the grid is emptied and only the error is shown; txtTotal_ keeps its
        // last value.
        if (r.emptyLog) {
            model_->clear();
            lblError_->setText(r.error);
            lblError_->show();
            return;
        }
        // The total is written before any further branch, so it is current whether or not
        // maintenance is available for this field.
        txtTotal_->setText(QString::number(r.total));
        setDefaultDisplay();
        // A field the checks have no maintenance for empties the grid and tells the operator,
        // leaving the panel at its default display.
        if (!r.available) {
            model_->clear();
            Prompter::instance().message(QStringLiteral("No maintenance available for ") + field + QStringLiteral(" field"));
            return;
        }
        showResult(r);
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLogMaintenance_checklog"), e.number(), e.description());
        Prompter::instance().message(QStringLiteral("LOG MAINTENANCE ERROR ") + QString::number(e.number())
                                         + QStringLiteral(" : ") + e.description(),
                                     QStringLiteral("Log Maintenance"), QMessageBox::Ok, QMessageBox::Warning);
    }
}

void LogMaintenanceWindow::rowChanged()
{
    // The row is -1 when the grid has no current index, and the guard below also covers a row past
    // the model's end.
    const int row = DBGrid1_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount())
        return;
    // The value as the grid shows it (a frequency whole).
    const QString value = model_->index(row, fieldColumn_).data().toString();
    rText_->setText(value);
    // Only Callsign gets per-row error texts; for other fields the texts showResult set stay as
    // they are.
    if (field_.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) != 0)
        return;
    // The rule's words for the call, unless a test below names its fault.
    lblError_->setText(reasons_.value(row));
    lblRemedy_->clear();
    // Each test is evaluated on the value up front; the loop below only picks which texts to show.
    struct Test {
        bool hit;
        const char* error;
        const char* remedy;
    } tests[] = {
        {value.contains(QLatin1Char('?')), "This Callsign contains a '?'", "Delete QSO or edit callsign"},
        {value.contains(QLatin1Char(' ')), "This Callsign contains a space character", "Remove space character"},
        {value.size() < 3, "This Callsign does not appear to valid - too short", "Delete QSO or edit callsign"},
        {value.isEmpty(), "No Callsign entered into this field", "Delete QSO"},
        {value.contains(QLatin1Char('\\')), "This Callsign contains an incorrect character",
         "Replace invalid '\\' with '/' character"},
        {value.startsWith(QLatin1Char('0')), "This Callsign's first character is '0'(Zero)",
         "Replace with correct 'O' character?"},
    };
    // Every test is run in order and each hit overwrites the texts, so the last hit wins: an empty
    // value hits both "too short" and "No Callsign entered" and shows the latter, while "A?" hits
    // '?' and "too short" and shows "too short".
    for (const Test& t : tests)
        if (t.hit) {
            lblError_->setText(QString::fromLatin1(t.error));
            lblRemedy_->setText(QString::fromLatin1(t.remedy));
        }
}

// True only when the button the operator pressed equals yes; any other answer counts as a refusal.
bool LogMaintenanceWindow::confirm(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton yes)
{
    return Prompter::instance().message(text, QStringLiteral("Log Maintenance"), buttons, QMessageBox::Question) == yes;
}

// The body runs inside the try; the wait cursor is restored on both paths before any message box
// appears. done is true only when the body returned normally.
bool LogMaintenanceWindow::repair(const QString& label, const std::function<void()>& body)
{
    bool done = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        body();
        QApplication::restoreOverrideCursor();
        done = true;
    } catch (const QvError& e) {
        QApplication::restoreOverrideCursor();
        ErrorLog(QStringLiteral("frmLogMaintenance_") + label, e.number(), e.description());
        Prompter::instance().message(QStringLiteral("LOG MAINTENANCE ERROR ") + QString::number(e.number()) + QStringLiteral(" : ")
                                         + e.description() + QStringLiteral("\r\nNo QSO was changed."),
                                     QStringLiteral("Log Maintenance"), QMessageBox::Ok, QMessageBox::Warning);
    }
    // The check is re-run after success and failure alike, so the grid and counts match the log as
    // it now stands.
    checklog(field_);
    return done;
}

void LogMaintenanceWindow::tellChanged(const QString& field, int changed, const QStringList& refused, const QString& heading)
{
    // A heading, when given, goes on its own line before the message.
    const QString lead = heading.isEmpty() ? QString() : heading + QStringLiteral("\r\n");
    const QString left = BulkEditRefusedText(changed, refused);
    // When BulkEditRefusedText gives any text, that warning replaces the plain count of changed
    // QSOs.
    if (!left.isEmpty())
        Prompter::instance().message(lead + left, QStringLiteral("Log Maintenance"), QMessageBox::Ok, QMessageBox::Warning);
    else
        Prompter::instance().message(lead + LogChecks::changedText(field, changed), QStringLiteral("Log Maintenance"),
                                     QMessageBox::Ok, QMessageBox::Information);
}

void LogMaintenanceWindow::Command1_Click()
{
    bool ok = false;
    // The trimmed text must be a whole number: " 5 " gives 5, while "5.5" or an empty box fails.
    const int minutes = txtMin_->text().trimmed().toInt(&ok);
    // 0 and 60 are both accepted; anything outside, or not a number, restores the default of 1
    // without asking anything further.
    if (!ok || minutes < 0 || minutes > 60) {
        Prompter::instance().message(QStringLiteral("Only values between 0 and 60"));
        txtMin_->setText(QStringLiteral("1"));
        return;
    }
    // Both prompts must be accepted, the first with Yes and the second with Ok; declining either
    // leaves the log untouched.
    if (!confirm(QStringLiteral("Update the ETime Field with STime value + ") + QString::number(minutes)
                     + QStringLiteral(" Minute(s)?"),
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes))
        return;
    if (!confirm(QStringLiteral("ETime Field has no significance for Quorvane\r\nOnly fill this field if you really require it!"),
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return;
    QStringList refused;
    int changed = 0;
    // changed and refused are filled inside the body by reference; tellChanged runs only when
    // repair reports success.
    if (repair(QStringLiteral("ETime"), [&] { changed = checks_->fillETime(minutes, &refused); }))
        tellChanged(QStringLiteral("ETime"), changed, refused);
}

void LogMaintenanceWindow::Command2_Click()
{
    const int row = DBGrid1_->currentIndex().row();
    // A negative QSO number is treated below as no QSO to delete.
    const qint64 qsoNo = model_->qsoNo(row);
    if (Command2_->text() != QLatin1String("DELETE") || qsoNo < 0)
        return;
    // After the delete, repair re-runs the check, so the QSO drops out of the grid.
    repair(QStringLiteral("Delete"), [&] { checks_->deleteQso(qsoNo); });
}

void LogMaintenanceWindow::Command3_Click()
{
    // An empty box stops the repair before any prompt and puts the cursor there.
    if (txtMode_->text().isEmpty()) {
        Prompter::instance().message(QStringLiteral("Enter valid Mode in input box"));
        txtMode_->setFocus();
        return;
    }
    if (!confirm(QStringLiteral("BULK UPDATE empty Mode Field with Mode"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes))
        return;
    if (!confirm(QStringLiteral("Update ALL QSOs with empty mode with same value\r\nMode field should not be blank!"),
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return;
    // The value is read only after both prompts are accepted.
    const QString value = txtMode_->text();
    QStringList refused;
    int changed = 0;
    // "Mode" is both the column that fillEmpty fills and the field name tellChanged reports.
    if (repair(QStringLiteral("Mode"), [&] { changed = checks_->fillEmpty(QStringLiteral("Mode"), value, &refused); }))
        tellChanged(QStringLiteral("Mode"), changed, refused);
}

void LogMaintenanceWindow::Command4_Click()
{
    if (txtPWR_->text().isEmpty()) {
        Prompter::instance().message(QStringLiteral("Enter valid PWR value on input box"));
        txtPWR_->setFocus();
        return;
    }
    // Like Mode, two confirmations are needed, Yes and then Ok.
    if (!confirm(QStringLiteral("BULK UPDATE empty PWR Field with power in dbW or Watts"), QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::Yes))
        return;
    if (!confirm(QStringLiteral("Update ALL QSOs with empty PWR with same value\r\nPWR field can be left empty!"),
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return;
    const QString value = txtPWR_->text();
    QStringList refused;
    int changed = 0;
    if (repair(QStringLiteral("Pwr"), [&] { changed = checks_->fillEmpty(QStringLiteral("Pwr"), value, &refused); }))
        tellChanged(QStringLiteral("Pwr"), changed, refused);
}

void LogMaintenanceWindow::Command5_Click()
{
    int changed = 0;
    // repairQsl returns only a count, so no refused rows are passed on.
    if (repair(QStringLiteral("QSLIn"), [&] { changed = checks_->repairQsl(QStringLiteral("QSLIn")); }))
        tellChanged(QStringLiteral("QSLIn"), changed, {});
}

void LogMaintenanceWindow::Command6_Click()
{
    int changed = 0;
    // Same as the QSLIn repair, applied to the QSLOut field.
    if (repair(QStringLiteral("QSLOut"), [&] { changed = checks_->repairQsl(QStringLiteral("QSLOut")); }))
        tellChanged(QStringLiteral("QSLOut"), changed, {});
}

void LogMaintenanceWindow::Command7_Click()
{
    // The button is hidden without a resolver; this guard also covers a direct call.
    if (!entities_)
        return;
    QStringList refused;
    int changed = 0;
    // The heading puts "Finished Entity code updates" above the count or the warning.
    if (repair(QStringLiteral("Code"), [&] { changed = checks_->fillEntityCodes(*entities_, &refused); }))
        tellChanged(QStringLiteral("Code"), changed, refused, QStringLiteral("Finished Entity code updates"));
}

void LogMaintenanceWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page; every other key goes on to QWidget.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
