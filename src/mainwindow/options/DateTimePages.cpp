/*
 * Builds three options pages, Change User, Date and Time, each filled from the user config and
 * checked before it is applied. Many controls write to the config as soon as they change, but only
 * while loaded_ is set, so filling the boxes does not write back; the remaining values are written
 * in apply. Some settings also act at once on the open log-entry window, whose controls
 * entryControl finds by object name.
 */
#include "mainwindow/options/DateTimePages.h"

#include "callsign/Locator.h"
#include "callsign/PrefixResolver.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Clock.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qv {

namespace {

QWidget* entryControl(LogMdi* frame, const char* name)
{
    // Returns null when there is no frame, log-entry link or entry window, so callers either fall
    // back or skip.
    if (!frame || !frame->logEntry() || !frame->logEntry()->window())
        return nullptr;
    return frame->logEntry()->window()->findChild<QWidget*>(QLatin1String(name));
}

} // namespace

// ---- Change User ----------------------------------------------------------------

UserPage::UserPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Change User"), frame, parent)
{
    QFormLayout* form = groupForm(QStringLiteral("Quorvane User Details"));
    QWidget* box = form->parentWidget();
    call_ = new QLineEdit(box);
    call_->setObjectName(QStringLiteral("CALLINText"));
    // The callsign takes at most fifteen characters. The locator takes seven, leaving room for the
    // leading space the page's note asks for in Rover mode.
    call_->setMaxLength(15);
    name_ = new QLineEdit(box);
    name_->setObjectName(QStringLiteral("NameInText"));
    locator_ = new QLineEdit(box);
    locator_->setObjectName(QStringLiteral("LOCATORINtext"));
    locator_->setMaxLength(7);
    country_ = new QLabel(box);
    country_->setObjectName(QStringLiteral("lblCountry"));
    form->addRow(QStringLiteral("Callsign"), call_);
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("WW GRID Locator"), locator_);
    form->addRow(QStringLiteral("Country Code and Continent"), country_);
    for (QLineEdit* e : {call_, name_, locator_})
        e->installEventFilter(this);
    connect(call_, &QLineEdit::textChanged, this, [this] { showCountry(); });
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loaded_)
            userConfig().identity.OperatorName = t;
    });
    connect(locator_, &QLineEdit::editingFinished, this, &UserPage::locatorLeft);
    for (const char* text : {"WW Locator Grid required for LOG QRB and QTF functions",
                             "Add leading space to WW Locator for 'Rover' mode ",
                             "A 'Station Location' should be made for seperate Logs and/or Log Databases where Callsign or "
                             "Locator is different from this default."}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        body_->addWidget(l);
    }
    body_->addStretch();
}

void UserPage::fill()
{
    const OperatorIdentity& id = userConfig().identity;
    call_->setText(id.OperatorCallsign);
    name_->setText(id.OperatorName);
    locator_->setText(id.HomeLocator);
    showCountry();
}

void UserPage::locatorLeft()
{
    // A locator that CheckValidLocator rejects is cleared from the box; a valid one is stored at
    // once when the page is loaded.
    if (CheckValidLocator(locator_->text().trimmed()).isEmpty())
        locator_->clear();
    else if (loaded_)
        userConfig().identity.HomeLocator = locator_->text().trimmed();
}

void UserPage::showCountry()
{
    const QString call = call_->text().trimmed();
    if (call.isEmpty()) {
        country_->clear();
        return;
    }
    // The prefix is looked up for the current UTC time. A found entry shows the continent and the
    // country code in brackets; otherwise the label is blank.
    const CountryInfo c = Func_Prefix(call, Clock::nowUtc(), 0, false, QString());
    country_->setText(c.Found ? c.Continent + QStringLiteral("  ( ") + QString::number(c.Code) + QStringLiteral(" )")
                              : QString());
}

bool UserPage::apply(QStringList*)
{
    OperatorIdentity& id = userConfig().identity;
    id.OperatorCallsign = call_->text().trimmed();
    id.OperatorName = name_->text();
    const QString typed = locator_->text().trimmed();
    // An invalid or empty locator is stored as JO00AA.
    id.HomeLocator = CheckValidLocator(typed).isEmpty() ? QStringLiteral("JO00AA") : typed;
    return true;
}

QWidget* UserPage::refused(QString* why)
{
    if (!call_->text().trimmed().isEmpty())
        return nullptr;
    *why = QStringLiteral("NO CALLSIGN ENTERED") + QChar(13) +
           QStringLiteral("Your own callsign is needed: type it into the Callsign box of \"Change User\".");
    // Returning the callsign box lets the caller focus it; QChar(13) above puts the explanation on
    // its own line.
    return call_;
}

bool UserPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return OptionsPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* edit = static_cast<QLineEdit*>(watched);
    // Return in Name or Locator moves to the next box, checking the locator first just as leaving
    // it does. In Callsign the key passes on.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (edit != call_) {
            if (edit == locator_)
                locatorLeft();
            focusNextChild();
            return true;
        }
        return false;
    }
    const QString text = key->text();
    // Keys with no printable text, and every key in Name, go through unchanged.
    if (text.isEmpty() || !text.at(0).isPrint() || edit == name_)
        return false;
    if (edit == call_) {
        // Letters, digits, "-", "." and "/" only, in upper case.
        static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9./-]$"));
        // An allowed character is inserted upper-cased and any other is dropped. Either way the
        // key is consumed, so a space or '#' never reaches the box.
        if (allowed.match(text).hasMatch())
            edit->insert(text.toUpper());
        return true;
    }
    // In the locator box a lower-case letter is inserted upper-cased: typing 'j' gives 'J'.
    if (text != text.toUpper()) {
        edit->insert(text.toUpper());
        return true;
    }
    return false;
}

// ---- Date -----------------------------------------------------------------------

QString DatePage::dateSample(const QString& format, const QDate& day)
{
    if (format.trimmed().isEmpty())
        return QLocale().toString(day, QLocale::ShortFormat);
    // The log's formats write D, M and Y; Qt's are d, M and y.
    QString qt = format;
    // For example, D/M/YYYY becomes d/M/yyyy.
    qt.replace(QLatin1Char('D'), QLatin1Char('d')).replace(QLatin1Char('Y'), QLatin1Char('y'));
    static const QRegularExpression letters(QStringLiteral("[^dMy/.,: -]"));
    const QString out = day.toString(qt);
    // A format is refused when it holds characters other than d, M, y and the listed separators,
    // when its output does not read back to the same day, or when it has no year.
    if (letters.match(qt).hasMatch() || QDate::fromString(out, qt) != day || !qt.contains(QLatin1Char('y')))
        return QStringLiteral("FORMAT NOT SUPPORTED");
    return out;
}

DatePage::DatePage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Date"), frame, parent)
{
    QFormLayout* form = groupForm(QStringLiteral("Log Date Format"));
    QWidget* box = form->parentWidget();
    use_ = checkBox("chkDateFormat", QStringLiteral("Format Date Output - displays date like"), box);
    sample_ = new QLineEdit(box);
    sample_->setObjectName(QStringLiteral("DateFormatDisplay"));
    sample_->setReadOnly(true);
    formats_ = new QListWidget(box);
    formats_->setObjectName(QStringLiteral("DateFormatList"));
    formats_->addItems({QStringLiteral("D MM, YYYY"), QStringLiteral("D/M/YYYY"), QStringLiteral("DD/M/YYYY"),
                        QStringLiteral("DD/MM/YY"), QStringLiteral("DD/MM/YYYY"), QStringLiteral("DD-MM-YY"),
                        QStringLiteral("M/D/YYYY"), QStringLiteral("MM D, YYYY"), QStringLiteral("MM/DD/YYYY"),
                        QStringLiteral("MMM DD, YYYY"), QStringLiteral("YYYY-MM-DD")});
    formats_->setMinimumHeight(140);
    format_ = new QLineEdit(box);
    format_->setObjectName(QStringLiteral("DateFormatText"));
    form->addRow(use_);
    form->addRow(QString(), sample_);
    form->addRow(QStringLiteral("Select Format"), formats_);
    form->addRow(QStringLiteral("Current Date Format"), format_);
    // A list choice fills the format box only while formatting is ticked.
    connect(formats_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (use_->isChecked())
            format_->setText(item->text());
    });
    connect(format_, &QLineEdit::textChanged, this, [this] { showSample(); });
    connect(use_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && loaded_) {
            // Unticking acts at once: the system's date format again.
            userConfig().options.LogDateFormat.clear();
            format_->clear();
        }
        showSample();
    });
    auto* keep = checkBox("KEEPDATECHECK", QStringLiteral("KEEP DATE CURRENT"), this);
    body_->addWidget(keep);
    auto* keepNote = new QLabel(QStringLiteral("Keep input date current (MANUAL DATE input mode only)"), this);
    body_->addWidget(keepNote);
    connect(keep, &QCheckBox::toggled, this, [this](bool on) {
        if (loaded_)
            userConfig().options.KeepDateCurrent = on;
    });
    body_->addStretch();
}

void DatePage::showSample()
{
    const QDate today = Clock::nowUtc().date();
    // When unticked, the sample shows today's UTC date in the system's short form, as an empty
    // format would.
    sample_->setText(use_->isChecked() ? dateSample(format_->text(), today) : dateSample(QString(), today));
}

void DatePage::fill()
{
    const LogOptions& o = userConfig().options;
    // Formatting is ticked exactly when a format is stored.
    use_->setChecked(!o.LogDateFormat.isEmpty());
    format_->setText(o.LogDateFormat);
    control<QCheckBox>("KEEPDATECHECK")->setChecked(o.KeepDateCurrent);
    showSample();
}

bool DatePage::apply(QStringList*)
{
    // An unticked page stores an empty format, which means the system's own.
    userConfig().options.LogDateFormat = use_->isChecked() ? format_->text().trimmed() : QString();
    return true;
}

// ---- Time -----------------------------------------------------------------------

bool TimePage::offsetHours(const QString& text, double* hours)
{
    QString t = text.trimmed();
    // A comma is read as a decimal point, so -1,5 is taken like -1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty()) {
        *hours = 0;
        return true;
    }
    // Accepts an optional sign followed by digits with an optional fraction, or by a leading
    // point. Text such as 1e2 or 1.2.3 fails.
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!number.match(t).hasMatch())
        return false;
    *hours = t.toDouble();
    // Only offsets from -14 to 14 hours, inclusive, are accepted.
    return *hours >= -14 && *hours <= 14;
}

TimePage::TimePage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Time"), frame, parent)
{
    endTime_ = checkBox("ETimeCheck", QStringLiteral("Display End Time"), this);
    body_->addWidget(endTime_);
    body_->addWidget(new QLabel(QStringLiteral("QSO Ending Time required to comply with UK licence."), this));
    connect(endTime_, &QCheckBox::toggled, this, &TimePage::endTimeClicked);
    QFormLayout* form = groupForm(QStringLiteral("Custom Hours offset from UTC"));
    offset_ = new QLineEdit(form->parentWidget());
    offset_->setObjectName(QStringLiteral("CORText"));
    offsetNote_ = new QLabel(form->parentWidget());
    offsetNote_->setObjectName(QStringLiteral("lblUTCOffset"));
    form->addRow(QStringLiteral("Hours"), offset_);
    form->addRow(offsetNote_);
    connect(offset_, &QLineEdit::textChanged, this, &TimePage::offsetChanged);
    for (const char* text : {"Zero value for automatic UTC Offset which is set by windows API. Non zero value for custom manual "
                             "offset. Enter .001 for custom no offset from UTC",
                             "Stations East of Greenwich Meridian should enter minus sign before value, thus  -1 etc.",
                             "NOTE: COMPUTER CLOCK SHOULD BE ACCURATELY SET"}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        body_->addWidget(l);
    }
    body_->addStretch();
}

void TimePage::fill()
{
    QWidget* box = entryControl(frame_, "ETimeText");
    // With an entry window open, the tick follows whether its end-time box is shown; otherwise it
    // follows the stored setting.
    endTime_->setChecked(box ? !box->isHidden() : userConfig().options.EndTimeVisible);
    const QString s = userConfig().identity.UserUTCOffsetSetting;
    // An empty stored setting shows as 0.
    offset_->setText(!s.isEmpty() && s != QLatin1String("0") ? s : QStringLiteral("0"));
    // Called directly so the label is set even when setText leaves the text unchanged and emits no
    // signal.
    offsetChanged(offset_->text());
}

void TimePage::endTimeClicked(bool on)
{
    if (!loaded_)
        return;
    userConfig().options.EndTimeVisible = on;
    // The end-time box and its caption in the entry window follow the tick at once.
    if (QWidget* box = entryControl(frame_, "ETimeText"))
        box->setVisible(on);
    if (QWidget* caption = entryControl(frame_, "Loglabel_3"))
        caption->setVisible(on);
    // Without an end time its log column goes too.
    if (!on)
        if (auto* column = window()->findChild<QCheckBox*>(QStringLiteral("PageViewCheck_3")))
            column->setChecked(false);
}

void TimePage::offsetChanged(const QString& text)
{
    double hours = 0;
    if (!offsetHours(text, &hours)) {
        offsetNote_->setText(QStringLiteral("NOT A NUMBER OF HOURS"));
        return;
    }
    // Only exactly zero is automatic. An entry of .001 is a manual offset of almost nothing, which
    // is how the page's note asks for no offset.
    const bool automatic = hours == 0;
    offsetNote_->setText(automatic ? QStringLiteral("AUTO TIME OFFSET ON") : QStringLiteral("AUTO TIME OFFSET OFF - USER SETTINGS"));
    if (!loaded_)
        return;
    OperatorIdentity& id = userConfig().identity;
    id.UserUTCOffsetSetting = automatic ? QStringLiteral("0") : text.trimmed();
    // Manual minutes are the hours times 60, so -1.5 gives -90. The automatic offset takes the
    // system's bias instead.
    id.UTCOffsetMinutes = automatic ? GetUTCBiasMinutes() : hours * 60.0;
    // The frame's clock gets the same setting text.
    if (frame_)
        frame_->clock().setUserUTCOffsetSetting(id.UserUTCOffsetSetting);
}

QWidget* TimePage::refused(QString* why)
{
    double hours = 0;
    // The offset is accepted whenever offsetHours accepts it; the note label only shows the
    // result.
    if (offsetHours(offset_->text(), &hours))
        return nullptr;
    *why = QStringLiteral("Custom Hours offset from UTC: \"") + offset_->text()
        + QStringLiteral("\" is not a number of hours between -14 and 14");
    return offset_;
}

} // namespace qv
