// Resolving speed of the prefix database: 100,000 callsigns taken from cty.dat
// (exact calls and calls made from its prefixes, with portable forms mixed in)
// through Func_Prefix on the shipped Prefix.MDB.
#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixResolver.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QStringList ctyCalls()
{
    QStringList calls;
    QFile dat(QStringLiteral("/usr/share/hamradio-files/cty.dat"));
    if (!dat.open(QIODevice::ReadOnly))
        return calls;
    int n = 0;
    while (!dat.atEnd()) {
        const QString line = QString::fromLatin1(dat.readLine());
        if (!line.startsWith(QLatin1Char(' ')))
            continue; // entity header
        for (QString item : line.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            item.remove(QLatin1Char(';'));
            const int cut = item.indexOf(QRegularExpression(QStringLiteral("[(\\[<{~]")));
            if (cut >= 0)
                item.truncate(cut);
            if (item.isEmpty())
                continue;
            ++n;
            if (item.startsWith(QLatin1Char('='))) {
                calls << item.mid(1);
            } else {
                const bool digit = std::any_of(item.begin() + 1, item.end(), [](QChar c) { return c.isDigit(); });
                const QString call = item + (digit ? QStringLiteral("XY") : QStringLiteral("1XY"));
                calls << call;
                if (n % 3 == 0)
                    calls << call + QStringLiteral("/P");
                if (n % 7 == 0)
                    calls << item + QStringLiteral("/G4ABC");
            }
        }
    }
    return calls;
}

struct Fixture {
    std::unique_ptr<qv::PrefixTable> rs;
    QStringList calls;
};

Fixture& fixture()
{
    static Fixture f = [] {
        Fixture x;
        qv::PrefixDatabaseContent c = qv::readPrefixDatabase(QStringLiteral(QV_SEED_DIR "/Data/Prefix.MDB"));
        x.rs = std::make_unique<qv::PrefixTable>(std::move(c.records));
        const QStringList all = ctyCalls();
        for (int i = 0; i < 100000 && !all.isEmpty(); ++i)
            x.calls << all[(i * 7919) % all.size()];
        return x;
    }();
    return f;
}

void BM_FuncPrefix100k(benchmark::State& state)
{
    Fixture& f = fixture();
    const QDateTime when(QDate(2023, 5, 2), QTime(12, 0));
    int found = 0;
    for (auto _ : state) {
        for (const QString& call : f.calls) {
            const qv::CountryInfo r = qv::Func_Prefix(f.rs.get(), call, when, 0, false, QString());
            found += r.Found ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
    state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations() * f.calls.size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FuncPrefix100k)->Unit(benchmark::kMillisecond);

} // namespace
