/*
 * Reads Windows-1252 text files one line at a time, with table loaders built on top.
 * ForEachCp1252Line is the only reader. ReadCp1252Lines collects its lines; ForEachTableLine turns
 * a failed read into error 75 on the trap; LoadTableLines adds the reset-once and table-full
 * rules. DataFilePresent warns when a file is absent.
 */
#include "convert/TextLines.h"

#include "platform/Prompter.h"
#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

bool ForEachCp1252Line(const QString& path, const LineTaker& take)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool first = true;
    for (;;) {
        // Every line but an unfinished last one ends in LF: nothing read is the end.
        QByteArray line = f.readLine(kMaxTextLineBytes + 1);
        if (line.isEmpty())
            break;
        // A line longer than the limit: the rest of it up to its end is skipped.
        if (!line.endsWith('\n') && line.size() >= kMaxTextLineBytes) {
            char c = 0;
            while (f.getChar(&c) && c != '\n') {
            }
        }
        if (line.endsWith('\n'))
            line.chop(1);
        // The CR is dropped after the LF, so both CRLF and LF files give clean lines.
        if (line.endsWith('\r'))
            line.chop(1);
        if (first) {
            // The byte-order mark is stripped from the first line only.
            line = withoutByteOrderMark(line);
            first = false;
        }
        // A taker that stops early still counts as a successful read.
        if (!take(fromCp1252(line)))
            return true;
    }
    // Reaching the end reports success unless the device recorded a read error.
    return f.error() == QFileDevice::NoError;
}

bool ReadCp1252Lines(const QString& path, QStringList* lines)
{
    QStringList read;
    // The caller's list is replaced only after a full successful read; a failure leaves it
    // untouched.
    if (!ForEachCp1252Line(path, [&](const QString& line) {
            read.append(line);
            return true;
        }))
        return false;
    *lines = std::move(read);
    return true;
}

bool ForEachTableLine(const QString& path, ErrorTrap& trap, const LineTaker& take)
{
    if (ForEachCp1252Line(path, take))
        return true;
    trap.fail(75, QStringLiteral("Path/File access error"));
    return false;
}

bool LoadTableLines(const QString& path, ErrorTrap& trap, const std::function<void()>& reset,
                    const TableLineTaker& take)
{
    constexpr int kSubscriptOutOfRange = 9;
    bool started = false;
    bool full = false;
    // reset runs on the first line, so an unreadable file leaves the old rows in place.
    const bool read = ForEachTableLine(path, trap, [&](const QString& line) {
        if (!started) {
            reset();
            started = true;
        }
        // A Full answer stops the read at once and is remembered for the error below.
        full = take(line) == TableLine::Full;
        return !full;
    });
    if (!read)
        return false;
    // An empty but readable file still empties the table.
    if (!started)
        reset();
    if (full) {
        trap.fail(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return false;
    }
    return true;
}

bool DataFilePresent(const QString& path, const QStringList& warning)
{
    if (QFileInfo(path).isFile())
        return true;
    Prompter::instance().message(warning.join(QStringLiteral("\r\n")), QString(), QMessageBox::Ok,
                                 QMessageBox::Warning);
    return false;
}

} // namespace qv
