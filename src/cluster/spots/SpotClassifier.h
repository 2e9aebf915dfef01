#pragma once

#include "cluster/needed/SpotNeededChecks.h"
#include "cluster/options/ClusterOptions.h"
#include "cluster/spots/SpotLine.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

// How the newest spot row looks and what follows it, decided by the spot's
// checks in their fixed order. Columns: 1 FREQ, 2 CALL, 3 INFO, 4 TIME, 5 DATE.
struct SpotVerdict {
    std::array<std::optional<qint32>, 9> fore{};   // 0xBBGGRR
    std::array<std::optional<qint32>, 9> back{};
    std::array<bool, 9> bold{};
    std::vector<int> sounds;   // alarm kinds, in order
    QString alertText;         // e-mail alert reason (cluster-1)
    bool ended = false;        // no entity: the later steps did not run
    bool store = false;        // goes to the spot database (cluster-1)
};

// The spot checks of a cluster window as data. The award questions go to the
// needed checks; the LoTW user list is asked through isLotwUser.
class SpotClassifier {
public:
    SpotClassifier(SpotNeededChecks& checks, std::function<bool(const QString& call)> isLotwUser = {});

    SpotVerdict classify(const ParsedSpot& spot, const ClusterOptions& o);

private:
    SpotNeededChecks& checks_;
    std::function<bool(const QString&)> isLotwUser_;
};

} // namespace qv
