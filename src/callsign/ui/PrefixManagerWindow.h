#pragma once

#include "callsign/release/ClubLogExceptions.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class PrefixMerge;

// frmUpdatePrefix ("Prefix Database Manager"): loads the Club Log country file,
// makes the working copy Data/PrefixData.tpl, merges the callsign exceptions
// into it (START), numbers the release and publishes it with update.htm. The
// work is done by PrefixMerge and publishRelease; the window asks and shows.
class PrefixManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefixManagerWindow(QWidget* parent = nullptr);
    ~PrefixManagerWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_prefix_manager.aspx"); }
    bool managerIdle() const { return idle_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* box(const char* name, QWidget* parent, const QString& text = QString());
    QLabel* label(const char* name, QWidget* parent, const QString& text = QString());
    QPushButton* button(const char* name, const QString& caption, QWidget* parent);
    void GetInfo();
    void loadFile();
    void start();
    void endOfRun();
    void publish();
    void showCounts();

    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QPushButton*> buttons_;
    QCheckBox* chkPrompt_ = nullptr;
    QCheckBox* chkPublish_ = nullptr;
    QGroupBox* frame5_ = nullptr;
    QGroupBox* frame6_ = nullptr;
    bool idle_ = true;
    bool workingCopyOpen_ = false;
    std::vector<ClubLogException> exceptions_;
    std::unique_ptr<PrefixMerge> merge_;
};

} // namespace qv
