#pragma once

#include "cluster/dxatlas/DxAtlasSession.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolBar;

namespace qv {

// frmDXAtlas: the home locator and a DX position typed here move the outside
// map program DX Atlas; without DX Atlas the window stays open without a link
// and says so.
class DxAtlasWindow : public QWidget {
public:
    DxAtlasWindow(std::unique_ptr<DxAtlasLink> link, DxAtlasSession::Links links, QWidget* owner = nullptr);

    DxAtlasSession& session() { return session_; }
    QLineEdit* box(const char* name) const;
    QLabel* statusLabel() const { return status_; }

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    DxAtlasSession session_;
    QLineEdit* locator_;
    QLineEdit* homeLat_;
    QLineEdit* homeLon_;
    QLineEdit* dxLat_;
    QLineEdit* dxLon_;
    QLabel* status_;
};

} // namespace qv
