#pragma once
// Typing into the grid of a dealer price-list editor as a person does, and statements of another
// workstation on a connection of its own.
#include "DealerPartsEditor.h"
#include "TestDatabase.h"
#include "db/Sql.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace dealerparts {

// Types into a cell through the grid's own editor and ends the edit.
inline void typeInto(DealerPartsEditor& w, int row, int col, const QString& text)
{
    QTableView* grid = w.ssgPMparts;
    const QModelIndex index = grid->model()->index(row, col);
    // Editors closed before are gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit* edit = nullptr;
    if (col == DealerPartsModel::Mfr) {
        auto* combo = grid->findChild<QComboBox*>("sslMFR");
        QVERIFY(combo);
        edit = combo->lineEdit();
    } else {
        edit = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Moving on within the row ends the edit.
    grid->setCurrentIndex(grid->model()->index(row, col == 0 ? 1 : 0));
}

inline void leaveRow(DealerPartsEditor& w, int row)
{
    const int other = row == 0 ? 1 : 0;
    w.ssgPMparts->setCurrentIndex(w.ssgPMparts->model()->index(std::min(other, w.model()->rowCount() - 1), 0));
}

inline QString cell(DealerPartsEditor& w, int row, int col)
{
    return w.model()->index(row, col).data().toString();
}

// A statement of another workstation, on a connection of its own.
inline void elsewhere(const TestDatabase& test, const QString& sql, const QVariantList& params)
{
    {
        const QSqlDatabase other = test.open("other workstation");
        db::exec(other, db::sqlText(other, sql), params);
    }
    QSqlDatabase::database("other workstation").close();
    QSqlDatabase::removeDatabase("other workstation");
}

} // namespace dealerparts
