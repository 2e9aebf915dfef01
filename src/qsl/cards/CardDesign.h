#pragma once

#include "qsl/cards/CardDesignRecord.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <map>
#include <vector>

namespace qv {

// One text box of a card. Labels 1 to 8 are the data labels, filled from a
// QSO; the others carry fixed text.
struct CardLabel {
    QString caption;
    qint32 left = 0, top = 0;            // twips from the card's corner
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 8.25;
    bool bold = true, italic = false, strikethru = false, underline = false;
    qint32 foreColor = qint32(0x80000008);   // the window-text colour
    qint32 backColor = 0x00FFFFFF;           // white
    bool opaque = true;
    int alignment = 0;                       // 0 left, 1 right, 2 centre
    bool visible = true;
};

// One picture box: 0 is the background, which covers the card.
struct CardPicture {
    QString path;                         // the file the picture came from
    qint32 left = 0, top = 0, width = 1500, height = 1500;
};

// A QSL card design: the card's size and colour, its labels and pictures by
// index (gaps allowed while editing; the file holds none).
struct CardDesign {
    static constexpr qint32 DefaultWidth = 9072;    // 160 mm
    static constexpr qint32 DefaultHeight = 5670;   // 100 mm
    static constexpr int MaxPictures = 90;

    qint32 width = DefaultWidth, height = DefaultHeight;   // twips
    qint32 backColor = 0x00FFFFFF;
    std::map<int, CardLabel> labels;       // 1 and up
    std::map<int, CardPicture> pictures;   // 0 the background, 1 to 90 added

    CardDesign() { pictures[0] = background(); }
    // One above the highest index in use.
    int nextLabelIndex() const;
    int nextPictureIndex() const;
    CardPicture background() const { return {QString(), 0, 0, width, height}; }
    // Everything gone but an empty background.
    void clear();
    bool hasDataLabels() const;
};

// The design's records in file order: the card, the labels, the pictures.
std::vector<CardDesignRecord> cardDesignToRecords(const CardDesign& design);
// A design built from a file's records: labels numbered 1, 2, 3... in file
// order, the first picture record the background, the card's size taken when
// its width is above 99 twips (else 160 by 100 mm), white when no card record
// sets a colour. Without a card record the card keeps the size given.
CardDesign cardDesignFromRecords(const std::vector<CardDesignRecord>& records, qint32 width = CardDesign::DefaultWidth,
                                 qint32 height = CardDesign::DefaultHeight);

// Card sizes are entered in millimetres at 56.7 twips to the millimetre.
qint32 cardTwipsFromMillimetres(double mm);
int cardMillimetresFromTwips(qint32 twips);

// The placeholder texts of the eight data labels.
QString cardPlaceholder(int label);

// A new design: the eight data labels with their placeholders at 2100 twips
// from the left, one under the other, for a label height of labelHeight twips.
void newQslDesign(CardDesign& design, double labelHeight);

// The standard texts added after the highest label: nine right-aligned words
// and the big callsign ("MY CALLSIGN" without one; zeros as the Latin zero
// when asked).
struct CardOperator {
    QString name, callsign, locator;
    bool latinZero = false;
};
void addStandardTexts(CardDesign& design, const CardOperator& op);

// Where a dragged box lands: the drop point less the grip point, kept inside
// the card (from 0 to the card's size less the box's).
QPoint cardDropPosition(const QPoint& dropTwips, const QPoint& gripTwips, const QSize& boxTwips, const QSize& cardTwips);

} // namespace qv
