/*
 * Builds the Polling tab: a period box, an APPLY button and a lamp on the first grid row, and a
 * QTimer whose timeout runs the tick the window passed in. Every period is held to 100–10000 ms
 * before the timer is started with it. restorePeriod and start read the period through
 * pollPeriodMs, while applyTyped reads only the leading digits and tells the operator when they
 * are out of range.
 */
#include "rig/frame/ui/PollingPage.h"

#include "platform/Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace qv::rig {

// Text that is not a whole number, such as "250ms", gives 1000, as do 50 and 20000; " 500 " gives
// 500 because the text is trimmed first.
int pollPeriodMs(const QString& text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    return ok && ms >= 100 && ms <= 10000 ? ms : 1000;
}

PollLamp::PollLamp(QWidget* parent) : label_(new QLabel(parent))
{
    label_->setObjectName(QStringLiteral("PollingLED"));
    label_->setFixedSize(12, 12);
    set(White);
}

void PollLamp::set(Colour c)
{
    colour_ = c;
    // Indexed by Colour, so the order here must follow the enum: White, Green, Red.
    static const char* const names[] = {"white", "green", "red"};
    label_->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid black; border-radius: 6px;").arg(QLatin1String(names[c])));
}

PollingPage::PollingPage(QTabWidget* tabs, std::function<void()> tick, QObject* owner) : QObject(owner)
{
    auto* page = new QWidget;
    grid_ = new QGridLayout(page);
    grid_->addWidget(new QLabel(QStringLiteral("Polling period (ms)"), page), 0, 0);
    box_ = new QLineEdit(QStringLiteral("1000"), page);
    box_->setObjectName(QStringLiteral("txtPollingPeriod"));
    box_->setMaximumWidth(80);
    grid_->addWidget(box_, 0, 1);
    apply_ = new QPushButton(QStringLiteral("APPLY"), page);
    apply_->setObjectName(QStringLiteral("Command17"));
    grid_->addWidget(apply_, 0, 2);
    lamp_ = std::make_unique<PollLamp>(page);
    grid_->addWidget(lamp_->label(), 0, 3);
    grid_->setColumnStretch(4, 1);
    tabs->addTab(page, QStringLiteral("Polling"));
    connect(apply_, &QPushButton::clicked, this, [this] { applyTyped(); });
    connect(&timer_, &QTimer::timeout, this, std::move(tick));
}

void PollingPage::closeRows() { grid_->setRowStretch(grid_->rowCount(), 1); }

void PollingPage::restorePeriod(const QString& stored)
{
    const int ms = pollPeriodMs(stored);
    box_->setText(QString::number(ms));
    setPeriod(ms);
}

void PollingPage::start() { timer_.start(pollPeriodMs(box_->text())); }

void PollingPage::setPeriod(double ms)
{
    // The negated test also turns away NaN, which fails every comparison; a period under 100
    // leaves the timer running as it was.
    if (!(ms >= 100))
        return;
    timer_.stop();
    // Stopping first makes the new interval take effect at once; 123.6 rounds to 124 and 25000 is
    // held at 10000.
    timer_.start(int(std::min(std::round(ms), 10000.0)));
}

void PollingPage::applyTyped()
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const auto m = leading.match(box_->text());
    // Only the first six digits are read, so a long run of digits cannot overflow toInt: "250 ms"
    // gives 250, while "1234567" gives 123456 and is refused; text with no leading digit gives 0.
    const int ms = m.hasMatch() ? m.captured(1).left(6).toInt() : 0;
    if (ms >= 100 && ms <= 10000) {
        setPeriod(ms);
        return;
    }
    Prompter::instance().message(QStringLiteral("Polling period outside permitted range\nPermitted range between 100 - 10000"));
    box_->setText(QStringLiteral("1000"));
}

} // namespace qv::rig
