#pragma once

#include "studiodesk/data/connectionsettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

class QSqlQuery;

namespace sd::data {
class Database;
}

// The large databases the benchmarks read: a studio chain's million orders in 2,000
// folders, one of which holds 100,000 orders, on each engine. Made once into the build
// tree with bulk loads (one transaction on SQLite, COPY on PostgreSQL) and reused.
namespace sd::bench {

inline constexpr int kOrders = 1000000;
inline constexpr int kFolders = 2000;
inline constexpr int kFillOrders = 100000;
// An order number in the middle of the table, for lookups by number.
inline constexpr int kMiddleOrder = kOrders / 2 + 17;
// A partial child's name that about two orders in a thousand contain.
inline constexpr char16_t kPartialBabyName[] = u"施梓";

struct BenchDatabase {
    data::ConnectionSettings settings;
    // The folder with kFillOrders orders.
    int fillFolder = 0;
    // Ends in '/'; every second order of fillFolder (the even numbers) has its folder there.
    QString photoRoot;
};

// Where the databases and the PostgreSQL cluster live.
QString benchDataDir();

// Made on the first call (a few minutes per engine), found again afterwards. Throws
// std::runtime_error when it cannot be made.
const BenchDatabase &benchDatabase(data::Engine engine);

QString engineLabel(data::Engine engine); // "sqlite" / "postgresql"

// The data layer's connection to the bench database of `engine`, opened once.
data::Database &benchConnection(data::Engine engine);

// A connection to the same database through the same Qt driver with the same settings,
// and nothing of the data layer: what the limits are read with.
QSqlDatabase rawConnection(data::Engine engine);

// Closes every connection above and stops the PostgreSQL server: at the end of main, while
// the application object still exists.
void closeBenchData();

// The engine's bare read: runs `sql` forward-only, fetches every value of every row as
// the driver hands it out and converts nothing. `perRow` sees each row after its values
// were fetched. Gives the number of rows.
int bareRead(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {},
             const std::function<void(QSqlQuery &)> &perRow = {});

} // namespace sd::bench
