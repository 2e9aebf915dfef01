/*
 * A window over the WPX report functions. The constructor builds the filters, the prefix combo,
 * the read-only QSO boxes and the export controls. GetWPXSet fills entries_ and the combo; showQso
 * fills the boxes for the chosen prefix; exportAs writes one of two files into the program's
 * Output folder. busy_ guards these because a fetch lets window events run while it works. Each
 * operation opens its own read-only connection to the log.
 */
#include "registers/wpx/WpxWindow.h"

#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "convert/SystemInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

WpxWindow::WpxWindow(Links links, QWidget* parent)
    : QWidget(parent)
    , links_(std::move(links))
{
    setObjectName(QStringLiteral("frmWPX"));
    setWindowTitle(QStringLiteral("WPX Report"));
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filter Report by"), this));
    band_ = new QComboBox(this);
    band_->setObjectName(QStringLiteral("cmbBand"));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("cmbMode"));
    auto* bandLabel = new QLabel(QStringLiteral("Band"), this);
    bandLabel->setBuddy(band_);
    auto* modeLabel = new QLabel(QStringLiteral("Mode"), this);
    modeLabel->setBuddy(mode_);
    filters->addWidget(bandLabel);
    filters->addWidget(band_);
    filters->addWidget(modeLabel);
    filters->addWidget(mode_);
    confirmed_ = new QCheckBox(QStringLiteral("Confirmed"), this);
    confirmed_->setObjectName(QStringLiteral("chkConfirmed"));
    filters->addWidget(confirmed_);
    filters->addStretch(1);
    layout->addLayout(filters);

    // The operator's bands with the system's decimal mark.
    const bool comma = !UsesDecimalPoint();
    // These three texts must match the strings fetchWpx tests for.
    band_->addItems({QStringLiteral("ALL"), QStringLiteral("HF"), QStringLiteral("6m")});
    for (QString b : userConfig().lists.BandList.items)
        band_->addItem(comma ? b.replace(QLatin1Char('.'), QLatin1Char(',')) : b);
    mode_->addItem(QStringLiteral("ALL"));
    mode_->addItems(userConfig().lists.ModeList.items);

    auto* list = new QHBoxLayout;
    fetch_ = new QPushButton(QStringLiteral("Get WPX from Log"), this);
    fetch_->setObjectName(QStringLiteral("Command1"));
    prefixes_ = new QComboBox(this);
    prefixes_->setObjectName(QStringLiteral("Combo1"));
    prefixes_->setMinimumContentsLength(10);
    count_ = new QLabel(QStringLiteral("WPX Count: 0"), this);
    count_->setObjectName(QStringLiteral("lblWPXCount"));
    list->addWidget(fetch_);
    list->addWidget(prefixes_);
    list->addWidget(count_, 1);
    layout->addLayout(list);

    auto* details = new QGridLayout;
    // Six boxes in caption order. Box 5 holds the QSO number, which the find button reads.
    const char* names[] = {"txtCallsign", "txtDate", "txtSTime", "txtBand", "txtMode", "txtQSONo"};
    const char* captions[] = {"Callsign", "Date", "Time", "Band", "Mode", "QSO No"};
    for (int i = 0; i < 6; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QString::fromLatin1(names[i]));
        boxes_[i]->setReadOnly(true);
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
        caption->setBuddy(boxes_[i]);
        details->addWidget(caption, 0, i);
        details->addWidget(boxes_[i], 1, i);
    }
    layout->addLayout(details);

    auto* actions = new QHBoxLayout;
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("Combo2"));
    kinds_->addItems({QStringLiteral("ADIF LOG"), QStringLiteral("WPX LIST")});
    export_ = new QPushButton(QStringLiteral("Export  AS"), this);
    export_->setObjectName(QStringLiteral("Command2"));
    find_ = new QPushButton(QStringLiteral("Find QSO In Log"), this);
    find_->setObjectName(QStringLiteral("Command3"));
    actions->addWidget(export_);
    actions->addWidget(kinds_);
    actions->addStretch(1);
    actions->addWidget(find_);
    layout->addLayout(actions);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    layout->addStretch(1);

    // Both stay disabled until a fetch gives entries.
    export_->setEnabled(false);
    find_->setEnabled(false);
    connect(fetch_, &QPushButton::clicked, this, &WpxWindow::GetWPXSet);
    connect(export_, &QPushButton::clicked, this, &WpxWindow::exportAs);
    connect(find_, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Text that is no number does nothing. A showQso link that returns false means the QSO is
        // not in the loaded log.
        const qlonglong n = boxes_[5]->text().toLongLong(&ok);
        if (ok && links_.showQso && !links_.showQso(n))
            Prompter::instance().message(QStringLiteral("NOT IN THIS (LOADED) LOG"));
    });
    connect(prefixes_, qOverload<int>(&QComboBox::currentIndexChanged), this, &WpxWindow::showQso);
}

WpxWindow::~WpxWindow() = default;

void WpxWindow::setBusy(bool busy)
{
    busy_ = busy;
    // One fetch or export at a time: the start button waits for the end.
    fetch_->setEnabled(!busy);
}

void WpxWindow::GetWPXSet()
{
    // A click during a fetch or export is ignored.
    if (busy_)
        return;
    setBusy(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    entries_.clear();
    prefixes_->clear();
    for (QLineEdit* box : boxes_)
        box->clear();
    // Range 0–0 makes the bar a busy indicator for the unknown length of the fetch.
    progress_->setRange(0, 0);
    count_->setText(QStringLiteral("WPX Count: 0"));
    ErrorTrap trap(QStringLiteral("frmWPX_Sub_GetWPXSet"));
    const bool ok = trap.run([&] {
        auto db = Database::open(links_.logDatabasePath, Database::Mode::ReadOnly);
        QString band = band_->currentText();
        entries_ = fetchWpx(*db, links_.logTable, band, mode_->currentText(), confirmed_->isChecked(),
                            [](int) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    });
    progress_->setRange(0, 1);
    progress_->setValue(0);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        count_->setText(QStringLiteral("WPX Count: Error ") + trap.errorDescription());
        // On failure the count label shows the error and no entries are kept.
        entries_.clear();
    } else {
        count_->setText(QStringLiteral("WPX Count: ") + QString::number(entries_.size()));
    }
    // Busy is cleared before the combo is filled, because showQso ignores calls while busy.
    setBusy(false);
    {
        // The combo is filled silently with no current item, then set to index 0, so showQso runs
        // once, for the first prefix. Each item carries its QSO number as item data.
        const QSignalBlocker quiet(prefixes_);
        for (const WpxEntry& e : entries_)
            prefixes_->addItem(e.prefix, e.qsoNo);
        prefixes_->setCurrentIndex(-1);
    }
    if (!entries_.empty())
        prefixes_->setCurrentIndex(0);
    export_->setEnabled(!entries_.empty());
    find_->setEnabled(!entries_.empty());
}

void WpxWindow::showQso(int index)
{
    // Ignored while busy or when nothing is selected.
    if (busy_ || index < 0)
        return;
    ErrorTrap trap(QStringLiteral("frmWPX_Sub_GetQSORecord"));
    trap.run([&] {
        auto db = Database::open(links_.logDatabasePath, Database::Mode::ReadOnly);
        const WpxQso q = wpxQso(*db, links_.logTable, prefixes_->itemData(index).toLongLong());
        // A QSO no longer in the log leaves the boxes as they were.
        if (!q.found)
            return;
        const QString texts[] = {q.callsign, q.date, q.time, q.band, q.mode, QString::number(prefixes_->itemData(index).toLongLong())};
        for (int i = 0; i < 6; ++i)
            boxes_[i]->setText(texts[i]);
    });
}

void WpxWindow::exportAs()
{
    if (busy_)
        return;
    // Find is disabled while the export asks and writes; a cancel re-enables it.
    find_->setEnabled(false);
    progress_->setValue(0);
    if (entries_.empty()) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    const bool list = kinds_->currentText() == QLatin1String("WPX LIST");
    const QString question = list ? QStringLiteral("This Function Will Export a List of Unique WPX\r\nNO QSO DATA Exported")
                                  : QStringLiteral("This Function Will Export ONLY QSO with a Unique WPX");
    if (Prompter::instance().message(question, QStringLiteral("WPX Report"), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        find_->setEnabled(true);
        return;
    }
    // The kind picks the file name. Each export replaces that file in the Output folder, which is
    // created if needed.
    const QString name = list ? QStringLiteral("WPX.txt") : QStringLiteral("WPX_ADIF.adi");
    const QString folder = ProgramFolder::path(QStringLiteral("Output"));
    const QString path = folder + QLatin1Char('/') + name;
    setBusy(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int missing = 0;
    ErrorTrap trap(list ? QStringLiteral("frmWPX_Sub_ExportText") : QStringLiteral("frmWPX_Sub_ExportADIF"));
    const bool ok = trap.run([&] {
        QDir().mkpath(folder);
        if (list) {
            writeWpxList(path, entries_);
        } else {
            auto db = Database::open(links_.logDatabasePath, Database::Mode::ReadOnly);
            writeWpxAdif(path, *db, links_.logTable, entries_, GetProgramVersion(false), &missing);
        }
    });
    QApplication::restoreOverrideCursor();
    setBusy(false);
    find_->setEnabled(true);
    if (!ok) {
        Prompter::instance().message(kinds_->currentText() + QStringLiteral(" NOT Exported\r\n") + trap.errorDescription());
        return;
    }
    QString text = kinds_->currentText() + QStringLiteral(" Exported\r\nFile: ") + QDir::toNativeSeparators(path);
    // A prefix whose QSO has left the log since the fetch is left out, and said.
    if (missing > 0)
        text += QStringLiteral("\r\n%1 prefixes skipped: their QSO is no longer in the log").arg(missing);
    Prompter::instance().message(text);
}

void WpxWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this report's help page; other keys go to the default handling.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_reports_wpx.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void WpxWindow::closeEvent(QCloseEvent* event)
{
    // A fetch lets window events run: the window waits for its end.
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // unloaded is emitted only for a close that was accepted.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
