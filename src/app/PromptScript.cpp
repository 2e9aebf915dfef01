/*
 * Reads the answer script into answers queued on the scripted prompter it derives from, and wraps
 * each kind of question so the base class picks the answer and the question and that answer are
 * then written to standard error. installPromptScriptFromEnvironment puts it in place of the
 * program's prompter, so it must run before the first question is asked.
 */
#include "app/PromptScript.h"

#include <QStringList>

#include <cstdio>

namespace qv {

namespace {
// Writes one line per question, e.g. "quorvane message [Title] Text -> Yes"; carriage returns in
// the text become spaces.
void echo(const QString& kind, const QString& title, const QString& text, const QString& answer)
{
    QString line = QStringLiteral("quorvane %1 [%2] %3 -> %4\n").arg(kind, title, text, answer);
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

// Names the seven buttons a script may give; any other button is shown as its numeric value.
QString buttonName(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Yes: return QStringLiteral("Yes");
    case QMessageBox::No: return QStringLiteral("No");
    case QMessageBox::Ok: return QStringLiteral("Ok");
    case QMessageBox::Cancel: return QStringLiteral("Cancel");
    case QMessageBox::Retry: return QStringLiteral("Retry");
    case QMessageBox::Ignore: return QStringLiteral("Ignore");
    case QMessageBox::Abort: return QStringLiteral("Abort");
    default: return QString::number(int(b));
    }
}
} // namespace

EchoingScriptedPrompter::EchoingScriptedPrompter(const QString& script)
{
    static const QList<QMessageBox::StandardButton> buttons{QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
        QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Abort};
    // Empty pieces are skipped, so "Yes||No" queues two answers; "text:" and "file:" must start
    // the piece exactly, while button names are trimmed and matched in any case (" yes " answers
    // Yes); a piece matching neither is dropped.
    for (const QString& token : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1String("text:"))) {
            answerInput(token.mid(5));
            continue;
        }
        if (token.startsWith(QLatin1String("file:"))) {
            answerSaveFile(token.mid(5));
            continue;
        }
        for (QMessageBox::StandardButton b : buttons)
            if (token.trimmed().compare(buttonName(b), Qt::CaseInsensitive) == 0)
                answer(b);
    }
}

QMessageBox::StandardButton EchoingScriptedPrompter::message(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    const auto b = ScriptedPrompter::message(text, title, buttons, icon);
    echo(QStringLiteral("message"), title, text, buttonName(b));
    return b;
}

QString EchoingScriptedPrompter::input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    const QString t = ScriptedPrompter::input(prompt, title, defaultText, ok);
    echo(QStringLiteral("input"), title, prompt, t);
    return t;
}

QString EchoingScriptedPrompter::secretInput(const QString& prompt, const QString& title, bool* ok)
{
    // Takes its answer from the same queue as a plain input box, with no default text, and the
    // echo shows "(hidden)" or nothing, never the answer.
    const QString t = ScriptedPrompter::input(prompt, title, QString(), ok);
    echo(QStringLiteral("input"), title, prompt, t.isEmpty() ? QString() : QStringLiteral("(hidden)"));
    return t;
}

QString EchoingScriptedPrompter::saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                                         const QString& proposedPath)
{
    const QString path = ScriptedPrompter::saveFile(title, filter, defaultSuffix, proposedPath);
    echo(QStringLiteral("save"), title, proposedPath, path);
    return path;
}

// Leaves the current prompter as it is when the variable is absent.
bool installPromptScriptFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("QUORVANE_PROMPT_ANSWERS"))
        return false;
    Prompter::install(std::make_shared<EchoingScriptedPrompter>(qEnvironmentVariable("QUORVANE_PROMPT_ANSWERS")));
    return true;
}

} // namespace qv
