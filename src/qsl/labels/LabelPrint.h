#pragma once

#include "qsl/labels/LabelSettings.h"
#include "qsl/labels/LabelSheet.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

namespace qv {

// What a label prints of the station and the operator (MYCALL, MYNAME, ...)
// and of the log's formats.
struct LabelStation {
    QString locator, iota, name, callsign, operatorName, operatorCallsign;
    QString logDateFormat, frequencyFormat;
    QString managerFromRemarks;   // the manager last taken from a QSO's remark
};
// The values of the running program.
LabelStation currentLabelStation();

// GetInfo: data field index 0 to 5 of a queued QSO (callsign, date, time,
// frequency, mode, report sent) as a label prints it; other indexes empty.
QString labelFieldText(const LabelQueue& queue, size_t row, int index, const LabelSettings& s, const LabelStation& st);

// PseTnxQSL: the greeting for the received and the sent mark.
QString pseTnxQsl(const QString& qslIn, const QString& qslOut, const LabelSettings& s);

// What one label prints: each text and where (twips from the label's corner)
// and in which font group. The procedure of every design, fed by the design
// table: headers, station and sign-off words, greeting, data fields.
struct LabelText {
    QString text;
    double left = 0, top = 0;
    LabelFontGroup group = LabelFontGroup::Text;
};
std::vector<LabelText> composeLabel(const LabelPlacement& p, const LabelQueue& queue, const LabelSettings& s,
                                    const LabelStation& st);

// Draws the texts at the label's origin (twips from the paper's corner) on a
// painter over the device (no transform). Fonts are made once per group.
class LabelPainter {
public:
    LabelPainter(QPainter& painter, const LabelSettings& s, QPaintDevice* device);
    void draw(const std::vector<LabelText>& texts, const QPointF& origin);

private:
    QPainter& painter_;
    std::array<QFont, 4> fonts_;
    std::array<double, 4> ascent_{};
    std::array<QColor, 4> colours_;
    double perTwip_ = 1;
};

} // namespace qv
