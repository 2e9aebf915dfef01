#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// The help shown for a line of a plug-in file: 11 a section line, 12 to 17 the
// keys (PluginTitle, HelpString, Category, ExclusiveDB, SQL, Box#Title), also
// when remarked out with ";"; 0 when the line has none.
int editorHelpFor(const QString& line);
// The template "New" starts a file from.
QString pluginTemplate();

// frmEditor: "Editor", a plain text editor for the plug-in files, with a
// help text for the kind of line the caret stands on.
class PluginEditor : public QWidget {
    Q_OBJECT
public:
    explicit PluginEditor(QWidget* parent = nullptr);

    void Command1_Click();   // Load
    void Command2_Click();   // Save
    void Command3_Click();   // New
    void DoHelpCheck();
    void ShowEditorHelp(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Text1_;
    QPushButton* Command2_;
    QLabel* lblHelpTitle_;
    QLabel* lblHelpText_;
    QString saveName_;
};

} // namespace qv
