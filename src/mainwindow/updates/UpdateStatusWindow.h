#pragma once

#include "mainwindow/updates/UpdatePage.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qv {

// frmUpdateStatus ("Quorvane Update Availability Status"), from Latest Updates:
// reads the maker's update page and fetches the files it offers to where the
// program takes them in. Downloads go to a temporary file and replace their
// destination only once checked.
class UpdateStatusWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        // ConvertLoTWUserList: 0 on success. Unset: "Download LoTW Users
        // Update" stays greyed.
        std::function<int()> convertLoTWUserList;
        // True while a cluster window is loaded.
        std::function<bool()> clusterWindowOpen;
    };
    explicit UpdateStatusWindow(Links links = {}, QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_latestupdates.aspx"); }
    // [LOGOPTIONS] UpdateSiteAddress (web addresses are stored with "\" for
    // "/") + "/files/update.htm"; the maker's site when the setting is empty.
    static QUrl updatePageAddress();

    // Reads the update page (the load runs it once; "Connect" too).
    void GetUpdateData();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label(const char* name, const QString& text = QString());
    QPushButton* button(const char* name, const QString& caption);
    void showPage(const UpdateStatusView& view);
    void DownloadFile(UpdateFile file, const QString& kind);
    void downloadLoTW();
    void openPage(UpdateFile file);
    void lastChanges();
    void setStatus(const QString& text);
    void setNotice(const QString& text);
    InstalledPrefix installed() const;

    Links links_;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QPushButton*> buttons_;
    QMap<UpdateFile, QUrl> addresses_;
};

} // namespace qv
