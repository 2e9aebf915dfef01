// The log page after a save: the QSO just saved is the page's newest row and
// stands whole in view, above the horizontal scroll bar, after every save, in
// an empty log and in one of some years. QSOs typed by keys into the running
// program, as an operator types them.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "platform/db/Database.h"

#include <QPushButton>
#include <QTableView>

using namespace qv;

namespace {

class LogPageNewestRow : public test::ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    QTableView* grid() const { return frame_->pageForm()->PageGrid(); }

    // A log holding this many QSOs of earlier years, opened at the start.
    void startWithLog(int qsos)
    {
        ASSERT_TRUE(firstStart());
        quit();
        {
            auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
            db->exec(QStringLiteral("BEGIN"));
            const QDate first(2019, 1, 1);
            for (int i = 0; i < qsos; ++i)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                        "VALUES (?, ?, '1200', '1201', 14.025, 'CW', '100', '599', '579', ?, '', '', '', '', 230)"),
                         {QStringLiteral("DL%1XY").arg(i % 10), first.addDays(i / 3).toString(Qt::ISODate),
                          i % 5 ? QString() : QStringLiteral("QSL via bureau")});
            db->exec(QStringLiteral("COMMIT"));
        }
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        // The log the program opened with.
        ASSERT_EQ(grid()->model()->rowCount(), qsos);
    }

    // The newest row's rectangle lies inside the page's view, clear of the
    // scroll bars; the row shows the callsign saved.
    bool newestRowWhole(const QString& call, QString* why) const
    {
        const QAbstractItemModel* model = grid()->model();
        const int last = model->rowCount() - 1;
        const QModelIndex cell = model->index(last, 0);
        const QRect row = grid()->visualRect(cell);
        const QRect view = grid()->viewport()->rect();
        *why = QStringLiteral("row %1 (%2) at y %3..%4, the view shows y 0..%5")
                   .arg(last + 1).arg(cell.data().toString()).arg(row.top()).arg(row.bottom()).arg(view.bottom());
        return cell.data().toString() == call && row.isValid() && row.top() >= view.top() && row.bottom() <= view.bottom();
    }
};

} // namespace

TEST_P(LogPageNewestRow, EachSavedQsoShowsWholeAtTheFootOfThePage)
{
    const int seeded = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWithLog(seeded));
    const QString calls[] = {QStringLiteral("DL1ABC"), QStringLiteral("F5XYZ"), QStringLiteral("G3AAA"),
                             QStringLiteral("K1XX")};
    int saved = 0;
    for (const QString& call : calls) {
        SCOPED_TRACE(call.toStdString());
        ASSERT_NO_FATAL_FAILURE(typeWholeQso(call));
        ++saved;
        ASSERT_EQ(logRows(QStringLiteral("SELECT QSONo FROM LOG")).size(), seeded + saved) << shownTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(grid()->model()->rowCount(), seeded + saved);
        // What the operator sees once the program has drawn the page.
        QString why;
        EXPECT_TRUE(QTest::qWaitFor([&] { return newestRowWhole(call, &why); }, 1000)) << why.toStdString();
    }
}

// The start loads the log at its newest QSO: the page shows that one, not
// the oldest.
TEST_P(LogPageNewestRow, AtTheStartThePageShowsTheNewestQso)
{
    const int seeded = GetParam();
    if (seeded == 0)
        GTEST_SKIP() << "an empty log has no newest QSO";
    ASSERT_NO_FATAL_FAILURE(startWithLog(seeded));
    const QString newest = grid()->model()->index(seeded - 1, 0).data().toString();
    QString why;
    EXPECT_TRUE(QTest::qWaitFor([&] { return newestRowWhole(newest, &why); }, 5000)) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Logs, LogPageNewestRow, ::testing::Values(0, 3000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::string("ASeededLogOf") + std::to_string(info.param) + "Qsos"
                                               : std::string("AnEmptyLog");
                         });
