#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class InfoLinkStore;

// frmLinkQSO: the InfoLinks of the callsigns: find, walk, add, edit and delete
// them, and open the linked file or address ("&GO >"): a .jpg or .gif in the
// picture window, anything else through the desktop (never a shell).
class InfoLinkWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoLinkWindow(std::unique_ptr<InfoLinkStore> store, QWidget* parent = nullptr);
    ~InfoLinkWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_infolink.aspx"); }
    static QString missingFileText();

    void Getdata(const QString& callsign);
    void EditButton_Click();
    void Command1_Click();   // DELETE
    void move(int step);     // "<" -1, ">" +1
    void GOButton_Click();

    // The window's place in twips from the settings (WINDOWPOSITION).
    static QPoint storedPosition();
    void SaveWindowPosition(const QPoint& topLeft);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showLink(int position, const QString& asked);
    void showNone(const QString& asked);

    std::unique_ptr<InfoLinkStore> store_;
    int position_ = -1;
    QLineEdit* txtCallsign_;
    QPlainTextEdit* txtNotes_;
    QLineEdit* txtFile_;
    QLineEdit* txtSearch_;
    QPushButton* EditButton_;
    QPushButton* Command1_;
    QLabel* Label2_;
};

// frmInfoLinkPicture: a linked picture, at its own size; a double-click closes it.
class InfoLinkPicture : public QWidget {
    Q_OBJECT
public:
    InfoLinkPicture(const QString& path, QWidget* owner);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace qv
