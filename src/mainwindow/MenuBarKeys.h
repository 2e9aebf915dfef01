#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace qv {

// Menus of the menu bar that share an access key ("&Callbooks" and
// "DX&Cluster"), taken as the operator expects from the desktop the program
// comes from: Alt and the key always open the first of them; the key pressed
// again while one of them is open moves on to the next, and from the last
// back to the first. An entry of the open menu with that key keeps it.
class MenuBarKeys : public QObject {
public:
    // Watches the bar and its menus; lives as long as the bar.
    explicit MenuBarKeys(QMenuBar* bar);

    // The shown, enabled entries of the bar whose access key is `key`, in
    // the bar's order.
    QList<QAction*> sharing(int key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(QAction* entry);

    QMenuBar* bar_;
    bool passing_ = false;
};

// The key of a caption's access key ("DX&Cluster": Qt::Key_C), 0 for none.
int accessKeyOf(const QString& caption);

} // namespace qv
