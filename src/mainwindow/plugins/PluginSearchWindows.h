#pragma once

#include "mainwindow/plugins/PluginSearches.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace qv {

class LogEntryLink;
class PluginRowsModel;
struct PluginResultShape;

// frmPlugSearchResult: "Database Custom Search", the grid of the last
// plug-in search with its count, export and print.
class PlugSearchResultWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlugSearchResultWindow(QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_search_custom.aspx"); }

    // Runs one read-only statement (Jet's dialect) on the database file and
    // shows its rows; the information line tells a failure. allowEditing is
    // the search's right to edit, export and print: with it, a result whose
    // rows each come from one row of one table takes edits, written straight
    // to that row; the line above the grid says why any other does not.
    void SetDatabase(const QString& file, const QString& jetSql, bool allowEditing);
    // The open log: an edit of its QSOs is asked the rule of a whole QSO,
    // written through its connection and shown on the log page.
    void setLogEntry(LogEntryLink* entry);
    void exportRows();
    void printRows();

    // "Show/Hide": the search window.
    std::function<void()> toggleSearchWindow;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<QVariant> writeCell(const PluginResultShape& shape, qlonglong rowid, int column, const QString& typed);
    // Told once the grid's editor has closed.
    void tellLater(const QString& text, const QString& title);

    PluginRowsModel* model_;
    QPointer<LogEntryLink> logEntry_;
    QString file_;
    QLabel* lblEditing_;
    QTableView* dbgrid1_;
    QLabel* lblRecordsFound_;
    QLineEdit* txtinfobar_;
    QAction* export_;
    QAction* print_;
};

// frmPluginSearch: "Plug-in Search", the searches of the Plugins folder by
// category, up to four values to type, and "Search".
class PluginSearchWindow : public QWidget {
    Q_OBJECT
public:
    PluginSearchWindow(PlugSearchResultWindow* results, QString logDatabase, QString logFolder, QString logTable,
                       QWidget* parent = nullptr);

    void ComboCat_Click();
    void ListPlugs_Click();
    void Command2_Click();

    // "Hide".
    std::function<void()> hideWindow;
    // "Editor": the plug-in editor.
    std::function<void()> openEditor;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlugSearchResultWindow* results_;
    QString logDatabase_, logFolder_, logTable_;
    QList<PluginSearch> searches_;
    QList<PluginSearch> listed_;
    QComboBox* ComboCat_;
    QListWidget* ListPlugs_;
    QGroupBox* frame_;
    std::array<QLabel*, 4> lblInput_{};
    std::array<QLineEdit*, 4> txtInput_{};
    QLabel* lblHelp_;
    QPushButton* Command2_;
};

} // namespace qv
