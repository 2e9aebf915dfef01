#include "qsl/cards/CardDesign.h"
#include "qsl/LatinZero.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
const char* const kPlaceholders[8] = {"<CALLSIGN>", "< D A T E >", "<TIME>", "< MHZ >",
                                      "<MODE>",     "<RST>",       "<QSL Via/Rover>", "<User Remarks>"};
} // namespace

int CardDesign::nextLabelIndex() const
{
    return labels.empty() ? 1 : labels.rbegin()->first + 1;
}

int CardDesign::nextPictureIndex() const
{
    return pictures.empty() ? 0 : pictures.rbegin()->first + 1;
}

void CardDesign::clear()
{
    labels.clear();
    pictures.clear();
    pictures[0] = background();
}

bool CardDesign::hasDataLabels() const
{
    for (int i = 1; i <= 8; ++i)
        if (!labels.count(i))
            return false;
    return true;
}

std::vector<CardDesignRecord> cardDesignToRecords(const CardDesign& design)
{
    std::vector<CardDesignRecord> out;
    CardDesignRecord card;
    card.isCard = true;
    card.backColor = design.backColor;
    card.width = design.width;
    card.height = design.height;
    out.push_back(card);
    for (const auto& [index, l] : design.labels) {
        CardDesignRecord r;
        r.isLabel = true;
        r.left = l.left;
        r.top = l.top;
        r.fontBold = l.bold;
        r.fontItalic = l.italic;
        r.fontName = l.fontName;
        r.fontSize = l.fontSize;
        r.fontStrikethru = l.strikethru;
        r.fontUnderline = l.underline;
        r.foreColor = l.foreColor;
        r.backColor = l.backColor;
        r.opaque = l.opaque;
        r.caption = l.caption;
        r.alignment = qint16(l.alignment);
        out.push_back(r);
    }
    // The background is always written, with or without a picture.
    CardPicture bg = design.background();
    if (auto it = design.pictures.find(0); it != design.pictures.end())
        bg.path = it->second.path;
    std::map<int, CardPicture> pictures = design.pictures;
    pictures[0] = bg;
    for (const auto& [index, p] : pictures) {
        CardDesignRecord r;
        r.isPicture = true;
        r.picturePath = p.path;
        r.left = p.left;
        r.top = p.top;
        r.width = p.width;
        r.height = p.height;
        out.push_back(r);
    }
    return out;
}

CardDesign cardDesignFromRecords(const std::vector<CardDesignRecord>& records, qint32 width, qint32 height)
{
    CardDesign d;
    d.width = width;
    d.height = height;
    bool firstPicture = true;
    for (const CardDesignRecord& r : records) {
        if (r.isCard) {
            d.backColor = r.backColor;
            if (r.width > 99) {
                d.width = r.width;
                d.height = r.height;
            } else {
                d.width = CardDesign::DefaultWidth;
                d.height = CardDesign::DefaultHeight;
            }
        }
        if (r.isLabel) {
            CardLabel l;
            l.caption = r.caption.trimmed();
            l.left = r.left;
            l.top = r.top;
            l.foreColor = r.foreColor;
            l.bold = r.fontBold;
            l.italic = r.fontItalic;
            l.fontName = r.fontName.trimmed();
            l.fontSize = r.fontSize;
            l.strikethru = r.fontStrikethru;
            l.underline = r.fontUnderline;
            l.opaque = r.opaque;
            l.backColor = r.backColor;
            l.alignment = std::clamp<int>(r.alignment, 0, 2);
            d.labels[d.nextLabelIndex()] = l;
        }
        if (r.isPicture) {
            CardPicture p{r.picturePath.trimmed(), r.left, r.top, r.width, r.height};
            if (firstPicture) {
                d.pictures[0] = p;
                firstPicture = false;
            } else if (d.nextPictureIndex() <= CardDesign::MaxPictures) {
                d.pictures[d.nextPictureIndex()] = p;
            }
        }
    }
    // The background covers the card whatever the file says of its box.
    CardPicture& bg = d.pictures[0];
    bg.left = bg.top = 0;
    bg.width = d.width;
    bg.height = d.height;
    return d;
}

qint32 cardTwipsFromMillimetres(double mm)
{
    return qint32(std::lround(mm * 56.7));
}

int cardMillimetresFromTwips(qint32 twips)
{
    return int(std::floor(twips / 56.7 + 0.5));
}

QString cardPlaceholder(int label)
{
    return label >= 1 && label <= 8 ? QString::fromLatin1(kPlaceholders[label - 1]) : QString();
}

void newQslDesign(CardDesign& design, double labelHeight)
{
    design.clear();
    for (int n = 1; n <= 8; ++n) {
        CardLabel l;
        l.caption = cardPlaceholder(n);
        l.left = 2100;
        l.top = qint32(std::lround((labelHeight + 120) * n + 120));
        l.opaque = true;
        l.alignment = 0;
        design.labels[n] = l;
    }
}

void addStandardTexts(CardDesign& design, const CardOperator& op)
{
    struct Word {
        QString text;
        qint32 top;
    };
    const Word words[] = {
        {QStringLiteral("To Radio:"), 470},
        {QStringLiteral("Date:"), 820},
        {QStringLiteral("Time UTC:"), 1170},
        {QStringLiteral("Band Mhz:"), 1520},
        {QStringLiteral("Mode:"), 1870},
        {QStringLiteral("RST:"), 2220},
        {QStringLiteral("Thanks for QSO"), 3270},
        {QStringLiteral("73 from ") + op.name + QStringLiteral("  ") + op.callsign, 3620},
        {QStringLiteral("Grid Locator ") + op.locator, 3970},
    };
    // A label box sizes itself to its text from its left edge, so a caption
    // beside a data label starts early enough to end before the data column
    // (left 2100) with a gap, whatever bold face stands in for Tahoma: 125
    // twips a character is wider than any of them at 8.25 pt.
    constexpr qint32 kDataColumn = 2100;
    constexpr qint32 kCaptionGap = 120;
    constexpr qint32 kTwipsPerCharacter = 125;
    constexpr int kCaptionsBesideData = 6;
    int n = 0;
    for (const Word& w : words) {
        CardLabel l;
        l.caption = w.text;
        l.left = n++ < kCaptionsBesideData
            ? std::max<qint32>(120, kDataColumn - kCaptionGap - qint32(w.text.size()) * kTwipsPerCharacter)
            : 1200;
        l.top = w.top;
        l.alignment = 1;
        l.opaque = true;
        design.labels[design.nextLabelIndex()] = l;
    }
    CardLabel big;
    QString call = op.callsign;
    if (op.latinZero)
        call.replace(QLatin1Char('0'), kLatinZero);
    big.caption = call.isEmpty() ? QStringLiteral("MY CALLSIGN") : call;
    big.fontSize = 36;
    big.left = 3300;
    big.top = 200;
    big.alignment = 2;
    big.opaque = true;
    design.labels[design.nextLabelIndex()] = big;
}

QPoint cardDropPosition(const QPoint& drop, const QPoint& grip, const QSize& box, const QSize& card)
{
    int left = drop.x() - grip.x();
    int top = drop.y() - grip.y();
    left = std::max(0, left);
    top = std::max(0, top);
    if (left > card.width() - box.width())
        left = std::max(0, card.width() - box.width());
    if (top > card.height() - box.height())
        top = std::max(0, card.height() - box.height());
    return {left, top};
}

} // namespace qv
