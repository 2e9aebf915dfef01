/*
 * Fixed item-name lists for the DDE links of two partner programs, returned by value in the order
 * listed; each call builds a fresh list, so a caller may change its copy.
 */
#include "station/DdeLinks.h"

namespace qv {

QStringList mixwItems()
{
    return {QStringLiteral("Call"),   QStringLiteral("Date"),   QStringLiteral("Time"),    QStringLiteral("khz"),
            QStringLiteral("Mode"),   QStringLiteral("RstRcv"), QStringLiteral("RstSnt"),  QStringLiteral("Name"),
            QStringLiteral("QTH"),    QStringLiteral("Changed"), QStringLiteral("Loc"),    QStringLiteral("Command")};
}

QStringList hamscopeItems()
{
    return {QStringLiteral("call_c"),  QStringLiteral("radio"),      QStringLiteral("mode"),
            QStringLiteral("rst_rcv"), QStringLiteral("rst_sent_c"), QStringLiteral("name_c"),
            QStringLiteral("QTH"),     QStringLiteral("Grid"),       QStringLiteral("log_it")};
}

} // namespace qv
