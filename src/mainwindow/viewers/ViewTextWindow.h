#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qv {

// frmViewText: the shared text viewer. A caller shows a file in it through
// showTextViewer (convert/TextViewer.h); installTextViewer makes that open
// this window.
class ViewTextWindow : public QDialog {
    Q_OBJECT
public:
    // Sizes in twips; both below 500 give 9000 by 9000.
    explicit ViewTextWindow(QWidget* owner = nullptr, double widthTwips = 0, double heightTwips = 0);

    // Shows the file (caption "Viewing: " + path); a file that cannot be read
    // leaves the viewer empty.
    void Loadfile(const QString& path);
    QString text() const;

private:
    QPlainTextEdit* txtView_;
};

// Makes showTextViewer open frmViewText.
void installTextViewer();

} // namespace qv
