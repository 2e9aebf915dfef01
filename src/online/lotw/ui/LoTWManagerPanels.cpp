// The widgets of the LoTW manager: the toolbar and one group box per panel.
#include "online/lotw/ui/LoTWManager.h"
#include "platform/Named.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Creates a captioned group box owned by parent and passes it through named with the given object
// name.
QGroupBox* panel(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = named(new QGroupBox(caption, parent), name);
    return g;
}

// Label with word wrap on, used for the long info texts, messages and settings captions over 30
// characters.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Builds a panel's file list at least 90 pixels high. PreventContextMenu gives it no context menu
// event and passes none to the parent, so right clicks reach it only as plain mouse press and
// release events.
QListWidget* fileList(QWidget* parent, const char* name)
{
    auto* list = named(new QListWidget(parent), name);
    list->setMinimumHeight(90);
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    return list;
}

} // namespace

// Builds the whole window once: a toolbar over all eight panels in one vertical layout. Which
// panels show is decided later.
void LoTWManager::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Text-only buttons, so the short captions below are all that shows.
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Short captions; the whole text is the tool tip.
    struct Button {
        int n;
        const char* caption;
        const char* tip;
    };
    // Entry 6 has no caption and becomes a separator, so the numbers stay fixed: the action named
    // Toolbar1_Button7 is the seventh entry though only eleven actions exist.
    static const Button buttons[] = {
        {1, "Export", "Export ADIF for LoTW"},
        {2, "Sign", "Sign ADIF"},
        {3, "Upload", "Upload TQ8 File to LoTW"},
        {4, "Request", "Request report from LoTW server"},
        {5, "Update", "Import and Update"},
        {6, nullptr, nullptr},
        {7, "Location", "TQSL - add Station Location"},
        {8, "Version", "TQSL - Version"},
        {9, "TQSL", "TQSL - other functions"},
        {10, "Certificate", "Request TQ5 Certificate"},
        {11, "Log-on", "Log-on to LoTW"},
        {12, "Settings", "Settings"},
    };
    for (const Button& b : buttons) {
        if (!b.caption) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(b.n));
        a->setToolTip(QString::fromLatin1(b.tip));
        // n is copied into the lambda so each action passes its own number to
        // Toolbar1_ButtonClick.
        const int n = b.n;
        connect(a, &QAction::triggered, this, [this, n] { Toolbar1_ButtonClick(n); });
    }
    layout->addWidget(Toolbar1);
    // The braced list calls the build functions left to right. This sets the panel order in the
    // window and fills every widget pointer, so code that touches those widgets must run after
    // build.
    for (QGroupBox* g : {buildInfo(), buildExport(), buildSign(), buildUpload(), buildRequest(), buildImport(),
                         buildSettings(), buildAutomated()})
        layout->addWidget(g);
    // The stretch takes the spare height when panels are hidden, keeping the visible ones at the
    // top.
    layout->addStretch(1);
}

QGroupBox* LoTWManager::buildInfo()
{
    FrameManagerInfo = panel(this, "FrameManagerInfo", QStringLiteral("LoTW Manager"));
    auto* g = new QGridLayout(FrameManagerInfo);
    g->addWidget(named(new QLabel(QStringLiteral("Signing using Station Location:  "), FrameManagerInfo), "lblStationLocation"), 0, 0);
    txtStationLocation = named(new QLineEdit(FrameManagerInfo), "txtStationLocation");
    // Read-only; the text is filled by code, not typed.
    txtStationLocation->setReadOnly(true);
    g->addWidget(txtStationLocation, 0, 1);
    cmdLoTWAutomate = named(new QPushButton(QStringLiteral("Automate"), FrameManagerInfo), "cmdLoTWAutomate");
    g->addWidget(cmdLoTWAutomate, 1, 0);
    chkLoTWAutoExcludeUpdate = named(new QCheckBox(QStringLiteral("Exclude report/update routine"), FrameManagerInfo),
                                     "chkLoTWAutoExcludeUpdate");
    g->addWidget(chkLoTWAutoExcludeUpdate, 1, 1);
    // The four texts go on rows 2 to 5, each spanning both columns under the location and Automate
    // rows.
    const char* texts[] = {
        "F1 = Help",
        "N.B. LoTW Manager requires TQSL version 2.1.2 or later installed on your system",
        "AUTOMATED MODE: Automatic export/sign/upload/download report/update log, single click function for "
        "experienced users",
        "MANUAL MODE:- using toolbar buttons - Export ADIF; Sign ADIF; Upload .tq8 file; Download report file; Update "
        "LOG from report file; Log-on to LoTW; Request (TQ5) Certificate; Other TQSL functions.",
    };
    int row = 2;
    for (const char* t : texts)
        g->addWidget(wrapped(QString::fromLatin1(t), FrameManagerInfo), row++, 0, 1, 2);
    // Starts a cycle. The report is reset and stamped with the start time, and automatedMode_ is
    // set before exportPanel runs, so its getDataset can clear the flag on an empty selection.
    connect(cmdLoTWAutomate, &QPushButton::clicked, this, [this] {
        // The cycle: export, signing and upload, report, update.
        txtResult->setPlainText(QStringLiteral("LoTW automation Started: ")
                                + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))
                                + QStringLiteral("\r\n\r\n"));
        showOnly(frAutomated);
        automatedMode_ = true;
        exportPanel();
        frAutomated->show();
        // The export panel and the automation's report together.
        fitToPanels();
        // When getDataset found nothing, the flag is already cleared and the cycle ends here
        // without exporting.
        if (automatedMode_)
            Command2_Click();
    });
    return FrameManagerInfo;
}

QGroupBox* LoTWManager::buildExport()
{
    frameExport = panel(this, "frameExport", QStringLiteral("Export Log"));
    auto* g = new QGridLayout(frameExport);
    // One validator, owned by the panel, serves both range fields. "[0-9]*" also accepts an empty
    // field, which is why the range handlers test for empty text.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), frameExport);
    g->addWidget(new QLabel(QStringLiteral("Start QSONo"), frameExport), 0, 0);
    // Starts at "1", the smallest value lowNumberReleased allows.
    LowNumber = named(new QLineEdit(QStringLiteral("1"), frameExport), "LowNumber");
    LowNumber->setValidator(digits);
    g->addWidget(LowNumber, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("To:"), frameExport), 0, 2);
    HighNumber = named(new QLineEdit(frameExport), "HighNumber");
    HighNumber->setValidator(digits);
    g->addWidget(HighNumber, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("End QSONo"), frameExport), 0, 4);
    QSOHIGHNO = named(new QLabel(QStringLiteral("0"), frameExport), "QSOHIGHNO");
    g->addWidget(QSOHIGHNO, 0, 5);
    lblLastQSO = named(new QLabel(frameExport), "lblLastQSO");
    lblNextQSO = named(new QLabel(frameExport), "lblNextQSO");
    g->addWidget(lblLastQSO, 1, 0, 1, 6);
    g->addWidget(lblNextQSO, 2, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Export File Name"), frameExport), 3, 0);
    ToFile = named(new QLineEdit(frameExport), "ToFile");
    // Read-only; exportPanel fills it from the callsign and date.
    ToFile->setReadOnly(true);
    g->addWidget(ToFile, 3, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Log Database:"), frameExport), 4, 0);
    lblFile = named(new QLabel(frameExport), "lblFile");
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(lblFile, 4, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("LOG Name:"), frameExport), 5, 0);
    lblTable = named(new QLabel(frameExport), "lblTable");
    g->addWidget(lblTable, 5, 1, 1, 5);
    chkExportEmptyReports = named(new QCheckBox(QStringLiteral("Include QSOs with empty Rpt In/Out fields"), frameExport),
                                  "chkExportEmptyReports");
    g->addWidget(chkExportEmptyReports, 6, 0, 1, 6);
    chkIncludeExactFrequency = named(new QCheckBox(QStringLiteral("Include Exact freq. (NOT with TQSL beta)"), frameExport),
                                     "chkIncludeExactFrequency");
    g->addWidget(chkIncludeExactFrequency, 7, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Last QSONo exported"), frameExport), 8, 0);
    txtLastQSONoExported = named(new QLineEdit(frameExport), "txtLastQSONoExported");
    txtLastQSONoExported->setReadOnly(true);
    g->addWidget(txtLastQSONoExported, 8, 1);
    DoneLabel = named(new QLabel(QStringLiteral("DONE"), frameExport), "DoneLabel");
    g->addWidget(DoneLabel, 8, 2, 1, 4);
    ProgressBar1 = named(new QProgressBar(frameExport), "ProgressBar1");
    // Stays hidden until Command2_Click shows it for the length of an export.
    ProgressBar1->hide();
    g->addWidget(ProgressBar1, 9, 0, 1, 4);
    Command2 = named(new QPushButton(QStringLiteral("&EXPORT"), frameExport), "Command2");
    g->addWidget(Command2, 9, 4, 1, 2);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Toggling empty reports changes the selection, so the range is queried again.
    connect(chkExportEmptyReports, &QCheckBox::clicked, this, [this] { getDataset(); });
    // textEdited fires only on user edits, not on setText. So getDataset writing HighNumber, or
    // lowNumberReleased clamping LowNumber, does not re-run these handlers.
    connect(LowNumber, &QLineEdit::textEdited, this, [this] { lowNumberReleased(); });
    connect(HighNumber, &QLineEdit::textEdited, this, [this] { highNumberReleased(); });
    // The manager sees both fields' events through eventFilter.
    LowNumber->installEventFilter(this);
    HighNumber->installEventFilter(this);
    return frameExport;
}

QGroupBox* LoTWManager::buildSign()
{
    frameSign = panel(this, "frameSign", QStringLiteral("Sign ADIF File for LoTW"));
    auto* g = new QGridLayout(frameSign);
    File2 = fileList(frameSign, "File2");
    g->addWidget(File2, 0, 0, 1, 3);
    SignFilename = named(new QLineEdit(frameSign), "SignFilename");
    SignFilename->setReadOnly(true);
    g->addWidget(SignFilename, 1, 0, 1, 3);
    chkSuppressDateRange = named(new QCheckBox(QStringLiteral("Suppress Date Range dialog (recommended)"), frameSign),
                                 "chkSuppressDateRange");
    // Checked by default.
    chkSuppressDateRange->setChecked(true);
    g->addWidget(chkSuppressDateRange, 2, 0, 1, 3);
    Command3 = named(new QPushButton(QStringLiteral("SIGN THIS FILE"), frameSign), "Command3");
    cmdViewADIFFile = named(new QPushButton(QStringLiteral("VIEW FILE"), frameSign), "cmdViewADIFFile");
    Command5 = named(new QPushButton(QStringLiteral("Find TQSL..."), frameSign), "Command5");
    g->addWidget(Command3, 3, 0);
    g->addWidget(cmdViewADIFFile, 3, 1);
    g->addWidget(Command5, 3, 2);
    lblSignMessage = named(wrapped(QString(), frameSign), "lblSignMessage");
    g->addWidget(lblSignMessage, 4, 0, 1, 3);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    return frameSign;
}

QGroupBox* LoTWManager::buildUpload()
{
    frameUpload = panel(this, "frameUpload", QStringLiteral("Upload TQ8 File to LoTW (Select File for Upload)"));
    auto* g = new QGridLayout(frameUpload);
    File1 = fileList(frameUpload, "File1");
    g->addWidget(File1, 0, 0, 1, 3);
    txtUploadTQ8 = named(new QLineEdit(frameUpload), "txtUploadTQ8");
    txtUploadTQ8->setReadOnly(true);
    g->addWidget(txtUploadTQ8, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Bytes"), frameUpload), 2, 0);
    txtBytesSent = named(new QLabel(QStringLiteral("0"), frameUpload), "txtBytesSent");
    g->addWidget(txtBytesSent, 2, 1);
    Command8 = named(new QPushButton(QStringLiteral("UPLOAD"), frameUpload), "Command8");
    g->addWidget(Command8, 2, 2);
    txtMessage = named(wrapped(QStringLiteral("After uploading, wait a few minutes  before downloading the report"), frameUpload),
                       "txtMessage");
    g->addWidget(txtMessage, 3, 0, 1, 3);
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    return frameUpload;
}

QGroupBox* LoTWManager::buildRequest()
{
    frameRequestReport = panel(this, "frameRequestReport", QStringLiteral("Request and download report from LoTW server"));
    auto* g = new QGridLayout(frameRequestReport);
    g->addWidget(new QLabel(QStringLiteral("Download only for:"), frameRequestReport), 0, 0);
    txtRetrieveCall = named(new QLineEdit(frameRequestReport), "txtRetrieveCall");
    g->addWidget(txtRetrieveCall, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("(Leave blank for ALL)"), frameRequestReport), 0, 2);
    chkLastQSL = named(new QCheckBox(QStringLiteral("Download QSL After date:"), frameRequestReport), "chkLastQSL");
    g->addWidget(chkLastQSL, 1, 0);
    txtLastQSL = named(new QLineEdit(frameRequestReport), "txtLastQSL");
    txtLastQSL->setEnabled(false);
    g->addWidget(txtLastQSL, 1, 1, 1, 2);
    Command4 = named(new QPushButton(QStringLiteral("REQUEST  FILE"), frameRequestReport), "Command4");
    g->addWidget(Command4, 2, 0);
    lblDownload = named(wrapped(QStringLiteral("File Status"), frameRequestReport), "lblDownload");
    g->addWidget(lblDownload, 2, 1, 1, 2);
    // Forces the call to upper case as it is typed, restoring the cursor that setText moves to the
    // end. setText does not emit textEdited, so this does not loop.
    connect(txtRetrieveCall, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = txtRetrieveCall->cursorPosition();
        txtRetrieveCall->setText(t.toUpper());
        txtRetrieveCall->setCursorPosition(at);
    });
    // txtLastQSL is usable only while chkLastQSL is checked, and it starts disabled.
    connect(chkLastQSL, &QCheckBox::toggled, txtLastQSL, &QWidget::setEnabled);
    // Text arriving in the date field, typed or set by code, checks the box and enables the field.
    // Clearing it unchecks the box, and the toggled connection above then disables the field.
    connect(txtLastQSL, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            chkLastQSL->setChecked(false);
        } else {
            txtLastQSL->setEnabled(true);
            chkLastQSL->setChecked(true);
        }
    });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    return frameRequestReport;
}

QGroupBox* LoTWManager::buildImport()
{
    FrameImport = panel(this, "FrameImport", QStringLiteral("Update Log Database"));
    auto* g = new QGridLayout(FrameImport);
    Label11 = named(wrapped(QStringLiteral("Update from this LoTW ADIF File"), FrameImport), "Label11");
    g->addWidget(Label11, 0, 0, 1, 4);
    File3 = fileList(FrameImport, "File3");
    g->addWidget(File3, 1, 0, 1, 4);
    txtHeader = named(new QPlainTextEdit(FrameImport), "txtHeader");
    txtHeader->setReadOnly(true);
    txtHeader->setMinimumHeight(160);
    txtHeader->hide();
    g->addWidget(txtHeader, 2, 0, 1, 4);
    UpdateFile = named(new QLineEdit(FrameImport), "UpdateFile");
    UpdateFile->setReadOnly(true);
    g->addWidget(UpdateFile, 3, 0, 1, 4);
    chkImportIOTA = named(new QCheckBox(QStringLiteral("Check IOTA from report"), FrameImport), "chkImportIOTA");
    chkImportGrid = named(new QCheckBox(QStringLiteral("Add Grid"), FrameImport), "chkImportGrid");
    chkImportUSCH = named(new QCheckBox(QStringLiteral("Add US County"), FrameImport), "chkImportUSCH");
    chkLoTWAutoUpdate = named(new QCheckBox(QStringLiteral("Auto"), FrameImport), "chkLoTWAutoUpdate");
    chkForceUpdate = named(new QCheckBox(QStringLiteral("Force DXCC database update"), FrameImport), "chkForceUpdate");
    g->addWidget(chkImportIOTA, 4, 0);
    g->addWidget(chkImportGrid, 4, 1);
    g->addWidget(chkImportUSCH, 4, 2);
    g->addWidget(chkLoTWAutoUpdate, 4, 3);
    g->addWidget(chkForceUpdate, 5, 0, 1, 2);
    ProgressBar2 = named(new QProgressBar(FrameImport), "ProgressBar2");
    g->addWidget(ProgressBar2, 6, 0, 1, 4);
    Command1 = named(new QPushButton(QStringLiteral("PROCESS FILE"), FrameImport), "Command1");
    cmdViewFile2 = named(new QPushButton(QStringLiteral("TQSL REPORT"), FrameImport), "cmdViewFile2");
    cmdClose2 = named(new QPushButton(QStringLiteral("CLOSE"), FrameImport), "cmdClose2");
    // Both buttons start hidden.
    cmdViewFile2->hide();
    cmdClose2->hide();
    g->addWidget(Command1, 7, 0);
    g->addWidget(cmdViewFile2, 7, 2);
    g->addWidget(cmdClose2, 7, 3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Auto checked means the award update does not ask first, since askBeforeAwardUpdate_ is the
    // inverse of the box. toggled does not fire at construction, so the field keeps its default of
    // true until the box changes.
    connect(chkLoTWAutoUpdate, &QCheckBox::toggled, this, [this](bool on) { askBeforeAwardUpdate_ = !on; });
    return FrameImport;
}

QGroupBox* LoTWManager::buildSettings()
{
    frameSettings = panel(this, "frameSettings", QStringLiteral("Settings"));
    auto* f = new QFormLayout(frameSettings);
    // Each call adds one form row; secret fields echo as password characters.
    auto line = [&](const char* name, const char* label, bool secret) {
        auto* e = named(new QLineEdit(frameSettings), name);
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        // Only the long captions wrap: a wrapped label squeezed by the form is cut.
        const QString caption = QString::fromLatin1(label);
        f->addRow(caption.size() > 30 ? wrapped(caption, frameSettings) : new QLabel(caption, frameSettings), e);
        return e;
    };
    txtUserName = line("txtUserName", "LoTW username", false);
    txtPassword = line("txtPassword", "Password", true);
    txtTQSLPassword = line("txtTQSLPassword", "TQSL Password (leave blank if this is not used)", true);
    TQSLFileLocation = line("TQSLFileLocation", "TQSL Utility file location (manually change only if necessary)", false);
    txtlogonURL = line("txtlogonURL", "URL: Log-On", false);
    txtDownloadURL = line("txtDownloadURL", "URL: Download Report file", false);
    txtUploadURL = line("txtUploadURL", "URL: Upload .tq8 files", false);
    return frameSettings;
}

QGroupBox* LoTWManager::buildAutomated()
{
    frAutomated = panel(this, "frAutomated", QStringLiteral("Automated export/sign/upload/download/update"));
    auto* g = new QGridLayout(frAutomated);
    txtResult = named(new QPlainTextEdit(frAutomated), "txtResult");
    txtResult->setReadOnly(true);
    // Five lines at least: beside the export panel on a small screen the
    // report scrolls rather than squeeze the panel's boxes.
    txtResult->setMinimumHeight(txtResult->fontMetrics().lineSpacing() * 5 + 2 * txtResult->frameWidth() + 8);
    // With a line spacing of 16 and a frame width of 1, the minimum above works out to 16*5 + 2 +
    // 8 = 90 pixels.
    g->addWidget(txtResult, 0, 0, 1, 2);
    cmdviewfile1 = named(new QPushButton(QStringLiteral("TQSL REPORT"), frAutomated), "cmdviewfile1");
    cmdClose1 = named(new QPushButton(QStringLiteral("CLOSE"), frAutomated), "cmdClose1");
    // Both buttons start hidden; the export code shows cmdClose1 when it stops a cycle.
    cmdviewfile1->hide();
    cmdClose1->hide();
    g->addWidget(cmdviewfile1, 1, 0);
    g->addWidget(cmdClose1, 1, 1);
    return frAutomated;
}

} // namespace qv
