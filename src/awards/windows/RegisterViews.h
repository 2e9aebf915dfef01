#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

// How the IOTA, WAZ and WAS award windows differ; the window itself is one
// design (RegisterWindow) over these rows.
struct RegisterWindowKind {
    struct View {
        int button;
        const char* tip;
        const char* name;   // the status view the button chooses ("Worked", ...)
        const char* text;   // the button's short caption (the tip tells the whole)
    };
    QString objectName;     // "frmIOTA"
    QString caption;
    QString file;           // "IOTA.MDB"
    QString listTable;      // "IOTA"
    QString workedTable;    // "Worked"
    QString key;            // "REF", "Zone", "State"
    QString listColumns;    // the list's columns in their order
    QString listNotDeleted; // a list condition of every view but "Deleted" (IOTA)
    bool continentBox;      // IOTA's continent filter
    bool modeGroup;         // a mode chosen matches the stored mode it begins (IOTA); else it must equal it
    bool workedNcBothWays;  // Worked/NC slots exclude only keys confirmed both ways (WAZ, WAS)
    QString allBands, allModes; // the boxes' catch-all entries
    QString listSort, workedSort, previousSort;
    QVector<View> views;
    int findButton, exportButton, printButton, upfButton, addButton; // 0: none
    bool workedEditable;    // cells edited in the grid (IOTA, WAS); WAZ edits in its panel
    bool deleteQuestion;    // WAS asks before a slot goes
    QString helpPage;
    QString exportTitle;    // "IOTA", "WAZ", "WAS"
};
const RegisterWindowKind& iotaWindowKind();
const RegisterWindowKind& wazWindowKind();
const RegisterWindowKind& wasWindowKind();

// One SQL text with its values.
struct RegisterSql {
    QString text;
    QVariantList binds;
};

// The filter state of one of these windows and the SQL of both grids. Values
// are always bound; sort keys are checked against the tables' columns.
class RegisterViewState {
public:
    explicit RegisterViewState(const RegisterWindowKind& kind);
    const RegisterWindowKind& kind() const { return *kind_; }

    QString view = QStringLiteral("ALL");
    QString continent = QStringLiteral("*"); // REF prefix (IOTA)
    QString bandOperator = QStringLiteral(">");
    double bandValue = 0;
    QString modePattern = QStringLiteral("*");
    QString listSort, previousListSort, workedSort, previousWorkedSort;
    QString selectedKey; // one reference, zone or state of the worked grid's key view
    QStringList listColumns, workedColumns;

    void chooseBand(const QString& text);
    void chooseMode(const QString& text);
    void chooseContinent(const QString& text);
    // Sets the view of a toolbar button; false for a button that is no view.
    bool viewButton(int button);
    bool sortList(const QString& field);
    bool sortWorked(const QString& field);

    RegisterSql listSql(const QString& view) const;
    // The worked grid for a view, or for the selected key when view is "Key".
    RegisterSql workedSql(const QString& view) const;

    QString listCountLine(const QString& view, int count) const;
    QString workedCountLine(const QString& view, int count) const;

private:
    QString slotCondition(QVariantList& binds) const;
    QString order(const QString& keys, const QStringList& columns) const;
    const RegisterWindowKind* kind_;
};

// The UPF file of the IOTA membership program: one line per slot shown,
// reference with its dash, two blanks, callsign, two blanks, CR LF, then an
// empty line. Returns the number of lines written; raises QvError when the
// file cannot be written (nothing is left half-written under its name).
struct UpfSlot {
    QString reference;
    QString callsign;
};
int writeUpf(const QString& path, const QVector<UpfSlot>& slots);

// "EU005" as the grids show it: "EU-005".
QString iotaDashForm(const QString& reference);

} // namespace qv
