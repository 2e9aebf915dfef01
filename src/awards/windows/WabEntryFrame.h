#pragma once

#include "awards/registers/WabRegister.h"

#include <QGroupBox>

class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class AwardGridModel;

// The WAB window's entry frame: the six boxes of one register row, "&EDIT" or
// "&ADD" (one shown at a time), and the books of the row's station, kept
// under the callsign stripcall gives.
class WabEntryFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit WabEntryFrame(QWidget* parent = nullptr);

    void setRegister(const QString& path);
    QLineEdit* box(int n) const { return text_[n - 1]; } // Text1 .. Text6
    QPushButton* editButton() const { return edit_; }
    QPushButton* addButton() const { return add_; }
    QTableView* books() const { return books_; }
    AwardGridModel* booksModel() const { return booksModel_; }

    WabEntry entry() const;
    // A register row picked: its values into the boxes, "&EDIT" shown, its books.
    void showRow(const QMap<QString, QString>& row);
    // "Add QSO": empty boxes, "&ADD" shown, the focus in the area box.
    void addMode();
    void ClearText();
    // The books of a callsign (its portable suffix already stripped).
    void GetBooks(const QString& callsign);

Q_SIGNALS:
    void addClicked();
    void editClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bookTyped(const QModelIndex& at);

    QLineEdit* text_[6] = {};
    QPushButton* edit_ = nullptr;
    QPushButton* add_ = nullptr;
    QTableView* books_ = nullptr;
    AwardGridModel* booksModel_ = nullptr;
    QString path_;
};

} // namespace qv
