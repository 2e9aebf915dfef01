#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class NotePadStore;

// "Note Pad": the diary window over NP. It opens on one day's note (made
// when missing); SKED goes to another day, FIND searches the notes, DELETE
// removes the note shown. A note left empty is removed when the window closes.
class NotePadWindow : public QWidget {
    Q_OBJECT
public:
    NotePadWindow(std::unique_ptr<NotePadStore> store, const QDate& day, QWidget* parent = nullptr);
    ~NotePadWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_tools_notepad.aspx"); }
    // The message shown instead of the window when the file is missing.
    static QString missingFileText();

    qint64 currentNote() const { return note_; }

    void getdate(const QDate& day);
    void findtext(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showNote(qint64 note);
    void closeWindow();
    void saveText();
    void okDone();
    void sked();
    void skedEntered();
    void find();
    void deleteNote();
    void cancel();

    std::unique_ptr<NotePadStore> store_;
    qint64 note_ = -1;
    int searchState_ = 0; // 0 from the first note, 1 after a found note, 3 finished
    bool closing_ = false;
    QPlainTextEdit* Text1_;
    QLineEdit* Text2_;
    QLineEdit* SkedDateText_;
    QLineEdit* txtSearch_;
    QLabel* Label3_;
    QLabel* Label4_;
};

} // namespace qv
