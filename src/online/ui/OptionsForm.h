#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace qv {

struct OnlineKey;

// The options dialog (Options > "Settin&gs"). Its accounts page holds the
// online logbooks' and callbooks' accounts, the upload options and the service
// addresses. Passwords, codes and keys are masked and kept in the secret store
// only; the rest are settings.
class OptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit OptionsForm(QWidget* parent = nullptr);

    // Called after OK stored the page (the uploads then try again).
    std::function<void()> accountsChanged;

    QTabWidget* tabs() const { return tabs_; }

private:
    void store();

    struct Text {
        QLineEdit* edit;
        const OnlineKey* key;
    };
    struct Secret {
        QLineEdit* edit;
        const char* key;
    };
    struct Switch {
        QCheckBox* box;
        const OnlineKey* key;
    };
    QTabWidget* tabs_;
    std::vector<Text> texts_;
    std::vector<Secret> secrets_;
    std::vector<Switch> switches_;
};

} // namespace qv
