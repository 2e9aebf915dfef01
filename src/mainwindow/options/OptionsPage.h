#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace qv {

class LogMdi;
struct OptionRow;

// One tab of the options dialog. It shows the running configuration (fill),
// refuses values that cannot be taken (check) and takes its controls back into
// the running configuration (apply). Plain options come from the option table;
// a page with rules of its own adds its controls and handlers.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(const QString& tab, LogMdi* frame, QWidget* parent = nullptr);

    QString tab() const { return tab_; }
    // The running configuration into the controls. Handlers of options that act
    // at once run only after the dialog's load (setLoaded).
    virtual void fill();
    // A value the page refuses: the control to show, with the message in *why.
    virtual QWidget* refused(QString* why);
    // The controls into the running configuration; false when a secret could
    // not be kept (its key in *failed).
    virtual bool apply(QStringList* failed);
    void setLoaded(bool on) { loaded_ = on; }

protected:
    // Adds the option table's rows of this tab (of one group when given).
    void addRows(const char* onlyGroup = nullptr);
    QGroupBox* group(const QString& caption);
    QFormLayout* groupForm(const QString& caption);
    QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent);
    template <typename T>
    T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QVBoxLayout* body_;
    LogMdi* frame_;
    bool loaded_ = false;

private:
    struct Binding {
        const OptionRow* row;
        QWidget* widget;
    };
    QString readControl(const Binding& b) const;
    void writeControl(const Binding& b, const QString& value);

    QString tab_;
    std::vector<Binding> bindings_;
};

} // namespace qv
