/*
 * Runs the callbook form's actions: a callsign is looked up in the CD callbook or online service
 * that callbookSource names, the listing is shown, and from it the form offers a picture, a
 * biography, a printout and the map. Buttons carry their target in a "Tag" property, which
 * setListing, setButtons and showCdResult set and the click handlers read. lookupCall_ keeps the
 * last callsign searched, for the biography and the picture's caption. Online look-ups go to
 * lookup_; the CD callbooks answer at once through showCdResult.
 */
#include "online/ui/QRZForm.h"

#include "callsign/Locator.h"
#include "callsign/Wpx.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "entry/LookupServices.h"
#include "online/callbooks/CallbookChoice.h"
#include "online/callbooks/CallbookLookup.h"
#include "online/callbooks/CdCallbooks.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/BusyCursor.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QUrlQuery>

namespace qv {

namespace {
}

// Turns one "name: value" line of an online listing into its print text: the value after the first
// colon, trimmed. fname gets a space after it, so the other name follows on the same line; name,
// the address lines, state, zip and Country get kCrLf. Names match case-insensitively, and any
// other line, or one without a colon, gives nothing. Example: " zip : 12345 " gives "12345" and
// kCrLf.
QString stripstring(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    const QString name = line.left(colon).trimmed();
    const QString value = line.mid(colon + 1).trimmed();
    if (name.compare(QLatin1String("fname"), Qt::CaseInsensitive) == 0)
        return value + QLatin1Char(' ');
    for (const char* n : {"name", "addr1", "addr2", "addr3", "state", "zip", "Country"})
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return value + kCrLf;
    return {};
}

// Condenses a listing for print: tabs are dropped, kCrLf becomes "\n", and lines go through
// stripstring until the first blank line, which ends the output. A listing that starts with a
// blank line therefore prints nothing.
QString PrintOnlineData(const QString& listing)
{
    QString text = listing;
    text.remove(QLatin1Char('\t'));
    text.replace(kCrLf, QStringLiteral("\n"));
    QString out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            break;
        out += stripstring(line);
    }
    return out;
}

QString QRZForm::listing() const { return AddressList->toPlainText(); }

void QRZForm::setListing(const QString& t)
{
    // A listing is a few dozen lines; a runaway one is cut, not laid out whole.
    constexpr qsizetype kMostShown = 64 * 1024;
    QString shown = t.size() > kMostShown ? t.left(kMostShown) + QStringLiteral("\r\n...") : t;
    shown.replace(kCrLf, QStringLiteral("\n"));
    AddressList->setPlainText(shown);
    // The map button goes to the grid square the listing names.
    const QString grid = listingLocator(shown);
    toolMap->setProperty("Tag", grid);
    // The locator is read from the text as shown, after any cut. An empty one disables the button,
    // so showMap is reached with a locator in Tag.
    toolMap->setEnabled(!grid.isEmpty());
}

// The picture's address goes both into Tag, for cmdShowImage_Click, and into the tooltip. The bio
// button gets a tooltip only when it is enabled.
void QRZForm::setButtons(const CallbookButtons& b)
{
    cmdShowImage->setEnabled(b.imageEnabled);
    cmdShowImage->setProperty("Tag", b.imageAddress);
    cmdShowImage->setToolTip(b.imageAddress);
    cmdShowBio->setEnabled(b.bioEnabled);
    cmdShowBio->setProperty("Tag", b.bioTag);
    cmdShowBio->setToolTip(b.bioEnabled ? QStringLiteral("Show Bio for this Callsign") : QString());
}

void QRZForm::lookUp(const QString& callsign)
{
    // The buttons are reset first, so a new search does not offer the previous callsign's picture
    // or biography.
    setButtons(CallbookButtons());
    lookupCall_ = callsign;
    const QString source = callbookSource();
    // Online sources go straight to lookup_. The CD callbooks are searched through the form's box,
    // as a click on Command1 would do.
    if (isOnlineCallbook(source)) {
        lookup_.lookUp(CallbookLookup::sourceOf(source), callsign);
        return;
    }
    Text1->setText(callsign);
    Command1_Click();
}

void QRZForm::showCdResult(const CdLookup& found)
{
    setListing(found.text);
    cmdShowImage->setProperty("Tag", found.imageTag);
    cmdShowImage->setVisible(found.imageVisible);
    cmdShowImage->setEnabled(found.imageVisible);
    setVisible(found.show);
}

void QRZForm::Command1_Click()
{
    const QString call = Text1->text().trimmed();
    // An empty box starts no search. It is filled with the entry window's callsign cut to its base
    // call, else with the search box, and the old listing is cleared, so a second click searches
    // for that callsign.
    if (call.isEmpty()) {
        const QString entry = entryCallsign ? entryCallsign().trimmed() : QString();
        Text1->setText(!entry.isEmpty() ? GetBaseCall(entry, false, false)
                                        : entrySearchBox ? entrySearchBox().trimmed() : QString());
        AddressList->clear();
        Text1->setFocus();
        return;
    }
    const QString source = callbookSource();
    lookupCall_ = call;
    AddressList->setPlainText(QStringLiteral("SEARCHING ") + source);
    {
        // The busy cursor lasts only for this block, so it is gone before the form is shown.
        BusyCursor busy;
        const bool always = onlineSwitch(onlinekeys::AlwaysShowCallbook);
        const QString drive = callbookDrive();
        // Sources are chosen by their exact captions. A caption that matches none clears the box
        // and returns without showing the form.
        if (source == QLatin1String("QRZ Callbook")) {
            showCdResult(QRZFind(call, always));
        } else if (source == QLatin1String("Radio Amateurs Callbook")) {
            showCdResult(RACFind(call, drive, always));
        } else if (source == QLatin1String("Ham Call")) {
            showCdResult(HamCallFind(call, drive, always));
        } else if (isOnlineCallbook(source)) {
            setButtons(CallbookButtons());
            lookup_.lookUp(CallbookLookup::sourceOf(source), call);
        } else {
            Text1->clear();
            Text1->setFocus();
            return;
        }
    }
    show();
    Text1->clear();
    Text1->setFocus();
}

void QRZForm::cmdShowBio_Click()
{
    const QString source = callbookSource();
    const QString call = lookupCall_;
    if (source != QLatin1String("QRZ Callbook Online")) {
        // HamQTH and QRZCQ give their biography with the listing: search again.
        if (!call.isEmpty())
            lookup_.lookUp(CallbookLookup::sourceOf(source), call);
        return;
    }
    // QRZ's biography needs the session key held by lookup_ and a callsign searched before;
    // without either, the click does nothing.
    if (call.isEmpty() || lookup_.qrzSessionKey.isEmpty())
        return;
    const QUrl base = onlineAddress(onlinekeys::QrzXmlUrl);
    if (base.isEmpty())
        return;
    // QRZ's parameters are separated by ";", each value encoded.
    const QUrl address = QUrl::fromEncoded(base.toEncoded() + "/xml/"
                                           + QUrl::toPercentEncoding(onlineSetting(onlinekeys::QrzApiVersion)) + "/?s="
                                           + QUrl::toPercentEncoding(lookup_.qrzSessionKey)
                                           + ";html=" + QUrl::toPercentEncoding(call));
    // If the USER setting QRZuseExternalbrowser is "1", or the form has no showPage callback, the
    // page goes to the desktop's browser.
    const bool external = GetINIValue(QStringLiteral("QRZuseExternalbrowser"), QStringLiteral("USER")).trimmed()
        == QLatin1String("1");
    if (external || !showPage)
        ShellOpen(this, address.toString(QUrl::FullyEncoded));
    else
        showPage(QStringLiteral("BIO For: ") + call, address);
}

void QRZForm::cmdShowImage_Click()
{
    QString tag = cmdShowImage->property("Tag").toString();
    if (tag.isEmpty())
        return;
    if (tag.startsWith(QLatin1String("QRZ\\"))) {
        // A picture of the QRZ disc lies in its Images folder.
        const QString drive = callbookDriveFolder(CDROMDrive->currentText()).isEmpty() ? callbookDrive()
                                                                                       : callbookDriveFolder(CDROMDrive->currentText());
        // The drive is the CDROMDrive box's folder, else callbookDrive. mid(3) keeps the backslash
        // after "QRZ", so "QRZ\ab\c.gif" becomes the drive plus "Images/ab/c.gif".
        tag = drive + QStringLiteral("Images") + tag.mid(3).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The full path is stored back, so a later click no longer finds "QRZ\" and does not build
        // the path again.
        cmdShowImage->setProperty("Tag", tag);
    }
    const QString caption = QStringLiteral("Image: ") + lookupCall_;
    if (showPage)
        showPage(caption, QFileInfo(tag).isAbsolute() ? QUrl::fromLocalFile(tag) : QUrl(tag));
    else
        ShellOpen(this, tag);
}

void QRZForm::printListing()
{
    if (AddressList->toPlainText().isEmpty())
        return;
    BusyCursor busy;
    const QString text = callbookSource() == QLatin1String("QRZ Callbook Online")
        ? PrintOnlineData(AddressList->toPlainText())
        : AddressList->toPlainText();
    QPrinter printer(QPrinter::HighResolution);
    QString pdf;
    if (QPrinterInfo::defaultPrinter().isNull() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer: the page goes to a PDF file, as every print of the program does.
        QDir().mkpath(ProgramFolder::path(QStringLiteral("Output")));
        pdf = ProgramFolder::path(QStringLiteral("Output/CALLBOOK.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    // 500 twips, at 1440 per inch, is about 0.347 inch, so the left and top margins are about 8.82
    // mm; the right and bottom margins stay at 10 mm.
    const double inch = 500.0 / 1440.0;
    printer.setPageMargins(QMarginsF(inch * 25.4, inch * 25.4, 10, 10), QPageLayout::Millimeter);
    QTextDocument doc;
    doc.setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    doc.print(&printer);
    if (!pdf.isEmpty())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + pdf, windowTitle());
}

void QRZForm::showMap()
{
    const QString grid = toolMap->property("Tag").toString();
    double lat = 0, lon = 0;
    if (grid.isEmpty() || !LocatorToPosition(grid, lat, lon))
        return;
    // Zoom follows the locator's precision: 4 characters give 8, 6 give 10, and any other length
    // gives 6.
    const int zoom = grid.size() == 4 ? 8 : grid.size() == 6 ? 10 : 6;
    LookupServices& s = lookupServices();
    if (!s.mapPan) {
        Prompter::instance().message(QStringLiteral("The map is not available"), windowTitle());
        return;
    }
    if (s.mapPageLoaded && !s.mapPageLoaded()) {
        Prompter::instance().message(QStringLiteral("The map is not loaded yet - open it first"), windowTitle());
        return;
    }
    s.mapPan(lat, lon, zoom);
}

void QRZForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_callbook_overview.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
