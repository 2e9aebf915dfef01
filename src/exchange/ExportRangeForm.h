#pragma once

#include "exchange/ExportDataSet.h"

#include <QWidget>

class QSaveFile;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class AdifRecordWriter;

// The part the full and the custom ADIF export windows share: the data set
// and its range boxes (changed only by double-click while the wanted QSO is
// current in the source), the pass over the range with its progress bar, the
// list of left-out QSOs, VIEW, CLOSE, F1 and the question on a close mid-pass.
// Each window adds its own options, captions and file.
// An export window's DoneLabel says why nothing was written: the whole
// reason, its path broken over lines as it needs, the window grown within the
// frame's area to show it.
void showExportFailure(QLabel* done, const QString& reason);
// A done line that may be longer than its cell (a count of QSOs left out):
// wrapped inside the window, the window grown to show it.
void showDoneLine(QLabel* done, const QString& text);

class ExportRangeForm : public QWidget {
    Q_OBJECT
public:
    void GetFirstRecord(int position);
    void GetLastRecord(int position);
    bool fromSearch() const { return fromSearch_; }

protected:
    ExportRangeForm(ExportServices services, bool fromSearch, QWidget* parent);

    // Makes the shared widgets; the member places them in its layout.
    void makeSharedWidgets(const char* viewButtonName);
    // Places the list of left-out QSOs across a row of the member's grid, the
    // row that grows with the window.
    void placeSkippedList(QGridLayout* grid, int row, int columns);
    // Takes a new copy of the source: true with records, else "NO RECORDS"
    // and the export button off.
    bool takeDataset();
    // The range boxes show the range; the member adds its own.
    virtual void rangeChanged();
    // A double-click out of range: its message, and the member's reaction.
    virtual void rangeRefused(const QString& text);
    // The operator's help page (F1).
    virtual QString helpPage() const = 0;
    // Settings kept on close.
    virtual void saveOnClose() {}

    // Writes the range through the writer into the file and puts the file in
    // place; false (and the reason in DoneLabel, the old file kept) when the
    // disk stopped taking it, its close failed or the pass was stopped.
    bool writeRange(AdifRecordWriter& writer, QSaveFile& file, int first, int last);
    // Lists the left-out QSOs and those written with characters the code page
    // cannot hold, shows the list, grows the window to show it and tells the
    // operator.
    void showSkipped(const AdifRecordWriter& writer);
    // What DoneLabel says of a written file: "DONE !" or what needs looking at.
    static QString doneText(const AdifRecordWriter& writer, const QString& skippedText);
    // Opens the written file with the system's viewer.
    void viewFile(const QString& path);
    void closeWindow();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    ExportServices s_;
    bool fromSearch_;
    ExportDataSet data_;
    bool exporting_ = false;
    bool stop_ = false;

    QLineEdit* LowNumber = nullptr;
    QLineEdit* HighNumber = nullptr;
    QLabel* lblExport = nullptr;
    QLabel* DoneLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* skippedFrame = nullptr;
    QListWidget* lstSkipped = nullptr;
    QPushButton* Command2 = nullptr;    // "&EXPORT"
    QPushButton* viewButton = nullptr;  // "VIEW"
    QPushButton* Command1 = nullptr;    // "&CLOSE"
};

} // namespace qv
