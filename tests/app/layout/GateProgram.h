#pragma once

// What the window layout gate's rows share besides the frame: the scripted
// DX-cluster node the program logs on to, the program they run one after
// another and its made folder, the windows a row shows, the printed words,
// and the names the checks give widgets.
#include "../SeededLog.h"
#include "../../cluster/ScriptedNode.h"

#include <QApplication>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

namespace qv::gate {

// The QSOs whose words the printed log must show (the newest of the log).
inline const test::SeedQso kLog[] = {
    {"DL1ABC", "2026-12-28", "1300", 14.014, "CW", "JO31 nice sig"},
    {"VK9/W1ABC", "2026-12-29", "2359", 144.3, "RTTY", "Lord Howe Island"},
    {"OH0X", "2026-12-30", "0001", 1296.2, "SSB", "Aland"},
    {"DL1ABC", "2026-12-31", "1234", 7.074, "FT8", ""},
};

// The last spot of the burst: once a cluster window lists it, the burst is in.
inline const char* const kGateLastSpotCall = "VP9/W1ABCDE";

std::unique_ptr<qv::test::ScriptedNode>& gateNodeSlot();

// The node, started once for the whole test program.
const qv::test::ScriptedNode& gateClusterNode();

QString nameOf(const QWidget* w);
QString plain(QString caption);

// A printed word and where it stands.
struct Word {
    int page;
    QRectF box;
    QString text;
};
QList<Word> pdfWords(const QString& pdf);

// A window the operator sees: a top-level window, or the MDI child holding it.
QWidget* outerOf(QWidget* window);

// The folder a filled program folder is made in once per test program (and
// copied for each test): beside the build, named by the program's build.
QString templateFolder();
bool copyFolder(const QString& from, const QString& to);

// Gathers every window of the program that becomes visible while a row is
// walked: its top-level windows and the frame's child windows (by the child's
// own widget), shown for the first time or again.
class WindowsShownDuringRow : public QObject {
public:
    WindowsShownDuringRow() { qApp->installEventFilter(this); }
    ~WindowsShownDuringRow() override { qApp->removeEventFilter(this); }
    const QList<QPointer<QWidget>>& windows() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            w = sub->widget();
        else if (!w->isWindow())
            return false;
        if (w && !shown_.contains(w))
            shown_ << w;
        if (w)
            names_.insert(w->objectName());
        return false;
    }

public:
    // The names of the windows shown, kept when a window is gone again.
    const QSet<QString>& names() const { return names_; }

private:
    QList<QPointer<QWidget>> shown_;
    QSet<QString> names_;
};

// The program the rows of one test program share, one row after another (a
// shard's rows in one process): every row finds the frame as a new start
// leaves it, with the windows the row before opened closed again. It is
// started afresh for the frame's own row, when the state (a maximised child,
// a setting a row needs) differs, after a row that failed or left the frame
// other than it started (a window that stays, a switch, a setting, the log),
// and before a row whose window an earlier row of this program has opened
// (each window is looked at as it opens the first time).
struct SharedProgram {
    std::unique_ptr<test::TempProgramFolder> folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    QPointer<LogMdi> frame;
    bool maximisedChild = false;
    QString with;                                   // "SECTION/Key=value" of its start
    QSet<QWidget*> startWindows;                    // shown as it started
    QPointer<QMdiSubWindow> startActive;            // the child window in front then
    QSet<QString> startNames;
    std::unique_ptr<WindowsShownDuringRow> shown;   // every window shown since
    QString startState;                             // frameState() as it started
};

std::unique_ptr<SharedProgram>& sharedProgram();
void endSharedProgram();

} // namespace qv::gate
