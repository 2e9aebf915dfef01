#include "settings/ErrorTrap.h"

#include "settings/ErrorLog.h"

namespace qv {

bool ErrorTrap::run(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const QvError& e) {
        fail(e.number(), e.description());
    } catch (const std::exception& e) {
        fail(0, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // The one place a failure of any kind is caught: it is logged like the rest.
        fail(0, QStringLiteral("Unknown failure"));
    }
    return false;
}

void ErrorTrap::fail(double number, const QString& description)
{
    failed_ = true;
    number_ = number;
    description_ = description;
    if (always_ || ErrorLoggingOn())
        ErrorLog(fullLabel(), number, description);
}

} // namespace qv
