/*
 * Runs only when no printer is installed, so that PrintTarget writes a PDF into the Output folder
 * of a seeded temporary program folder. The first test prints "HELLO" one inch in for three
 * documents and checks the file's path, the twip scale and the page size and text that pdfinfo and
 * pdftotext report. The second puts a plain file where Output should be and checks that begin
 * fails, the error names Output, nothing is open and the file stays as it was.
 */
#include "platform/print/PrintTarget.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using qv::PrintTarget;

namespace {

// pdfinfo's page size in millimetres.
QSizeF pdfPageMillimetres(const QString& pdf)
{
    // Reads pdfinfo's "Page size" line in points and turns it into millimetres at 25.4 mm per 72
    // pt, so 595.276 x 841.89 pts gives 210 x 297. With no match it returns an empty size, and the
    // size checks then fail.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

// The "-" argument makes pdftotext write the text to standard output, where it is read back.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PrintTarget, WithoutPrinterWritesTheDocumentIntoOutputAtItsPaperSize)
{
    if (PrintTarget::printerInstalled())
        GTEST_SKIP() << "a printer is installed";
    qv::test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    // Each case gives the document name, the paper size asked for (empty in the third), the file
    // expected under the program folder and the page size expected in the PDF. In the third case
    // an empty size gives a 210 x 297 page, and "../G4XYZ/P" becomes "___G4XYZ_P" because each of
    // '.', '.', '/' and the second '/' is a '_'.
    const struct {
        const char* document;
        QSizeF millimetres;
        const char* file;
        QSizeF page;
    } cases[] = {
        {"QSL Labels", {210, 297}, "Output/QSL_Labels.pdf", {210, 297}},
        // A card wider than tall keeps its shape on the page.
        {"QSL Card", {160, 100}, "Output/QSL_Card.pdf", {160, 100}},
        // A callsign never makes a sub-folder.
        {"../G4XYZ/P", {}, "Output/___G4XYZ_P.pdf", {210, 297}},
    };
    for (const auto& c : cases) {
        PrintTarget target(QString::fromLatin1(c.document), {c.millimetres, QPageLayout::Portrait, true});
        ASSERT_TRUE(target.toPdf());
        EXPECT_EQ(target.pdfPath(), home.file(QString::fromLatin1(c.file)));
        ASSERT_TRUE(target.begin(nullptr, false)) << target.error().toStdString();
        // Twips from the paper's corner: one inch in is 1440 twips.
        EXPECT_NEAR(target.perTwip() * 1440, target.printer().resolution(), 0.01);
        // toDevice(1440, 1440) places the text one inch from the paper's left and top edges.
        target.painter().drawText(target.toDevice(1440, 1440), QStringLiteral("HELLO"));
        ASSERT_TRUE(target.end()) << target.error().toStdString();
        // A 1 mm tolerance absorbs the rounding between millimetres and PDF points.
        const QSizeF page = pdfPageMillimetres(target.pdfPath());
        EXPECT_NEAR(page.width(), c.page.width(), 1) << c.document;
        EXPECT_NEAR(page.height(), c.page.height(), 1) << c.document;
        EXPECT_TRUE(pdfText(target.pdfPath()).contains(QLatin1String("HELLO"))) << c.document;
    }
}

TEST(PrintTarget, AnOutputThatCannotBeWrittenIsToldAndNothingReadsAsPrinted)
{
    if (PrintTarget::printerInstalled())
        GTEST_SKIP() << "a printer is installed";
    qv::test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    // A file where the Output folder should be.
    QDir(home.file(QStringLiteral("Output"))).removeRecursively();
    home.write(QStringLiteral("Output"), "not a folder");
    PrintTarget target(QStringLiteral("LOG"));
    EXPECT_FALSE(target.begin(nullptr, false));
    EXPECT_TRUE(target.error().contains(QLatin1String("Output"))) << target.error().toStdString();
    EXPECT_FALSE(target.isOpen());
    // end after a failed begin also reports failure.
    EXPECT_FALSE(target.end());
    // The file's unchanged content shows that nothing was written over it.
    EXPECT_EQ(home.read(QStringLiteral("Output")), QByteArray("not a folder"));
}
