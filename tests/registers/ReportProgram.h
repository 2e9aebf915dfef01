#pragma once

// The real program with a log of QSOs for the report windows: a first start
// makes the log, the QSOs are written into the log file, the second start
// loads it. The windows are reached by mouse through the menu bar.
#include "../app/SeededLog.h"

#include "mainwindow/LogMdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QToolBar>

namespace qv::test {

struct ReportQso {
    const char* call;
    const char* date;   // yyyy-mm-dd
    double band;
    const char* mode;
    int code;
    const char* qslIn;
    const char* qslOut;
};

class ReportProgramTest : public SeededLogTest {
protected:
    // The program folder's Output folder moved onto another disk (a link to
    // it), with what it held: exports then meet that disk on their real path.
    bool outputOn(const QString& disk)
    {
        const QString output = folder_.file(QStringLiteral("Output"));
        const QDir old(output);
        for (const QString& name : old.entryList(QDir::Files))
            if (!QFile::copy(old.filePath(name), disk + QLatin1Char('/') + name))
                return false;
        return QDir(output).removeRecursively() && QFile::link(disk, output);
    }
    template <size_t N>
    void startWithLog(const ReportQso (&qsos)[N], const QList<std::array<QString, 3>>& settings = {})
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        quit();
        for (const auto& s : settings)
            setIni(s[0], s[1], s[2]);
        {
            auto db = Database::open(logPath());
            for (const ReportQso& q : qsos)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                        "VALUES (?, ?, '1200', '1201', ?, ?, '100', '59', '57', '', '', ?, ?, '', ?)"),
                         {QString::fromUtf8(q.call), QString::fromUtf8(q.date), q.band, QString::fromUtf8(q.mode),
                          QString::fromUtf8(q.qslIn), QString::fromUtf8(q.qslOut), q.code});
        }
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // The frame's window of that name (an MDI child or a window of its own).
    template <typename T>
    T* reportWindow(const char* name) const
    {
        const QString n = QString::fromLatin1(name);
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == n)
                return qobject_cast<T*>(sub->widget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == n && w->isVisible())
                return qobject_cast<T*>(w);
        return nullptr;
    }

    // A click on a toolbar button of a window, by its action's name.
    void clickToolButton(QWidget* window, const char* action)
    {
        ASSERT_NE(window, nullptr);
        auto* a = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        QWidget* button = nullptr;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (QWidget* b = bar->widgetForAction(a))
                button = b;
        ASSERT_NE(button, nullptr) << action;
        ASSERT_TRUE(button->isVisible()) << action;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }

    // An exported file against its golden file in tests/registers/data; with
    // QV_UPDATE_GOLDEN set the golden file is written from the export instead.
    void expectGolden(const QString& exported, const char* goldenName) const
    {
        const QByteArray actual = folder_.read(exported);
        const QString path = QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(goldenName);
        if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual);
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QString::fromLatin1(actual), QString::fromLatin1(f.readAll())) << goldenName;
    }

    QString pdfText(const QString& pdf) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace qv::test
