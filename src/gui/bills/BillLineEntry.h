#pragma once

#include "core/bills/BillProduct.h"

#include <QObject>
#include <functional>
#include <optional>

class QStandardItemModel;
class QWidget;

namespace kesvar {
class BillEditSession;
struct Session;
}

namespace kesvar::gui {

class BillLineDelegate;
class DataGrid;

// The bill window's line grid as a clerk types into it: the session's lines shown, cell edits
// handed to the session, and the keys. Enter and Tab visit the cells typed into (Enter passes over
// what the program filled in or seldom needs: a weight that followed the count, the pricing
// basis, an empty remark), past the last line a new line begins in its code cell, a typed code
// fills its line or opens the picker with the text, typing into an empty grid begins the first line.
class BillLineEntry : public QObject
{
    Q_OBJECT
public:
    BillLineEntry(Session &session, BillEditSession &edit, QWidget *parent);

    DataGrid *grid() const { return m_grid; }
    // The product picker, started with what was typed (empty: all); the window's hook.
    std::function<QList<BillProduct>(const QString &typed)> pickProducts;
    // The partner whose remembered prices new lines take.
    std::function<QString()> partner;

    // Once the window is shown: the columns of the grid key "BillForm" and the cells' delegate.
    void setUp();
    // Shows the session's lines again, keeping the current line where it can.
    void refresh();
    void setEditable(bool editable);
    // The picker's products into the current line when it was begun empty, else after the last.
    void pickProductsIntoBill();
    // The session's index of the current line, -1 for none.
    int currentLine() const;
    // Keeps what is typed in an open cell editor (before a save or a whole-bill calculation).
    void commitTypedCell();
    void startNewLine(const QString &typed = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Move { Enter, Tab, Backtab };

    void selectLine(int line, const QString &field);
    void refreshLine(int row);
    void lineEdited(int row, const QString &field);
    void cellLeft(int row, const QString &field, const QString &typed, Move move);
    void codeEntered(int row, const QString &typed);
    void moveFrom(int row, const QString &field, Move move);
    bool changing() const;

    BillEditSession &m_edit;
    DataGrid *m_grid;
    QStandardItemModel *m_completions;
    BillLineDelegate *m_delegate = nullptr;
    std::optional<Move> m_tabMove; // the Tab that is closing a cell editor
};

} // namespace kesvar::gui
