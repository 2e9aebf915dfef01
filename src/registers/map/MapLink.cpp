#include "registers/map/MapLink.h"

namespace qv {

MapLink& mapLink()
{
    static MapLink link;
    return link;
}

bool mapPageLoaded()
{
    return mapLink().pageLoaded && mapLink().pageLoaded();
}

void mapCall(const QString& name, const QJsonArray& args)
{
    if (mapPageLoaded() && mapLink().call)
        mapLink().call(name, args);
}

} // namespace qv
