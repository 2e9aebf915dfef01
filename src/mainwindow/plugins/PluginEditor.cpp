/*
 * A plain text editor for plug-in files, with a side panel whose help follows the line the caret
 * is on. The constructor builds the widgets and wires Load, Save and New to Command1_Click,
 * Command2_Click and Command3_Click. Key and mouse releases in the text pass through eventFilter
 * to DoHelpCheck, which asks editorHelpFor for a help number and hands a nonzero one to
 * ShowEditorHelp. The buttons share saveName_: New and Load set it, and Save opens its dialog
 * there and keeps the path it wrote.
 */
#include "mainwindow/plugins/PluginEditor.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/Cp1252.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

namespace qv {

namespace {
// One help entry: number is what editorHelpFor returns and ShowEditorHelp looks up; title and text
// fill the two labels.
struct Help {
    int number;
    const char* title;
    const char* text;
};
// The entries are numbered 1 and 11 to 17; a number with no entry here leaves the labels as they
// were.
const Help kHelp[] = {
    {1, "SQL Plugin Editor",
     "Welcome to the SQL Plugin Editor, which allows you to create and alter your own SQL plugins for Quorvane. Please use "
     "the provided examples as a guide, and this window will try to give information on your current task."},
    {11, "Keyname Field",
     "The Keyname Field is an internal unique identifier that must be different from every other plugin currently located "
     "within your Quorvane folder. Keyname MUST be placed within square brackets [ ] and is placed prior to any specific "
     "plugin."},
    {12, "Plugin Title",
     "The PluginTitle field is the 'Friendly' name for your plugin. This is what will be displayed on a users screen, and "
     "should be made short but clear."},
    {13, "Help String",
     "This HelpString field is the descriptive field for your plugin, where you can write a much more detailed description "
     "for your plugin to be displayed along with its title."},
    {14, "Category Selector",
     "The Category field is a simple text field that will specify what category to put your plugin under. This field can "
     "be anything you want, and by specifying multiple plugins with the same category, you can have them grouped together."},
    {15, "Exlusive Database",
     "This field allows you to specify what database this query is part of, such as the DXCC database. Call this field LOG "
     "if the query is meant for your personal logs."},
    {16, "SQL Query",
     "This field is for your SQL query for this plugin, which MUST be a 'SELECT' query. You should insert :TABLENAME: "
     "inside the SQL when dealing with personal logs, as the tablenames are different for each user. You can also specify "
     ":BOX#: , where # is the number (1-4) of input box to place here."},
    {17, "Box Title (#)",
     "The Box#Title will allow a user to input variables into their search. You must insert the text :BOX#: in your SQL "
     "where it is needed, where # specifies the box number (1-4)."},
};

// Every load and save dialog starts in the Plugins folder as ProgramFolder gives it.
QString pluginsFolder() { return ProgramFolder::path(QStringLiteral("Plugins")); }
} // namespace

int editorHelpFor(const QString& line)
{
    // A section line is recognised before any key test, even when it has no '=' in it.
    if (line.startsWith(QLatin1Char('[')))
        return 11;
    // Only the text before the first '=' is the key; a line without '=', such as a plain remark,
    // has no help.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return 0;
    QString key = line.left(eq);
    // Just one leading ';' is dropped, and before trimming, so ';SQL = x' gives 'SQL' and help 16,
    // while ' ;SQL=x' keeps ';SQL' and gives 0.
    if (key.startsWith(QLatin1Char(';')))
        key.remove(0, 1);
    key = key.trimmed();
    const struct {
        const char* key;
        int help;
    } keys[] = {{"PluginTitle", 12}, {"HelpString", 13}, {"SQL", 16}, {"Category", 14}, {"ExclusiveDB", 15}};
    // Keys compare without case, so the template's 'PlugInTitle' still gives 12.
    for (const auto& k : keys)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return k.help;
    // Box0Title to Box9Title all match, e.g. 'Box3Title' gives 17; the anchors keep 'Box12Title'
    // out.
    static const QRegularExpression box(QStringLiteral("^Box[0-9]Title$"), QRegularExpression::CaseInsensitiveOption);
    return box.match(key).hasMatch() ? 17 : 0;
}

QString pluginTemplate()
{
    // Each entry becomes one line ending in '\n', so the empty strings give blank lines and the
    // text ends with a blank line after [NewPlugin].
    const char* lines[] = {
        ";Plugin Commands...",
        ";",
        ";PlugInTitle=TITLEHERE      - Title for this Plugin - this appears in the drop down list",
        ";HelpString=HELPME!         - Help Information on Plugin",
        ";SQL=SQLQUERY :BOX1:        - SQL to execute, use :BOX1: to input numbers, text etc.",
        ";Catagory=Date Specific     - Places Plugin in 'Date' category.",
        ";ExclusiveDB=LOG            - Tablename in database, (appears in Load log window on log database)",
        ";                           - Leave blank for '(General)'",
        ";Box1Title=LABELHERE        - Label to place beside the input (:BOX1:) box",
        "",
        "[PluginInfo]",
        "PluginName=",
        "PluginAuthor=",
        "PluginVersion=",
        "",
        "[NewPlugin]",
        "",
    };
    QString out;
    for (const char* l : lines)
        out += QString::fromLatin1(l) + QLatin1Char('\n');
    return out;
}

PluginEditor::PluginEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Editor"));
    Text1_ = new QPlainTextEdit(QStringLiteral("SQL Plugin Editor"), this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    // A fixed-pitch font and no wrapping keep each file line on one screen line, so the caret's
    // block is exactly the line editorHelpFor reads.
    Text1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter goes on the editor and on its viewport: keys reach the editor while clicks reach
    // the viewport, and both must trigger the help check.
    Text1_->installEventFilter(this);
    Text1_->viewport()->installEventFilter(this);
    auto* load = new QPushButton(QStringLiteral("Load"), this);
    load->setObjectName(QStringLiteral("Command1"));
    Command2_ = new QPushButton(QStringLiteral("Save"), this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    // Save stays off until New or Load has been used.
    Command2_->setEnabled(false);
    auto* fresh = new QPushButton(QStringLiteral("New"), this);
    fresh->setObjectName(QStringLiteral("Command3"));
    auto* help = new QGroupBox(QStringLiteral("Editor Help"), this);
    help->setObjectName(QStringLiteral("Frame1"));
    lblHelpTitle_ = new QLabel(QStringLiteral("Information Title"), help);
    lblHelpTitle_->setObjectName(QStringLiteral("lblHelpTitle"));
    QFont bold = lblHelpTitle_->font();
    bold.setBold(true);
    lblHelpTitle_->setFont(bold);
    lblHelpText_ = new QLabel(QStringLiteral("Lots of information."), help);
    lblHelpText_->setObjectName(QStringLiteral("lblHelpText"));
    lblHelpText_->setWordWrap(true);
    lblHelpText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->addWidget(lblHelpTitle_);
    helpLayout->addWidget(lblHelpText_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(Command2_);
    buttons->addWidget(fresh);
    buttons->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(help, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Text1_, 3);
    body->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(Twips::toPixels(12000), Twips::toPixels(6000));

    connect(load, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(fresh, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Opens on the welcome entry, number 1.
    ShowEditorHelp(1);
}

void PluginEditor::ShowEditorHelp(int number)
{
    // 0 clears both labels; DoHelpCheck never passes it, so only a direct call does this.
    if (number == 0) {
        lblHelpTitle_->clear();
        lblHelpText_->clear();
        return;
    }
    for (const Help& h : kHelp)
        if (h.number == number) {
            lblHelpTitle_->setText(QString::fromLatin1(h.title));
            lblHelpText_->setText(QString::fromLatin1(h.text));
        }
}

void PluginEditor::DoHelpCheck()
{
    // The caret's block is the current line; a line with no help (0) keeps the help already shown
    // rather than clearing it.
    const int help = editorHelpFor(Text1_->textCursor().block().text());
    if (help != 0)
        ShowEditorHelp(help);
}

bool PluginEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Checked on release, after the key or click has moved the caret; the base result is returned,
    // so the event still reaches the editor.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)
        DoHelpCheck();
    return QWidget::eventFilter(watched, event);
}

void PluginEditor::Command3_Click()
{
    Command2_->setEnabled(true);
    Text1_->setPlainText(pluginTemplate());
    // The next Save dialog opens on Untitled.qvp in the Plugins folder.
    saveName_ = pluginsFolder() + QStringLiteral("/Untitled.qvp");
}

void PluginEditor::Command1_Click()
{
    // The folder is created first so the dialog can open in it.
    QDir().mkpath(pluginsFolder());
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load"), pluginsFolder() + QLatin1Char('/'),
                                                      QStringLiteral("Plug-in files (*.qvp);;All files (*)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // Save is enabled and the text cleared as soon as a path is chosen, before the file is
    // checked, so a failed open leaves an empty editor.
    Command2_->setEnabled(true);
    Text1_->clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        Prompter::instance().message(QStringLiteral("No File specified"));
        return;
    }
    QString text;
    // Every line loses all its trailing CR and LF, blank lines before the first text are skipped,
    // and the rest are joined with '\n'; e.g. CR LF, CR LF, '[A]', 'X=1' gives '[A]\nX=1'.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (text.isEmpty() && line.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // Each line's bytes are read as Windows-1252, the encoding Save writes.
        text += fromCp1252(line);
    }
    Text1_->setPlainText(text);
    saveName_ = path;
}

void PluginEditor::Command2_Click()
{
    // DontConfirmOverwrite because the question is asked below through Prompter; the dialog starts
    // at saveName_, or in the Plugins folder when there is none.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save"), saveName_.isEmpty() ? pluginsFolder() + QLatin1Char('/') : saveName_,
        QStringLiteral("Plug-in files (*.qvp);;All files (*)"), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // Any answer but Yes leaves the existing file untouched.
    if (QFileInfo::exists(path)
        && Prompter::instance().message(QStringLiteral("Do you want to overwrite existing file?"), QStringLiteral("Save File"),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    // Written whole or not at all; CR LF line ends, Windows-1252, as the plug-in reader takes them.
    QSaveFile file(path);
    QString text = Text1_->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Any step failing, commit included, reports the path and keeps saveName_ as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1252(text)) < 0 || !file.commit()) {
        Prompter::instance().message(QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(path));
        return;
    }
    // Only a file that was written becomes the next save's starting point.
    saveName_ = path;
}

} // namespace qv
