// The rows of the window layout gate read from the reachability table, the
// cases made of them and the names their runs go by.
#include "GateRows.h"

#include <QRegularExpression>

namespace qv::gate {

namespace {

QString dataFile(const char* name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

} // namespace

void PrintTo(const GateCase& c, std::ostream* os)
{
    test::PrintTo(c.row, os);
    *os << (c.maximisedChild ? " (another child maximised)" : "");
}

bool isStartRow(const test::ReachRow& r) { return r.path.first() == QLatin1String("start"); }
bool isFrameRow(const test::ReachRow& r) { return isStartRow(r) && r.entry() == QLatin1String("Frame"); }
int restartsOf(const test::ReachRow& r)
{
    static const QRegularExpression restart(QStringLiteral("^Restart(\\d+)$"));
    const auto m = restart.match(r.entry());
    return isStartRow(r) && m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::vector<GateCase> layoutCases()
{
    test::ReachRow start;
    start.path = {QStringLiteral("start"), QStringLiteral("Frame")};
    start.proof = QStringLiteral("window");
    start.target = QStringLiteral("LOGMDI");
    std::vector<test::ReachRow> rows{start};
    for (const test::ReachRow& r : test::readReachTable(dataFile("menu_built.txt"))) {
        if (isFrameRow(r))
            rows.front() = r;   // the frame's own row, for its allowances
        else if (r.opensWindow())
            rows.push_back(r);
    }
    std::vector<GateCase> cases;
    for (bool maximised : {false, true})
        for (const test::ReachRow& r : rows)
            if (!maximised || restartsOf(r) == 0)
                cases.push_back({r, maximised});
    return cases;
}

std::string rowName(const ::testing::TestParamInfo<GateCase>& info)
{
    // A second row for one entry is named by what it opens, too; a row about
    // the start by the window it looks at and the entry chosen after it.
    const test::ReachRow& row = info.param.row;
    QString name = row.entry();
    if (row.afterItself() || (isStartRow(row) && !isFrameRow(row)))
        name += QStringLiteral("_") + row.target;
    if (isStartRow(row) && !row.after.isEmpty())
        name += QStringLiteral("_after_") + row.after;
    // Rows of one window told apart by the controls they click in it.
    if (row.afterItself() && !row.afterClicks.isEmpty()) {
        name += QStringLiteral("_then");
        for (const QString& click : row.afterClicks)
            name += QLatin1Char('_') + click.section(QLatin1Char('='), 0, 0);
        static const QRegularExpression notInName(QStringLiteral("[^A-Za-z0-9_]"));
        name.replace(notInName, QStringLiteral("_"));
    }
    return name.toStdString() + (info.param.maximisedChild ? "_MaximisedChild" : "_Normal");
}

QString windowOfEntry(const QString& entry)
{
    static const QList<test::ReachRow> rows =
        test::readReachTable(QStringLiteral(QV_TEST_DATA_DIR "/menu_built.txt"));
    for (const test::ReachRow& r : rows)
        if (r.entry() == entry && r.opensWindow())
            return r.target;
    return {};
}

} // namespace qv::gate
