// What leaves the search page and the log page: the prints (a PDF where no
// printer is installed, read back with pdftotext) and the text export of the
// search, compared with a golden file.
#include "SeededLog.h"

#include "mainwindow/SearchForm.h"
#include "mainwindow/SearchPage.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>

using namespace qv;

namespace {

const test::SeedQso kOutputLog[] = {
    {"DL1ABC", "2024-01-05", "0900", 14.074, "FT8", "JO31 nice sig"},
    {"DL2XYZ", "2024-03-06", "1200", 14.25, "SSB", "Joe \"the\" op"},
    {"OH0X", "2024-03-12", "1800", 14.3, "SSB", "Aland O0O"},
    {"G4XYZ", "2024-03-10", "1600", 7.074, "FT8", "caf\xC3\xA9 \xC2\xB0"},
};

class SearchOutput : public test::SeededLogTest {
protected:
    // The query builder's GENERATE with a callsign criterion.
    void generate(const QString& callsign)
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch0"));
        auto* b = frame_->findChild<SearchForm*>(QStringLiteral("SearchForm"));
        ASSERT_NE(b, nullptr);
        auto* box = b->findChild<QLineEdit*>(QStringLiteral("StrSearch1"));
        ASSERT_NO_FATAL_FAILURE(retype(box, callsign));
        QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("SearchButton")), Qt::LeftButton);
    }

    QString pdfText(const QString& pdf) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace

TEST_F(SearchOutput, PrintSearchWritesAPdfWithTitleFieldsRowsAndPageNumber)
{
    // Latin zero on; Remarks narrowed to 100 twips, below the printable width.
    startWith({{QStringLiteral("QSLLABELS"), QStringLiteral("ConvertZero"), QStringLiteral("-1")},
               {QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW9"), QStringLiteral("100")},
               {QStringLiteral("LOGOPTIONS"), QStringLiteral("UserDateFormat"), QStringLiteral("dd/mm/yyyy")}},
              kOutputLog);
    generate(QStringLiteral("?"));
    ASSERT_EQ(frame_->searchPage()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  4"));

    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FilePrintSearch"));
    const QString pdf = folder_.file(QStringLiteral("Output/SEARCH.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(shownTexts().join(QLatin1Char('|')).contains(pdf));
    const QString text = pdfText(pdf);
    // The layout text of a PDF keeps words, not the width of the blanks between them.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Quorvane Search from Log G4ABC ")
                                           + QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)))
        << text.toStdString();
    for (const char* field : {"Callsign", "Date", "STime", "Band", "Mode", "QSLOut"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(field))) << field;
    EXPECT_FALSE(text.contains(QStringLiteral("Remarks")));
    EXPECT_FALSE(text.contains(QStringLiteral("nice sig")));
    EXPECT_TRUE(text.contains(QStringLiteral("DL1ABC")));
    EXPECT_TRUE(text.contains(QStringLiteral("06/03/2024")));
    // The digit zero of a callsign prints as Ø, the letter O stays.
    EXPECT_TRUE(text.contains(QStringLiteral("OH") + QChar(0xD8) + QStringLiteral("X"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
}

TEST_F(SearchOutput, PrintLogAsksThenPrintsTheLogPage)
{
    startWith({}, kOutputLog);
    // The print runs from the selected row on: the operator selects the first.
    QTableView* log = frame_->pageForm()->PageGrid();
    log->scrollToTop();
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, log->visualRect(log->model()->index(0, 0)).center());
    ASSERT_EQ(log->currentIndex().row(), 0);
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FilePrintlog"));
    const QString pdf = folder_.file(QStringLiteral("Output/LOG.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvane LOG of G4ABC"))) << text.toStdString();
    for (const auto& q : kOutputLog)
        EXPECT_TRUE(text.contains(QString::fromUtf8(q.call))) << q.call << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    // The question came first, with the print prompt text.
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_TRUE(prompter_->shown().front().text.endsWith(QStringLiteral("PRINT LOG ")));
    EXPECT_EQ(prompter_->shown().front().title, QStringLiteral("PRINTING"));

    // No: nothing printed.
    QFile::remove(pdf);
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FilePrintlog"));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(SearchOutput, TheSearchTextExportMatchesItsGoldenFile)
{
    startWith({{QStringLiteral("LOGOPTIONS"), QStringLiteral("UserDateFormat"), QStringLiteral("dd/mm/yyyy")}}, kOutputLog);
    generate(QStringLiteral("?"));
    ASSERT_EQ(frame_->searchPage()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  4"));
    // Both questions ("EXPORT SEARCH", then the file's) answered Yes.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuexporttextSearch"));
    const QByteArray written = folder_.read(QStringLiteral("Output/SEARCH.TXT"));
    QFile golden(QStringLiteral(QV_TEST_DATA_DIR) + QStringLiteral("/SEARCH.TXT"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written, golden.readAll()) << written.toStdString();
    ASSERT_EQ(prompter_->shown().size(), 3u) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter_->shown()[0].title, QStringLiteral("EXPORT AS TEXT"));
    EXPECT_EQ(prompter_->shown()[1].title, QStringLiteral("EXPORTING TEXT"));
    EXPECT_EQ(prompter_->shown()[2].text, QStringLiteral("DONE!  Exported: 4"));
}
