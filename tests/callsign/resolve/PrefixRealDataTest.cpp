// The shipped prefix database against the country file it was made from: real
// calls from cty.dat resolve to the entity cty.dat gives, except where the
// resolver's own rules differ on purpose (each such case is named below).
#include "CtyReference.h"

#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixResolver.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");
const QString kCtyCsv = QStringLiteral("/usr/share/hamradio-files/cty.csv");
const QDate kDay(2023, 5, 2); // the date of the cty.dat release shipped

// Why a call may resolve differently, or empty when it must agree.
QString deliberateDifference(const test::CtyReference& ref, PrefixTable& rs, const QString& call,
                             const QString& base)
{
    if (base.startsWith(QLatin1String("KG4")) && base.size() != 5 && !ref.exact.contains(base))
        return QStringLiteral("KG4 is Guantanamo Bay only with a two-letter suffix");
    if (ref.exactCount.value(base) > 1)
        return QStringLiteral("cty.dat lists the call under two entities");
    // A dated exception of the database that is valid at the date.
    const PrefixRecord* dated = rs.peekPx(base, [&](const PrefixRecord& r) {
        return r.validOn(kDay) && r.PLen == base.size() && r.DelDate.year() < 9999;
    });
    if (dated)
        return QStringLiteral("a dated call exception is valid at the date");
    return {};
}

} // namespace

TEST(PrefixRealData, CtyDatCallsResolveToTheirEntity)
{
    test::CtyReference ref;
    ASSERT_TRUE(ref.load(kCtyDat, kCtyCsv)) << "hamradio-files is not installed";
    const PrefixDatabaseContent content = readPrefixDatabase(QStringLiteral(QV_SEED_DIR "/Data/Prefix.MDB"));
    PrefixTable rs(std::vector<PrefixRecord>(content.records));

    struct Sample {
        QString call;  // what is resolved
        QString base;  // the call cty.dat is asked about
    };
    std::vector<Sample> samples;
    static const QRegularExpression plain(QStringLiteral("^[A-Z0-9/]+$"));
    int entityNo = 0;
    for (const test::CtyEntity& e : ref.entities) {
        ++entityNo;
        const int nExact = e.exact.size();
        for (int i = 0; i < nExact && i < 3 * 7; i += 7) {
            const QString call = e.exact[i];
            if (call.size() < 3 || !plain.match(call).hasMatch())
                continue;
            samples.push_back({call, call});
        }
        for (int i = 0; i < e.prefixes.size() && i < 4; ++i) {
            const QString p = e.prefixes[i];
            if (!plain.match(p).hasMatch() || p.contains(QLatin1Char('/')))
                continue;
            const bool digit = std::any_of(p.begin() + 1, p.end(), [](QChar c) { return c.isDigit(); });
            const QString call = p + (digit ? QStringLiteral("ABC") : QStringLiteral("1ABC"));
            samples.push_back({call, call});
            if ((entityNo + i) % 2 == 0)
                samples.push_back({call + QStringLiteral("/P"), call});
            if ((entityNo + i) % 5 == 0 && p.size() <= 4)
                samples.push_back({p + QStringLiteral("/G4ABC"), p});
        }
    }
    ASSERT_GE(samples.size(), 500u);

    int agreed = 0;
    QHash<QString, int> differences;
    QStringList unexplained;
    for (const Sample& s : samples) {
        const CountryInfo r = Func_Prefix(&rs, s.call, QDateTime(kDay, QTime(12, 0)), 0, false, {});
        const int expected = ref.resolve(s.base);
        if (r.Code == expected && r.Found) {
            ++agreed;
            continue;
        }
        const QString why = deliberateDifference(ref, rs, s.call, s.base);
        if (why.isEmpty())
            unexplained << QStringLiteral("%1: %2 instead of %3").arg(s.call).arg(r.Code).arg(expected);
        else
            differences[why] += 1;
    }
    EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(agreed, 500);
    EXPECT_GE(agreed, int(samples.size() * 95 / 100));
    for (auto it = differences.cbegin(); it != differences.cend(); ++it)
        std::printf("deliberate difference (%d): %s\n", it.value(), qPrintable(it.key()));
    std::printf("%d of %zu calls agree with cty.dat\n", agreed, samples.size());
}
