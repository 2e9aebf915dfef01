#pragma once

#include "qsl/labels/LabelDesign.h"

#include <QString>

#include <array>
#include <functional>

namespace qv {

// One font group of the labels: name and size as the lists show them, and the
// colour as a Windows colour number (a system colour is 0x80000000 + n).
struct LabelFont {
    QString name = QStringLiteral("MS Sans Serif");
    QString size = QStringLiteral("8");
    qint64 colour = -2147483640;   // the window-text colour
};

// Everything the label window keeps in [QSLLABELS] and [QSLLABEL_1] to
// [QSLLABEL_8]: the eight designs, four font groups, sheet, frequency ranges
// and options. Texts stay texts where the window shows them in boxes.
struct LabelSettings {
    std::array<LabelFont, 4> fonts;
    QString sheetHeight = QStringLiteral("297"), sheetWidth = QStringLiteral("210"), sheetSize;
    QString labelsDown = QStringLiteral("6"), labelsAcross = QStringLiteral("2");
    QString labelWidth = QStringLiteral("90"), labelHeight = QStringLiteral("45");
    QString labelLeft = QStringLiteral("5"), labelTop = QStringLiteral("5");
    std::array<QString, 6> freqLow{"1", "50", "144", "430", "1200", "1301"};
    std::array<QString, 6> freqHigh{"30", "60", "150", "450", "1300", "9000"};
    bool pseTnx = false;
    QString pleaseText = QStringLiteral("Please QSL"), thanksText = QStringLiteral("Thanks QSL");
    bool iaruModes = false;
    QString sortField = QStringLiteral("DATE"), sortDirection = QStringLiteral("ASC");
    QString roverText = QStringLiteral("Position: (edit)");
    bool roverAdd = true;
    bool buro = true, direct = true, buroDirect = false, checkAllFreq = true, includeKHz = false;
    bool logDateFormat = false, logFrequencyFormat = false, singleAndMulti = false, convertDbw = false;
    bool fiveQsoPerLabel = false;
    bool latinZero = false, addRstFormat = false, addQslDateFormat = false;
    QString rstFormat = QStringLiteral("###"), qslDateFormat;
    QString qslViaLabel = QStringLiteral("QSL Via"), qslViaText = QStringLiteral("MANAGER");
    std::array<LabelDesign, 8> designs{defaultLabelDesign(1), defaultLabelDesign(2), defaultLabelDesign(3),
                                       defaultLabelDesign(4), defaultLabelDesign(5), defaultLabelDesign(6),
                                       defaultLabelDesign(7), defaultLabelDesign(8)};
};

// Getsettings: the stored values over the defaults. A stored font name counts
// only when fontInstalled says a font matches it. A failed step is skipped;
// errors are logged as "frmPrintQSL_Sub_GetSettings" while logging is on.
LabelSettings readLabelSettings(const std::function<bool(const QString&)>& fontInstalled);

// savesettings: every value into the in-memory settings (the file is written
// with the others at shut-down), keys spelled as the window writes them.
void writeLabelSettings(const LabelSettings& s);

// The queue's ORDER BY fields for the sort field chosen ("DATE" -> "Date, Stime").
QString labelSortExpression(const QString& field);

// The card and label formats the card designer shares with the label window
// (ConvertZero, AddRSTFormat, RSTFormat, AddQSLDateFormat, QSLDateFormat,
// IncludeKHz), read from [QSLLABELS] once and changed by the window's boxes.
struct QslFormats {
    bool LabelLatinZero = false;
    bool AddRSTFormatSetting = false;
    QString RSTFormatSetting = QStringLiteral("###");
    bool AddQSLDateFormatSetting = false;
    QString QSLDateFormatSetting;
    bool LabelIncludeKHz = false;
};
QslFormats& qslFormats();
// Reads them from the settings (ReadUserSettings does so at start).
void readQslFormats();

} // namespace qv
