#pragma once

#include "mainwindow/SearchQuery.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// "SEARCH LOG": up to three conditions on log fields without writing SQL. The
// generated text stands in the SQL box, where the operator may edit it;
// "&GENERATE QUERY" builds and runs it, "&EXECUTE" runs the box as it stands.
// Both run through SearchLogFast's operator door (translated, read-only).
class SearchForm : public QWidget {
    Q_OBJECT
public:
    // table: the log selected in the entry window (the caption and FROM name it);
    // run: SearchLogFast's operator door (Jet SQL, title, not-found text).
    using Runner = std::function<void(const QString& jetSql)>;
    SearchForm(const QString& table, Runner run, QWidget* parent = nullptr);

    QueryChoice choice() const;
    QString sqlText() const;

    void SearchButton_Click();
    void Command1_Click();

Q_SIGNALS:
    // Closing gives the focus back to the log-entry window.
    void focusBackToEntry();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString table_;
    Runner run_;
    std::array<QComboBox*, 3> fields_{};
    std::array<QLineEdit*, 3> criteria_{};
    QPushButton* andOr2_;
    QPushButton* andOr3_;
    QComboBox* orderBy_;
    QPushButton* ascDesc_;
    QPlainTextEdit* sql_;
};

} // namespace qv
