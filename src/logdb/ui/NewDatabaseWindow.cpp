/*
 * Lets the operator make new log database files and add or delete log tables inside a chosen one.
 * File1_ lists the database files; clicking one sets chosenFile_, lists its logs in List1_ and
 * opens Text2_ for a new log name. ADD is enabled only while both a name and a file are set, and
 * DELETE only while a log row is selected. Make New Database reveals the name box, and the first
 * key typed there reveals PROCEED, which calls CreateLogDatabase. A QvError is either shown as a
 * warning, or logged and shown before the window closes itself. The closed and refreshEntryLogs
 * links tell the rest of the program.
 */
#include "logdb/ui/NewDatabaseWindow.h"

#include "convert/SystemHelp.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogTables.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"
#include "platform/LineEnds.h"
#include "platform/Named.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qv {

namespace {

// Makes a label; wrapping stays off unless asked for.
QLabel* label(const QString& text, QWidget* parent, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    return l;
}

} // namespace

NewDatabaseWindow::NewDatabaseWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("NEWDB"));
    setWindowTitle(QStringLiteral("Create Empty Database, Extensions, Add and Delete LOGS"));

    // Making a database.
    auto* newDb = new QGroupBox(QStringLiteral("NEW DATABASE"), this);
    newDb->setObjectName(QStringLiteral("FrameNewDatabase"));
    Command2_ = namedButton("Command2", QStringLiteral("Make New Database"), newDb);
    Label2_ = label(QStringLiteral("New DATABASE Name"), newDb);
    Label2_->setObjectName(QStringLiteral("Label2"));
    NameDB_ = new QLineEdit(newDb);
    NameDB_->setObjectName(QStringLiteral("NameDB"));
    // The database name allows only capitals, digits and underscores; eventFilter uppercases typed
    // letters before the validator sees them.
    NameDB_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Z0-9_]*")), NameDB_));
    Label2_->setBuddy(NameDB_);
    Command3_ = namedButton("Command3", QStringLiteral("PROCEED"), newDb);
    auto* newLayout = new QVBoxLayout(newDb);
    newLayout->addWidget(label(QStringLiteral("This option makes a new LOG DATABASE and database extension, after "
                                              "making the Database, ADD a new log. "),
                               newDb, true));
    newLayout->addWidget(label(QStringLiteral("Suggest database name = your Callsign"), newDb, true));
    newLayout->addWidget(Command2_);
    newLayout->addWidget(Label2_);
    newLayout->addWidget(NameDB_);
    newLayout->addWidget(Command3_);
    newLayout->addStretch(1);
    newLayout->addWidget(label(QStringLiteral("Database files can NOT be deleted from within Quorvane, "), newDb, true));

    // Adding and deleting logs.
    auto* logs = new QGroupBox(QStringLiteral("ADD LOG") + QStringLiteral(" / ") + QStringLiteral("DELETE LOG"), this);
    logs->setObjectName(QStringLiteral("FrameLogs"));
    File1_ = new QListWidget(logs);
    File1_->setObjectName(QStringLiteral("File1"));
    List1_ = new QListWidget(logs);
    List1_->setObjectName(QStringLiteral("List1"));
    Text2_ = new QLineEdit(logs);
    Text2_->setObjectName(QStringLiteral("Text2"));
    // Log names allow letters in both cases, digits and underscores.
    Text2_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]*")), Text2_));
    Command4_ = namedButton("Command4", QStringLiteral("ADD LOG"), logs);
    Command5_ = namedButton("Command5", QStringLiteral("DELETE LOG"), logs);
    auto* grid = new QGridLayout(logs);
    grid->addWidget(label(QStringLiteral("SELECT DATABASE NAME"), logs), 0, 0);
    grid->addWidget(label(QStringLiteral("DELETE [SELECT] LOG NAME"), logs), 0, 1);
    grid->addWidget(File1_, 1, 0);
    grid->addWidget(List1_, 1, 1);
    grid->addWidget(label(QStringLiteral("New LOG Name"), logs), 2, 0);
    grid->addWidget(Text2_, 3, 0);
    grid->addWidget(Command4_, 4, 0);
    grid->addWidget(Command5_, 4, 1);

    Command1_ = namedButton("Command1", QStringLiteral("CLOSE"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Command1_);
    auto* top = new QHBoxLayout;
    top->addWidget(newDb, 2);
    top->addWidget(logs, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Before first use: the name boxes and PROCEED appear when asked for; the
    // log buttons become usable under their conditions.
    Label2_->hide();
    NameDB_->hide();
    Command3_->hide();
    Text2_->hide();
    // Text2_ stays hidden and disabled until a database file is chosen, and both log buttons start
    // disabled.
    Text2_->setEnabled(false);
    Command4_->setEnabled(false);
    Command5_->setEnabled(false);

    NameDB_->installEventFilter(this);
    Text2_->installEventFilter(this);
    connect(Command2_, &QPushButton::clicked, this, &NewDatabaseWindow::makeNewDatabase);
    connect(Command3_, &QPushButton::clicked, this, &NewDatabaseWindow::proceed);
    connect(File1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseFile(item->text()); });
    connect(List1_, &QListWidget::itemClicked, this, &NewDatabaseWindow::chooseLog);
    connect(Text2_, &QLineEdit::textChanged, this, &NewDatabaseWindow::updateAddLog);
    connect(Command4_, &QPushButton::clicked, this, &NewDatabaseWindow::addLog);
    connect(Command5_, &QPushButton::clicked, this, &NewDatabaseWindow::deleteLog);
    // Hosted in an MDI subwindow, CLOSE closes that frame; otherwise it closes the widget itself.
    connect(Command1_, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });

    // The database file list is filled once here and again after each database is made or a make
    // fails.
    fillFileList();
}

void NewDatabaseWindow::fillFileList()
{
    File1_->clear();
    File1_->addItems(logDatabaseFiles());
}

QString NewDatabaseWindow::chosenPath() const
{
    return ProgramFolder::path(QStringLiteral("Logs/") + chosenFile_);
}

bool NewDatabaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two name boxes are filtered; other events go on to the focus
    // handling below.
    if (event->type() == QEvent::KeyPress && (watched == NameDB_ || watched == Text2_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1)
            return false; // the window's help
        QString text = key->text();
        if (watched == NameDB_) {
            // Whatever key it was, the database can now be made.
            Command3_->show();
            // Uppercasing happens before the checks, so a typed a is tested as A.
            text = text.toUpper();
        }
        // Moving and editing keys (Backspace, Delete, the arrows) type nothing: they do their work.
        if (text.isEmpty() || text.at(0).category() == QChar::Other_Control)
            return false;
        // Text longer than one character, such as a composed pair, and any character
        // isLogNameCharacter rejects, are swallowed.
        if (text.size() != 1 || !isLogNameCharacter(text.at(0)))
            return true; // dropped
        // When uppercasing changed the character, the capital is inserted directly and the
        // original key is consumed: typing a puts A in the box. Otherwise the key goes on to the
        // editor.
        if (watched == NameDB_ && text != key->text()) {
            NameDB_->insert(text);
            return true;
        }
        return false;
    }
    // Focusing an empty log-name box fills in LOG.
    if (event->type() == QEvent::FocusIn && watched == Text2_ && Text2_->text().isEmpty())
        Text2_->setText(QStringLiteral("LOG"));
    return QWidget::eventFilter(watched, event);
}

void NewDatabaseWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

void NewDatabaseWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The closed link runs after the base class has handled the close event.
    if (links_.closed)
        links_.closed();
}

void NewDatabaseWindow::makeNewDatabase()
{
    Label2_->show();
    NameDB_->show();
    // This only reveals the name box; PROCEED stays hidden until a key is typed in it.
    NameDB_->setFocus();
}

void NewDatabaseWindow::proceed()
{
    // Each result is handled differently. Made and ExtendedExisting refresh the file list.
    // NameMissing refocuses the box and hides PROCEED, so another key must be typed first.
    // ChooseAnotherName refocuses and keeps PROCEED. Failed refreshes the list.
    switch (CreateLogDatabase(NameDB_->text(), false)) {
    case CreateLogDatabaseResult::Made:
    case CreateLogDatabaseResult::ExtendedExisting:
        fillFileList();
        break;
    case CreateLogDatabaseResult::NameMissing:
        NameDB_->setFocus();
        Command3_->hide();
        break;
    case CreateLogDatabaseResult::ChooseAnotherName:
        NameDB_->setFocus();
        break;
    case CreateLogDatabaseResult::Failed:
        fillFileList();
        break;
    }
}

void NewDatabaseWindow::updateAddLog()
{
    // ADD needs both a non-empty name and a chosen file.
    Command4_->setEnabled(!Text2_->text().isEmpty() && !chosenFile_.isEmpty());
}

void NewDatabaseWindow::listLogs()
{
    List1_->clear();
    List1_->addItems(logTablesOf(chosenPath()));
}

void NewDatabaseWindow::chooseFile(const QString& fileName)
{
    // The log controls are reset before listing, so a file that fails to open leaves them disabled
    // and the log list empty.
    Text2_->setEnabled(false);
    Command5_->setEnabled(false);
    List1_->clear();
    chosenFile_ = fileName;
    // ADD is rechecked against the new file with whatever name the box still holds.
    updateAddLog();
    try {
        listLogs();
    } catch (const QvError& e) {
        // The file stays listed; nothing else in the window changes.
        Prompter::instance().message(fileName + QStringLiteral(" CAN NOT BE OPENED AS A LOG DATABASE") + kCr
                                         + QStringLiteral("Error # ") + QString::number(int(e.number()))
                                         + QStringLiteral(" : ") + e.description(),
                                     QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    Text2_->show();
    Text2_->setEnabled(true);
    // After clear, setFocus on a box that did not have focus makes eventFilter fill LOG. If the
    // box already had focus, no FocusIn arrives, so the check below fills it instead.
    Text2_->clear();
    Text2_->setFocus();
    // Focused, an empty box offers the usual name.
    if (Text2_->text().isEmpty())
        Text2_->setText(QStringLiteral("LOG"));
}

void NewDatabaseWindow::chooseLog()
{
    // Clearing the name box fires textChanged, so updateAddLog disables ADD while a log is being
    // chosen for deletion.
    Text2_->clear();
    QListWidgetItem* item = List1_->currentItem();
    Command5_->setEnabled(item && !item->text().isEmpty() && !chosenFile_.isEmpty());
}

void NewDatabaseWindow::addLog()
{
    Prompter& prompt = Prompter::instance();
    const QString name = Text2_->text();
    // The name is checked before the file, and each rejection returns focus to the box.
    switch (checkNewLogName(name)) {
    case NewLogName::Empty:
        prompt.message(QStringLiteral("NOT POSSIBLE TO ADD A NEW LOG - LOG REQUIRES A NAME!"));
        Text2_->setFocus();
        return;
    case NewLogName::NotPermitted:
        prompt.message(name + QStringLiteral(" IS NOT A PERMITTED LOG NAME!"));
        Text2_->setFocus();
        return;
    case NewLogName::Ok:
        break;
    }
    // Without a chosen file, ADD is disabled and nothing is written.
    if (chosenFile_.isEmpty()) {
        Command4_->setEnabled(false);
        return;
    }
    prompt.message(QStringLiteral("Will add new Log '") + name + QStringLiteral("' to ") + chosenFile_
                   + QStringLiteral(" Database"));
    try {
        // A false result returns focus to the name box without a message here.
        if (!CreateLogTable(chosenPath(), name, QslWidthAddLog)) {
            Text2_->setFocus();
            return;
        }
        prompt.message(QStringLiteral("Your new Log '") + name + QStringLiteral("' has been added to ") + chosenFile_
                       + QStringLiteral(" database and is ready for use") + kCr
                       + QStringLiteral("If you wish to use this Log, Close New Database/Log Window and select ")
                       + chosenFile_ + QStringLiteral(" database using Select/Change Database button on Log"));
        // The log list is refreshed and focus moves to CLOSE.
        listLogs();
        Command1_->setFocus();
    } catch (const QvError& e) {
        // A thrown error is logged under DBMake-Cmd4, shown to the operator, and then the window
        // closes.
        failAndClose(QStringLiteral("DBMake-Cmd4"), QStringLiteral("DBMake ERROR"), e.number(), e.description());
    }
}

void NewDatabaseWindow::deleteLog()
{
    QListWidgetItem* item = List1_->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const QString log = item->text();
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("DELETE Current Log '") + log + QStringLiteral("' from ") + chosenFile_
                           + QStringLiteral(" Database CONTINUE?"),
                       QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // Two confirmations are needed; any answer other than Yes, then Ok, returns.
    if (prompt.message(QStringLiteral(" W  A  R  N  I  N  G   DELETING '") + log
                           + QStringLiteral("' Log will remove it from the Database and all '") + log
                           + QStringLiteral("' LOG data will be L O S T !!!!"),
                       QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning)
        != QMessageBox::Ok)
        return;
    // With the loadedLog link unset, loaded is empty and is passed to isLoadedLog as is.
    const QString loaded = links_.loadedLog ? links_.loadedLog() : QString();
    // The refusal comes after both confirmations and before any change to the database.
    if (isLoadedLog(log, loaded)) {
        prompt.message(QStringLiteral(" CAN NOT DELETE ! !  -") + loaded + QStringLiteral("- IT IS IN USE "));
        return;
    }
    try {
        // On error, the log list is not refreshed and the window closes through failAndClose.
        DeleteLogTable(chosenPath(), log);
        listLogs();
    } catch (const QvError& e) {
        failAndClose(QStringLiteral("DBMake-Cmd5"), QStringLiteral("DBMake ERROR3"), e.number(), e.description());
        return;
    }
    // After the list is rebuilt no log is selected, so DELETE is disabled until one is chosen
    // again.
    Command5_->setEnabled(false);
    if (links_.refreshEntryLogs)
        links_.refreshEntryLogs();
}

void NewDatabaseWindow::failAndClose(const QString& label, const QString& title, double number,
                                     const QString& description)
{
    // The error is written to the error log first, then shown, then the window closes.
    ErrorLog(label, number, description);
    // The operator learns that nothing was done, and why.
    Prompter::instance().message(QStringLiteral("ERROR") + kCr + QStringLiteral("Error # ")
                                     + QString::number(int(number)) + QStringLiteral(" : ") + description,
                                 title, QMessageBox::Ok, QMessageBox::Warning);
    // As with CLOSE, a hosting MDI subwindow is closed when there is one; otherwise the widget
    // itself is closed.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace qv
