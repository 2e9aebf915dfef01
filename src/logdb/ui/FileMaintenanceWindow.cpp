#include "logdb/ui/FileMaintenanceWindow.h"

#include "convert/SystemHelp.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/Cp1252.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace qv {

FileMaintenanceWindow::FileMaintenanceWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRestoreBackup"));
    setWindowTitle(QStringLiteral("Quorvane File Maintenance - Database utility DBEngine : ")
                   + QString::fromLatin1(sqlite3_libversion()));

    auto* names = new QFormLayout;
    DBaseNametext_ = new QLineEdit(userConfig().LogDatabaseName, this);
    DBaseNametext_->setObjectName(QStringLiteral("DBaseNametext"));
    DBaseNametext_->setReadOnly(true);
    names->addRow(QStringLiteral("Current Log Name"), DBaseNametext_);

    auto* debug = new QGroupBox(QStringLiteral("Debug"), this);
    debug->setObjectName(QStringLiteral("FrameDebug"));
    chkDebug_ = new QCheckBox(QStringLiteral("Debug"), debug);
    chkDebug_->setObjectName(QStringLiteral("chkDebug"));
    chkDebug_->setChecked(ErrorLoggingOn());
    auto* file = new QLabel(QStringLiteral("( errorlog.txt )"), debug);
    auto* view = new QPushButton(QStringLiteral("VIEW"), debug);
    view->setObjectName(QStringLiteral("Command11"));
    auto* row = new QHBoxLayout(debug);
    row->addWidget(chkDebug_);
    row->addWidget(file);
    row->addStretch(1);
    row->addWidget(view);
    connect(view, &QPushButton::clicked, this, &FileMaintenanceWindow::viewErrorLog);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(debug);
    layout->addStretch(1);
}

void FileMaintenanceWindow::closeEvent(QCloseEvent* event)
{
    // The box switches the error log for the whole program, from now on; the
    // shut-down stores it as [LOGOPTIONS] Error_Logger.
    setErrorLoggingOn(chkDebug_->isChecked());
    QWidget::closeEvent(event);
}

void FileMaintenanceWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

void FileMaintenanceWindow::viewErrorLog()
{
    const QString path = ProgramFolder::path(QStringLiteral("Errorlog.txt"));
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        Prompter::instance().message(QDir::toNativeSeparators(ProgramFolder::root())
                                     + QStringLiteral("\\Errorlog.txt file not available (no errors reported)"));
        return;
    }
    // The text viewer, modal, at its own size.
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("frmViewText"));
    viewer.setWindowTitle(QStringLiteral("Errorlog.txt"));
    auto* text = new QPlainTextEdit(&viewer);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(fromCp1252(f.readAll()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &viewer);
    connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
    auto* layout = new QVBoxLayout(&viewer);
    layout->addWidget(text);
    layout->addWidget(buttons);
    viewer.resize(640, 400);
    viewer.exec();
}

} // namespace qv
