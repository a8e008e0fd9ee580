#pragma once

#include "common/gbk.h"
#include "data/database.h"
#include "data/record.h"
#include "data/stages.h"
#include "orders/ordercolumns.h"
#include "orders/photopath.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sd::orders {

// One line of an order list: a copy of the order as it was read, already in the form
// it is shown in, so that painting converts nothing.
struct OrderRow {
    // The caption and the datum every command finds the order by.
    int dwid = 0;
    // Column 7, and what the row's colour follows.
    int stageDays = 0;
    // An index into the main window's image list (PaymentIcon).
    int icon = stages::kIconUnpaid;
    std::array<QString, kOrderColumnCount> texts;

    // The GBK sort key of a text column (columns 0 and 7 sort by dwid and stageDays).
    // Made from the text the first time it is asked for and kept: a fill then does not
    // pay for keys of columns nobody sorts by, and a sort still never converts inside a
    // comparison, since sortPositions asks for every key of its column first.
    const gbk::SortKey &sortKey(int column)
    {
        const auto c = static_cast<std::size_t>(column);
        const std::uint32_t bit = 1u << c;
        if ((keyed & bit) == 0) {
            keys.at(c) = gbk::SortKey(texts.at(c));
            keyed |= bit;
        }
        return keys.at(c);
    }
    // Sets a key that is already at hand (shared, so it costs no conversion).
    void setSortKey(int column, const gbk::SortKey &key)
    {
        keys.at(static_cast<std::size_t>(column)) = key;
        keyed |= 1u << static_cast<std::size_t>(column);
    }
    bool hasSortKey(int column) const { return (keyed & (1u << static_cast<std::size_t>(column))) != 0; }

private:
    std::array<gbk::SortKey, kOrderColumnCount> keys;
    std::uint32_t keyed = 0; // bit c: keys[c] is made
};

// The staff names the designer column shows, read once for a whole fill rather than
// once per row. Names are kept cut to the column's 20 bytes.
class StaffNames final {
public:
    StaffNames() = default;
    // Rows of t_staff (dwid, name).
    explicit StaffNames(const data::RecordList &staff);
    static StaffNames load(data::Database &db);

    bool contains(int dwid) const { return m_entries.contains(dwid); }
    // Empty text when no staff row has that number.
    const QString &name(int dwid) const;
    const gbk::SortKey &key(int dwid) const;

private:
    struct Entry {
        QString name;
        gbk::SortKey key;
    };
    QHash<int, Entry> m_entries;
};

// The text a value read from the database is shown as: NULL as empty text, a date as
// the locale's short date followed by its short time when that is not midnight, a
// number in decimal.
QString valueText(const QVariant &value, const QLocale &locale = QLocale());

// Makes the rows of the lists from orders as sp_order_select returns them. It keeps what
// many rows share: the staff names, the server clock the day counts are taken against,
// the locale's date texts and the positions of the columns in the result.
class OrderRowBuilder final {
public:
    // `serverNow` is the clock StageDays counts to (AppState.serverNow in the program).
    // The locale in force now (QLocale()) formats the dates.
    OrderRowBuilder(StaffNames staff, QDateTime serverNow, DirectoryProbe probe = diskDirectoryProbe());
    ~OrderRowBuilder();
    OrderRowBuilder(const OrderRowBuilder &) = delete;
    OrderRowBuilder &operator=(const OrderRowBuilder &) = delete;

    void setStaff(StaffNames staff);
    const StaffNames &staff() const { return m_staff; }
    const QDateTime &serverNow() const { return m_serverNow; }

    // The photo root is taken from sd::appConfig() on every call (and closed with its
    // separator there, see photoRoot). Throws DatabaseError(Schema) when a column the
    // row needs is missing from the order.
    OrderRow build(const data::Record &order);
    std::vector<OrderRow> build(const data::RecordList &orders);

private:
    struct Layout;
    OrderRow make(const data::Record &order, const std::optional<QString> &root);
    const Layout &layoutFor(const data::Record &order);
    void setDateText(OrderRow &row, int column, const QVariant &value);

    StaffNames m_staff;
    QDateTime m_serverNow;
    DirectoryProbe m_probe;
    QLocale m_locale;
    std::unique_ptr<Layout> m_layout;
    // Short dates by Julian day and short times by minute of the day: a list of many
    // orders repeats few of them, and QLocale formats slowly.
    QHash<qint64, QString> m_dayTexts;
    std::array<QString, 24 * 60> m_minuteTexts;
};

} // namespace sd::orders
