#pragma once

#include "common/gbk.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/rowbatch.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/orders/ordercolumns.h"
#include "studiodesk/orders/photopath.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace sd::orders {

// The sixteen texts of a list line in one block of memory: their lengths first, then
// their characters, with no header or terminator per text. A list of a hundred thousand
// orders then holds one allocation per line instead of one per cell, and the texts take
// little more memory than their characters. A text is cut at kMaxText characters, far
// beyond what a cell shows.
class RowTexts final {
public:
    static constexpr qsizetype kMaxText = 0xFFFF;

    // One cell as two pieces laid end to end (a date and its time, say).
    struct Cell {
        QStringView head;
        QStringView tail;
    };

    RowTexts() = default;
    RowTexts(const RowTexts &other);
    RowTexts(RowTexts &&other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    RowTexts &operator=(const RowTexts &other);
    RowTexts &operator=(RowTexts &&other) noexcept;
    ~RowTexts();

    QStringView view(std::size_t column) const;
    QString at(std::size_t column) const { return view(column).toString(); }
    QString operator[](std::size_t column) const { return at(column); }
    bool isEmpty(std::size_t column) const { return size(column) == 0; }
    // The characters of all sixteen texts.
    qsizetype characters() const;

    void assign(const std::array<Cell, kOrderColumnCount> &cells);
    void set(std::size_t column, QStringView text);

    class const_iterator final {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = const QString *;
        using reference = QString;
        const_iterator(const RowTexts *texts, std::size_t column) : m_texts(texts), m_column(column) {}
        QString operator*() const { return m_texts->at(m_column); }
        const_iterator &operator++()
        {
            ++m_column;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_column;
            return before;
        }
        bool operator==(const const_iterator &o) const { return m_column == o.m_column; }
        bool operator!=(const const_iterator &o) const { return m_column != o.m_column; }

    private:
        const RowTexts *m_texts;
        std::size_t m_column;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, kOrderColumnCount}; }

private:
    // The length of one text (checks the column's bounds).
    qsizetype size(std::size_t column) const;
    const char16_t *chars() const;
    std::size_t blockBytes() const;

    // Null when every text is empty. Its first byte says how the lengths are kept: one
    // byte each when every text is shorter than 256 characters (almost every row), two
    // bytes each otherwise; the characters follow at an even offset.
    unsigned char *m_block = nullptr;
};

// One line of an order list: a copy of the order as it was read, already in the form
// it is shown in, so that painting converts nothing.
struct OrderRow {
    // The caption and the datum every command finds the order by.
    int dwid = 0;
    // Column 7, and what the row's colour follows.
    int stageDays = 0;
    // An index into the main window's image list (paymentIcon).
    int icon = stages::kIconUnpaid;
    RowTexts texts;

    // The GBK sort key of a text column (columns 0 and 7 sort by dwid and stageDays).
    // Made from the text the first time it is asked for and kept: a fill then does not
    // pay for keys of columns nobody sorts by, and a sort still never converts inside a
    // comparison, since sortPositions asks for every key of its column first. Empty
    // texts, the photo column and a designer known to the staff names need no making.
    const gbk::SortKey &sortKey(int column);
    // Sets a key that is already at hand (shared, so it costs no conversion).
    void setSortKey(int column, const gbk::SortKey &key);
    // The designer's key, one of the staff names' keys (kept for the program's life, see
    // StaffNames), so the row holds only where it is.
    void setDesignerKey(const gbk::SortKey *key) { m_designerKey = key; }
    // Whether sortKey(column) can answer without converting the text.
    bool hasSortKey(int column) const;
    // The key sortKey(column) gives, without keeping one it had to make.
    gbk::SortKey keyOf(int column) const;

private:
    const gbk::SortKey *madeKey(int column) const;

    // The keys made so far, by column; nothing at all until a sort asks for one, since
    // most rows of a list are never sorted by more than the column shown sorted.
    class MadeKeys final {
    public:
        using List = std::vector<std::pair<int, gbk::SortKey>>;
        MadeKeys() = default;
        MadeKeys(const MadeKeys &other) : m_list(other.m_list ? std::make_unique<List>(*other.m_list) : nullptr) {}
        MadeKeys(MadeKeys &&) noexcept = default;
        MadeKeys &operator=(const MadeKeys &other)
        {
            if (this != &other)
                m_list = other.m_list ? std::make_unique<List>(*other.m_list) : nullptr;
            return *this;
        }
        MadeKeys &operator=(MadeKeys &&) noexcept = default;
        ~MadeKeys() = default;

        const List *list() const { return m_list.get(); }
        List &list()
        {
            if (!m_list)
                m_list = std::make_unique<List>();
            return *m_list;
        }

    private:
        std::unique_ptr<List> m_list;
    };

    const gbk::SortKey *m_designerKey = nullptr;
    MadeKeys m_keys;
};

// The staff names the designer column shows, read once for a whole fill rather than
// once per row. Names are kept cut to the column's 20 bytes.
class StaffNames final {
public:
    StaffNames() = default;
    // Rows of t_staff (dwid, name).
    explicit StaffNames(const data::RecordList &staff);
    static StaffNames load(data::Database &db);

    bool contains(int dwid) const { return m_entries->contains(dwid); }
    // Empty text when no staff row has that number.
    const QString &name(int dwid) const;
    const gbk::SortKey &key(int dwid) const;
    // The same key, kept for the program's life (the keys of every name are made once and
    // freed only at its end: a studio has few staff names, and rows point at them); null
    // when no staff row has that number.
    const gbk::SortKey *keptKey(int dwid) const;

private:
    struct Entry {
        QString name;
        const gbk::SortKey *key = nullptr;
    };
    // Shared, never changed once made.
    std::shared_ptr<const QHash<int, Entry>> m_entries = std::make_shared<const QHash<int, Entry>>();
};

// The text a value read from the database is shown as: NULL as empty text, a date as
// the locale's short date followed by its short time when that is not midnight, a
// number in decimal.
QString valueText(const QVariant &value, const QLocale &locale = QLocale());

// Makes the rows of the lists from orders as sp_order_select returns them. It keeps what
// many rows share: the staff names, the server clock the day counts are taken against,
// the locale's date texts and the positions of the columns in the result.
class OrderRowBuilder final {
    // What one thread making rows keeps from row to row: the column positions of the
    // result, the date texts made so far, the pieces of the row in hand.
    struct Scratch;

public:
    // `serverNow` is the clock daysInStage counts to (AppState.serverNow in the program).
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

    // Rows made while the rest of a piece is still being read: each batch handed to add()
    // is made at once by one of a few threads of the stream's own; finish() gives the rows
    // of them all in the order they were added. The builder serves nothing else while a
    // stream is open.
    class Stream final {
    public:
        // `keepRecords`: finish() can give the batches' records too.
        Stream(OrderRowBuilder &builder, bool keepRecords);
        // Waits for the batches under way and drops what was not finished.
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;

        void add(data::RowBatch orders);
        // Every batch's rows, made; `records`, when given, gets their records. Throws the
        // first failure of a batch.
        std::vector<OrderRow> finish(data::RecordList *records = nullptr);

    private:
        struct Part;
        void work(Scratch &scratch);
        // The next part nobody makes yet, or null; `wait`: until one comes or the stream closes.
        Part *takePart(bool wait);
        void make(Scratch &scratch, Part &part) const;
        void close();

        OrderRowBuilder &m_builder;
        const bool m_keepRecords;
        const std::optional<QString> m_root;
        std::deque<Part> m_parts;
        std::size_t m_taken = 0;
        bool m_closed = false;
        std::mutex m_guard;
        std::condition_variable m_added;
        std::vector<std::thread> m_workers;
    };

private:
    struct Layout;
    void make(Scratch &scratch, OrderRow &row, const data::Record &order, const std::optional<QString> &root) const;
    static const Layout &layoutFor(Scratch &scratch, const data::Record &order);
    void setDateCell(Scratch &scratch, RowTexts::Cell &cell, QString &spare, const QVariant &value) const;
    // Runs `work(scratch, t)` for t = 0 .. threads-1, the first on this thread, the others on
    // threads of their own, each with a scratch of its own; rethrows the first failure.
    void onThreads(unsigned threads, const std::function<void(Scratch &, unsigned)> &work);

    StaffNames m_staff;
    QDateTime m_serverNow;
    DirectoryProbe m_probe;
    QLocale m_locale;
    std::unique_ptr<Scratch> m_scratch;
    // The other threads' scratches, kept from one build to the next: the date texts made
    // for one piece of a list serve the next.
    std::vector<std::unique_ptr<Scratch>> m_threadScratch;
};

} // namespace sd::orders
