#include "qsl/cards/CardDesignFiles.h"

#include "platform/ProgramFolder.h"
#include "platform/TypedFileName.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {
const QString kCardSection = QStringLiteral("QSLLABELS");

bool switchOn(const char* key)
{
    const QString v = GetINIValue(QString::fromLatin1(key), kCardSection).trimmed();
    if (v.isEmpty())
        return false;
    bool number = false;
    const double n = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    return !number || n != 0;
}
} // namespace

CardDesignerState& cardDesigner()
{
    static CardDesignerState state;
    return state;
}

QString cardDesignFolder()
{
    const QString folder = ProgramFolder::path(QStringLiteral("QSL"));
    QDir().mkpath(folder);
    return folder;
}

QString rememberedCardDesignPath()
{
    return fileInFolder(ProgramFolder::path(QStringLiteral("QSL")), cardDesigner().CardDesignFile);
}

void readRememberedCardDesign()
{
    cardDesigner().CardDesignFile = GetINIValue(QStringLiteral("QSLLastFile"), kCardSection).trimmed();
}

void rememberCardDesign()
{
    SetINIValue(cardDesigner().CardDesignFile, QStringLiteral("QSLLastFile"), kCardSection);
}

bool loadCardDesignFile(const QString& path, CardDesign* design, QString* error)
{
    std::vector<CardDesignRecord> records;
    if (!readCardDesignFile(path, &records, error))
        return false;
    *design = cardDesignFromRecords(records, design->width, design->height);
    return true;
}

bool saveCardDesignFile(const QString& path, const CardDesign& design, QString* error)
{
    return writeCardDesignFile(path, cardDesignToRecords(design), error);
}

void readCardSwitches(CardFillSettings& s)
{
    s.printLogDateFormat = switchOn("PrintLogDateFormat");
    s.printLogFrequencyFormat = switchOn("PrintLogFrequencyFormat");
    s.useIaruModes = switchOn("UseIARUModes");
    qslFormats().LabelIncludeKHz = switchOn("IncludeKHz");
    qslFormats().LabelLatinZero = switchOn("ConvertZero");
}

} // namespace qv
