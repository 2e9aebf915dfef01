#include "station/ProgramAwards.h"

#include "awards/AwardPlan.h"
#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "callsign/CountryNameByCode.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "entry/QsoFields.h"

namespace qv {

namespace {

// The stored row's values as the intake's updates take them.
struct StoredValues {
    QString call, mode, qslIn, qslOut, prop, remarks;
    QDate date;
    double band = 0;
    int code = 0;
};

StoredValues valuesOf(const StoredQso& q)
{
    StoredValues v;
    v.call = q.value(QsoField::Callsign).toString();
    v.mode = q.value(QsoField::Mode).toString();
    v.qslIn = q.value(QsoField::QSLIn).toString();
    v.qslOut = q.value(QsoField::QSLOut).toString();
    v.prop = q.value(QsoField::Prop).toString();
    v.remarks = q.value(QsoField::Remarks).toString();
    const QVariant date = q.value(QsoField::Date);
    v.date = date.toDate().isValid() ? date.toDate()
                                     : QDate::fromString(date.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    v.band = GetBandFromFreq(float(q.value(QsoField::Band).toDouble()));
    v.code = int(q.value(QsoField::Code).toDouble());
    return v;
}

} // namespace

// The intake's updates ask nothing: they run before the save only to be
// planned, and write when the QSO is stored, from its stored row (a QSO the
// save refuses stays in the entry window and writes when the operator saves it).
void ProgramAwards::QuickDXCCUpdate(const QString& country, const QString& /*call*/, const QDate& /*date*/,
                                    double /*band*/, const QString& /*mode*/, const QString& /*qslIn*/, bool ask,
                                    bool flagNew, int code)
{
    AwardPlan::addStep(AwardPlan::NewQso, QStringLiteral("IntakeDXCC"), [country, code, ask, flagNew](const StoredQso& q) {
        const StoredValues v = valuesOf(q);
        if (v.band == 0 || v.code <= 0 || v.mode.isEmpty() || !v.date.isValid())
            return;
        double entity = v.code;
        // The entity the log holds names the country; the intake's own when it is that one.
        const QString name = v.code == code ? country : GetCountryNameByCode(v.code);
        // The QSO is stored already: the update writes no box of the entry window.
        qv::QuickDXCCUpdate(name, v.call, v.date, v.band, v.mode, v.qslIn, ask, flagNew, entity,
                            AwardEntryBoxes{v.date, nullptr});
    });
}

void ProgramAwards::QuickVHFUpdate(const QString& /*locator*/, const QString& /*call*/, const QDate& /*date*/,
                                   const QString& /*qslIn*/, const QString& /*qslOut*/, double /*band*/,
                                   const QString& /*mode*/, const QString& /*prop*/, bool ask, bool flagNew)
{
    auto hf = includeHF;
    AwardPlan::addStep(AwardPlan::NewQso, QStringLiteral("IntakeVHF"), [ask, flagNew, hf](const StoredQso& q) {
        const StoredValues v = valuesOf(q);
        // The square the stored Remarks begin with, as the intake found it.
        const QString square = CheckValidLocator(v.remarks.left(4));
        if (square.isEmpty() || v.band == 0)
            return;
        qv::QuickVHFUpdate(square, v.call, v.date, v.qslIn, v.qslOut, v.band, v.mode, v.prop, ask, flagNew,
                           hf && hf(), AwardEntryBoxes{v.date, nullptr});
    });
}

} // namespace qv
