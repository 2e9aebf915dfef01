/*
 * Carries the intakes' view of the entry window over to EntryCore. Box texts and dates go through
 * core_.Data1(), country look-ups through countries(), labels through panel(), and menu states
 * through frame(). Power, propagation, band and mode lists come from the window's combo boxes
 * while a form was given and still exists (QPointer), and from the user configuration otherwise.
 */
#include "station/IntakeEntry.h"

#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "settings/UserConfig.h"

#include <QComboBox>

namespace qv {

QString EntryCoreIntake::text(int field) const { return core_.Data1().text(field); }

void EntryCoreIntake::setText(int field, const QString& text)
{
    // A box holds at most its field's width, as typing into it would.
    const int width = core_.Data1().fieldWidth(field);
    // For example, with a width of 6, "ABCDEFGH" is stored as "ABCDEF"; a width of 0 or below
    // leaves the text whole.
    core_.Data1().setText(field, width > 0 ? text.left(width) : text);
}

QString EntryCoreIntake::dateText(const QDate& date) const { return core_.Data1().dateText(date); }

QDate EntryCoreIntake::parseDate(const QString& text) const { return core_.Data1().parseDate(text); }

QDate EntryCoreIntake::date() const { return core_.Data1().parseDate(core_.Data1().text(QsoField::Date)); }

void EntryCoreIntake::saveQSO(const QString& computerName)
{
    QString locator;
    core_.saveQSO(computerName, locator);
}

bool EntryCoreIntake::shownQsoSaves() const
{
    const BoundRecord& record = core_.Data1();
    // A stored record left unedited passes without any check; a new record or an edited one is
    // checked as it would be stored, with CheckWholeQso.
    if (!record.isNewRecord() && record.hasCurrentRecord() && !record.anyChanged())
        return true;
    return CheckWholeQso(core_.shownQsoAsStored()).whole();
}

// Both are needed: an open log whose data control is disabled counts as closed.
bool EntryCoreIntake::logOpen() const { return core_.Data1().isOpen() && core_.Data1().isEnabled(); }

bool EntryCoreIntake::addingNew() const { return core_.Data1().isNewRecord(); }

QString EntryCoreIntake::listText(const char* name) const
{
    // The combo box is found by object name, and its shown text wins over the configuration.
    if (form_)
        if (auto* list = form_->findChild<QComboBox*>(QString::fromLatin1(name)))
            return list->currentText();
    const EntryPickLists& l = userConfig().lists;
    // "PowerList" and "Proplist" pick their lists; any other name gets BandList.
    const PickList& p = qstrcmp(name, "PowerList") == 0 ? l.PowerList
                        : qstrcmp(name, "Proplist") == 0 ? l.Proplist
                                                         : l.BandList;
    // The list's text is used, or the selected item when that text is empty.
    return p.text.isEmpty() ? p.selectedText() : p.text;
}

QString EntryCoreIntake::powerListText() const { return listText("PowerList"); }
QString EntryCoreIntake::propListText() const { return listText("Proplist"); }
QString EntryCoreIntake::bandListText() const { return listText("BandList"); }

bool EntryCoreIntake::prefixAuto() const { return core_.frame().isMenuChecked(QStringLiteral("mnuPrefixAuto")); }

bool EntryCoreIntake::usePrefixXML() const { return core_.countries().usesClubLog(); }

CountryInfo EntryCoreIntake::resolve(const QString& call, const QDateTime& when, int code, bool byCode,
                                     const QString& remarks)
{
    return core_.countries().resolve(call, when, code, byCode, remarks);
}

void EntryCoreIntake::clearCountryLabels() { core_.panel().ClearCountryLabels(); }
void EntryCoreIntake::clearPathLabels() { core_.panel().ClearPathLabels(); }
void EntryCoreIntake::setCountryLabel(int index, const QString& text) { core_.panel().setCountryLabel(index, text); }
QString EntryCoreIntake::countryLabel(int index) const { return core_.panel().countryLabel(index); }

bool EntryCoreIntake::dxccRegister() const { return core_.frame().isMenuEnabled(QStringLiteral("chkDXCC")); }
bool EntryCoreIntake::gridRegister() const { return core_.frame().isMenuEnabled(QStringLiteral("chkVHF")); }

// Only the value 1 in the fourth AutoAddFlags entry switches it on.
bool EntryCoreIntake::autoAddDistance() const { return userConfig().options.AutoAddFlags[3] == 1; }

void EntryCoreIntake::setInfo(const QString& text) { core_.setNotification(text); }

QString EntryCoreIntake::info() const { return core_.notificationText(); }

// Only stored here; no other method in this file reads it.
void EntryCoreIntake::setDXTimeOffset(float minutes) { dxTimeOffset_ = minutes; }

int EntryCoreIntake::storedCount() const { return core_.addedRows(); }

QStringList EntryCoreIntake::modeListItems() const
{
    // Every item of the shown combo is returned, in its order; without the form the configured
    // items are returned instead.
    if (form_)
        if (auto* list = form_->findChild<QComboBox*>(QStringLiteral("ModeList"))) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            return items;
        }
    return userConfig().lists.ModeList.items;
}

} // namespace qv
