#pragma once

#include "mainwindow/options/OptionsPage.h"

class QComboBox;
class QLabel;

namespace qv {

// "Remote Database": the shared log database on the network (a PostgreSQL
// server) that every saved QSO is copied into. Set Connection asks for
// "user@host:port/database" and the password (kept in the secret store),
// lists the server's logs; the boxes act at once.
class RemotePage : public OptionsPage {
    Q_OBJECT
public:
    explicit RemotePage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;

private:
    void setConnection();
    void copyClicked(bool on);
    void showCopying(bool on);
    void logChosen();
    void syncClicked(bool on);
    void showInStatusBar();
    QLabel* status_;
    QLineEdit* address_;
    QComboBox* logs_;
    QLineEdit* host_;
    QLineEdit* ip_;
    QCheckBox* copy_;
    QCheckBox* useId_;
    QLineEdit* id_;
    QCheckBox* sync_;
};

} // namespace qv
