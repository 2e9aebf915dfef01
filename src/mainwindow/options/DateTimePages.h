#pragma once

#include "mainwindow/options/OptionsPage.h"

class QLabel;
class QListWidget;

namespace qv {

// "Change User": the operator's own callsign, name and home locator.
class UserPage : public OptionsPage {
    Q_OBJECT
public:
    explicit UserPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;
    // An empty own callsign is refused: the log, the caption and every
    // upload name the station by it.
    QWidget* refused(QString* why) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCountry();
    // Leaving the locator box: a text that is no locator is cleared.
    void locatorLeft();
    QLineEdit* call_;
    QLineEdit* name_;
    QLineEdit* locator_;
    QLabel* country_;
};

// "Date": the log's date format and keep-date-current.
class DatePage : public OptionsPage {
    Q_OBJECT
public:
    explicit DatePage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;

    // Today's date in a log date format ("DD/MM/YYYY"), or "FORMAT NOT SUPPORTED".
    static QString dateSample(const QString& format, const QDate& day);

private:
    void showSample();
    QCheckBox* use_;
    QListWidget* formats_;
    QLineEdit* format_;
    QLineEdit* sample_;
};

// "Time": the end-time box and the UTC offset.
class TimePage : public OptionsPage {
    Q_OBJECT
public:
    explicit TimePage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    QWidget* refused(QString* why) override;

    // A typed UTC offset as hours; false when it is no number.
    static bool offsetHours(const QString& text, double* hours);

private:
    void endTimeClicked(bool on);
    void offsetChanged(const QString& text);
    QCheckBox* endTime_;
    QLineEdit* offset_;
    QLabel* offsetNote_;
};

} // namespace qv
