#pragma once

#include "qsl/cards/CardDesign.h"
#include "qsl/cards/CardFill.h"

#include <QString>

namespace qv {

// The card designer's program-wide state: the current design's file name
// (without folder, kept as [QSLLABELS] QSLLastFile when a design is opened),
// whether Open always asks, and whether the Design Window shows the instant
// card of a QSO rather than the designer.
struct CardDesignerState {
    QString CardDesignFile;
    bool AskForDesignFile = false;
    bool CardDesignOpen = false;
};
CardDesignerState& cardDesigner();

// <program folder>/QSL, made when missing.
QString cardDesignFolder();
// Where the remembered design is looked for: the QSL folder and CardDesignFile;
// empty when there is none or its name would lead out of the QSL folder (a
// setting edited by hand: "../x.qsl", a path, NUL, a device name).
QString rememberedCardDesignPath();
// CardDesignFile from QSLLastFile, and back.
void readRememberedCardDesign();
void rememberCardDesign();

// A design file read into a design (the card keeps the size given when the
// file has no card record); false with the reason when it cannot be read.
bool loadCardDesignFile(const QString& path, CardDesign* design, QString* error);
// A design written whole through a temporary file: a failure leaves the old
// file as it was and says why.
bool saveCardDesignFile(const QString& path, const CardDesign& design, QString* error);

// GetVariables: the card switches of [QSLLABELS] (an empty value or 0 is
// off) into the fill settings, and the shared Add KHz and Latin zero.
void readCardSwitches(CardFillSettings& s);

} // namespace qv
