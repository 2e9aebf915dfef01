#pragma once

#include <QDialog>

namespace qv {

// frmAbout: the program's version, its anniversary, its logo and the maker's
// notice, shown modal from "&Help", "&About". A logo that cannot be read is
// logged as "frmAbout-load" and the box opens without it.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qv
