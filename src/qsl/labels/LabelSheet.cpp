#include "qsl/labels/LabelSheet.h"

#include "convert/QslMarks.h"

#include <cmath>

namespace qv {

int wholeTwips(double twips)
{
    return int(std::nearbyint(twips));   // the default rounding: halves to even
}

namespace {
std::optional<double> parsedNumber(const QString& text)
{
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
} // namespace

std::optional<SheetGeometry> readSheetGeometry(const QString& sheetHeight, const QString& sheetWidth,
                                               const QString& down, const QString& across,
                                               const QString& labelHeight, const QString& labelWidth,
                                               const QString& top, const QString& left)
{
    const auto h = parsedNumber(sheetHeight), w = parsedNumber(sheetWidth), d = parsedNumber(down), a = parsedNumber(across),
               lh = parsedNumber(labelHeight), lw = parsedNumber(labelWidth), t = parsedNumber(top), l = parsedNumber(left);
    if (!h || !w || *h < 1 || *w < 1 || !d || !a || !lh || !lw || !t || !l || *d < 0 || *a < 0 || *d > 200 || *a > 200)
        return std::nullopt;
    return SheetGeometry{*h, *w, int(*d), int(*a), *lh, *lw, *t, *l};
}

QPointF SheetLayout::labelOrigin(int row, int col) const
{
    return QPointF(3.0 * (marginCol + (col - 1) * colWidth), 3.0 * (marginRow + (row - 1) * rowHeight));
}

SheetLayout layOutSheet(const SheetGeometry& g)
{
    SheetLayout s;
    s.rows = g.down;
    s.cols = g.across;
    s.marginRow = wholeTwips(g.top * TwipsPerMm / 3);
    s.marginCol = wholeTwips(g.left * TwipsPerMm / 3);
    s.rowHeight = wholeTwips(g.labelHeight * TwipsPerMm / 3);
    s.colWidth = 5 + wholeTwips(g.labelWidth * TwipsPerMm / 3);
    s.gridWidth = wholeTwips(g.sheetWidth * TwipsPerMm / 3);
    s.gridHeight = wholeTwips(g.sheetHeight * TwipsPerMm / 3.15);
    s.caption = QStringLiteral("Sh H: ") + QString::number(g.sheetHeight) + QStringLiteral("mm  W: ")
        + QString::number(g.sheetWidth) + QStringLiteral("mm");
    return s;
}

const std::array<SheetPreset, 2>& sheetPresets()
{
    static const std::array<SheetPreset, 2> p{{{"A4 297mm x 210mm", 297, 210}, {"Letter 8 1/2 x 11", 279, 214}}};
    return p;
}

SheetPreview fillPreview(const QStringList& callsigns, const SheetLayout& layout, int startRow, int startCol,
                         LabelMode mode, int queueCount)
{
    SheetPreview p;
    p.cells.assign(size_t(std::max(0, layout.rows * layout.cols)), QString());
    if (callsigns.isEmpty()) {
        p.caption = QStringLiteral("ALL LABELS PRINTED");
        return p;
    }
    auto at = [&](int r, int c) -> QString& { return p.cells[size_t((r - 1) * layout.cols + c - 1)]; };
    if (mode == LabelMode::Multi) {
        int i = 0;
        for (int r = startRow; r <= layout.rows && i < callsigns.size(); ++r)
            for (int c = (r == startRow ? startCol : 1); c <= layout.cols && i < callsigns.size(); ++c) {
                const QString call = callsigns[i];
                ++p.labelsOnSheet;
                for (int n = 0; n < 4 && i < callsigns.size() && callsigns[i] == call; ++n, ++i)
                    at(r, c) += call + QLatin1Char('\n');
            }
        p.caption = QStringLiteral("Print %1 labels for %2 Callsigns").arg(p.labelsOnSheet).arg(queueCount);
        return p;
    }
    int row = startRow, col = startCol - 1;
    QString previous;
    int inCell = 1;
    for (const QString& call : callsigns) {
        if (call.compare(previous, Qt::CaseInsensitive) != 0 || previous.isEmpty()) {
            if (++col > layout.cols) {
                col = 1;
                ++row;
            }
            if (row > layout.rows || layout.cols < 1)
                break;
            inCell = 1;
        } else {
            ++inCell;
        }
        QString& cell = at(row, col);
        if (mode == LabelMode::Mixed) {
            if (!cell.isEmpty()) {
                cell += QLatin1Char('\n') + call;
                --p.labelsOnSheet;   // the label is counted once
            } else {
                cell = call;
            }
            previous = call;
        } else {
            cell = call;
        }
        ++p.labelsOnSheet;
        if (inCell > 3)
            previous.clear();   // at most four QSOs of one callsign on a cell
    }
    p.caption = QStringLiteral("Print %1 from total of %2 labels").arg(p.labelsOnSheet).arg(queueCount);
    return p;
}

int selectLabel(double mhz, const std::array<QString, 6>& low, const std::array<QString, 6>& high)
{
    for (size_t n = 0; n < 6; ++n) {
        const auto lo = parsedNumber(low[n]);
        const auto hi = parsedNumber(high[n]);
        if (!lo || !hi)
            return 1;
        if (*lo <= mhz && mhz <= *hi)
            return int(n) + 1;
    }
    return 1;
}

SheetWalk walkSheet(const LabelQueue& queue, const std::vector<MultiCall>& multi, const SheetLayout& layout,
                    const WalkOptions& o)
{
    SheetWalk w;
    size_t at = 0;
    const size_t n = queue.rows.size();
    const int perMulti = o.printing ? (o.fiveQsoPerLabel ? 5 : 4) : 6;
    auto call = [&](size_t i) { return queue.text(i, "Callsign"); };
    // The QSOs of one callsign from the current row on, at most `most` of them.
    auto takeCall = [&](LabelPlacement& p, int most) {
        const QString first = call(at);
        for (int k = 0; k < most && at < n && call(at).compare(first, Qt::CaseInsensitive) == 0; ++k, ++at) {
            p.records.push_back(at);
            w.printed.push_back(queue.rows[at].rowId);
        }
    };
    for (int r = o.startRow; r <= layout.rows && at < n; ++r) {
        for (int c = (r == o.startRow ? o.startCol : 1); c <= layout.cols && at < n; ++c) {
            LabelPlacement p;
            p.row = r;
            p.col = c;
            if (o.mode == LabelMode::Multi) {
                p.design = 8;
                takeCall(p, o.printing ? perMulti : 6);
                w.labels.push_back(std::move(p));
                if (!o.printing)
                    return w;   // the walk without printing records one multi-QSO label
                continue;
            }
            const QVariant out = queue.value(at, "QSLOut");
            const QString listener = out.isNull() ? QString() : StripListener(out.toString());
            if (!listener.isEmpty()) {
                p.design = 7;
                p.listener = listener;
                if (o.printing) {
                    p.records.push_back(at);
                    w.printed.push_back(queue.rows[at].rowId);
                }
                ++at;   // a walk without printing leaves the listener card queued
                w.labels.push_back(std::move(p));
                continue;
            }
            if (o.mode == LabelMode::Mixed) {
                bool several = false;
                for (const MultiCall& m : multi)
                    if (m.callsign.compare(call(at), Qt::CaseInsensitive) == 0)
                        several = true;
                if (several) {
                    p.design = 8;
                    takeCall(p, perMulti);
                    w.labels.push_back(std::move(p));
                    continue;
                }
            }
            const QVariant band = queue.value(at, "Band");
            p.design = band.isNull() || !o.chooseByFrequency ? 1 : selectLabel(band.toDouble(), o.low, o.high);
            p.records.push_back(at);
            w.printed.push_back(queue.rows[at].rowId);
            ++at;
            w.labels.push_back(std::move(p));
        }
    }
    return w;
}

} // namespace qv
