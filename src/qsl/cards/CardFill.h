#pragma once

#include "qsl/labels/LabelSettings.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace qv {

struct CardDesign;

// The fields of one QSO that a card shows (a Null value counts as empty).
struct CardQso {
    QString callsign;
    QVariant date;        // a date, or the entry window's date text
    QString stime;
    QVariant band;        // MHz, or the entry window's frequency text
    QString mode, reportOut, remarks, user, qslIn, qslOut;
    QVariant qsoNo;       // the stored QSO's QSONo; null for a QSO being typed
};

// The card's fields of one QSO, each read by its entry-window field number
// (QsoField): from a stored record, a queue row or the entry window's boxes.
CardQso cardQsoFrom(const std::function<QVariant(int field)>& value);

// What the fill reads besides the QSO: the card switches of [QSLLABELS], the
// shared QSL formats and the frequency format of the log page.
struct CardFillSettings {
    bool printLogDateFormat = false;
    bool printLogFrequencyFormat = false;
    bool useIaruModes = false;
    QslFormats formats;
    QString frequencyFormat;
    bool roverMode = false;   // the main window's "Rover Mode" check mark
};

// The texts of data labels 1 to 8 and whether 7 and 8 show.
struct CardDataTexts {
    std::array<QString, 8> text;
    bool show7 = false, show8 = false;
};

// GetItems: from a stored QSO (dates and frequencies formatted, mode names,
// the rover text).
CardDataTexts cardTextsFromRecord(const CardQso& q, const CardFillSettings& s);
// GetLogItems: from the entry window's boxes (frequency and mode as typed, no
// rover text, the card date format whenever it is set).
CardDataTexts cardTextsFromEntry(const CardQso& q, const CardFillSettings& s);
// The report label: the report part of the report sent in the card's RST
// format, else the report as stored.
QString cardReport(const QString& reportOut, const QslFormats& f);

// Puts the texts into the design's data labels, turns "Please"/"Thanks" of
// every label from 8 up that holds "QSL" by the received mark, and shows a
// listener's call in label 8. False when the design has no eight data labels.
bool fillCardDesign(CardDesign& design, const CardDataTexts& texts, const CardQso& q);

// The QSL-sent mark after a card is printed: from the label window's queue
// (nullopt: left as it is) and for the instant card. today is written DD/MM/YY.
std::optional<QString> queueCardSentMark(const QVariant& present, const QDate& today);
QString instantCardSentMark(const QVariant& present, const QDate& today);

} // namespace qv
