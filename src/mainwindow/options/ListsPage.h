#pragma once

#include "mainwindow/options/OptionsPage.h"

class QListWidget;
class QPushButton;

namespace qv {

// "Custom Lists": working copies of the entry window's four selector lists
// (bands, modes, power, propagation) with their ADD buttons; the lists go back
// to the entry window on OK or Save only.
class ListsPage : public OptionsPage {
    Q_OBJECT
public:
    explicit ListsPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Kind { Band, Mode, Power, Prop };
    struct List {
        QListWidget* box = nullptr;
        QWidget* entry = nullptr;      // chooser or text box, hidden until first needed
        QPushButton* add = nullptr;
        int chosen = 0;                // the entry window's choice when the dialog opened
    };
    void addClicked(Kind kind);
    QString entryText(Kind kind) const;
    void setEntryText(Kind kind, const QString& text);
    void removeAsked(Kind kind, bool ask);

    List lists_[4];
};

} // namespace qv
