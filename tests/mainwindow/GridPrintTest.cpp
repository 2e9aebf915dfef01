// A grid printed without a printer: the page goes to Output/<document>.pdf, and
// an Output that cannot be written is told to the operator, not passed over.
#include "mainwindow/GridOutput.h"
#include "platform/Prompter.h"
#include "platform/print/PrintTarget.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct GridPrintCase : ::testing::Test {
    test::TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    QStandardItemModel model;
    QTableView grid;

    void SetUp() override
    {
        if (PrintTarget::printerInstalled())
            GTEST_SKIP() << "a printer is installed";
        ASSERT_TRUE(home.seed());
        Prompter::install(prompter);
        model.setHorizontalHeaderLabels({QStringLiteral("Callsign"), QStringLiteral("Band")});
        model.appendRow({new QStandardItem(QStringLiteral("DL1ABC")), new QStandardItem(QStringLiteral("14.195"))});
        grid.setModel(&model);
        grid.setColumnWidth(0, 120);
        grid.setColumnWidth(1, 80);
        setGridTag(&grid, 1);
    }
    void TearDown() override { Prompter::install(nullptr); }
};

} // namespace

TEST_F(GridPrintCase, WithoutPrinterTheGridGoesToAPdfInOutput)
{
    GridPrint job(QStringLiteral("LOG"));
    ASSERT_TRUE(job.begin(nullptr, false));
    QString title = QStringLiteral("My log");
    job.PrintHeader(&grid, title);
    job.PrintGrid(&grid);
    const QString pdf = home.file(QStringLiteral("Output/LOG.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QLatin1String("DL1ABC"))) << text.toStdString();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QLatin1String("NO PRINTER - PRINTED TO FILE:")));
}

TEST_F(GridPrintCase, AnOutputThatCannotBeWrittenIsTold)
{
    QDir(home.file(QStringLiteral("Output"))).removeRecursively();
    home.write(QStringLiteral("Output"), "not a folder");
    GridPrint job(QStringLiteral("LOG"));
    EXPECT_FALSE(job.begin(nullptr, false));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QLatin1String("THE PRINTER COULD NOT BE STARTED")));
    EXPECT_TRUE(prompter->shown()[0].text.contains(QLatin1String("Output")));
    EXPECT_EQ(home.read(QStringLiteral("Output")), QByteArray("not a folder"));
}
