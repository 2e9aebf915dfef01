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
class QTableView;
class QTableWidget;

namespace qv {

class ExceptionEditorModel;
class PrefixMerge;

// frmUpdatePrefix ("Prefix Database Manager"): loads the Club Log country file,
// makes the working copy Data/PrefixData.tpl, merges the callsign exceptions
// into it (START), numbers the release and publishes it with update.htm. The
// work is done by PrefixMerge and publishRelease; the window asks and shows.
// Its manual editor (Frame7 with DBGrid1) edits UserCallsigns of the working
// copy cell by cell; MSFlexGrid1 lists the records of one callsign while a run
// asks which to update; Frame9 holds the Club Log download address and key.
class PrefixManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefixManagerWindow(QWidget* parent = nullptr);
    ~PrefixManagerWindow() override;
    QSize sizeHint() const override;

    static QString helpPage() { return QStringLiteral("hlp_prefix_manager.aspx"); }
    bool managerIdle() const { return idle_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* content_ = nullptr;   // everything, inside the scroll area
    QLineEdit* box(const char* name, QWidget* parent, const QString& text = QString());
    QLabel* label(const char* name, QWidget* parent, const QString& text = QString());
    QPushButton* button(const char* name, const QString& caption, QWidget* parent);
    void GetInfo();
    void loadFile();
    void start();
    void endOfRun();
    void publish();
    void showCounts();
    void loadManualPrefix(const QString& pattern);
    void showEditor(bool shown);
    void makeRoomBelow();
    void loadExceptions();
    void closeEditor();
    void deleteCurrentException();
    void toggleClubLogUrl();

    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QPushButton*> buttons_;
    QCheckBox* chkPrompt_ = nullptr;
    QCheckBox* chkPublish_ = nullptr;
    QGroupBox* frame5_ = nullptr;
    QGroupBox* frame6_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame7_ = nullptr;
    QGroupBox* frame9_ = nullptr;
    QTableView* dbGrid1_ = nullptr;
    QTableWidget* msFlexGrid1_ = nullptr;
    ExceptionEditorModel* editor_ = nullptr;
    bool idle_ = true;
    bool workingCopyOpen_ = false;
    std::vector<ClubLogException> exceptions_;
    std::unique_ptr<PrefixMerge> merge_;
};

} // namespace qv
