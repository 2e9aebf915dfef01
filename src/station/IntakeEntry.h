#pragma once

#include "callsign/CountryInfo.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

namespace qv {

class EntryCore;

// What the QSO intakes use of the log-entry window: its boxes, its lists, its
// country panel and saveQSO. The program's one runs over the entry window's
// logic (EntryCore); a QSO from another program passes the same checks and
// follow-ups as a typed one.
class IntakeEntry {
public:
    virtual ~IntakeEntry() = default;

    virtual QString text(int field) const = 0;
    virtual void setText(int field, const QString& text) = 0;
    // The date box's text for a date, in the window's date form.
    virtual QString dateText(const QDate& date) const = 0;
    virtual QDate date() const = 0;
    // A date box text read as the window reads it.
    virtual QDate parseDate(const QString& text) const = 0;
    // saveQSO with the computer name and an empty locator.
    virtual void saveQSO(const QString& computerName) = 0;
    // The QSO the window shows would pass the rule its save asks (a stored
    // QSO left unedited passes). One that would not is the operator's: an
    // intake leaves it unsaved and raises no question about it.
    virtual bool shownQsoSaves() const { return true; }
    // A log is open (the data control is enabled) and a new record is being added.
    virtual bool logOpen() const = 0;
    virtual bool addingNew() const = 0;

    // The texts of the power, propagation and band lists.
    virtual QString powerListText() const = 0;
    virtual QString propListText() const = 0;
    virtual QString bandListText() const = 0;

    // "&Auto Check" of the prefix menu; the Club Log look-up switched on.
    virtual bool prefixAuto() const = 0;
    virtual bool usePrefixXML() const = 0;
    virtual CountryInfo resolve(const QString& call, const QDateTime& when, int code, bool byCode,
                                const QString& remarks) = 0;
    virtual void clearCountryLabels() = 0;
    virtual void clearPathLabels() = 0;
    virtual void setCountryLabel(int index, const QString& text) = 0;
    virtual QString countryLabel(int index) const = 0;
    // The award registers are available (chkDXCC, chkVHF enabled).
    virtual bool dxccRegister() const = 0;
    virtual bool gridRegister() const = 0;
    // "Auto Add Distance (km) VHF Only".
    virtual bool autoAddDistance() const = 0;
    // The message line.
    virtual void setInfo(const QString& text) = 0;
    virtual QString info() const = 0;
    virtual void setDXTimeOffset(float minutes) = 0;
    // QSOs the entry window has stored so far (a QSO left in the window is
    // known as stored only when this grew by the time the window is free).
    virtual int storedCount() const { return 0; }
    // The operator's mode list: a mode it spells otherwise is stored in its spelling.
    virtual QStringList modeListItems() const { return {}; }
};

// The entry window's logic as the intakes reach it.
class EntryCoreIntake : public IntakeEntry {
public:
    // With the window, its lists are read as shown; without, as configured.
    explicit EntryCoreIntake(EntryCore& core, QWidget* form = nullptr) : core_(core), form_(form) {}

    QString text(int field) const override;
    void setText(int field, const QString& text) override;
    QString dateText(const QDate& date) const override;
    QDate date() const override;
    QDate parseDate(const QString& text) const override;
    void saveQSO(const QString& computerName) override;
    bool shownQsoSaves() const override;
    bool logOpen() const override;
    bool addingNew() const override;
    QString powerListText() const override;
    QString propListText() const override;
    QString bandListText() const override;
    bool prefixAuto() const override;
    bool usePrefixXML() const override;
    CountryInfo resolve(const QString& call, const QDateTime& when, int code, bool byCode,
                        const QString& remarks) override;
    void clearCountryLabels() override;
    void clearPathLabels() override;
    void setCountryLabel(int index, const QString& text) override;
    QString countryLabel(int index) const override;
    bool dxccRegister() const override;
    bool gridRegister() const override;
    bool autoAddDistance() const override;
    void setInfo(const QString& text) override;
    QString info() const override;
    void setDXTimeOffset(float minutes) override;
    int storedCount() const override;
    QStringList modeListItems() const override;

private:
    QString listText(const char* name) const;

    EntryCore& core_;
    QPointer<QWidget> form_;
    float dxTimeOffset_ = 0;
};

} // namespace qv
