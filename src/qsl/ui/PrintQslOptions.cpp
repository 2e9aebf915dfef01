// The tabs behind the label window's "Options" button: the eight designs, the
// frequency ranges, the greeting and selection, the sheet size, the fonts, the
// printed formats, the sort and the QSL-via and rover headers.
#include "qsl/ui/PrintQslWindow.h"

#include "qsl/ui/LabelDesignEditor.h"

#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// Wraps a layout in a page widget owned by parent.
QWidget* page(QWidget* parent, QLayout* layout)
{
    auto* w = new QWidget(parent);
    w->setLayout(layout);
    return w;
}

// The choices offered in the editable size boxes. Because the boxes stay editable, a typed size
// outside this list is also written to the settings.
const char* const kFontSizes[] = {"6", "7", "8", "9", "10", "11", "12", "13", "14",
                                  "16", "18", "20", "22", "24", "26", "28", "30"};

} // namespace

void PrintQslWindow::buildOptions()
{
    optionsTab_ = new QTabWidget(this);
    optionsTab_->setObjectName(QStringLiteral("Optionstab"));
    // Every tab in view, whole: the window is as wide as its tab rows.
    optionsTab_->setUsesScrollButtons(false);
    optionsTab_->setElideMode(Qt::ElideNone);
    // Each editor works directly on settings_.designs[n - 1] and is appended to editors_ in build
    // order: designs 1 to 6, then 8, then 7. So editors_[6] is design 8's editor, which the
    // fifth-row calls below rely on.
    auto designTab = [this](int n) {
        auto* editor = new LabelDesignEditor(settings_.designs[size_t(n - 1)], settings_, this);
        editors_ << editor;
        connect(editor, &LabelDesignEditor::changed, this, [] {});
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(editor);
        // The scroll area does not resize the editor, so the editor keeps its own fixed size and
        // scrolls when it is larger than the view.
        scroll->setWidgetResizable(false);
        return scroll;
    };
    // The eight label designs share one page, so both rows of tabs are read
    // whole on the window's own width.
    labelTabs_ = new QTabWidget(this);
    labelTabs_->setObjectName(QStringLiteral("LabelDesigntab"));
    labelTabs_->setUsesScrollButtons(false);
    labelTabs_->setElideMode(Qt::ElideNone);
    for (int n = 1; n <= 6; ++n)
        labelTabs_->addTab(designTab(n), QString::fromLatin1(labelDesignKinds()[size_t(n - 1)].tabCaption));
    {
        auto* v = new QVBoxLayout;
        // Design 8 shares its page with the five-QSO checkbox, which sits under it.
        v->addWidget(designTab(8), 1);
        QCheckBox* five = check("chk5QSOPerLabel", QStringLiteral("5 QSO Per Label"), settings_.fiveQsoPerLabel);
        connect(five, &QCheckBox::toggled, this, [this](bool on) { editors_.value(6)->showFifthRow(on); });
        v->addWidget(five);
        labelTabs_->addTab(page(this, v), QStringLiteral("Multi-QSO label"));
    }
    // Design 7 is built last, which is why it ends up as editors_[7] although its tab follows the
    // multi-QSO one.
    labelTabs_->addTab(designTab(7), QStringLiteral("SWL Label"));
    optionsTab_->addTab(labelTabs_, QStringLiteral("LABELS"));
    optionsTab_->addTab(tabSelectLabel(), QStringLiteral("SELECT LABEL"));
    optionsTab_->addTab(tabAdvanced(), QStringLiteral("ADVANCED"));
    optionsTab_->addTab(tabSheetSize(), QStringLiteral("SHEET SIZE"));
    optionsTab_->addTab(tabFonts(), QStringLiteral("FONTS"));
    optionsTab_->addTab(tabOptions(), QStringLiteral("OPTIONS"));
    optionsTab_->addTab(tabFormat(), QStringLiteral("FORMAT"));
    optionsTab_->addTab(tabSortSet(), QStringLiteral("SORT/SET"));
    optionsTab_->addTab(tabQslVia(), QStringLiteral("QSL via (Man.)/Rover"));
    // Applies the stored five-QSO choice once design 8's editor exists; later changes come through
    // the checkbox.
    editors_.value(6)->showFifthRow(settings_.fiveQsoPerLabel);
    // A tab widget asks for less than its tab row: both rows are given their
    // whole width.
    for (QTabWidget* tabs : {optionsTab_, labelTabs_})
        tabs->setMinimumWidth(tabs->tabBar()->sizeHint().width() + 8);
    // Every tab switch, on either the outer tabs or the label tabs, calls GetlabelData.
    connect(optionsTab_, &QTabWidget::currentChanged, this, [this] { GetlabelData(); });
    connect(labelTabs_, &QTabWidget::currentChanged, this, [this] { GetlabelData(); });
}

QWidget* PrintQslWindow::tabSelectLabel()
{
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("MHz"), this), 0, 1);
    for (int n = 1; n <= 6; ++n) {
        g->addWidget(new QLabel(QStringLiteral("Label %1").arg(n), this), n, 0);
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the lower bound, held in freqLow; side 1 is the upper bound, held in
            // freqHigh. For label 3 the boxes are named txtFreq3A and txtFreq3B.
            QString& value = side == 0 ? settings_.freqLow[size_t(n - 1)] : settings_.freqHigh[size_t(n - 1)];
            const QByteArray name = QStringLiteral("txtFreq%1%2").arg(n).arg(side == 0 ? 'A' : 'B').toLatin1();
            QLineEdit* e = textBox(name.constData(), value);
            // A bound emptied becomes "0".
            connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
                // setText emits textChanged again with "0", which is not empty, so the handler
                // stops there.
                if (t.isEmpty())
                    e->setText(QStringLiteral("0"));
            });
            g->addWidget(e, n, side + 1);
        }
    }
    // Spans all three columns, under the six label rows.
    g->addWidget(check("chkALL", QStringLiteral("Select Label for freq. range  (Unchecked prints Label1 only)"),
                       settings_.checkAllFreq),
                 7, 0, 1, 3);
    g->setRowStretch(8, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabAdvanced()
{
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Auto-Add \"Please QSL\"  or \"Thanks QSL\" to label (text can be edited)"), this),
                 0, 0, 1, 3);
    g->addWidget(check("chkPseTnx", QStringLiteral("Add"), settings_.pseTnx), 1, 0);
    g->addWidget(textBox("PleaseQSL", settings_.pleaseText), 1, 1);
    g->addWidget(textBox("ThanksQSL", settings_.thanksText), 1, 2);
    QCheckBox* bd = check("chkBuroDirect", QStringLiteral("Auto-Add \"via Buro\" or \"via Direct\" to above text"),
                          settings_.buroDirect);
    auto* l1 = new QLabel(this);
    l1->setObjectName(QStringLiteral("lblBuroDirect1"));
    auto* l2 = new QLabel(this);
    l2->setObjectName(QStringLiteral("lblBuroDirect2"));
    // When unchecked, both captions show "-". The same lambda sets the starting state and then
    // follows the box.
    auto captions = [l1, l2](bool on) {
        l1->setText(on ? QStringLiteral("via Buro") : QStringLiteral("-"));
        l2->setText(on ? QStringLiteral("via Direct") : QStringLiteral("-"));
    };
    captions(settings_.buroDirect);
    connect(bd, &QCheckBox::toggled, this, captions);
    g->addWidget(bd, 2, 0);
    g->addWidget(l1, 2, 1);
    g->addWidget(l2, 2, 2);
    g->addWidget(check("chkBURO", QStringLiteral("BUREAU LABELS"), settings_.buro), 3, 0);
    g->addWidget(check("chkDIRECT", QStringLiteral("DIRECT LABELS"), settings_.direct), 3, 1);
    g->setRowStretch(4, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabSheetSize()
{
    auto* g = new QGridLayout;
    sheetSize_ = new QComboBox(this);
    sheetSize_->setObjectName(QStringLiteral("cmbSheetSize"));
    sheetSize_->setEditable(true);
    // Item 0 is the prompt, so preset i sits at combo index i + 1; the handler below subtracts 1.
    sheetSize_->addItem(QStringLiteral("Select Sheet Size"));
    for (const SheetPreset& p : sheetPresets())
        sheetSize_->addItem(QString::fromLatin1(p.name));
    // The box is editable, so a stored name missing from the list still shows as text; an empty
    // name shows the prompt.
    sheetSize_->setCurrentText(settings_.sheetSize.isEmpty() ? QStringLiteral("Select Sheet Size") : settings_.sheetSize);
    QLineEdit* width = textBox("SheetWidth", settings_.sheetWidth);
    QLineEdit* height = textBox("SheetHeight", settings_.sheetHeight);
    for (QLineEdit* e : {width, height}) {
        // Keyed by object name, either SheetWidth or SheetHeight.
        sheetBoxes_.insert(e->objectName(), e);
        connect(e, &QLineEdit::textChanged, this, [this, e] { sheetBoxChanged(e); });
    }
    connect(sheetSize_, &QComboBox::activated, this, [this, width, height](int index) {
        // activated fires only for user choices. The prompt item (index 0) and any index past the
        // presets are ignored.
        if (index < 1 || index > int(sheetPresets().size()))
            return;
        const SheetPreset& p = sheetPresets()[size_t(index - 1)];
        settings_.sheetSize = QString::fromLatin1(p.name);
        // The flag is raised before each of the two writes and lowered after them, so both box
        // changes made here happen with it set, whatever the first change's handler does with it.
        // Height is written before width, and SetSheetSize then runs once with both values in
        // place.
        suppressSheetChange_ = true;
        height->setText(QString::number(p.height));
        suppressSheetChange_ = true;
        width->setText(QString::number(p.width));
        suppressSheetChange_ = false;
        SetSheetSize();
    });
    g->addWidget(sheetSize_, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Sheet width mm"), this), 1, 0);
    g->addWidget(width, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Sheet height mm"), this), 2, 0);
    g->addWidget(height, 2, 1);
    g->setRowStretch(3, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabFonts()
{
    auto* g = new QGridLayout;
    const char* const headings[] = {"FONT APPLIES QSL LABEL TEXT", "FONT APPLIES QSL LABEL DATA", "FONT APPLIES CALLSIGN ONLY",
                                    "FONT APPLIES TO 'VIA QSL MANAGER'"};
    const char* const buttons[] = {"cmdSetFontcolour1", "cmdSetFontColour2", "Command3", "cmdSetFontColour4"};
    const char* const samples[] = {"LabelFunctionTextSize", "LabelFunctionTextSize2", "LabelFunctionTextSize3",
                                   "LabelFunctionTextSize4"};
    // The installed font families fill every name box.
    const QStringList families = QFontDatabase::families();
    for (int i = 0; i < 4; ++i) {
        // The starting name and size come from this settings entry; the handlers below write back
        // into the same entry by index.
        LabelFont& f = settings_.fonts[size_t(i)];
        auto* name = new QComboBox(this);
        name->setObjectName(QStringLiteral("QSLFontName%1").arg(i + 1));
        name->setEditable(true);
        name->addItems(families);
        name->setCurrentText(f.name);
        auto* size = new QComboBox(this);
        size->setObjectName(QStringLiteral("QSLFontSize%1").arg(i + 1));
        size->setEditable(true);
        for (const char* s : kFontSizes)
            size->addItem(QString::fromLatin1(s));
        size->setCurrentText(f.size);
        // Group 4 shows "QSL VIA" as its sample; the other groups show "Sample Text".
        auto* sample = new QLabel(i == 3 ? QStringLiteral("QSL VIA") : QStringLiteral("Sample Text"), this);
        sample->setObjectName(QString::fromLatin1(samples[i]));
        auto* colour = new QPushButton(QStringLiteral("Set Font Colour"), this);
        colour->setObjectName(QString::fromLatin1(buttons[i]));
        // Rebuilds the sample from the stored entry, using the same size rule as the editors: a
        // size that is not a number above zero shows as 8 points. Every design editor is then
        // restyled.
        auto refresh = [this, sample, i] {
            const LabelFont& lf = settings_.fonts[size_t(i)];
            QFont font(lf.name);
            bool ok = false;
            const double pt = lf.size.toDouble(&ok);
            font.setPointSizeF(ok && pt > 0 ? pt : 8);
            sample->setFont(font);
            QPalette p = sample->palette();
            p.setColor(QPalette::WindowText, colourFromWindowsNumber(lf.colour));
            sample->setPalette(p);
            applyFontsEverywhere();
        };
        // The current texts were set before these connections existed, so building the page writes
        // nothing back; the explicit refresh call below styles the sample once.
        connect(name, &QComboBox::currentTextChanged, this, [this, i, refresh](const QString& t) {
            settings_.fonts[size_t(i)].name = t;
            refresh();
        });
        connect(size, &QComboBox::currentTextChanged, this, [this, i, refresh](const QString& t) {
            settings_.fonts[size_t(i)].size = t;
            refresh();
        });
        connect(colour, &QPushButton::clicked, this, [this, i, refresh] {
            // A cancelled chooser gives an invalid colour, so the stored colour stays; the sample
            // is refreshed either way.
            const QColor c = Prompter::instance().chooseColour(colourFromWindowsNumber(settings_.fonts[size_t(i)].colour));
            if (c.isValid())
                settings_.fonts[size_t(i)].colour = windowsNumberFromColour(c);
            refresh();
        });
        refresh();
        // Each group takes two rows, its heading in row 2i and its controls in row 2i + 1. The
        // four groups therefore end at row 7, and row 8 takes the stretch.
        const int r = i * 2;
        g->addWidget(new QLabel(QString::fromLatin1(headings[i]), this), r, 0, 1, 4);
        g->addWidget(name, r + 1, 0);
        g->addWidget(size, r + 1, 1);
        g->addWidget(colour, r + 1, 2);
        g->addWidget(sample, r + 1, 3);
    }
    g->setColumnStretch(0, 1);
    g->setRowStretch(8, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabOptions()
{
    auto* v = new QVBoxLayout;
    v->addWidget(check("ChkChangeMode", QStringLiteral("Change IARU MODE (U.K.) to Normal output for QSL Labels"),
                       settings_.iaruModes));
    QCheckBox* khz = check("chkKHz", QStringLiteral("Include khz to label frequency band."), settings_.includeKHz);
    // The shared formats' LabelIncludeKHz follows each toggle at once.
    connect(khz, &QCheckBox::toggled, this, [](bool on) { qslFormats().LabelIncludeKHz = on; });
    v->addWidget(khz);
    v->addWidget(check("chkConvertdbW", QStringLiteral("Convert dbW to Watts"), settings_.convertDbw));
    v->addWidget(new QLabel(QStringLiteral("Replace '@PWR' on Red Label with contents of PWR field"), this));
    v->addWidget(new QLabel(QStringLiteral("QSO/QSL Sort Order must be by Callsign -  Close Print QSL window and re-open "
                                           "to effect any changes before printing"),
                            this));
    v->addStretch(1);
    return page(this, v);
}

QWidget* PrintQslWindow::tabFormat()
{
    auto* g = new QGridLayout;
    QCheckBox* date = check("chkDateformat", QStringLiteral("Apply Log Date format to QSL Label"), settings_.logDateFormat);
    QCheckBox* zero = check("chkZeroFormat", QStringLiteral("Apply Latin Zero to QSL Labels "), settings_.latinZero);
    connect(zero, &QCheckBox::toggled, this, [](bool on) { qslFormats().LabelLatinZero = on; });
    QCheckBox* freq = check("chkApplyFrequencyFormat", QStringLiteral("Apply Log Frequency Format to QSL"),
                            settings_.logFrequencyFormat);
    // Toggling the frequency format calls GetlabelData again.
    connect(freq, &QCheckBox::toggled, this, [this] { GetlabelData(); });
    QCheckBox* rst = check("chkApplyRSTFormat", QStringLiteral("Apply RST Format to QSL Card Design"), settings_.addRstFormat);
    rst->setToolTip(QStringLiteral("Format applies only to QSL Card design"));
    connect(rst, &QCheckBox::toggled, this, [](bool on) { qslFormats().AddRSTFormatSetting = on; });
    QLineEdit* rstText = textBox("txtRSTFormat", settings_.rstFormat);
    // The box accepts any text, and the window's own eventFilter sees its events.
    rstText->setValidator(nullptr);
    rstText->installEventFilter(this);
    // Each edit updates the shared RST format and disables the checkbox while the format is empty.
    connect(rstText, &QLineEdit::textChanged, this, [rst](const QString& t) {
        qslFormats().RSTFormatSetting = t;
        rst->setEnabled(!t.isEmpty());
    });
    QCheckBox* qslDate = check("chkApplyQSLDateFormat", QStringLiteral("Apply Date format to QSL Card Design"),
                               settings_.addQslDateFormat);
    qslDate->setToolTip(QStringLiteral("Format applies only to QSL Card design"));
    connect(qslDate, &QCheckBox::toggled, this, [](bool on) { qslFormats().AddQSLDateFormatSetting = on; });
    QLineEdit* qslDateText = textBox("txtQSLDateFormat", settings_.qslDateFormat);
    // The QSL date format follows the same rule: a shared setting, with the checkbox disabled
    // while the text is empty.
    connect(qslDateText, &QLineEdit::textChanged, this, [qslDate](const QString& t) {
        qslFormats().QSLDateFormatSetting = t;
        qslDate->setEnabled(!t.isEmpty());
    });
    // Disabled boxes that only show a sample of each format.
    auto sample = [this](const char* name, const QString& text, const QString& tip) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        e->setToolTip(tip);
        return e;
    };
    const QString logDate = userConfig().options.LogDateFormat;
    g->addWidget(date, 0, 0);
    // Shows the log's date format only if the option was on when the page was built.
    g->addWidget(sample("txtLogDateFormat", settings_.logDateFormat ? logDate : QString(),
                        QStringLiteral("Change setting in Log Menu/Options/Settings DATE")),
                 0, 1);
    g->addWidget(zero, 1, 0);
    // U+00D8, the slashed O.
    g->addWidget(sample("txtLatinZero", QString(QChar(0x00D8)), QString()), 1, 1);
    g->addWidget(freq, 2, 0);
    g->addWidget(sample("txtFrequencyFormat", QStringLiteral("14.1234"),
                        QStringLiteral("Change format setting in Log Menu/Options/Settings Page View")),
                 2, 1);
    g->addWidget(rst, 3, 0);
    g->addWidget(rstText, 3, 1);
    g->addWidget(qslDate, 4, 0);
    g->addWidget(qslDateText, 4, 1);
    g->setRowStretch(5, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabSortSet()
{
    auto* g = new QGridLayout;
    auto* positions = new QPushButton(QStringLiteral("SET TEXT POSITION"), this);
    positions->setObjectName(QStringLiteral("Command1"));
    auto* texts = new QPushButton(QStringLiteral("SET TEXT"), this);
    texts->setObjectName(QStringLiteral("Command2"));
    connect(positions, &QPushButton::clicked, this, [this] {
        // Copies from design 1 into designs 2 to 6 (indexes 1 to 5): the places of the ten lines
        // and of the first six fields, rounded to whole twips. Designs 7 and 8 are not touched.
        const LabelDesign& one = settings_.designs[0];
        for (size_t n = 1; n < 6; ++n) {
            for (size_t i = 0; i < 10; ++i) {
                settings_.designs[n].lines[i].left = std::round(one.lines[i].left);
                settings_.designs[n].lines[i].top = std::round(one.lines[i].top);
            }
            for (size_t i = 0; i < 6; ++i) {
                settings_.designs[n].fields[i].left = std::round(one.fields[i].left);
                settings_.designs[n].fields[i].top = std::round(one.fields[i].top);
            }
        }
        // Every editor rereads its design, so the boxes move to their new places.
        for (LabelDesignEditor* e : editors_)
            e->refresh();
    });
    connect(texts, &QPushButton::clicked, this, [this] {
        for (size_t n = 1; n < 6; ++n)
            for (size_t i = 0; i < 10; ++i)
                if (i != 7)   // the station line stays each design's own
                    settings_.designs[n].lines[i].text = settings_.designs[0].lines[i].text;
        for (LabelDesignEditor* e : editors_)
            e->refresh();
    });
    auto* field = new QComboBox(this);
    field->setObjectName(QStringLiteral("ComboField"));
    field->addItems({"DATE", "CALLSIGN", "BAND", "MODE", "QSLOUT", "CODE"});
    field->setCurrentText(settings_.sortField);
    // The sort field, like the direction below, is written straight into the settings on each
    // change.
    connect(field, &QComboBox::currentTextChanged, this, [this](const QString& t) { settings_.sortField = t; });
    auto* dir = new QComboBox(this);
    dir->setObjectName(QStringLiteral("ComboSort"));
    dir->addItems({"ASC", "DESC"});
    dir->setCurrentText(settings_.sortDirection);
    connect(dir, &QComboBox::currentTextChanged, this, [this](const QString& t) { settings_.sortDirection = t; });
    g->addWidget(new QLabel(QStringLiteral("SET LABELS"), this), 0, 0);
    g->addWidget(positions, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Set Label 2-6 text positions to Label 1 format.  This does NOT set SWL or "
                                           "Multi Label "),
                            this),
                 1, 1);
    g->addWidget(texts, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Set Label 2-6 text to Label 1 text (excluding RED line) This does NOT set SWL "
                                           "or Multi Label"),
                            this),
                 2, 1);
    g->addWidget(new QLabel(QStringLiteral("SORT LABELS BY FIELD"), this), 3, 0);
    g->addWidget(field, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("SORT ORDER"), this), 4, 0);
    g->addWidget(dir, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("RESTART PRINT QSL FOR SETTINGS TO TAKE EFFECT "), this), 5, 0, 1, 2);
    // The long explanations of this page wrap; no other label of the window does.
    for (int i = 0; i < g->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(g->itemAt(i)->widget()))
            l->setWordWrap(true);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    return page(this, g);
}

QWidget* PrintQslWindow::tabQslVia()
{
    auto* g = new QGridLayout;
    // Reset on each build, so the QSL-via box always starts unchecked, while the rover box starts
    // from the settings.
    static bool qslViaShown = false;   // not kept between openings
    qslViaShown = false;
    QCheckBox* via = check("chkQSLVia", QStringLiteral("Add QSL Via (Manager) to top of label"), qslViaShown);
    QCheckBox* rover = check("ChkaddRover", QStringLiteral("Add 'Rover' text and data from User field"), settings_.roverAdd);
    // Checking either box unchecks the other; unchecking does nothing, so both can be off. Each
    // connection uses the box it changes as its context object.
    connect(via, &QCheckBox::toggled, rover, [rover](bool on) {
        if (on)
            rover->setChecked(false);
    });
    connect(rover, &QCheckBox::toggled, via, [via](bool on) {
        if (on)
            via->setChecked(false);
    });
    g->addWidget(new QLabel(QStringLiteral("SELECT ONLY ONE OPTION"), this), 0, 0, 1, 2);
    g->addWidget(via, 1, 0, 1, 2);
    g->addWidget(textBox("QSVLabel", settings_.qslViaLabel), 2, 0);
    QLineEdit* sample = textBox("QSVText", settings_.qslViaText);
    sample->setEnabled(false);
    g->addWidget(sample, 2, 1);
    g->addWidget(rover, 3, 0, 1, 2);
    g->addWidget(textBox("Txtaddrovertext", settings_.roverText), 4, 0);
    auto* user = new QLineEdit(QStringLiteral("(User field)"), this);
    user->setObjectName(QStringLiteral("txtROVERFromUser"));
    user->setEnabled(false);
    g->addWidget(user, 4, 1);
    g->setRowStretch(5, 1);
    return page(this, g);
}

void PrintQslWindow::applyFontsEverywhere()
{
    // Restyles every design editor, the SWL and multi-QSO ones included; each font group's refresh
    // calls this.
    for (LabelDesignEditor* e : editors_)
        e->applyFonts();
}

} // namespace qv
