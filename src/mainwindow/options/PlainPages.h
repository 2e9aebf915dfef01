#pragma once

#include "mainwindow/options/OptionsPage.h"

class QCheckBox;

namespace qv {

// "Function Keys": the texts F5 to F8 and Shift+F5 to Shift+F8 insert.
class FunctionKeysPage : public OptionsPage {
    Q_OBJECT
public:
    explicit FunctionKeysPage(LogMdi* frame, QWidget* parent = nullptr);
};

// "Search": search order, active search, similar callsigns, DXCC check, info
// links, additions from the previous QSO ("ALL" excludes the other two).
class SearchOptionsPage : public OptionsPage {
    Q_OBJECT
public:
    explicit SearchOptionsPage(LogMdi* frame, QWidget* parent = nullptr);
};

// "Auto Add": country, zones or distance into User (one only), callbook
// additions, automatic texts, clear on blank callsign, the LoTW overwrite rule.
class AutoAddPage : public OptionsPage {
    Q_OBJECT
public:
    explicit AutoAddPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    bool apply(QStringList* failed) override;

private:
    QCheckBox* zones_[4];
};

// "Real Time Upload": the upload question and the online logbooks' accounts;
// passwords, codes and keys are masked and kept in the secret store.
class UploadPage : public OptionsPage {
    Q_OBJECT
public:
    explicit UploadPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    QWidget* refused(QString* why) override;
};

} // namespace qv
