/*
 * Builds the "SEARCH LOG" form: three field/criterion pairs joined by AND/OR toggle buttons, an
 * ORDER BY field with an ASC/DESC toggle, and an editable SQL box. choice() collects the widgets'
 * current texts into a QueryChoice. SearchButton_Click passes that choice to buildSearchQuery
 * together with a date reader bound to the configured log date format, writes the result into the
 * box and hands it to run_. Command1_Click hands the box's text to run_ unchanged, so edits made
 * by hand are honoured. Closing deletes the form and emits focusBackToEntry.
 */
#include "mainwindow/SearchForm.h"

#include "convert/SystemHelp.h"
#include "mainwindow/GridLayout.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

SearchForm::SearchForm(const QString& table, Runner run, QWidget* parent)
    : QWidget(parent), table_(table), run_(std::move(run))
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("SEARCH LOG ") + table);
    auto* grid = new QGridLayout(this);

    // Header indexes 0 to 14 give 15 field names, shared by the three field boxes and the order
    // box.
    QStringList names;
    for (int i = 0; i <= 14; ++i)
        names << GetHeader(i);
    // Each row's starting field; setCurrentText selects the matching name only if GetHeader
    // returns exactly that text.
    const char* defaults[] = {"Callsign", "Band", "Mode"};
    for (int i = 0; i < 3; ++i) {
        auto* f = new QComboBox(this);
        f->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        f->addItems(names);
        f->setCurrentText(QString::fromLatin1(defaults[i]));
        auto* s = new QLineEdit(this);
        s->setObjectName(QStringLiteral("StrSearch%1").arg(i + 1));
        fields_[size_t(i)] = f;
        criteria_[size_t(i)] = s;
    }
    // Makes a push button whose caption flips between a and b on each click; choice() later reads
    // the caption itself as the AND/OR or ASC/DESC word.
    auto toggle = [this](const QString& name, const QString& a, const QString& b) {
        auto* button = new QPushButton(a, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, button, [button, a, b] { button->setText(button->text() == a ? b : a); });
        return button;
    };
    andOr2_ = toggle(QStringLiteral("ANDOR2"), QStringLiteral("AND"), QStringLiteral("OR"));
    andOr3_ = toggle(QStringLiteral("ANDOR3"), QStringLiteral("AND"), QStringLiteral("OR"));
    orderBy_ = new QComboBox(this);
    orderBy_->setObjectName(QStringLiteral("ORDERBY"));
    // The empty first entry lets the order box stand with no field chosen, and choice() then
    // passes an empty orderBy.
    orderBy_->addItem(QString());
    orderBy_->addItems(names);
    ascDesc_ = toggle(QStringLiteral("ASCDESC"), QStringLiteral("ASC"), QStringLiteral("DESC"));
    sql_ = new QPlainTextEdit(this);
    sql_->setObjectName(QStringLiteral("SQLText"));
    auto* generate = new QPushButton(QStringLiteral("&GENERATE QUERY"), this);
    generate->setObjectName(QStringLiteral("SearchButton"));
    auto* execute = new QPushButton(QStringLiteral("&EXECUTE"), this);
    execute->setObjectName(QStringLiteral("Command1"));
    auto* close = new QPushButton(QStringLiteral("&CLOSE"), this);
    close->setObjectName(QStringLiteral("Command2"));
    auto* label1 = new QLabel(QStringLiteral("Pattern matching:  * ? # !  [A-Z]  [A,B,C]  [1-5] [!A]"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    auto* label2 = new QLabel(QStringLiteral("Order By"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    grid->addWidget(fields_[0], 0, 0);
    grid->addWidget(criteria_[0], 0, 1);
    grid->addWidget(andOr2_, 1, 0);
    grid->addWidget(fields_[1], 2, 0);
    grid->addWidget(criteria_[1], 2, 1);
    grid->addWidget(andOr3_, 3, 0);
    grid->addWidget(fields_[2], 4, 0);
    grid->addWidget(criteria_[2], 4, 1);
    grid->addWidget(label2, 5, 0);
    grid->addWidget(orderBy_, 5, 1);
    grid->addWidget(ascDesc_, 6, 1);
    grid->addWidget(label1, 7, 0, 1, 2);
    grid->addWidget(sql_, 8, 0, 1, 2);
    grid->addWidget(generate, 9, 0, 1, 2);
    grid->addWidget(execute, 10, 0);
    grid->addWidget(close, 10, 1);

    connect(generate, &QPushButton::clicked, this, &SearchForm::SearchButton_Click);
    connect(execute, &QPushButton::clicked, this, &SearchForm::Command1_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Any close (button, title bar or otherwise) deletes the form, so a later search needs a new
    // SearchForm.
    setAttribute(Qt::WA_DeleteOnClose);
}

QueryChoice SearchForm::choice() const
{
    QueryChoice c;
    // Reads all three rows, whether or not a criterion was typed; buildSearchQuery decides which
    // rows count.
    for (size_t i = 0; i < 3; ++i) {
        c.field[i] = fields_[i]->currentText();
        c.criterion[i] = criteria_[i]->text();
    }
    c.andOr2 = andOr2_->text();
    c.andOr3 = andOr3_->text();
    c.orderBy = orderBy_->currentText();
    // ascDesc_ starts as "ASC", and each click swaps it with "DESC".
    c.direction = ascDesc_->text();
    return c;
}

QString SearchForm::sqlText() const
{
    return sql_->toPlainText();
}

void SearchForm::SearchButton_Click()
{
    // The operator's dates are read in the format the log shows them in, and the format is read on
    // each click so a change in the options takes effect at once.
    const QString format = userConfig().options.LogDateFormat;
    const BuiltQuery q = buildSearchQuery(table_, choice(), [&](const QString& t) { return readOperatorDate(t, format); });
    // A criterion that fails as a date is reported by its text, the box shows "ERROR IN QUERY",
    // and nothing runs.
    if (!q.badDate.isEmpty()) {
        sql_->setPlainText(QStringLiteral("ERROR IN QUERY"));
        Prompter::instance().message(QStringLiteral("NOT A VALID DATE: ") + q.badDate, QStringLiteral("SEARCH LOG"),
                                     QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // Any other failed build only marks the box; no message box appears.
    if (!q.ok()) {
        sql_->setPlainText(QStringLiteral("ERROR IN QUERY"));
        return;
    }
    sql_->setPlainText(q.sql);
    // With no runner given, the query is only displayed.
    if (run_)
        run_(q.sql);
}

void SearchForm::Command1_Click()
{
    // The text is taken as it stands, including any hand edits, and is not rebuilt from the
    // fields.
    const QString sql = sql_->toPlainText();
    if (sql.isEmpty())
        return;
    if (run_)
        run_(sql);
}

void SearchForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_search_log.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// The close always goes ahead; the signal lets the entry window take back the focus.
void SearchForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT focusBackToEntry();
}

} // namespace qv
