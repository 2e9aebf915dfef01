#pragma once

#include "cluster/options/ClusterOptions.h"

#include <QString>

#include <memory>

namespace qv {

// What the log's DXCC register says about a spot's entity on its band and mode.
struct SpotStatus {
    bool worked = true;      // a QSO with the entity on this band with this mode
    bool confirmed = true;   // such a QSO is confirmed (card or electronically)
    bool newEntity = false;  // no QSO with the entity at all
    bool noEntity = false;   // the spot has entity code 0
};

// The award questions asked about every spot, answered from the registers of
// the open log (Logs/<log folder>/DXCC.MDB, WAZ.MDB, IOTA.MDB, VHF.MDB). Only
// bands whose band box is ticked in the asking window are looked at. A missing
// file or table, or a failing query, answers "nothing needed". Every spot asks
// up to six questions, so each register is opened read-only once and what it
// says is kept in memory, read again only when the file has changed.
class SpotNeededChecks {
public:
    // awardFolder: the log's award folder; empty means the one of the open log.
    explicit SpotNeededChecks(QString awardFolder = {});
    ~SpotNeededChecks();

    // True: the status is valid (possibly presets: nothing flagged); false: the
    // entity is not in the log's DXCC list.
    bool SpotDXCCStatus(qint32 entityCode, double kHz, const QString& mode, const ClusterOptions& o,
                        SpotStatus& status);
    bool CheckForWAZ(const QString& zone, qint32 kHz, const QString& mode, const ClusterOptions& o);
    bool CheckforIOTA(const QString& comment, qint32 kHz, const ClusterOptions& o);
    // A locator word of the comment still needed on the spot's VHF band.
    bool CheckMultiLocator(const QString& comment, double kHz, const ClusterOptions& o);
    bool CheckforVHF(const QString& text, qint32 kHz, const ClusterOptions& o);

    // Reads the registers now (the window's load), not at the first spot.
    void warmUp();
    // Forgets open registers (the log changed or a register was rebuilt).
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The first IOTA reference of a text in its stored form ("EU005"), or empty.
QString findIotaReference(const QString& text);

} // namespace qv
