#pragma once

#include "mainwindow/options/OptionsPage.h"
#include "mainwindow/options/RotatorBoxes.h"

class QLabel;

namespace qv {

// "Rotor": which rotator control the station uses. The boxes act at once: the
// rotator type, the toolbar's rotate button and the entry window's rotator label
// change at the click; the autostart and the program path on OK.
class RotorPage : public OptionsPage {
    Q_OBJECT
public:
    explicit RotorPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(bool takeType);
    QCheckBox* boxes_[5];
    QCheckBox* autostart_;
    QLabel* pathLabel_;
    QLabel* controlLabel_;
    QLineEdit* path_;
    RotatorBoxes state_;
    bool showing_ = false;
};

} // namespace qv
