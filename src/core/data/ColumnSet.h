#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace kesvar {

// What the values of a column are: how the command line writes them (JSON numbers or text) and how
// a grid compares them.
enum class ValueType { Text, Number, Date, Boolean };

// The number format class of a figure, as T_FieldShow.DotSize stores it: its decimals come from the
// options (DotPrice, DotNum, DotMon).
enum class DecimalClass { None = 0, Price = 1, Quantity = 2, Amount = 3 };

// One column of a report or list, declared once. Its key is the column's one spelling: the rows'
// column name, the grid's field, the command line's column name.
struct ColumnSpec
{
    QString key;
    ValueType type = ValueType::Text;
    DecimalClass decimals = DecimalClass::None;
    QString title;       // default grid title; "upper|lower" for a two-level title
    int width = 80;      // default grid width, as T_FieldShow.Width stores it
    bool sum = false;    // the grid's footer shows the column's sum
    bool hidden = false; // the default grid has the column but does not show it
    bool button = false; // the grid's cell offers an ellipsis button (a picker)
    QString pickList;    // the grid's cell offers a pick list read from this source (completes
                         // "select * from "); empty for none
    QString formerTitle; // the title an earlier default gave, renamed in stored grids

    // The usual kinds; `key` is ASCII, `title` UTF-8.
    static ColumnSpec text(const char *key, const char *title, int width)
    {
        return make(key, ValueType::Text, DecimalClass::None, title, width);
    }
    static ColumnSpec date(const char *key, const char *title, int width)
    {
        return make(key, ValueType::Date, DecimalClass::None, title, width);
    }
    static ColumnSpec boolean(const char *key, const char *title, int width)
    {
        return make(key, ValueType::Boolean, DecimalClass::None, title, width);
    }
    static ColumnSpec figure(const char *key, DecimalClass decimals, const char *title, int width)
    {
        return make(key, ValueType::Number, decimals, title, width);
    }
    // A figure whose column sum the grid's footer shows.
    static ColumnSpec summed(const char *key, DecimalClass decimals, const char *title, int width)
    {
        ColumnSpec spec = figure(key, decimals, title, width);
        spec.sum = true;
        return spec;
    }
    ColumnSpec hiddenByDefault() const
    {
        ColumnSpec spec = *this;
        spec.hidden = true;
        return spec;
    }
    ColumnSpec withButton() const
    {
        ColumnSpec spec = *this;
        spec.button = true;
        return spec;
    }
    ColumnSpec withPickList(const char *source) const
    {
        ColumnSpec spec = *this;
        spec.pickList = QString::fromUtf8(source);
        return spec;
    }
    ColumnSpec formerlyTitled(const char *former) const
    {
        ColumnSpec spec = *this;
        spec.formerTitle = QString::fromUtf8(former);
        return spec;
    }

private:
    static ColumnSpec make(const char *key, ValueType type, DecimalClass decimals, const char *title, int width)
    {
        ColumnSpec spec;
        spec.key = QString::fromLatin1(key);
        spec.type = type;
        spec.decimals = decimals;
        spec.title = QString::fromUtf8(title);
        spec.width = width;
        return spec;
    }
};

class ColumnSet;

// A declared column: its place in the rows of its report and its declaration. Rows are built and
// read through it, never by a bare position or a second spelling of the key.
class Column
{
public:
    Column() = default;

    int index() const { return m_index; }
    const ColumnSet *owner() const { return m_owner; }
    const ColumnSpec &spec() const;
    const QString &key() const { return spec().key; }
    bool isValid() const { return m_owner != nullptr; }

private:
    friend class ColumnSet;
    Column(const ColumnSet *owner, int index) : m_owner(owner), m_index(index) {}

    const ColumnSet *m_owner = nullptr;
    int m_index = -1;
};

// The columns of one report or list, in the order of its rows, with the grid key of the window that
// shows them. A report declares its columns by deriving from it, one member per column, so that the
// members' order is the rows' order:
//
//     struct AlarmColumns : ColumnSet
//     {
//         AlarmColumns() : ColumnSet("depotwarn") {}
//         const Column goodscode = add(ColumnSpec::text("goodscode", "钢材编码", 90));
//         const Column depotnum = add(ColumnSpec::summed("depotnum", DecimalClass::Quantity, "库存数量", 80));
//     };
//
// and is reached as `declared<AlarmColumns>()`, one instance for the life of the program. The grid's
// default rows (T_FieldShow) come from the declaration, in gridOrder().
// A set may also be built at run time (columns that depend on the data, such as one group per
// warehouse): ColumnSet is then used as it is, through add().
class ColumnSet
{
public:
    explicit ColumnSet(QString gridKey = {}) : m_gridKey(std::move(gridKey)) {}
    ColumnSet(const ColumnSet &) = delete; // columns refer to their set
    ColumnSet &operator=(const ColumnSet &) = delete;
    virtual ~ColumnSet() = default;

    // The T_FieldShow key of the grid that shows the rows; empty when no stored grid does.
    const QString &gridKey() const { return m_gridKey; }

    int size() const { return int(m_specs.size()); }
    Column column(int index) const { return Column(this, index); }
    const ColumnSpec &spec(int index) const { return m_specs.at(index); }
    const QString &key(int index) const { return m_specs.at(index).key; }
    // Every key, in the rows' order: the names of the rows' columns.
    QStringList keys() const;
    // The column of a key, compared exactly; an invalid column when there is none.
    Column find(const QString &key) const;

    // The columns of the default grid, left to right: those given to setGridOrder(), else every
    // column in the rows' order.
    QList<Column> gridOrder() const;

    // Adds a column at the end of the rows; returns it. A declaration calls it once per member.
    Column add(ColumnSpec spec);

protected:
    // The default grid's order, when it differs from the rows' order; columns left out have no row
    // in the grid (they serve the window, not the user).
    void setGridOrder(std::initializer_list<Column> columns) { m_gridOrder = columns; }

private:
    QString m_gridKey;
    QList<ColumnSpec> m_specs;
    QList<Column> m_gridOrder;
};

// The one instance of a declaration.
template <typename Declaration>
const Declaration &declared()
{
    static const Declaration columns;
    return columns;
}

// One row in the making: values are set by column, the others stay empty.
class RowValues
{
public:
    explicit RowValues(const ColumnSet &columns) : m_values(columns.size()) {}

    QVariant &operator[](const Column &column) { return m_values[column.index()]; }
    RowValues &set(const Column &column, QVariant value)
    {
        m_values[column.index()] = std::move(value);
        return *this;
    }
    QVariantList take() { return std::move(m_values); }

private:
    QVariantList m_values;
};

} // namespace kesvar
