/*
 * Builds the WAB entry frame as a grid of six labelled boxes for one register row, an EDIT and an
 * ADD button sharing one grid cell, and a books grid loaded by SQL for the station named in the
 * callsign box. showRow fills the boxes, shows EDIT and loads that station's books, while addMode
 * empties the boxes and shows ADD instead. GetBooks opens the database at the path last passed to
 * setRegister. A book typed into the grid gets its callsign cell filled from the callsign box, and
 * a typed new row is submitted once the edit has finished.
 */
#include "awards/windows/WabEntryFrame.h"

#include "awards/AwardGridModel.h"
#include "awards/updates/ReferenceTags.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace qv {

WabEntryFrame::WabEntryFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(this);
    const char* captions[6] = {"Area", "Callsign", "Country/County", "Authority", "Date", "Band"};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        // The frame filters each box's keys so that Return or Enter moves to the next box instead
        // of reaching the line edit.
        text_[i]->installEventFilter(this);
        grid->addWidget(label, i, 0);
        grid->addWidget(text_[i], i, 1);
        // Area, callsign, county and date are written in capitals as typed.
        if (i == 0 || i == 1 || i == 2 || i == 4)
            connect(text_[i], &QLineEdit::textEdited, this, [box = text_[i]](const QString& t) {
                // Text already in capitals is left alone, so the box is rewritten only when
                // lower-case letters were typed; textEdited is not sent for setText, so the
                // rewrite cannot loop.
                if (t == t.toUpper())
                    return;
                // setText puts the cursor at the end, so the place is kept: typing "a" into "AB|C"
                // gives "ABaC" with the cursor at 3, rewritten to "ABAC" with the cursor back at
                // 3.
                const int at = box->cursorPosition();
                box->setText(t.toUpper());
                box->setCursorPosition(at);
            });
    }
    edit_ = new QPushButton(QStringLiteral("&EDIT"), this);
    edit_->setObjectName(QStringLiteral("Command1"));
    add_ = new QPushButton(QStringLiteral("&ADD"), this);
    add_->setObjectName(QStringLiteral("Command2"));
    // Both buttons sit in the same cell and only one is visible, so the edit and add modes swap
    // them rather than move them.
    add_->hide();
    grid->addWidget(edit_, 6, 1);
    grid->addWidget(add_, 6, 1);
    auto* booksLabel = new QLabel(QStringLiteral("Books"), this);
    booksLabel->setObjectName(QStringLiteral("Label7"));
    grid->addWidget(booksLabel, 7, 0, 1, 2);
    booksModel_ = new AwardGridModel(QStringLiteral("Books"), this);
    books_ = new QTableView(this);
    books_->setObjectName(QStringLiteral("DBGrid3"));
    books_->setModel(booksModel_);
    books_->setMinimumHeight(Twips::toPixels(1000));
    grid->addWidget(books_, 8, 0, 1, 2);
    grid->setRowStretch(8, 1);
    connect(edit_, &QPushButton::clicked, this, &WabEntryFrame::editClicked);
    connect(add_, &QPushButton::clicked, this, &WabEntryFrame::addClicked);

    // A book typed for the station in the boxes: kept under its stripcall
    // form, never without a callsign or a book.
    booksModel_->setCellCheck([this](int col, const QString& t, const QVariant& old) -> QVariant {
        const QString call = text_[1]->text().trimmed();
        if (call.isEmpty())
            return old;
        if (booksModel_->fieldNames().value(col).compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0)
            return stripcall(StripSuffix(call.toUpper()));
        return t.trimmed().isEmpty() ? old : QVariant(t.trimmed());
    });
    connect(booksModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& at) { bookTyped(at); });
}

void WabEntryFrame::setRegister(const QString& path)
{
    path_ = path;
}

WabEntry WabEntryFrame::entry() const
{
    return {text_[0]->text(), text_[1]->text(), text_[2]->text(), text_[3]->text(), text_[4]->text(), text_[5]->text()};
}

void WabEntryFrame::ClearText()
{
    for (QLineEdit* t : text_)
        t->clear();
}

void WabEntryFrame::showRow(const QMap<QString, QString>& row)
{
    ClearText();
    edit_->show();
    add_->hide();
    const char* fields[6] = {"Area", "Callsign", "Country", "Authority", "Date", "Band"};
    for (int i = 0; i < 6; ++i)
        text_[i]->setText(row.value(QString::fromLatin1(fields[i])));
    // The books are looked up without the portable suffix, as GetBooks expects.
    GetBooks(StripSuffix(text_[1]->text().trimmed()));
}

void WabEntryFrame::addMode()
{
    ClearText();
    edit_->hide();
    add_->show();
    text_[0]->setFocus(Qt::OtherFocusReason);
}

void WabEntryFrame::GetBooks(const QString& callsign)
{
    ErrorTrap trap(QStringLiteral("frmWAB_GetBooks"));
    trap.run([&] {
        const GridSql s = WabRegisterLogic::booksSql(callsign);
        booksModel_->load(Database::open(path_), s.text, s.binds);
        // The new-row line is turned on after each load; bookTyped later asks isNewRowLine to
        // decide whether a typed row must be submitted.
        booksModel_->setNewRowLine(true);
    });
    // The layout stands also when the query failed.
    books_->setColumnHidden(0, true);
    books_->setColumnWidth(1, Twips::toPixels(1000));
}

void WabEntryFrame::bookTyped(const QModelIndex& at)
{
    // The call is made only for a cell in the Book column of a model that has a Callsign column;
    // an edit to any other column is ignored.
    const int callCol = booksModel_->fieldIndex(QStringLiteral("Callsign"));
    const int bookCol = booksModel_->fieldIndex(QStringLiteral("Book"));
    if (callCol < 0 || at.column() != bookCol)
        return;
    const QString call = stripcall(StripSuffix(text_[1]->text().trimmed().toUpper()));
    const QModelIndex callCell = booksModel_->index(at.row(), callCol);
    // The cell is written only when it differs. That write raises dataChanged again, but for the
    // Callsign column, so bookTyped returns at once on that second pass.
    if (booksModel_->data(callCell, Qt::EditRole).toString() != call)
        booksModel_->setData(callCell, call, Qt::EditRole);
    if (booksModel_->isNewRowLine(at.row()))
        QMetaObject::invokeMethod(this, [this] { booksModel_->submitNewRow(); }, Qt::QueuedConnection);
}

bool WabEntryFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves on, as Tab does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, so the line edit never sees the Enter.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace qv
