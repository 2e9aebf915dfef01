/*
 * Reads the exception elements of a Club Log country file and turns their validity texts into
 * date-times. readClubLogExceptions reads the whole file into memory and parses it once with
 * pugixml. When that fails it fills parseError and parseTitle and returns no exceptions, and
 * position turns the parser's byte offset into the line and column shown. Each exception's fields
 * come from its children, found by case-insensitive name, and its dates pass through
 * clubLogValidity.
 */
#include "callsign/release/ClubLogExceptions.h"

#include <QFile>

#include <pugixml.hpp>

namespace qv {

namespace {

QString childText(const pugi::xml_node& node, const char* name, bool* present = nullptr)
{
    // The first child with a matching name wins, and later duplicates are ignored; present
    // separates a missing child from an empty one.
    for (const pugi::xml_node& c : node.children())
        if (qstricmp(c.name(), name) == 0) {
            if (present)
                *present = true;
            return QString::fromUtf8(c.text().get()).trimmed();
        }
    if (present)
        *present = false;
    return {};
}

// Line and column of a byte offset of the file.
void position(const QByteArray& bytes, qint64 offset, int* line, int* column)
{
    *line = 1;
    *column = 1;
    // Columns count bytes, not characters, so a line holding multi-byte UTF-8 text gives a larger
    // column than its visible position.
    for (qint64 i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

} // namespace

QDateTime clubLogValidity(const QString& text, bool isEnd)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return isEnd ? QDateTime(QDate(2050, 1, 1), QTime(23, 59, 59)) : QDateTime(QDate(1945, 1, 1), QTime(0, 0));
    const QString date = t.section(QLatin1Char('T'), 0, 0);
    // Eight characters after the first 'T' keep "HH:mm:ss" and drop a zone, e.g. "12:00:00+00:00"
    // gives "12:00:00"; a text without 'T' gets midnight.
    const QString time = t.section(QLatin1Char('T'), 1).left(8);
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    const QTime tm = time.isEmpty() ? QTime(0, 0) : QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !tm.isValid())
        return {};
    return QDateTime(d, tm);
}

ClubLogExceptionFile readClubLogExceptions(const QString& path)
{
    ClubLogExceptionFile out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.parseError = QStringLiteral("XML Parse Error");
        // A file that cannot be opened is reported with code 0 and Qt's error text instead of
        // parser details.
        out.parseTitle = QStringLiteral("Error: 0 : ") + f.errorString();
        return out;
    }
    const QByteArray bytes = f.readAll();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!result) {
        int line = 0;
        int column = 0;
        position(bytes, result.offset, &line, &column);
        out.parseError = QStringLiteral("XML Parse Error");
        // The source line starts after the last newline before the offset; up to 80 bytes are
        // taken and cut at the next newline.
        const qint64 lineStart = bytes.lastIndexOf('\n', qMax<qint64>(0, result.offset - 1)) + 1;
        const QString source = QString::fromUtf8(bytes.mid(lineStart, 80)).section(QLatin1Char('\n'), 0, 0);
        out.parseTitle = QStringLiteral("Error: %1 : %2\r\nLine: %3\r\nLine Position: %4\r\nFile Position: %5\r\nSource text: %6\r\n")
                             .arg(int(result.status))
                             .arg(QString::fromLatin1(result.description()))
                             .arg(line)
                             .arg(column)
                             .arg(qint64(result.offset))
                             .arg(source);
        return out;
    }
    for (const pugi::xpath_node& x : doc.select_nodes("//exception")) {
        const pugi::xml_node n = x.node();
        ClubLogException e;
        // The record reference is the element's first attribute, whatever its name.
        e.record = QString::fromUtf8(n.first_attribute().value());
        e.call = childText(n, "call");
        e.entity = childText(n, "entity");
        bool number = false;
        e.adif = childText(n, "adif").toInt(&number);
        if (!number)
            e.adif = 0;
        e.cqz = childText(n, "cqz");
        e.cont = childText(n, "cont");
        bool present = false;
        const QString start = childText(n, "start", &present);
        // A missing end child gives 2050-01-01 00:00:00, while an empty end element goes through
        // clubLogValidity and gives 23:59:59 of that day.
        e.start = present ? clubLogValidity(start, false) : QDateTime(QDate(1945, 1, 1), QTime(0, 0));
        const QString end = childText(n, "end", &present);
        e.end = present ? clubLogValidity(end, true) : QDateTime(QDate(2050, 1, 1), QTime(0, 0));
        out.exceptions.push_back(std::move(e));
    }
    return out;
}

} // namespace qv
