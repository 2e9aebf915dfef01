// Resolving speed of both country resolvers: 100,000 callsigns taken from
// cty.dat (exact calls and calls made from its prefixes, with portable forms
// mixed in) through Func_Prefix on the shipped Prefix.MDB, and through
// Func_PrefixXML on a Club Log country file of the same size and shape, written
// from the shipped database (every prefix a <prefix>, every exact call an
// <exception>, every main record an <entity>; about 6 MB).
#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixResolver.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Returns nothing if cty.dat cannot be opened. Only lines that begin with a space are read as
// prefix lists. Each item loses its ';' and everything from the first override bracket on. Items
// marked '=' become exact calls. The others become made-up calls built from the prefix.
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
            // n counts every non-empty item, exact calls included, so the "/P" and "/G4ABC" forms
            // fall on every third and every seventh item of the whole file.
            ++n;
            if (item.startsWith(QLatin1Char('='))) {
                calls << item.mid(1);
            } else {
                // The digit check skips the first character, so a prefix that starts with a digit
                // still gets one: "9A" becomes "9A1XY", while "DL4" becomes "DL4XY".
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
    // Built once. Exactly 100,000 calls are drawn with a stride of 7919, taken modulo the list
    // size, so calls may repeat. If cty.dat gave no calls, the list stays empty.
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
    // A fixed date and time, so records limited by date resolve the same way in every run.
    const QDateTime when(QDate(2023, 5, 2), QTime(12, 0));
    int found = 0;
    for (auto _ : state) {
        for (const QString& call : f.calls) {
            const qv::CountryInfo r = qv::Func_Prefix(f.rs.get(), call, when, 0, false, QString());
            found += r.Found ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    // One item per resolved call, counted over every iteration.
    state.SetItemsProcessed(state.iterations() * f.calls.size());
    state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations() * f.calls.size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FuncPrefix100k)->Unit(benchmark::kMillisecond);

// A Club Log country file made from the prefix database's records.
QString writeCountryFile(const std::vector<qv::PrefixRecord>& records, const QString& path)
{
    // Returns an empty string if the file cannot be opened. Otherwise it returns the path it was
    // given.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QXmlStreamWriter x(&file);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("clublog"));
    x.writeDefaultNamespace(QStringLiteral("https://clublog.org/cty/v1.2"));
    // A start date is written only if it falls after 1945-11-15. An end date is written only if
    // its year is below 9999. Other records get neither element.
    auto dates = [&](const qv::PrefixRecord& r) {
        if (r.Date > QDate(1945, 11, 15))
            x.writeTextElement(QStringLiteral("start"), r.Date.toString(Qt::ISODate) + QStringLiteral("T00:00:00+00:00"));
        if (r.DelDate.year() < 9999)
            x.writeTextElement(QStringLiteral("end"), r.DelDate.toString(Qt::ISODate) + QStringLiteral("T23:59:59+00:00"));
    };
    auto fields = [&](const qv::PrefixRecord& r) {
        x.writeTextElement(QStringLiteral("call"), r.PX);
        x.writeTextElement(QStringLiteral("entity"), r.Country.toUpper());
        x.writeTextElement(QStringLiteral("adif"), QString::number(r.Code));
        x.writeTextElement(QStringLiteral("cqz"), r.CQZ);
        x.writeTextElement(QStringLiteral("cont"), r.Continent);
        // Every record gets the same fixed coordinates.
        x.writeTextElement(QStringLiteral("long"), QStringLiteral("10.00"));
        x.writeTextElement(QStringLiteral("lat"), QStringLiteral("50.00"));
        dates(r);
    };
    x.writeStartElement(QStringLiteral("entities"));
    for (const qv::PrefixRecord& r : records) {
        // Records with PLen 99 become entities. Of the rest, those whose PLen equals the length of
        // PX become exceptions, and all others become prefixes.
        if (r.PLen != 99)
            continue;
        x.writeStartElement(QStringLiteral("entity"));
        x.writeTextElement(QStringLiteral("adif"), QString::number(r.Code));
        x.writeTextElement(QStringLiteral("name"), r.Country.toUpper());
        x.writeTextElement(QStringLiteral("prefix"), r.PX);
        x.writeTextElement(QStringLiteral("deleted"), r.Status == QLatin1String("Deleted") ? QStringLiteral("true")
                                                                                             : QStringLiteral("false"));
        x.writeTextElement(QStringLiteral("cqz"), r.CQZ);
        x.writeTextElement(QStringLiteral("cont"), r.Continent);
        x.writeTextElement(QStringLiteral("long"), QStringLiteral("10.00"));
        x.writeTextElement(QStringLiteral("lat"), QStringLiteral("50.00"));
        dates(r);
        x.writeEndElement();
    }
    x.writeEndElement();
    // One counter numbers the record attributes across exceptions and then prefixes. With 3
    // exceptions, the first prefix is therefore record 4.
    int record = 0;
    x.writeStartElement(QStringLiteral("exceptions"));
    for (const qv::PrefixRecord& r : records) {
        if (r.PLen == 99 || r.PLen != r.PX.size())
            continue;
        x.writeStartElement(QStringLiteral("exception"));
        x.writeAttribute(QStringLiteral("record"), QString::number(++record));
        fields(r);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("prefixes"));
    for (const qv::PrefixRecord& r : records) {
        if (r.PLen == 99 || r.PLen == r.PX.size())
            continue;
        x.writeStartElement(QStringLiteral("prefix"));
        x.writeAttribute(QStringLiteral("record"), QString::number(++record));
        fields(r);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return path;
}

struct XmlFixture {
    QTemporaryDir dir;
    bool loaded = false;
    qint64 bytes = 0;
};

XmlFixture& xmlFixture()
{
    // Built once on the first call. The file size and the result of loading the file are both kept
    // for the benchmark.
    static XmlFixture f;
    static bool made = false;
    if (!made) {
        made = true;
        qv::PrefixDatabaseContent c = qv::readPrefixDatabase(QStringLiteral(QV_SEED_DIR "/Data/Prefix.MDB"));
        const QString path = writeCountryFile(c.records, f.dir.filePath(QStringLiteral("cty.xml")));
        f.bytes = QFile(path).size();
        f.loaded = qv::loadCountryFile(path);
    }
    return f;
}

void BM_FuncPrefixXML100k(benchmark::State& state)
{
    Fixture& f = fixture();
    XmlFixture& x = xmlFixture();
    // Without a loaded country file there is nothing to resolve against, so the benchmark is
    // skipped.
    if (!x.loaded) {
        state.SkipWithError("the country file did not load");
        return;
    }
    // The same moment as the other benchmark, given here in text form.
    const QString when = QStringLiteral("2023-05-02 12:00:00");
    int found = 0;
    for (auto _ : state) {
        for (const QString& call : f.calls) {
            bool byCode = false;
            int code = 0;
            const qv::CountryInfo r = qv::Func_PrefixXML(call, when, byCode, code);
            found += r.Found ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
    state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations() * f.calls.size()),
                                                       benchmark::Counter::kIsRate);
    state.counters["file_MB"] = double(x.bytes) / 1e6;
    // found is summed over all iterations, so it is divided by the total number of calls made, not
    // by one pass of the list.
    state.counters["found_share"] = double(found) / double(state.iterations() * f.calls.size());
}
BENCHMARK(BM_FuncPrefixXML100k)->Unit(benchmark::kMillisecond);

} // namespace
