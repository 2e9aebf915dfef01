/*
 * Builds and runs the custom ADIF export window. The constructor lays out the widgets, fills the
 * tag lists from a template file, shows the composition saved in settings and generates the header
 * for the current range. composition() reads the operator's choices back into a
 * CustomAdifComposition, and both the export pass and saveOnClose use it, so the saved settings
 * and the written file come from the same widget state. The header frame and the fixed-data frame
 * share one grid cell, and only one of them is visible at a time. An export runs exportClicked,
 * then writefile, then the base writeRange with a CustomAdifFileWriter, and finally shows the
 * counts and any skipped QSOs.
 */
#include "exchange/custom/CustomAdifExportForm.h"

#include "callsign/LocatorStation.h"
#include "convert/AdifField.h"
#include "entry/EntryContext.h"
#include "exchange/ExportFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/TextRoom.h"
#include "settings/Cp1252.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"
#include "platform/Named.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>

namespace qv {

namespace {

// Captions for the Include boxes, indexed by CustomInclude. The order must match the enum: for
// example, index 5 is IncludeTxPower and shows "TX Power". The array length is IncludeCount, which
// is 18.
const char* const kIncludeCaptions[IncludeCount] = {
    "Header", "IOTA", "Grid Locator", "DXCC Entity Code", "Frequency", "TX Power", "Prop_Mode", "QSL Info", "RST In",
    "RST Out", "Serial Nr. In", "Serial Nr. Out", "Serial Data In", "Serial Data Out", "US State/County", "Mode",
    "Time_Off", "PFX"};

// Makes an editable combo box for an ADIF tag name. With NoInsert, a typed tag is used as the
// current text but is never added to the drop-down, so the list stays the one read from the tag
// file.
QComboBox* tagBox(QWidget* parent, const QString& name)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true); // a tag not in the list can still be typed
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

CustomAdifExportForm::CustomAdifExportForm(ExportServices services, bool fromSearch, QWidget* parent)
    : ExportRangeForm(std::move(services), fromSearch, parent)
{
    setObjectName(QStringLiteral("frmExportCustomADIF"));
    setWindowTitle(QStringLiteral("Export Custom ADIF"));
    build();
    // The fallback path that writefile uses when the file name box is blank at export time.
    defaultPath_ = ProgramFolder::path(QStringLiteral("Output/CustomADIF.ADI"));
    ToFile->setText(defaultPath_);
    // databasePath is optional in the services; when it is unset, the label stays empty.
    lblFile->setText(s_.databasePath ? s_.databasePath() : QString());
    // Must run before the header is built. It takes the dataset and fills LowNumber and
    // HighNumber, and GetHeader counts from that dataset. If no dataset is taken, both boxes stay
    // empty and the header is skipped below.
    getDataset();
    loadADIFTags();
    // build() has already connected the Header box's toggled signal, so a saved ticked Header
    // shows the header frame here.
    showComposition(CustomAdifComposition::ReadSettings());
    // Resets the form to the fixed-data frame, whatever showComposition just did through the
    // Header box.
    showHeaderFrame(false);
    // GetHeader already writes txtheader_0 itself. Setting the returned text again leaves the same
    // content. Example: First 1 and Last 250 give a header naming 250 records.
    if (!LowNumber->text().isEmpty() && !HighNumber->text().isEmpty())
        txtheader_0->setPlainText(GetHeader(data_.high() - data_.low() + 1));
    logContext().HelpPage = helpPage();
}

void CustomAdifExportForm::build()
{
    // Must come first, because it creates the shared range boxes, labels, progress bar and buttons
    // (LowNumber, Command2, viewButton and others) that are placed further down.
    makeSharedWidgets("Command5");
    auto* grid = new QGridLayout(this);
    Label5 = named(new QLabel(this), QStringLiteral("Label5"));
    Label3 = named(new QLabel(this), QStringLiteral("Label3"));
    auto* titles = new QHBoxLayout;
    titles->addWidget(Label5);
    titles->addWidget(Label3);
    // The title labels sit in row 8, below the button row.
    grid->addLayout(titles, 8, 0, 1, 4);

    auto* always = new QGroupBox(QStringLiteral("Always Include"), this);
    auto* al = new QVBoxLayout(always);
    // Call, Date, Time_On and Band are always written. These boxes are ticked and disabled, and
    // composition() never reads them.
    const char* constants[] = {"Call", "Date", "Time_On", "Band"};
    for (int i = 0; i < 4; ++i) {
        auto* b = named(new QCheckBox(QLatin1String(constants[i]), always), QStringLiteral("chkConstant_%1").arg(i));
        b->setChecked(true);
        b->setEnabled(false);
        al->addWidget(b);
    }
    al->addStretch();
    grid->addWidget(always, 0, 0);

    auto* include = new QGroupBox(QStringLiteral("Include:"), this);
    auto* il = new QGridLayout(include);
    for (int i = 0; i < IncludeCount; ++i) {
        chkInclude[size_t(i)] =
            named(new QCheckBox(QLatin1String(kIncludeCaptions[i]), include), QStringLiteral("chkInclude_%1").arg(i));
        // Two columns of nine: i % 9 gives the row and i / 9 the column. Box 9 (RST Out) therefore
        // starts the second column.
        il->addWidget(chkInclude[size_t(i)], i % 9, i / 9);
    }
    grid->addWidget(include, 0, 1);

    fraFixed = named(new QGroupBox(QStringLiteral("Fixed Data"), this), QStringLiteral("fraFixed"));
    auto* fl = new QGridLayout(fraFixed);
    fl->addWidget(new QLabel(QStringLiteral("Tag"), fraFixed), 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Data"), fraFixed), 0, 1);
    for (int i = 0; i < 5; ++i) {
        cmbADIFTag[size_t(i)] = tagBox(fraFixed, QStringLiteral("cmbADIFTag_%1").arg(i));
        txtFixedData[size_t(i)] = named(new QLineEdit(fraFixed), QStringLiteral("txtFixedData_%1").arg(i));
        fl->addWidget(cmbADIFTag[size_t(i)], i + 1, 0);
        fl->addWidget(txtFixedData[size_t(i)], i + 1, 1);
    }
    // Lets eventFilter turn a double-click on this frame into showing the header frame.
    fraFixed->installEventFilter(this);
    grid->addWidget(fraFixed, 1, 0, 1, 2);

    fraHeader = named(new QGroupBox(QStringLiteral("ADIF Header"), this), QStringLiteral("fraHeader"));
    auto* hl = new QGridLayout(fraHeader);
    txtheader_0 = named(new QPlainTextEdit(fraHeader), QStringLiteral("txtheader_0"));
    txtheader_1 = named(new QPlainTextEdit(fraHeader), QStringLiteral("txtheader_1"));
    cmbCustomHeader_0 = tagBox(fraHeader, QStringLiteral("cmbCustomHeader_0"));
    auto* cmdADD = named(new QPushButton(QStringLiteral("Add  Custom Tag"), fraHeader), QStringLiteral("cmdADD"));
    auto* Command6 = named(new QPushButton(QStringLiteral("CLOSE"), fraHeader), QStringLiteral("Command6"));
    auto* note = new QLabel(QStringLiteral("The visible text is added ONLY to the header, the user is responsible for "
                                           "correctness of  information provided which may be outside of the ADIF "
                                           "specification."),
                            fraHeader);
    note->setWordWrap(true);
    hl->addWidget(txtheader_0, 0, 0, 1, 3);
    hl->addWidget(txtheader_1, 1, 0, 1, 3);
    hl->addWidget(cmbCustomHeader_0, 2, 0);
    hl->addWidget(cmdADD, 2, 1);
    hl->addWidget(Command6, 2, 2);
    hl->addWidget(note, 3, 0, 1, 3);
    // Shares the cell of fraFixed; showHeaderFrame keeps exactly one of the two visible.
    grid->addWidget(fraHeader, 1, 0, 1, 2);

    auto* dynamic = new QGroupBox(QStringLiteral("Dynamic Data"), this);
    auto* dl = new QGridLayout(dynamic);
    const char* heads[] = {"Tag", "Parse Key", "Field", "Item#"};
    for (int c = 0; c < 4; ++c)
        dl->addWidget(new QLabel(QLatin1String(heads[c]), dynamic), 0, c);
    for (int i = 0; i < 4; ++i) {
        cmbADIFDynamicTag[size_t(i)] = tagBox(dynamic, QStringLiteral("cmbADIFDynamicTag_%1").arg(i));
        txtDynamicData[size_t(i)] = named(new QLineEdit(dynamic), QStringLiteral("txtDynamicData_%1").arg(i));
        cmbFields[size_t(i)] = named(new QComboBox(dynamic), QStringLiteral("cmbFields_%1").arg(i));
        cmbFields[size_t(i)]->addItems({QStringLiteral("Remarks"), QStringLiteral("User")});
        txtPos[size_t(i)] = named(new QLineEdit(dynamic), QStringLiteral("txtPos_%1").arg(i));
        dl->addWidget(cmbADIFDynamicTag[size_t(i)], i + 1, 0);
        dl->addWidget(txtDynamicData[size_t(i)], i + 1, 1);
        dl->addWidget(cmbFields[size_t(i)], i + 1, 2);
        dl->addWidget(txtPos[size_t(i)], i + 1, 3);
    }
    grid->addWidget(dynamic, 0, 2, 2, 2);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("First"), this), 0, 0);
    range->addWidget(LowNumber, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("Last"), this), 0, 2);
    range->addWidget(HighNumber, 0, 3);
    lblFile = named(new QLabel(this), QStringLiteral("lblFile"));
    range->addWidget(lblFile, 0, 4);
    grid->addLayout(range, 2, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Export File Name"), this), 3, 0);
    ToFile = named(new QLineEdit(this), QStringLiteral("ToFile"));
    grid->addWidget(ToFile, 3, 1, 1, 2);
    chkExpeditedADIF = named(new QCheckBox(QStringLiteral("Unformatted ADIF"), this), QStringLiteral("chkExpeditedADIF"));
    grid->addWidget(chkExpeditedADIF, 3, 3);

    grid->addWidget(lblExport, 4, 0, 1, 2);
    grid->addWidget(DoneLabel, 4, 2, 1, 2);
    grid->addWidget(ProgressBar1, 5, 0, 1, 4);

    lblSkippedInvalidCallsign = named(new QLabel(skippedFrame), QStringLiteral("lblSkippedInvalidCallsign"));
    // The cast relies on the base class giving skippedFrame a QGridLayout. The label goes in row
    // 1, across two columns.
    static_cast<QGridLayout*>(skippedFrame->layout())->addWidget(lblSkippedInvalidCallsign, 1, 0, 1, 2);
    placeSkippedList(grid, 6, 4);

    auto* buttons = new QHBoxLayout;
    Command8 = named(new QPushButton(QStringLiteral("Reset Range"), this), QStringLiteral("Command8"));
    auto* Command7 = named(new QPushButton(QStringLiteral("HEADER"), this), QStringLiteral("Command7"));
    for (QPushButton* b : {Command2, viewButton, Command8, Command7, Command1})
        buttons->addWidget(b);
    grid->addLayout(buttons, 7, 0, 1, 4);

    connect(chkInclude[IncludeHeader], &QCheckBox::toggled, this, [this](bool on) { showHeaderFrame(on); });
    connect(Command7, &QPushButton::clicked, this, [this] { showHeaderFrame(true); });
    connect(Command6, &QPushButton::clicked, this, [this] { showHeaderFrame(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { exportClicked(); });
    // Reset Range takes the dataset again and regenerates the header. With no ready dataset, the
    // header counts 0 records rather than reading an empty range.
    connect(Command8, &QPushButton::clicked, this, [this] {
        getDataset();
        txtheader_0->setPlainText(GetHeader(data_.ready() ? data_.high() - data_.low() + 1 : 0));
    });
    connect(viewButton, &QPushButton::clicked, this, [this] { viewFile(ToFile->text()); });
    // Appends one header line built from the chosen tag and a prompted value.
    connect(cmdADD, &QPushButton::clicked, this, [this] {
        const QString tag = cmbCustomHeader_0->currentText().trimmed();
        if (tag.isEmpty()) {
            Prompter::instance().message(QStringLiteral("ADIF Tag Not Selected"), windowTitle());
            return;
        }
        const QString value = Prompter::instance().input(QStringLiteral("Add Text To Include with Custom Tag"), windowTitle());
        if (value.isEmpty())
            return;
        // The existing text is trimmed before CR LF and the new field are added. For example, an
        // empty box gives a text that starts with CR LF.
        txtheader_1->setPlainText(txtheader_1->toPlainText().trimmed() + kCrLf + BuildADIFField(tag, QString(), value));
    });
    resize(1100, 700);
}

// An empty first entry lets each box show no tag. If the file cannot be opened, every box keeps an
// empty list, but tags can still be typed.
void CustomAdifExportForm::loadADIFTags()
{
    QFile f(ProgramFolder::path(QStringLiteral("TPL/ADIFTags.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return; // tags can still be typed
    QStringList tags{QString()};
    // Splitting on '\n' leaves a trailing '\r' on CR LF lines; trimmed() removes it along with
    // blank lines.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString t = fromCp1252(line).trimmed();
        if (!t.isEmpty())
            tags << t;
    }
    for (QComboBox* c : cmbADIFTag)
        c->addItems(tags);
    for (QComboBox* c : cmbADIFDynamicTag)
        c->addItems(tags);
    cmbCustomHeader_0->addItems(tags);
}

void CustomAdifExportForm::showComposition(const CustomAdifComposition& c)
{
    for (size_t i = 0; i < chkInclude.size(); ++i)
        chkInclude[i]->setChecked(c.include[i]);
    for (size_t i = 0; i < cmbADIFTag.size(); ++i) {
        cmbADIFTag[i]->setEditText(c.fixedTag[i]);
        // widenForText sizes the box to fit the restored tag, which may not be in the list.
        widenForText(cmbADIFTag[i]);
        txtFixedData[i]->setText(c.fixedData[i]);
    }
    for (size_t i = 0; i < cmbADIFDynamicTag.size(); ++i) {
        cmbADIFDynamicTag[i]->setEditText(c.dynamicTag[i]);
        txtDynamicData[i]->setText(c.dynamicKey[i]);
        // Only "User", in any case, selects index 1. Anything else, including an empty saved
        // value, selects Remarks.
        cmbFields[i]->setCurrentIndex(c.dynamicField[i].compare(QLatin1String("User"), Qt::CaseInsensitive) == 0 ? 1 : 0);
        txtPos[i]->setText(c.dynamicPos[i]);
    }
}

// Tags, parse keys and word numbers are trimmed, but fixed data is kept exactly as typed. The
// field text is whatever the combo box shows, "Remarks" or "User".
CustomAdifComposition CustomAdifExportForm::composition() const
{
    CustomAdifComposition c;
    for (size_t i = 0; i < chkInclude.size(); ++i)
        c.include[i] = chkInclude[i]->isChecked();
    for (size_t i = 0; i < cmbADIFTag.size(); ++i) {
        c.fixedTag[i] = cmbADIFTag[i]->currentText().trimmed();
        c.fixedData[i] = txtFixedData[i]->text();
    }
    for (size_t i = 0; i < cmbADIFDynamicTag.size(); ++i) {
        c.dynamicTag[i] = cmbADIFDynamicTag[i]->currentText().trimmed();
        c.dynamicKey[i] = txtDynamicData[i]->text().trimmed();
        c.dynamicField[i] = cmbFields[i]->currentText();
        c.dynamicPos[i] = txtPos[i]->text().trimmed();
    }
    return c;
}

void CustomAdifExportForm::showHeaderFrame(bool shown)
{
    // The header frame lies over the fixed tags.
    fraHeader->setVisible(shown);
    fraFixed->setVisible(!shown);
}

// Fills the header info from the clock, the log context, the user configuration and the station
// position, then formats it with CustomAdifHeaderText. The result is written to txtheader_0 and
// also returned.
QString CustomAdifExportForm::GetHeader(int records)
{
    CustomAdifHeaderInfo h;
    h.dateText = QLocale::system().toString(Clock::nowLocal().date(), QLocale::ShortFormat);
    h.currentYear = QString::number(Clock::nowLocal().date().year());
    h.dataSetReady = data_.ready();
    h.records = records;
    // The log's station callsign wins; the operator callsign is used only when that is empty.
    h.stationCallsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign
                                                                : logContext().StationCallsign;
    h.stationLocator = stationPosition().StationLocator;
    h.operatorName = userConfig().identity.OperatorName;
    const QString t = CustomAdifHeaderText(h);
    txtheader_0->setPlainText(t);
    return t;
}

// Clears the range boxes and counts before taking the dataset. If takeDataset fails, they stay
// empty and the Export and header steps that test them do nothing.
void CustomAdifExportForm::getDataset()
{
    const QString source = fromSearch_ ? QStringLiteral("Search") : QStringLiteral("Log");
    setWindowTitle(fromSearch_ ? QStringLiteral("Export SEARCH AS Custom ADIF") : QStringLiteral("Export LOG AS Custom ADIF"));
    Label5->setText(fromSearch_ ? QStringLiteral("Export Search Page as ADIF") : QStringLiteral("Export Complete Log as ADIF"));
    LowNumber->clear();
    HighNumber->clear();
    Label3->clear();
    if (!takeDataset())
        return;
    Label3->setText(QStringLiteral("Records in this ") + source + QStringLiteral(":  ") + QString::number(data_.count()));
    DoneLabel->setText(QStringLiteral("EXPORT"));
    // Calls the base version, not this class's override, so the header is not regenerated twice;
    // the constructor or the Reset Range handler builds it afterwards.
    ExportRangeForm::rangeChanged(); // the whole set: the header follows from the caller
}

// After a double-click on a range box: the header counts the new range.
void CustomAdifExportForm::rangeChanged()
{
    ExportRangeForm::rangeChanged();
    Command2->setEnabled(true);
    // The count is inclusive: First 10 and Last 19 give 10 records.
    txtheader_0->setPlainText(GetHeader(data_.high() - data_.low() + 1));
    Command8->show();
    Command8->setEnabled(true);
}

void CustomAdifExportForm::rangeRefused(const QString& text)
{
    ExportRangeForm::rangeRefused(text);
    // Export stays disabled until rangeChanged accepts a range again.
    Command2->setEnabled(false);
}

bool CustomAdifExportForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is consumed, so the frame gets no further double-click handling.
    if (event->type() == QEvent::MouseButtonDblClick && watched == fraFixed) {
        showHeaderFrame(true);
        return true;
    }
    return ExportRangeForm::eventFilter(watched, event);
}

QString CustomAdifExportForm::helpPage() const
{
    return QStringLiteral("hlp_export_adif_custom.aspx");
}

void CustomAdifExportForm::exportClicked()
{
    // The modes file is checked before any state changes, and nothing is written without it.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        DoneLabel->setText(QStringLiteral("Error Modes"));
        return;
    }
    ProgressBar1->setValue(0);
    viewButton->hide();
    Command8->setEnabled(false);
    // This runs after viewButton is hidden and Reset Range is disabled.
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS")))
        return;
    DoneLabel->setText(QStringLiteral("EXPORTING"));
    skippedFrame->hide();
    lstSkipped->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Exports the whole accepted range, from data_.low() to data_.high().
    writefile(data_.low(), data_.high());
    QApplication::restoreOverrideCursor();
}

void CustomAdifExportForm::writefile(int first, int last)
{
    // A blank name falls back to the default path, and the box shows that path.
    if (ToFile->text().trimmed().isEmpty())
        ToFile->setText(defaultPath_);
    const QString path = ToFile->text();
    lblExport->setText(QStringLiteral("Exporting"));
    Command2->setEnabled(false);
    // The composition is read once here, so the writer, which keeps a reference to it, sees a
    // fixed copy for the whole pass.
    const CustomAdifComposition c = composition();
    QSaveFile file(path);
    // OpenExportFile returns an empty string on success, or the failure text. On failure both
    // buttons are re-enabled so the operator can retry.
    const QString failed = OpenExportFile(file, objectName() + QStringLiteral("_Sub_WriteFile"));
    if (!failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        Command2->setEnabled(true);
        Command8->setEnabled(true);
        return;
    }
    // The unformatted flag picks the field separator: a Tab, or nothing.
    CustomAdifFileWriter writer(file, c, chkExpeditedADIF->isChecked());
    // The header goes before any record. The writer writes nothing for it when Header is unticked.
    writer.header(txtheader_0->toPlainText(), txtheader_1->toPlainText());
    // writeRange may let the window be closed during the pass. The QPointer shows whether this
    // form still exists before any member is touched.
    QPointer<ExportRangeForm> self(this);
    const bool written = writeRange(writer, file, first, last);
    if (!self)
        return; // the window went during the pass; the file was not put in place
    Command2->setEnabled(true);
    Command8->setEnabled(true);
    // A failed pass re-enables the buttons but leaves the counts and the view button untouched.
    if (!written)
        return;
    const int skipped = int(writer.skipped().size());
    viewButton->show();
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(writer.exported()) + QStringLiteral("  and skipped ") +
                       QString::number(skipped) + QStringLiteral(" Records"));
    DoneLabel->setText(doneText(writer, QStringLiteral("DONE")));
    // With nothing skipped and nothing replaced, the skipped list and its label are cleared and
    // hidden.
    if (skipped == 0 && writer.replaced().empty()) {
        skippedFrame->hide();
        lblSkippedInvalidCallsign->clear();
        return;
    }
    showSkipped(writer);
}

void CustomAdifExportForm::saveOnClose()
{
    // Stores the composition exactly as the widgets show it when the window closes.
    composition().WriteSettings();
}

} // namespace qv
