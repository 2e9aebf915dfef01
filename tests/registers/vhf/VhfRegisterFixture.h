#pragma once

// A grid-square register made from the shipped template in a fresh program
// folder, with rows put in by SQL as the award update leaves them.
#include "../../support/TempProgramFolder.h"

#include "awards/VhfRegister.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

namespace qv::test {

struct VhfRow {
    const char* locator;
    const char* callsign;
    const char* date;
    double band;
    const char* mode;
    const char* prop;
    int confirmed;
    int eConfirmed;
};

class VhfRegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = folder_.file(QStringLiteral("VHF.MDB"));
        db_ = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/VHF.TPL"), path_);
    }

    void add(std::initializer_list<VhfRow> rows)
    {
        for (const VhfRow& r : rows)
            db_->exec(QStringLiteral("INSERT INTO Worked (Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field,"
                                     " eConfirmed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(r.locator), QString::fromLatin1(r.callsign), QString::fromLatin1(r.date),
                       r.band, QString::fromLatin1(r.mode), QString::fromLatin1(r.prop), r.confirmed ? -1 : 0,
                       QString::fromLatin1(r.locator).left(2), r.eConfirmed ? -1 : 0});
    }

    // The first column of every row, joined by blanks.
    QString column(const QString& sql, const QVariantList& binds = {}) const
    {
        QStringList out;
        QSqlQuery q = db_->exec(sql, binds);
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(' '));
    }

    TempProgramFolder folder_;
    QString path_;
    DatabasePtr db_;
};

} // namespace qv::test
