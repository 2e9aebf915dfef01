#pragma once

#include "mainwindow/plugins/PluginSearches.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace qv {

class RowsModel;

// frmPlugSearchResult: "Database Custom Search", the grid of the last
// plug-in search with its count, export and print.
class PlugSearchResultWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlugSearchResultWindow(QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_search_custom.aspx"); }

    // Runs one read-only statement (Jet's dialect) on the database file and
    // shows its rows; the information line tells a failure.
    void SetDatabase(const QString& file, const QString& jetSql, bool allowOutput);
    void exportRows();
    void printRows();

    // "Show/Hide": the search window.
    std::function<void()> toggleSearchWindow;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RowsModel* model_;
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
