#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/record.h"
#include "studiodesk/orders/ordereditrecord.h"

#include <QStringList>

// Saving a change of an order that was read a while ago, while another workstation may
// have changed it meanwhile. The UPDATE only writes the columns this change sets, and only
// while they still hold what was read (data::Database::post); here a refusal becomes an
// outcome the window shows, with what the other workstation wrote, instead of an error.
namespace sd::orders {

// What became of a change of an order.
struct OrderPost {
    enum class Outcome {
        Saved,    // written; `row` is the order as stored
        Conflict, // nothing written: another workstation changed some of the same columns;
                  // `row` is the order as it is stored now
        Deleted,  // nothing written: another workstation deleted the order; `row` is empty
    };
    Outcome outcome = Outcome::Saved;
    data::Record row;
    // Conflict: the columns of the change that the other workstation changed to another
    // value, in the order of the change. Empty only when the other workstation kept
    // changing the same columns while the change was tried again.
    QStringList conflicts;
};

// Posts `change`, a change of a t_orders row as it was read (`change.original()`); a
// change without changes writes nothing and reads the order as it is now. When the post is
// refused the order is read again: gone, it is Deleted; changed elsewhere only
// in columns this change leaves alone, or in the same columns to the very values this
// change sets, the change is posted again over the row as read now (the other
// workstation's changes stay); otherwise it is a Conflict. Any other database error
// (a text too long, a lost connection) is thrown as before.
OrderPost postOrderChange(data::Database &db, const data::EditRow &change);

// The save of the order editor's record against the order it was read from. After a
// conflict the row read afresh becomes the one the next save compares with, so that
// saving again writes what the editor then holds over the other workstation's row.
class OrderSave final {
public:
    // `order` is the order as read when the editor opened (sp_order_select_id).
    OrderSave(data::Database &db, data::Record order);

    // The order the next save compares with: as read, as last stored, or as read afresh
    // after a conflict.
    const data::Record &base() const { return m_base; }
    bool deleted() const { return m_deleted; }

    struct Result {
        OrderPost::Outcome outcome = OrderPost::Outcome::Saved;
        // As OrderPost: stored, or read afresh, or empty.
        data::Record row;
        // Conflict: the columns this editor and the other workstation both changed, to
        // different values.
        QStringList conflicts;
        // Conflict: the columns only the other workstation changed.
        QStringList theirChanges;
        // Conflict: the order as stored now, as the editor shows it.
        OrderEditRecord theirs;
        // Conflict: `theirs` with every column this editor changed as this editor has it:
        // what the editor holds from now on. Saved again unchanged, it writes this editor's
        // changes and leaves the other workstation's own changes as they are.
        OrderEditRecord merged;
    };

    // Writes the columns in which `record` differs from base(). An order deleted
    // elsewhere stays Deleted: nothing is written, whatever the record holds.
    Result save(const OrderEditRecord &record);

private:
    data::Database &m_db;
    data::Record m_base;
    bool m_deleted = false;
};

// What the windows say when a save meets another workstation's change.
QString saveConflictCaption();
// `both`: the captions of the fields both workstations changed, whose other values the
// window shows beside them and offers to take (takeTheirsCaption()); `theirsOnly`: those
// of the fields only the other workstation changed, which the window now shows.
QString saveConflictMessage(const QStringList &both, const QStringList &theirsOnly);
QString takeTheirsCaption();
// The note beside a field: the other workstation's value of it.
QString theirNoteText(const QString &value);
QString orderDeletedCaption();
QString orderDeletedMessage();

} // namespace sd::orders
