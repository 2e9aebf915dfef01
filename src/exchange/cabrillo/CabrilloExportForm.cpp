/*
 * Loads a data set, shows it in a grid whose column headers are widths in characters, and writes
 * it as a Cabrillo log through a QSaveFile in Windows-1252. The constructor must build the widgets
 * first, because generateHeader, opendatafile and setcombo1 all use them. The toolbar actions
 * drive everything afterwards: Refresh reruns opendatafile, the combo reruns generateHeader, and
 * both export actions run writecabrillofile. During an export, ExportInProgress and buttonsBefore_
 * keep the toolbar locked until finishExport restores it, and stop_ carries a close request into
 * the write loop. FieldLengths is shared by the grid headers, the column widths and the
 * section-resize handler.
 */
#include "exchange/cabrillo/CabrilloExportForm.h"
#include "exchange/StoredRowRule.h"

#include "callsign/LocatorStation.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportRangeForm.h"
#include "exchange/ExportTable.h"
#include "platform/db/Database.h"
#include "exchange/cabrillo/ContestDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/Cp1252.h"
#include "settings/Cp1252Fits.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// The window's one title, short enough for any title bar: what the window
// found or an export did is said whole in lblDone.
const QString kCaption = QStringLiteral("CABRILLO EXPORT");
// One character is counted as 130 twips in both directions: opendatafile turns character widths
// into column pixels, and the resize handler turns pixels back into characters (10 characters are
// 1300 twips).
constexpr double kTwipsPerCharacter = 130;

// Strips spaces only, not tabs or other blanks: "K1ABC  " becomes "K1ABC", and an all-space string
// becomes empty.
QString withoutTrailingBlanks(QString t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    t.truncate(n);
    return t;
}

} // namespace

// The data set as the grid shows it: dates as "YYYY-MM-DD", frequencies with
// three decimals, each column headed by its width in characters.
class CabrilloGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Keeps pointers, not copies: the caller must keep rs and lengths alive until the next reset,
    // which is why opendatafile resets to nullptr before it drops data_.
    void reset(const ExportTable* rs, const std::vector<int>* lengths)
    {
        beginResetModel();
        rs_ = rs;
        lengths_ = lengths;
        fields_ = rs ? rs->fieldNames() : QStringList();
        endResetModel();
    }
    // With no columns the range is 0..0, so the signal never carries a negative last section.
    void headersChanged() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1)); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has rows, and there are none until a table is set.
        return parent.isValid() || !rs_ ? 0 : rs_->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(fields_.size());
    }
    // Each cell reads its whole row through rowAt, and a column past the row's end shows as empty,
    // like a null value.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!rs_ || !index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const QVariantList row = rs_->rowAt(index.row());
        const QVariant v = index.column() < row.size() ? row.at(index.column()) : QVariant();
        if (v.isNull())
            return {};
        const QString field = fields_.at(index.column());
        // Dates keep their first ten characters, so a stored "2024-05-01 00:00:00"-style value
        // shows as its date part only.
        if (field.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
            return v.toString().left(10);
        // Band values always get three decimals: 144.3 shows as "144.300", matching how
        // getfieldLengths measures this column.
        if (field.compare(QLatin1String("BAND"), Qt::CaseInsensitive) == 0)
            return QString::number(v.toDouble(), 'f', 3);
        return v.toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !lengths_)
            return QAbstractTableModel::headerData(section, orientation, role);
        // The header of column i is FieldLengths[i]; a column beyond the vector gets an empty
        // header rather than an index error.
        return section < int(lengths_->size()) ? QString::number((*lengths_)[size_t(section)]) : QString();
    }

private:
    const ExportTable* rs_ = nullptr;
    const std::vector<int>* lengths_ = nullptr;
    QStringList fields_;
};

CabrilloExportForm::CabrilloExportForm(CabrilloServices services, QWidget* parent)
    : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmCabrilloExport"));
    // The window deletes itself when closed, which is why the export loop watches itself through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    build();
    generateHeader(QStringLiteral("Standard"));
    opendatafile();
    setcombo1();
}

CabrilloExportForm::~CabrilloExportForm() = default;

void CabrilloExportForm::build()
{
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // Five entries that become buttons_[0..4]; the loop count below and every index used elsewhere
    // depend on this order.
    const struct {
        const char* text;
        const char* tip;
    } tools[] = {
        {"Switch", "Switch "},
        {"Refresh", "Refresh database"},
        {"Export", "Export Cabrillo Formated LOG"},
        {"Export + Header", "Export Cabrillo Contest LOG"},
        {"Options", "Options"},
    };
    for (int i = 0; i < 5; ++i) {
        QAction* a = Toolbar1->addAction(QLatin1String(tools[i].text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i + 1));
        a->setToolTip(QLatin1String(tools[i].tip));
        buttons_.push_back(a);
        // The combo and the progress bar go after the fifth action; the bar is shown and hidden
        // through its toolbar action, since a widget added to a toolbar is shown through that
        // action.
        if (i == 4) {
            Combo1 = new QComboBox(Toolbar1);
            Combo1->setObjectName(QStringLiteral("Combo1"));
            Combo1->setMinimumContentsLength(20);
            Toolbar1->addWidget(Combo1);
            ProgressBar1 = new QProgressBar(Toolbar1);
            ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
            progressAction_ = Toolbar1->addWidget(ProgressBar1);
            progressAction_->setVisible(false);
        }
    }
    layout->addWidget(Toolbar1);

    auto* contestRow = new QHBoxLayout;
    contestRow->addWidget(new QLabel(QStringLiteral("Contest Type"), this));
    lblContestName = new QLabel(QStringLiteral("Non Selected"), this);
    lblContestName->setObjectName(QStringLiteral("lblContestName"));
    contestRow->addWidget(lblContestName, 1);
    layout->addLayout(contestRow);
    lblDone = new QLabel(this);
    lblDone->setObjectName(QStringLiteral("lblDone"));
    lblDone->setWordWrap(true);
    lblDone->hide();
    layout->addWidget(lblDone);

    fraStation = new QGroupBox(QStringLiteral("Contest Station Details"), this);
    fraStation->setObjectName(QStringLiteral("fraStation"));
    auto* sg = new QGridLayout(fraStation);
    txtCallsign = new QLineEdit(fraStation);
    txtCallsign->setObjectName(QStringLiteral("txtCallsign"));
    txtBaseInfo = new QLineEdit(fraStation);
    txtBaseInfo->setObjectName(QStringLiteral("txtBaseInfo"));
    txtExchangeFixed = new QLineEdit(fraStation);
    txtExchangeFixed->setObjectName(QStringLiteral("txtExchangeFixed"));
    auto* closeDetails = new QPushButton(QStringLiteral("X"), fraStation);
    closeDetails->setObjectName(QStringLiteral("cmdCloseDetails"));
    sg->addWidget(new QLabel(QStringLiteral("Contest Callsign "), fraStation), 0, 0);
    sg->addWidget(txtCallsign, 0, 1);
    sg->addWidget(closeDetails, 0, 2, Qt::AlignRight);
    sg->addWidget(new QLabel(QStringLiteral("Contest Base Data"), fraStation), 1, 0);
    sg->addWidget(txtBaseInfo, 1, 1, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Fixed Exchage Data"), fraStation), 2, 0);
    sg->addWidget(txtExchangeFixed, 2, 1, 1, 2);
    sg->setRowStretch(3, 1);
    fraStation->hide();
    layout->addWidget(fraStation, 1);

    txtCabrilloHeader = new QPlainTextEdit(this);
    txtCabrilloHeader->setObjectName(QStringLiteral("txtCabrilloHeader"));
    txtCabrilloHeader->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCabrilloHeader->hide();
    layout->addWidget(txtCabrilloHeader, 1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new CabrilloGridModel(DBGrid1);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGrid1, 1);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->hide();
    layout->addWidget(Text1, 1);

    // Switch swaps the header editor and the grid; isVisibleTo(this) keeps the test independent of
    // whether the window itself is on screen.
    connect(buttons_[0], &QAction::triggered, this, [this] {
        fraStation->hide();
        const bool gridShown = DBGrid1->isVisibleTo(this);
        txtCabrilloHeader->setVisible(gridShown);
        DBGrid1->setVisible(!gridShown);
    });
    connect(buttons_[1], &QAction::triggered, this, [this] {
        // An empty data set says so again: the refresh did not help.
        opendatafile();
    });
    connect(buttons_[2], &QAction::triggered, this, [this] { writecabrillofile(false); });
    connect(buttons_[3], &QAction::triggered, this, [this] { writecabrillofile(true); });
    connect(buttons_[4], &QAction::triggered, this, [this] { fraStation->setVisible(!fraStation->isVisibleTo(this)); });
    connect(closeDetails, &QPushButton::clicked, fraStation, &QWidget::hide);
    connect(Combo1, &QComboBox::activated, this, [this](int) { generateHeader(Combo1->currentText()); });
    connect(txtCallsign, &QLineEdit::textChanged, this, [this] {
        // Filling the empty box from inside generateHeader must not start a second one.
        if (!inHeader_)
            generateHeader(Combo1->currentText());
    });
    // Turns a width the operator drags back into characters: 1400 twips gives 1400/130 - 0.5 =
    // 10.27, rounded to 10; a hidden column counts 0. The setColumnWidth calls in opendatafile may
    // also land here.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < 0 || column >= int(FieldLengths.size()))
            return;
        const double chars = Twips::fromPixels(size) / kTwipsPerCharacter - 0.5;
        FieldLengths[size_t(column)] = DBGrid1->isColumnHidden(column) ? 0 : int(std::nearbyint(chars));
        model_->headersChanged();
    });
    resize(900, 560);
}

QString CabrilloExportForm::contestDatabasePath() const
{
    return ProgramFolder::path(QStringLiteral("Data/Contest.MDB"));
}

// Entry 0 is the placeholder that generateHeader treats as no contest; when the contest list
// cannot be read, the combo keeps only that entry.
void CabrilloExportForm::setcombo1()
{
    Combo1->clear();
    Combo1->addItem(QStringLiteral("Select Contest"));
    ContestDatabase db(contestDatabasePath());
    QStringList contests;
    if (db.supportedContests(contests)) {
        Combo1->addItems(contests);
        Combo1->setCurrentIndex(0);
        lblContestName->clear();
        return;
    }
    const double number = db.errorNumber();
    Prompter::instance().message(QStringLiteral("Error: ") + QString::number(number) + QLatin1Char(' ') +
                                     db.errorDescription() + kCrLf +
                                     QStringLiteral("Contest.MDB in data folder missing or corrupt"),
                                 windowTitle());
    // Only a positive error number is written to the error log; the message box appears in every
    // failing case.
    if (number > 0 && ErrorLoggingOn())
        ErrorLog(objectName() + QStringLiteral("_Sub_SetCombo"), number, db.errorDescription());
}

// Decides which export button is live: VHF_DX_REPORT and real contests allow only the export with
// header, and the placeholder or an empty name allows only the plain one.
void CabrilloExportForm::generateHeader(const QString& contest)
{
    QAction* withoutHeader = buttons_[2];
    QAction* withHeader = buttons_[3];
    if (contest.compare(QLatin1String("VHF_DX_REPORT"), Qt::CaseInsensitive) == 0) {
        txtCabrilloHeader->clear();
        lblContestName->setText(contest);
        withoutHeader->setEnabled(false);
        withHeader->setEnabled(true);
        return;
    }
    if (contest.isEmpty() || contest.compare(QLatin1String("Select Contest"), Qt::CaseInsensitive) == 0) {
        lblContestName->clear();
        withHeader->setEnabled(false);
        withoutHeader->setEnabled(true);
        return;
    }
    withoutHeader->setEnabled(false);
    withHeader->setEnabled(true);
    lblContestName->setText(contest);
    // WW-DIGI takes its base data from the station locator, overwriting whatever was typed.
    if (contest == QLatin1String("WW-DIGI"))
        txtBaseInfo->setText(stationPosition().StationLocator);
    // The flag is held while the callsign box is filled, because setText fires textChanged
    // synchronously and would re-enter this method.
    inHeader_ = true;
    if (txtCallsign->text().isEmpty()) {
        const QString station = logContext().StationCallsign;
        // The log's station callsign wins; the operator callsign is used only when it is empty,
        // and either is trimmed.
        txtCallsign->setText((station.isEmpty() ? userConfig().identity.OperatorCallsign : station).trimmed());
    }
    inHeader_ = false;
    ContestDatabase db(contestDatabasePath());
    const std::optional<QStringList> captions = db.headerCaptions(contest);
    // Without captions the previous header text stays in the editor unchanged.
    if (!captions) {
        if (db.errorNumber() > 0 && ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_sub_GenerateHeader"), db.errorNumber(), db.errorDescription());
        return;
    }
    txtCabrilloHeader->setPlainText(CabrilloHeaderText(contest, *captions, txtCallsign->text()));
}

// Every failure ends in the same "ERROR - NO RECORDS" line: no source, an empty set, or a QvError
// from reading or measuring.
void CabrilloExportForm::opendatafile()
{
    lblDone->hide();
    const QString failed = QStringLiteral("ERROR - NO RECORDS");
    model_->reset(nullptr, nullptr);
    data_.reset();
    FieldLengths.clear();
    try {
        data_ = s_.source ? s_.source() : nullptr;
        if (!data_ || data_->recordCount() <= 0) {
            showOutcome(failed);
            return;
        }
        // Each field starts at 10 characters; getfieldLengths then overrides the ones it can
        // measure.
        FieldLengths.assign(size_t(data_->fieldNames().size()), 10);
        getfieldLengths();
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_OpenDataFile"), e.number(), e.description());
        showOutcome(failed);
        return;
    }
    // The grid is attached only after the lengths are final, so its headers and widths come from
    // the same numbers.
    model_->reset(data_.get(), &FieldLengths);
    for (int c = 0; c < int(FieldLengths.size()); ++c)
        DBGrid1->setColumnWidth(c, Twips::toPixels(FieldLengths[size_t(c)] * kTwipsPerCharacter));
}

// Each field that is also a column of the log table gets its longest stored length plus one: a
// longest callsign of 8 characters gives 9, and a band of 1296.2 printed as "1296.200" gives 9.
// Fields not in the table, or a table with only nulls, keep 10.
void CabrilloExportForm::getfieldLengths()
{
    const QString path = s_.databasePath ? s_.databasePath() : QString();
    const QString table = s_.logTableName ? s_.logTableName() : QString();
    if (path.isEmpty() || table.isEmpty())
        return;
    // Opens the database read-only and queries the whole log table, not the exported rows.
    const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    const QString quotedTable = Database::quoteIdentifier(db->tableName(table));
    const QStringList known = db->columnNames(table);
    const QStringList fields = data_->fieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        // Always the whole log table, also for a search result: the widths fit every QSO.
        if (!known.contains(fields[i], Qt::CaseInsensitive))
            continue;
        // The band is measured as the grid shows it, with three decimals.
        const bool band = fields[i].compare(QLatin1String("BAND"), Qt::CaseInsensitive) == 0;
        const QString column = Database::quoteIdentifier(fields[i]);
        const QVariant longest = db->scalar(QStringLiteral("SELECT MAX(LENGTH(%1)) FROM %2")
                                                .arg(band ? QStringLiteral("printf('%.3f', %1)").arg(column) : column,
                                                     quotedTable));
        if (longest.isValid() && !longest.isNull())
            FieldLengths[size_t(i)] = longest.toInt() + 1;
    }
}

// Gathers what each QSO line needs from the form; the lock flag is false when no lockExchange
// service is given.
CabrilloStation CabrilloExportForm::station() const
{
    CabrilloStation st;
    st.callsign = txtCallsign->text().trimmed();
    st.baseInfo = txtBaseInfo->text();
    st.exchangeFixed = txtExchangeFixed->text();
    st.operatorCallsign = userConfig().identity.OperatorCallsign;
    st.lockExchange = s_.lockExchange && s_.lockExchange();
    return st;
}

void CabrilloExportForm::showOutcome(const QString& words)
{
    lblDone->show();
    showDoneLine(lblDone, words);
}

// buttonsBefore_[i] holds the state of buttons_[i + 1] (Refresh, Export, Export + Header), so the
// offset must match the loop in writecabrillofile.
void CabrilloExportForm::finishExport(const QString& outcome)
{
    ExportInProgress = false;
    for (size_t i = 0; i < buttonsBefore_.size(); ++i)
        buttons_[i + 1]->setEnabled(buttonsBefore_[i]);
    // The grid comes back only if the header editor was not the page being shown.
    DBGrid1->setVisible(!txtCabrilloHeader->isVisibleTo(this));
    progressAction_->setVisible(false);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The outcome names the file and what was left out: the window says it
    // whole below its toolbar, its title stays short.
    showOutcome(outcome);
}

// The early return keeps a second pass from starting while events run inside a pass, since Switch
// and Options stay enabled. The file name comes from the callsign and the contest label, while the
// line format comes from the combo's text.
void CabrilloExportForm::writecabrillofile(bool withHeader)
{
    if (ExportInProgress)
        return;
    Text1->clear();
    const QString path = ProgramFolder::path(QStringLiteral("Output/") +
                                             CabrilloFileName(txtCallsign->text(), lblContestName->text()));
    const bool report = lblContestName->text().compare(QLatin1String("VHF_DX_REPORT"), Qt::CaseInsensitive) == 0;
    const QString contest = Combo1->currentText();
    const CabrilloStation st = station();
    const int count = data_ ? data_->recordCount() : 0;

    // A range of at least 0..1 keeps the bar valid for an empty data set.
    ProgressBar1->setRange(0, std::max(1, count));
    ProgressBar1->setValue(0);
    progressAction_->setVisible(true);
    DBGrid1->hide();
    ExportInProgress = true;
    stop_ = false;
    // The refresh and both export buttons stay off while a file is being written.
    buttonsBefore_.clear();
    for (int i = 1; i <= 3; ++i) {
        buttonsBefore_.push_back(buttons_[size_t(i)]->isEnabled());
        buttons_[size_t(i)]->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const QString nothing = QStringLiteral("NOTHING TO DO");
    const QString where = objectName() + QStringLiteral("_Sub_WriteFile");
    QSaveFile file(path);
    if (const QString failed = OpenExportFile(file, where); !failed.isEmpty()) {
        finishExport(nothing + QStringLiteral(" - ") + failed);
        return;
    }
    // Writes are checked as they go and at the end; the file is put in place
    // only whole, so a refused write leaves the old file as it was.
    auto write = [&file](const QString& t) {
        const QByteArray bytes = toCp1252(t);
        return file.write(bytes) == bytes.size();
    };
    auto writeFailed = [&] {
        const QString refusal = ExportWriteRefusal(file);
        file.cancelWriting();
        finishExport(nothing + QStringLiteral(" - ") + ExportWriteFailed(path, where, refusal));
    };
    // Line ends are normalised in two steps: "A\r\nB\n" first becomes "A\nB\n" and then
    // "A\r\nB\r\n", and a final CRLF follows the header.
    if (withHeader && !write(txtCabrilloHeader->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 .replace(QLatin1Char('\n'), kCrLf) + kCrLf)) {
        writeFailed();
        return;
    }
    // With no rows, the file still holds any header that was written, and it is committed.
    if (count == 0) {
        // No QSO to write: whatever header was asked for stays, and nothing is claimed done.
        if (const QString failed = CommitExportFile(file, where); !failed.isEmpty())
            finishExport(nothing + QStringLiteral(" - ") + failed);
        else
            finishExport(nothing);
        return;
    }
    QString clip;
    int replaced = 0;
    std::vector<SkippedQso> skipped;
    ExportPulse pulse;
    // Events run inside the pass: the window may be taken down in one of them.
    const QPointer<CabrilloExportForm> self(this);
    // stop_ is checked before each row, so a close request takes effect after the row in hand.
    for (int p = 0; p < count && !stop_; ++p) {
        LogRow row;
        try {
            row = data_->logRow(p);
        } catch (const QvError& e) {
            if (ErrorLoggingOn())
                ErrorLog(where, e.number(), e.description());
            // A row that cannot be read drops the file, so no partial log replaces the old one.
            file.cancelWriting();
            finishExport(nothing);
            return;
        }
        // A row that is not a whole QSO by the log's rule makes no QSO line.
        if (const QsoRuleVerdict v = CheckStoredRow(row); !v.whole()) {
            skipped.push_back(SkippedRow(row, v.words));
            ProgressBar1->setValue(p + 1);
            continue;
        }
        const QString line = withoutTrailingBlanks(getstring(contest, row, st));
        // Counts lines, not characters: a line with three characters outside Windows-1252 adds
        // one.
        if (!fitsCp1252(line))
            ++replaced;
        if (!write(line + kCrLf)) {
            writeFailed();
            return;
        }
        // The VHF DX report gathers its lines for the clipboard and ends without an END-OF-LOG
        // line.
        if (report)
            clip += line + kCrLf;
        ProgressBar1->setValue(p + 1);
        pulse();
        // A null self means the window was deleted during pulse; the cursor is restored here
        // because finishExport cannot run, and the uncommitted QSaveFile is discarded when it goes
        // out of scope.
        if (!self) {
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            return; // the unfinished file is dropped with the pass
        }
    }
    if (stop_) {
        // A pass cut short leaves no half log under the target's name.
        file.cancelWriting();
        finishExport(QStringLiteral("PROCESS CANCELLED - NOTHING WRITTEN"));
        return;
    }
    if (report) {
        Text1->setPlainText(clip);
        Text1->show();
        // The clipboard is cleared first, so it holds only the report text.
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(clip);
    } else if (!write(QStringLiteral("END-OF-LOG:") + kCrLf)) {
        writeFailed();
        return;
    }
    if (const QString failed = CommitExportFile(file, where); !failed.isEmpty()) {
        finishExport(nothing + QStringLiteral(" - ") + failed);
        return;
    }
    // For example: "DONE - File:  <path> - 2 line(s) with characters Windows-1252 cannot hold,
    // written as ? - 1 QSO(s) not whole, not exported".
    QString done = QStringLiteral("DONE - File:  ") + path;
    if (replaced > 0)
        done += QStringLiteral(" - ") + QString::number(replaced) +
                QStringLiteral(" line(s) with characters Windows-1252 cannot hold, written as ?");
    if (!skipped.empty())
        done += QStringLiteral(" - ") + QString::number(skipped.size()) + QStringLiteral(" QSO(s) not whole, not exported");
    finishExport(done);
    // The skipped-row list is shown only after finishExport, so the toolbar and cursor are already
    // restored behind the message.
    if (!skipped.empty())
        Prompter::instance().message(SkippedRowsText(skipped), kCaption);
}

void CabrilloExportForm::closeEvent(QCloseEvent* event)
{
    // Outside an export the close is always accepted; during one it is refused unless the operator
    // confirms the forced stop.
    if (ExportInProgress) {
        if (!ConfirmForcedStop(windowTitle())) {
            event->ignore();
            return;
        }
        // The write loop reads this flag before its next row.
        stop_ = true; // the writer ends after the QSO in hand; the lines written stay
    }
    event->accept();
}

void CabrilloExportForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page instead of passing the key on.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_export_cabrillo.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
