#pragma once

#include "studiodesk/data/connectionsettings.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <string>
#include <string_view>

// The least a read of rows can cost: the engine's own C API on a connection of its own,
// nothing of Qt or of the data layer in between. What the figures of the benchmarks are
// measured beside.
namespace sd::bench {

// One row as the engine hands it out, its values in the engine's text form.
class FloorRow {
public:
    virtual int columns() const = 0;
    // Valid until the next row; empty for NULL.
    virtual std::string_view text(int column) const = 0;

protected:
    ~FloorRow() = default;
};

// SQLite: sqlite3_prepare_v2, then sqlite3_step with every column of every row read by
// its stored type (sqlite3_column_int64/double/text/blob). PostgreSQL: PQsendQueryParams
// with the parameters as text and PQsetSingleRowMode, every value of every row taken with
// PQgetvalue and PQgetlength. `sql` is written with '?' placeholders, as the data layer
// writes it. `perRow` sees each row after its values were read. Gives the number of rows;
// throws std::runtime_error with the engine's message.
int floorRead(data::Engine engine, const QString &sql, const QVariantList &params = {},
              const std::function<void(const FloorRow &)> &perRow = {});

// The floor's code as the table names it: "sqlite3_step" or "PQsetSingleRowMode".
std::string floorCode(data::Engine engine);

// Closes the connections floorRead opened (before the PostgreSQL server stops).
void closeFloorConnections();

} // namespace sd::bench
