#pragma once

// The real frame of the running program with the award marks ticked, and what
// an operator does to its log: QSOs typed into the entry window and stored with
// END, a stored QSO chosen on the log page and deleted with the toolbar; the
// log and the registers read from their files with SQL.
#include "station/StationFixture.h"

#include "mainwindow/PageForm.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace qv::test {

class ProgramLogFixture : public StationFixture {
protected:
    void startWithMarks(std::initializer_list<const char*> marks)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(clickWindow(frame.get()));
        for (const char* mark : marks)
            if (!checked(mark))
                ASSERT_NO_FATAL_FAILURE(menu(mark));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k) { QTest::keyClick(focused(), Qt::Key(k)); }

    // A QSO typed box by box (the call with its look-up, Enter in Remarks: the
    // award questions, each answered Yes) and stored with END.
    struct Typed {
        QString call;
        const char* time;
        const char* band;
        const char* mode;
        const char* remarks;
        const char* qslIn;   // typed into the QSL-received box; empty: none
    };
    void store(const Typed& q)
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), q.call));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, q.time},
                                         {QsoField::Band, q.band},
                                         {QsoField::Mode, q.mode},
                                         {QsoField::ReportIn, "59"}}));
        if (*q.qslIn) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::QSLIn), QString::fromLatin1(q.qslIn)));
            ASSERT_TRUE(box(QsoField::QSLIn).startsWith(QString::fromLatin1(q.qslIn).toUpper()))
                << box(QsoField::QSLIn).toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Remarks), QString::fromLatin1(q.remarks)));
        key(Qt::Key_Return);
        const int before = rows();
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return rows() == before + 1; })) << "the QSO was not stored";
    }

    // The QSO's row on the log page, clicked: the entry window shows it.
    void chooseStored(const QString& call)
    {
        QTableView* grid = frame->pageForm()->PageGrid();
        QAbstractItemModel* m = grid->model();
        ASSERT_TRUE(waitFor([&] { return m->rowCount() == rows(); })) << m->rowCount() << " rows on the log page";
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == call)
                row = r;
        ASSERT_GE(row, 0) << call.toStdString();
        grid->scrollTo(m->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 0)).center());
        ASSERT_TRUE(waitFor([&] { return box(QsoField::Callsign) == call; })) << call.toStdString();
    }

    // The stored QSO deleted with the toolbar: answer to "YOU are about to
    // delete QSO --" (OK deletes, Cancel keeps it).
    void removeStored(const QString& call, QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        ASSERT_NO_FATAL_FAILURE(chooseStored(call));
        prompter->clear();
        prompter->answer(answer);
        ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        ASSERT_TRUE(told("YOU are about to delete QSO --")) << shown().toStdString();
        const int left = answer == QMessageBox::Ok ? 0 : 1;
        ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {call}) == left; }));
    }

    bool told(const char* part) const { return shown().contains(QLatin1String(part)); }
    QString shown() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out.join(QLatin1Char('|'));
    }

    // Rows of a register file, each as its values joined by blanks.
    QString registerRows(const char* file, const QString& sql) const
    {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char(' '));
        }
        return out.join(QLatin1Char('|'));
    }
};

} // namespace qv::test
