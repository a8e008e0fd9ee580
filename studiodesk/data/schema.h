#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace sd::data {

enum class ColumnType { Identity, Key, Integer, Text, Money, Date };

// How a column's default is given when a row is inserted without it.
enum class ColumnDefault { None, Zero, Now, NewOrderStatus };

struct Column {
    QString name;
    ColumnType type = ColumnType::Integer;
    int width = 0;   // GBK bytes, for Text
    QString caption; // what the lists and the editor call it; the name when empty
    ColumnDefault defaultValue = ColumnDefault::None;

    QString label() const { return caption.isEmpty() ? name : caption; }
};

struct Table {
    QString name;
    QList<Column> columns;

    // Column names are matched without regard to case.
    const Column *column(QStringView columnName) const;
    bool hasIdentity() const;
};

// The code a new order starts with: before the shooting stage.
inline constexpr int kNewOrderStatus = 10;
// Every new order is filed here.
inline constexpr int kNewOrderFolder = 31;
// Widened from 50 so that a password hash fits.
inline constexpr int kPasswordWidth = 128;

const Table &ordersTable();
const Table &folderTable();
const Table &staffTable();
const Table &subOrdersTable();
const Table &unitTable();
const Table &sourceTable();
const Table &statusTable();

// All tables, in the order they are created.
QList<const Table *> allTables();
const Table *tableByName(QStringView name);

} // namespace sd::data
