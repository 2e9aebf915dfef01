/*
 * Maps JetError numbers to user-facing message texts and raises them as QvError exceptions.
 * JetErrorText looks a number up in a fixed table. The two-argument form puts an item, such as a
 * file or table name, into the message's "|" slot. throwJetError throws a QvError carrying both
 * the number and the finished text.
 */
#include "platform/db/JetErrors.h"

#include "platform/QvError.h"

#include <QHash>

namespace qv {

QString JetErrorText(int number)
{
    // The table is built once, on the first call. "|" marks where the item goes; messages without
    // one ignore the item.
    static const QHash<int, QString> texts = {
        {JetError::ReservedError, QStringLiteral("Reserved error (|); there is no message for this error.")},
        {JetError::TableExists, QStringLiteral("Table '|' already exists.")},
        {JetError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {JetError::NoCurrentRecord, QStringLiteral("No current record.")},
        {JetError::DuplicateKey,
         QStringLiteral("The changes you requested to the table were not successful because they would create "
                        "duplicate values in the index, primary key, or relationship. Change the data in the "
                        "field or fields that contain duplicate data, remove the index, or redefine the index to "
                        "permit duplicate entries and try again.")},
        {JetError::FileNotFound, QStringLiteral("Could not find file '|'.")},
        {JetError::ReadOnlyDatabase, QStringLiteral("Cannot update. Database or object is read-only.")},
        {JetError::NotValidPath,
         QStringLiteral("'|' is not a valid path. Make sure that the path name is spelled correctly and that you "
                        "are connected to the server on which the file resides.")},
        {JetError::CouldNotOpen,
         QStringLiteral("The database engine cannot open the file '|'. It is already opened exclusively by "
                        "another user, or you need permission to view its data.")},
        {JetError::TooFewParameters, QStringLiteral("Too few parameters. Expected |.")},
        {JetError::SyntaxError, QStringLiteral("Syntax error in query expression '|'.")},
        {JetError::TableNotFound,
         QStringLiteral("The database engine cannot find the input table or query '|'. Make sure it exists and "
                        "that its name is spelled correctly.")},
        {JetError::InvalidBookmark, QStringLiteral("Not a valid bookmark.")},
        {JetError::FieldTooSmall,
         QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting "
                        "or pasting less data.")},
        {JetError::RecordDeleted, QStringLiteral("Record is deleted.")},
        {JetError::FieldDefinedTwice, QStringLiteral("Can't define field more than once.")},
        {JetError::RecordLocked, QStringLiteral("Could not update; currently locked.")},
        {JetError::OperationNotSupported, QStringLiteral("Operation is not supported for this type of object.")},
        {JetError::ItemNotFound, QStringLiteral("Item not found in this collection.")},
        {JetError::FieldRequired, QStringLiteral("The field '|' cannot contain a Null value.")},
        {JetError::UnrecognizedFormat, QStringLiteral("Unrecognized database format '|'.")},
        {JetError::DataTypeMismatch, QStringLiteral("Data type mismatch in criteria expression.")},
        {JetError::ConversionError, QStringLiteral("Data type conversion error.")},
        {JetError::DiskFull, QStringLiteral("Not enough space on disk.")},
        {JetError::VbFileNotFound, QStringLiteral("File not found")},
        {JetError::VbFileExists, QStringLiteral("File already exists")},
        {JetError::VbPermissionDenied, QStringLiteral("Permission denied")},
        {JetError::VbPathNotFound, QStringLiteral("Path not found")},
    };
    const auto it = texts.constFind(number);
    // A number not in the table still gets a message: 9999 gives "Error 9999".
    return it != texts.constEnd() ? *it : QStringLiteral("Error %1").arg(number);
}

QString JetErrorText(int number, const QString& item)
{
    QString text = JetErrorText(number);
    // Every "|" is replaced by the item as given, so an empty item leaves "Table '' already
    // exists.". Inserted text is not scanned again, so a "|" inside the item stays as it is.
    text.replace(QLatin1Char('|'), item);
    return text;
}

void throwJetError(int number, const QString& item)
{
    // Always throws. The QvError carries the number as well as the text.
    throw QvError(number, JetErrorText(number, item));
}

} // namespace qv
