/*
 * Builds the script that runs a batch of page functions, and sends a single call through the same
 * batch path so both share one error handling.
 */
#include "registers/map/MapPage.h"

#include <QJsonDocument>

namespace qv {

void MapPage::call(const QString& name, const QJsonArray& args)
{
    // A single call is a batch of one, so the subclass's calls() reports its failures the same way
    // as a batch's.
    calls({MapCall{name, args}});
}

QString mapCallScript(const MapCalls& calls)
{
    QJsonArray list;
    for (const MapCall& c : calls)
        list.append(QJsonArray{c.name, c.args});
    // The names and arguments become one compact JSON array of [name, args] pairs, e.g.
    // [["ClearLines",[]]]. That array is appended as the function's argument, so texts reach the
    // page as JSON literals and not as script code.
    const QString json = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function (calls) {\n"
                          "  for (var i = 0; i < calls.length; i++) {\n"
                          "    var name = calls[i][0];\n"
                          "    try {\n"
                          "      var f = window[name];\n"
                          "      if (typeof f !== 'function') return name + ': not a function of the page';\n"
                          "      f.apply(window, calls[i][1]);\n"
                          "    } catch (e) {\n"
                          "      return name + ': ' + String(e && e.message ? e.message : e);\n"
                          "    }\n"
                          "  }\n"
                          "  return '';\n"
                          "})(")
        + json + QStringLiteral(");");
}

} // namespace qv
