/*
 * Declares the two adapters between the frame and the log-entry window. FrameForEntry implements
 * EntryFrame over a LogMdi, and LogFormLink implements LogEntryLink over a LogForm. Each holds its
 * target through a QPointer, so a method can find out whether the frame or form still exists and
 * fall back instead of touching a destroyed object.
 */
#pragma once

#include "entry/EntryServices.h"
#include "entry/LogForm.h"
#include "mainwindow/LogEntryLink.h"

#include <QPointer>

namespace qv {

class LogMdi;

// The frame as the log-entry window sees it: status bar, caption, menu marks,
// toolbar buttons, the UTC clock, the splash line and the log page.
class FrameForEntry : public EntryFrame {
public:
    // The frame may be null; the methods that reach it then fall back.
    explicit FrameForEntry(LogMdi* frame) : frame_(frame) {}

    void setStatusPanel(int panel, const QString& text) override;
    QString statusPanel(int panel) const override;
    void showStatusMessage(const QString& text) override;
    void setTitle(const QString& title) override;
    QString title() const override;
    bool isMenuChecked(const QString& name) const override;
    void setMenuChecked(const QString& name, bool on) override;
    void setMenuEnabled(const QString& name, bool on) override;
    bool isMenuEnabled(const QString& name) const override;
    void setMenuVisible(const QString& name, bool on) override;
    void setMenuCaption(const QString& name, const QString& caption) override;
    void markFromAutoCheckSwitch(const QString& name) override;
    bool isToolbarButtonDown(int button) const override;
    void setToolbarButtonDown(int button, bool down) override;
    QString utcTimeCaption() const override;
    QDate utcDate() const override;
    void setSplashInfo(const QString& text) override;
    void keepGridColumns() override;
    void logBound(int gridFontSize) override;
    void setUpGridColumns() override;
    void startDeviceWindows() override;
    void onceFrameIsUp(std::function<void()> open) override;
    void unloadLoTWManager() override;

private:
    // Becomes null when the frame is destroyed; each method that reaches the frame checks it
    // first.
    QPointer<LogMdi> frame_;
};

// The log-entry window as the frame and the log page reach it.
class LogFormLink : public LogEntryLink {
    Q_OBJECT
public:
    explicit LogFormLink(LogForm* form, QObject* parent = nullptr);

    QWidget* window() override;
    QAbstractItemModel* logModel() override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void attachView(QAbstractItemView* view) override;
    bool addNewPending() const override;
    void cancelAddNew() override;
    QString callsignText() const override;
    bool callsignEnabled() const override;
    void focusCallsign() override;
    QString logTableName() const override;
    void deleteCurrentQso() override;
    void startNewQso() override;
    void setAutoDateLamp(bool on) override;
    void showPathToLocator(const QString& locator) override;
    QString logDatabasePath() const override;
    std::shared_ptr<Database> logDatabase() const override;
    bool showQsoNo(qlonglong qsoNo) override;
    void logRowsChanged() override;
    std::optional<QVariantList> logColumnValues(int column) const override;
    QString remarksText() const override;
    void setRemarksText(const QString& text) override;
    bool udpLabelVisible() const override;
    void ShowVHFFrame(bool show) override;
    void setProgramClosing(bool on) override;
    bool settleTypedQso(bool ask) override;

    // Null once the form has been destroyed.
    LogForm* form() const { return form_; }

private:
    // Guarded the same way; every LogFormLink method that uses the form checks it first.
    QPointer<LogForm> form_;
};

} // namespace qv
