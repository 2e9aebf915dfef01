#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

namespace qv {

// The three CD-ROM callbooks, read through their makers' libraries: the QRZ
// disc (qrz32), the Radio Amateurs Callbook disc (RACCD32a) and HamCall
// (HAMCAL32). The program's side is the calls below and the reading of what
// they hand back; the libraries themselves are Windows programs that this
// computer does not have, so the installed set answers "not installed".
class CdCallbookLibraries {
public:
    virtual ~CdCallbookLibraries() = default;

    // Whether the library of a source ("QRZ Callbook", "Radio Amateurs
    // Callbook", "Ham Call") can be called at all.
    virtual bool installed(const QString& source) const = 0;

    // qrz32: above 0 the disc on the drive is ready.
    virtual int QRZInit(const QString& drive) = 0;
    // 0 or less: not found.
    virtual int QRZSearch(const QString& callsign) = 0;
    // A field of the record found; empty when it has no value.
    virtual QString QRZField(int number) = 0;
    // The station's e-mail address; empty when none.
    virtual QString QRZGetEmail(const QString& callsign) = 0;
    virtual void QRZExit() = 0;

    // RACCD32a: 0 when the disc on the drive is usable, else its error code.
    virtual int sCheckDatabaseFormat(const QString& drive) = 0;
    // 0 when found, the 256-byte record then in record.
    virtual int sGetCallInfo(const QString& drive, const QString& lowerCaseCall, QByteArray& record) = 0;

    // HAMCAL32: the marked fields of a callsign, read from path ("...\HAM0\").
    virtual QByteArray LookupCallSign(const QString& path, const QString& upperCaseCall) = 0;

    static CdCallbookLibraries& instance();
    // Another set of libraries (tests); nullptr restores the installed one.
    static void install(std::shared_ptr<CdCallbookLibraries> libraries);
};

// The set this computer has: none of the three.
class NotInstalledCdCallbooks : public CdCallbookLibraries {
public:
    bool installed(const QString&) const override { return false; }
    int QRZInit(const QString&) override { return 0; }
    int QRZSearch(const QString&) override { return 0; }
    QString QRZField(int) override { return {}; }
    QString QRZGetEmail(const QString&) override { return {}; }
    void QRZExit() override {}
    int sCheckDatabaseFormat(const QString&) override { return 48; }
    int sGetCallInfo(const QString&, const QString&, QByteArray&) override { return 48; }
    QByteArray LookupCallSign(const QString&, const QString&) override { return {}; }
};

// The text shown for a source whose library is missing.
QString cdCallbookNotInstalledText(const QString& source);

// What a look-up gives the callbook window.
struct CdLookup {
    QString text;          // for AddressList
    bool show = false;     // the window is shown (else hidden)
    QString imageTag;      // the Img button's Tag ("QRZ\" + last character + "\" + call + ".jpg")
    bool imageVisible = false;
};

// The QRZ disc: the address lines of the record, the e-mail address and the
// picture's Tag, or callsign + " NOT FOUND IN QRZ CALLBOOK".
CdLookup QRZFind(const QString& callsign, bool alwaysShow, CdCallbookLibraries& lib = CdCallbookLibraries::instance());

// One field of a RAC record: the text between the first character of code a
// and the first character of code b; empty when either is missing.
QString racField(const QByteArray& record, int a, int b);
// Records holding a character of code 6 carry town, state and county.
bool racFullKind(const QByteArray& record);
// The address block of a record (the first line, the address with each comma
// and the character after it as a line break, town, state, the last line).
QString racAddressText(const QByteArray& record);

// The RAC disc on drive: the address block, callsign + " NOT FOUND IN RAC
// CALLBOOK", or "Unexpected error: " + the disc's error code.
CdLookup RACFind(const QString& callsign, const QString& drive, bool alwaysShow,
                 CdCallbookLibraries& lib = CdCallbookLibraries::instance());
// One field each of the station's RAC record; empty when absent.
QString RAC_GetRACName(const QString& callsign, const QString& drive, CdCallbookLibraries& lib = CdCallbookLibraries::instance());
QString RAC_GetRACQTH(const QString& callsign, const QString& drive, CdCallbookLibraries& lib = CdCallbookLibraries::instance());
QString RAC_GetRACCounty(const QString& callsign, const QString& drive, CdCallbookLibraries& lib = CdCallbookLibraries::instance());
QString RAC_GetRACState(const QString& callsign, const QString& drive, CdCallbookLibraries& lib = CdCallbookLibraries::instance());

// The HamCall record: 33 fields cut from the library's marked text. Field 0
// comes before the first marker; markers 182 to 188 start fields 1 to 7, 191
// to 215 fields 8 to 32; the text after 189 or 190 is dropped.
using CDCallbookRecord = std::array<QString, 33>;
CDCallbookRecord hamCallRecord(const QByteArray& marked);
CDCallbookRecord HamcallGetData(const QString& callsign, const QString& drive,
                                CdCallbookLibraries& lib = CdCallbookLibraries::instance());
// The listing of a HamCall record, or callsign + " NOT FOUND IN HAMCALL CALLBOOK".
CdLookup hamCallListing(const QString& callsign, const CDCallbookRecord& r, bool alwaysShow);
CdLookup HamCallFind(const QString& callsign, const QString& drive, bool alwaysShow,
                     CdCallbookLibraries& lib = CdCallbookLibraries::instance());

} // namespace qv
