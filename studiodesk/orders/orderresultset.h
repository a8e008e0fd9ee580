#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"
#include "studiodesk/orders/milestones.h"
#include "studiodesk/orders/ordercolumns.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sd::orders {

// The main window's order result set (TheOrderSP): the rows of the last fetch of
// sp_order_select, its current row, and the folder parameter, which stays NULL until
// the first folder fill and then keeps the folder of the last one.
class OrderResultSet final {
public:
    explicit OrderResultSet(data::Database &db) : m_db(db) {}

    data::Database &database() const { return m_db; }

    // Fetches one order and makes it the current one; false (and no current order) when
    // it no longer exists. The folder parameter stays as it is.
    bool openOrderById(int dwid);

    bool hasCurrent() const { return m_current >= 0; }
    // The current order; an empty Record when there is none.
    const data::Record &current() const;
    const data::RecordList &rows() const { return m_rows; }

    // Posts `row`, a change of the current order or a new order, and makes the row as
    // stored the current one: it replaces the current row, or a new order is added after
    // the rows held. Database errors are not caught; the rows then stay as they were.
    const data::Record &post(const data::EditRow &row);
    // `order`, the current order as another reader just had it from the database (the
    // editor's own save, or its reading after another workstation's change), replaces the
    // current row; without a current row it becomes the only one.
    void replaceCurrent(data::Record order);

    // NULL (nullopt) until the first folder fill.
    std::optional<int> folder() const { return m_folder; }

    // The call list's next `limit` orders from `reader`; gives their milestones.
    QList<Milestone> fetchCallList(CallListReader &reader, int limit);
    // A fill that reads its rows itself (a screen at a time): sets the folder parameter
    // and leaves no rows and no current row.
    void beginFill(int folderParam);

    void close();

private:
    const data::RecordList &hold(data::RecordList rows);

    data::Database &m_db;
    data::RecordList m_rows;
    int m_current = -1;
    std::optional<int> m_folder;
};

// A folder of the tree as the order lists need it.
struct FolderRef {
    int type = 0;
    int dwid = 0;
    QString remark;
};

// Folder types whose orders a fill lists.
inline constexpr int kFixedNodeType = 6;
inline constexpr int kFolderType = 10;
inline constexpr int kFolderType30 = 30;

// A piece of the rows of a fill, with their cells of the extra columns.
struct FillPiece {
    data::RecordList rows;
    std::vector<std::vector<ExtraCell>> extra;
};

// The rows of a fill that follow its first screen, read a piece at a time.
class PendingRows {
public:
    virtual ~PendingRows() = default;
    // The next piece; empty only at the end.
    virtual FillPiece next() = 0;
    // The next piece as read, handed to `part` a stretch at a time as it comes (the rows of
    // one stretch can then be made while the next is read); false, and nothing read, when
    // the rows come made, through next().
    virtual bool nextInParts(const std::function<void(data::RowBatch)> &part)
    {
        (void)part;
        return false;
    }
    virtual bool atEnd() const = 0;
};

// What selecting a tree node shows in the right-hand pane.
struct FolderFill {
    // The note above the lists; empty for a node without a folder.
    QString remark;
    // The orders to list, in the order to list them.
    data::RecordList rows;
    // False: the node is no listable folder; the status bar keeps its text.
    bool listed = false;
    int count = 0;
    // The columns after the sixteen; none but for the call list.
    ExtraColumns extra;
    // Exact sums over the listed orders.
    Money jiageSum;
    Money incomeSum;
    QString countText; // "总共记录数%d条", for status panel 0
    QString sumsText;  // the two sums, for status panel 1
    // The rows after these, for a list long enough to come a screen at a time; null when
    // `rows` are all.
    std::unique_ptr<PendingRows> more;
    // The count, and the sums, are the whole list's as the database counted them; else
    // they cover `rows` only and grow with the rows to come.
    bool countComplete = false;
    bool sumsComplete = false;

    // Counts `piece`'s orders into the count (unless complete), the sums (unless complete)
    // and their texts.
    void add(const data::RecordList &piece);
};

// The rows a list shows before the rest: more than any screen holds.
inline constexpr int kFirstScreenRows = 120;
inline constexpr int kCallListFirstRows = kFirstScreenRows;

// The rows of one statement or of several in turn (the two halves of a fixed node), read
// through row cursors, each opened when the one before has given its last row.
class CursorRows final : public PendingRows {
public:
    using Open = std::function<std::unique_ptr<data::RowCursor>()>;
    // Rows per piece: short enough that the window answers between two of them.
    static constexpr int kPieceRows = 3000;
    // Rows of a stretch handed on while the rest of a piece is read.
    static constexpr int kPartRows = 100;

    explicit CursorRows(std::vector<Open> statements);

    // Up to `limit` rows, from the statement reached.
    data::RecordList take(int limit);
    // The same, the rows' values left as read (see RowBatch).
    data::RowBatch takeBatch(int limit);
    FillPiece next() override { return {take(kPieceRows), {}}; }
    bool nextInParts(const std::function<void(data::RowBatch)> &part) override;
    bool atEnd() const override;

private:
    std::vector<Open> m_statements;
    std::size_t m_next = 0;
    std::unique_ptr<data::RowCursor> m_cursor;
};

QString orderCountText(int count);
QString orderSumsText(Money jiage, Money income);

// The call list's two columns: the milestone sorting in the order a child reaches them,
// its date as the day.
ExtraColumns callListColumns(const QList<Milestone> &milestones);

// The call list after its first rows: pieces of whole milestone days, as many days as
// keep a piece short (a piece that came quickly makes the next span longer).
class CallListRows final : public PendingRows {
public:
    explicit CallListRows(std::unique_ptr<CallListReader> reader) : m_reader(std::move(reader)) {}

    FillPiece next() override;
    bool atEnd() const override { return m_reader->atEnd(); }

private:
    std::unique_ptr<CallListReader> m_reader;
    int m_span = 1;
};

// The rows of a tree node: for the call list its first orders as of the server's today for
// sd::appConfig().birthday_days, with the milestone and its date, and the rest in `more`;
// for another fixed top
// node (type 6) the rows of mode 1 followed by those of mode 2; for a folder (type 10 or
// 30) its orders; for anything else nothing.
// `folder` is nullopt for a node that carries no folder.
FolderFill fillFolderList(OrderResultSet &orders, const std::optional<FolderRef> &folder);

} // namespace sd::orders
