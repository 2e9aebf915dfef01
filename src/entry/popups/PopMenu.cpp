/*
 * Builds the one shared pop-up menu from a fixed table of item names and captions. Each item
 * starts with an empty Tag property, and its trigger calls run with the item's name. frmPop
 * creates the menu on first use and runs Form_Load once. Callers then reach items by object name
 * through item, tag, setTag, showItem and hideAll, which all search the menu's actions in turn.
 * The registry of lookup callbacks lives here as one function-local static.
 */
#include "entry/popups/PopMenu.h"

#include "entry/EntryServices.h"

#include <QAction>
#include <QMenu>

namespace qv {

namespace {

// One row of the design table: the object name an item is found by, and the caption it gets when
// built.
struct ItemDesign {
    const char* name;
    const char* caption;
};

// The 33 items in menu order with their design captions.
const ItemDesign kItems[] = {
    {"mnuPopCopyToLog", "Copy To Log"},
    {"mnuPopCopyToLog2", "Copy To Log"},
    {"mnuPopMatrixCopyTolog", "Copy To Log"},
    {"mnuPopLookupLog", "Look Up in Log"},
    {"mnuPopLookupDXCC", "Look Up DXCC"},
    {"mnuPopLookupLogDXCC", "Look Up All DXCC in Log"},
    {"mnuPopLookupLogDXCCBand", "Look Up DXCC on this Band"},
    {"mnuPopLookupCallbook", "Look Up in Callbook"},
    {"mnuPopLookupGoogle", "Look Up on Map"},
    {"mnuPopLookupCountry", "Look Up Country"},
    {"mnuPopLookupQRZCom", "Look Up at QRZ"},
    {"mnuPopLookupQRZCQcom", "Look Up at QRZCQ"},
    {"mnuPopLookupManager", "Look Up Manager"},
    {"mnuPopLookupClubLog", "Look Up Country - Club Log"},
    {"mnuPopLookupCallClubLog", "Look Up Callsign -Club Log"},
    {"mnuPopLookupIOTA", "Look Up IOTA"},
    {"mnuPopLookupIOTALog", "Look Up IOTA in Log"},
    {"mnuPopLookupIOTAGoogle", "Look Up IOTA on Map"},
    {"mnuPopLookUpGridLog", "Look Up Grid in Log"},
    {"mnuPopLookupGridFieldLog", "Look Up Grid Field in Log"},
    {"mnuPopLookUpGrid", "Look Up Grid Locator"},
    {"mnuPopLookUpGridGoogle", "Look Up Grid on Map"},
    {"mnuPopRigReturn", "Return Rig to Previous Freq."},
    {"mnuPopLookupAnyConfirmed", "Look Up Any Confirmed in Log"},
    {"mnuPopLookupConfirmed", "Look Up QSL Confirmed in Log"},
    {"mnuPopLookupNotConfirmed", "Look Up Not QSL Confirmed in Log"},
    {"mnuPopLookupeConfirmed", "Look Up eConfirmed in Log"},
    {"mnuPopLookupNoteConfirmed", "Look Up Not eConfirmed in Log"},
    {"mnuPopLookupNothingConfirmed", "Look Up NONE Confirmed in Log"},
    {"mnuPopRotateTo", "Rotate to -"},
    {"mnuPopRotateGrid", "Rotate To Grid"},
    {"mnuPopLookupinHamCap", "Look-Up in HamCap"},
    {"mnuPopLookupLoTW", "Look Up in LoTW List"},
};

// Name of the dynamic property that holds each item's Tag; run reads the same "Tag" property.
const char* const kTag = "Tag";

} // namespace

const QStringList& PopMenu::itemNames()
{
    // Built once from kItems on the first call, in menu order.
    static const QStringList names = [] {
        QStringList n;
        for (const ItemDesign& d : kItems)
            n << QString::fromLatin1(d.name);
        return n;
    }();
    return names;
}

PopMenu& PopMenu::frmPop()
{
    // Created on the first call and held for the rest of the run, so Form_Load runs only once.
    static PopMenu* form = nullptr;
    if (!form) {
        form = new PopMenu;
        form->Form_Load();
    }
    return *form;
}

PopMenu::PopMenu()
{
    setObjectName(QStringLiteral("frmPop"));
    menu_ = new QMenu(QStringLiteral("Pop"));
    menu_->setObjectName(QStringLiteral("mnuPop"));
    for (const ItemDesign& d : kItems) {
        auto* a = menu_->addAction(QString::fromLatin1(d.caption));
        a->setObjectName(QString::fromLatin1(d.name));
        a->setProperty(kTag, QString());
        const QString name = a->objectName();
        // The name is captured by value, so a trigger runs its own item even after its caption is
        // changed.
        connect(a, &QAction::triggered, this, [this, name] { run(name); });
    }
}

void PopMenu::Form_Load()
{
    // The menu is only ever popped up; the map items are there while the map page is.
    menu_->hide();
    // The map page is checked only at load; the fill functions check it again each time they fill
    // the menu.
    const bool map = lookupServices().mapPageLoaded && lookupServices().mapPageLoaded();
    for (const char* name : {"mnuPopLookupIOTAGoogle", "mnuPopLookUpGridGoogle", "mnuPopLookupGoogle"})
        item(QString::fromLatin1(name))->setVisible(map);
}

QAction* PopMenu::item(const QString& name) const
{
    // The first action with that object name is returned. With no match the result is nullptr, and
    // setTag and showItem then do nothing.
    for (QAction* a : menu_->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QString PopMenu::tag(const QString& name) const
{
    const QAction* a = item(name);
    return a ? a->property(kTag).toString() : QString();
}

void PopMenu::setTag(const QString& name, const QString& tag)
{
    if (QAction* a = item(name))
        a->setProperty(kTag, tag);
}

void PopMenu::showItem(const QString& name, const QString& caption, const QString& tag)
{
    if (QAction* a = item(name)) {
        a->setVisible(true);
        a->setText(caption);
        a->setProperty(kTag, tag);
    }
}

void PopMenu::hideAll()
{
    for (QAction* a : menu_->actions())
        a->setVisible(false);
}

void PopMenu::popUp(const QPoint& globalPos)
{
    menu_->exec(globalPos);
}

} // namespace qv

namespace qv {

LookupServices& lookupServices()
{
    // One registry for the whole program; its callbacks stay empty until something installs them.
    static LookupServices services;
    return services;
}

} // namespace qv
