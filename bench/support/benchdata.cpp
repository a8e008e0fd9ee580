#include "bench/support/benchdata.h"

#include "bench/support/benchpg.h"
#include "bench/support/floorread.h"

#include "dbseed/demodata.h"
#include "dbseed/schemabuilder.h"
#include "dbseed/seeder.h"
#include "dbseed/templateloader.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/photopath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace sd::bench {

namespace {

using data::Engine;

// Part of every file and database name: a changed generator makes new ones instead of
// measuring against data of an older make. 2: the index of a photographer's shootings.
constexpr int kGeneratorVersion = 2;
constexpr int kChunk = 50000;
constexpr quint32 kSeed = 20061224;

QString versioned(const QString &stem)
{
    return stem + QStringLiteral("-v%1").arg(kGeneratorVersion);
}

QString pgDatabaseName()
{
    return QStringLiteral("sd_bench_v%1").arg(kGeneratorVersion);
}

void note(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Every t_orders column but the identity, in table order.
QList<const data::Column *> loadedColumns()
{
    QList<const data::Column *> out;
    for (const data::Column &c : data::ordersTable().columns) {
        if (c.type != data::ColumnType::Identity)
            out.append(&c);
    }
    return out;
}

struct Plan {
    dbseed::DemoContext context; // folders: every live folder but the fill folder
    int fillFolder = 0;
    int fillStatus = 0;
};

// The template, the demo staff and 2,000 folders: the template's eleven, one folder
// under the finished orders that takes the 100,000, the rest as branches below the
// template folders, every tenth a level deeper.
Plan prepare(data::Database &db)
{
    dbseed::Seeder seeder([](const QString &) {});
    dbseed::SeedOptions options;
    options.templatePath = QStringLiteral(SD_SOURCE_DIR "/dbseed/pebbledb.bak");
    seeder.populate(db, options);

    Plan plan;
    plan.context.now = db.serverNow();
    QList<QVariantMap> staff;
    for (const dbseed::DemoStaff &s : dbseed::demoStaff()) {
        staff.append({{QStringLiteral("dwid"), s.dwid},
                      {QStringLiteral("name"), s.name},
                      {QStringLiteral("passwd"), QString()},
                      {QStringLiteral("access"), 0},
                      {QStringLiteral("telephone"), s.telephone},
                      {QStringLiteral("account"), s.account}});
        if (s.role == QLatin1String("designer"))
            plan.context.designerIds.append(s.dwid);
        else if (s.role == QLatin1String("cameraman"))
            plan.context.cameramanIds.append(s.dwid);
        else
            plan.context.salesIds.append(s.dwid);
    }
    for (const data::Record &u : data::units(db))
        plan.context.unitIds.append(u.integer(u"dwid"));
    for (const data::Record &s : data::sources(db))
        plan.context.sourceIds.append(s.integer(u"dwid"));

    QList<dbseed::DemoFolder> templateFolders;
    int finished = 0;
    for (const data::Record &f :
         db.select(QStringLiteral("SELECT * FROM t_folder WHERE symbol = 0 ORDER BY dwid"), {}, &data::folderTable())) {
        templateFolders.append({f.integer(u"dwid"), f.integer(u"status")});
        if (f.integer(u"status") >= 60 && finished == 0)
            finished = f.integer(u"dwid");
    }
    if (templateFolders.isEmpty() || finished == 0)
        fail(QStringLiteral("the template has no folder for finished orders"));
    plan.context.folders = templateFolders;

    QList<QVariantMap> folders;
    const auto folder = [&](int dwid, int parent, int status, const QString &name) {
        folders.append({{QStringLiteral("dwid"), dwid},
                        {QStringLiteral("parent_dwid"), parent},
                        {QStringLiteral("folder_name"), name},
                        {QStringLiteral("remark"), QStringLiteral("%1的订单").arg(name)},
                        {QStringLiteral("type"), 10},
                        {QStringLiteral("status"), status},
                        {QStringLiteral("symbol"), 0},
                        {QStringLiteral("imageindex"), 4},
                        {QStringLiteral("selectedindex"), 5}});
    };
    plan.fillFolder = 1001;
    plan.fillStatus = 60;
    folder(plan.fillFolder, finished, plan.fillStatus, QStringLiteral("总店历年订单"));
    const int extra = kFolders - int(templateFolders.size()) - 1;
    for (int i = 0; i < extra; ++i) {
        const int dwid = plan.fillFolder + 1 + i;
        const dbseed::DemoFolder &parent = templateFolders.at(i % templateFolders.size());
        const bool deeper = i % 10 == 9;
        folder(dwid, deeper ? dwid - 1 : parent.dwid,
               deeper ? folders.last().value(QStringLiteral("status")).toInt() : parent.status,
               QStringLiteral("分店%1").arg(i + 1));
        plan.context.folders.append({dwid, folders.last().value(QStringLiteral("status")).toInt()});
    }
    db.beginTransaction();
    dbseed::insertRows(db, data::staffTable(), staff);
    dbseed::insertRows(db, data::folderTable(), folders);
    db.commit();
    dbseed::resetIdentities(db);
    return plan;
}

// The orders in loading order: first the fill folder's, then the others.
template<typename Sink> void generateOrders(const Plan &plan, Sink &&sink)
{
    QElapsedTimer timer;
    timer.start();
    dbseed::DemoContext fill = plan.context;
    fill.folders = {{plan.fillFolder, plan.fillStatus}};
    int made = 0;
    quint32 seed = kSeed;
    while (made < kOrders) {
        const bool filling = made < kFillOrders;
        const int count = std::min(kChunk, (filling ? kFillOrders : kOrders) - made);
        const QList<QVariantMap> orders = dbseed::generateDemoOrders(count, seed++, filling ? fill : plan.context);
        for (const QVariantMap &o : orders)
            sink(o);
        made += count;
        std::fprintf(stderr, "\r  %7d / %d orders, %.0f s", made, kOrders, double(timer.elapsed()) / 1000.0);
        std::fflush(stderr);
    }
    std::fprintf(stderr, "\n");
}

// ----- SQLite ---------------------------------------------------------------------------

void loadSqlite(const QString &path, const Plan &plan)
{
    const QString connection = QStringLiteral("bench-load");
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        raw.setDatabaseName(path);
        if (!raw.open())
            fail(raw.lastError().text());
        QSqlQuery q(raw);
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        const QList<const data::Column *> columns = loadedColumns();
        QStringList names;
        QStringList marks;
        for (const data::Column *c : columns) {
            names.append(c->name);
            marks.append(QStringLiteral("?"));
        }
        raw.transaction();
        if (!q.prepare(QStringLiteral("INSERT INTO t_orders (%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
            fail(q.lastError().text());
        const data::Dialect dialect(Engine::Sqlite);
        generateOrders(plan, [&](const QVariantMap &o) {
            for (int i = 0; i < columns.size(); ++i)
                q.bindValue(i, dialect.toSql(columns.at(i)->type, o.value(columns.at(i)->name)));
            if (!q.exec())
                fail(q.lastError().text());
        });
        q.finish();
        if (!raw.commit())
            fail(raw.lastError().text());
        note(QStringLiteral("  ANALYZE ..."));
        q.exec(QStringLiteral("ANALYZE"));
        raw.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// ----- PostgreSQL -----------------------------------------------------------------------

void copyEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.append(c);
        }
    }
}

void loadPostgres(const PersistentPgCluster &cluster, const QString &database, const Plan &plan)
{
    // The local socket: a bulk load needs no TLS.
    const QByteArray conninfo = QStringLiteral("host='%1' port=%2 user=%3 dbname=%4")
                                    .arg(cluster.socketDir())
                                    .arg(cluster.port())
                                    .arg(cluster.superUser(), database)
                                    .toUtf8();
    std::unique_ptr<PGconn, void (*)(PGconn *)> conn(PQconnectdb(conninfo.constData()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        fail(QString::fromUtf8(PQerrorMessage(conn.get())));
    const auto exec = [&](const QByteArray &sql, ExecStatusType expected) {
        PGresult *r = PQexec(conn.get(), sql.constData());
        const bool ok = PQresultStatus(r) == expected;
        PQclear(r);
        if (!ok)
            fail(QString::fromUtf8(sql + ": " + PQerrorMessage(conn.get())));
    };
    const QList<const data::Column *> columns = loadedColumns();
    QStringList names;
    for (const data::Column *c : columns)
        names.append(c->name);
    exec("COPY t_orders (" + names.join(QLatin1Char(',')).toUtf8() + ") FROM STDIN", PGRES_COPY_IN);
    const data::Dialect dialect(Engine::PostgreSql);
    QByteArray buffer;
    const auto flush = [&] {
        if (PQputCopyData(conn.get(), buffer.constData(), int(buffer.size())) != 1)
            fail(QString::fromUtf8(PQerrorMessage(conn.get())));
        buffer.clear();
    };
    generateOrders(plan, [&](const QVariantMap &o) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                buffer.append('\t');
            const QVariant v = o.value(columns.at(i)->name);
            if (!v.isValid() || v.isNull())
                buffer.append("\\N");
            else
                copyEscaped(buffer, dialect.toSql(columns.at(i)->type, v).toString());
        }
        buffer.append('\n');
        if (buffer.size() > (1 << 20))
            flush();
    });
    flush();
    if (PQputCopyEnd(conn.get(), nullptr) != 1)
        fail(QString::fromUtf8(PQerrorMessage(conn.get())));
    PGresult *r = PQgetResult(conn.get());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        fail(QString::fromUtf8(PQerrorMessage(conn.get())));
    note(QStringLiteral("  VACUUM ANALYZE ..."));
    exec("VACUUM ANALYZE", PGRES_COMMAND_OK);
}

// ----- photo folders --------------------------------------------------------------------

void makePhotoFolders(data::Database &db, const BenchDatabase &bench)
{
    const QString done = bench.photoRoot + QStringLiteral(".complete");
    if (QFileInfo::exists(done))
        return;
    note(QStringLiteral("  photo folders in %1 ...").arg(bench.photoRoot));
    QDir(bench.photoRoot).removeRecursively();
    QDir().mkpath(bench.photoRoot);
    const data::RecordList rows = db.select(
        QStringLiteral("SELECT dwid, baby_name FROM t_orders WHERE folder_dwid = ? ORDER BY dwid"), {bench.fillFolder});
    for (const data::Record &r : rows) {
        const int dwid = r.integer(u"dwid");
        const QString name = r.text(u"baby_name");
        if (dwid % 2 != 0 || !orders::isPlainFolderName(name))
            continue;
        const QByteArray path = QFile::encodeName(orders::photoFolderPath(bench.photoRoot, name, dwid));
        if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST)
            fail(QStringLiteral("cannot make %1").arg(QString::fromLocal8Bit(path)));
    }
    QFile(done).open(QIODevice::WriteOnly);
}

BenchDatabase describe(Engine engine)
{
    BenchDatabase b;
    b.settings.engine = engine;
    b.fillFolder = 1001;
    b.photoRoot = benchDataDir() + QStringLiteral("/photos-%1/").arg(engineLabel(engine));
    return b;
}

// Data made by an older version is kept across versions: it gets the indexes made since,
// and drops those they replaced, once, with the statistics its planner needs.
void bringIndexesUpToDate(data::Database &db)
{
    const bool sqlite = db.engine() == Engine::Sqlite;
    const data::RecordList rows =
        db.select(sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                         : QStringLiteral("SELECT indexname AS name FROM pg_indexes"));
    QSet<QString> present;
    for (const data::Record &r : rows)
        present.insert(r.value(u"name").toString());
    const QStringList wanted = dbseed::indexNames();
    const QStringList replaced = dbseed::replacedIndexNames();
    const bool upToDate =
        std::all_of(wanted.begin(), wanted.end(), [&](const QString &n) { return present.contains(n); }) &&
        std::none_of(replaced.begin(), replaced.end(), [&](const QString &n) { return present.contains(n); });
    if (upToDate)
        return;
    note(QStringLiteral("bringing the bench data's indexes up to date (once) ..."));
    dbseed::createMissingIndexes(db);
    db.execute(QStringLiteral("ANALYZE t_orders"));
}

BenchDatabase makeSqlite()
{
    BenchDatabase b = describe(Engine::Sqlite);
    const QString path =
        benchDataDir() + QLatin1Char('/') + versioned(QStringLiteral("studio-1m")) + QStringLiteral(".db");
    b.settings.databaseName = path;
    if (!QFileInfo::exists(path)) {
        note(QStringLiteral("making %1 (once) ...").arg(path));
        const QString building = path + QStringLiteral(".building");
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(building + QLatin1String(suffix));
        QFile(building).open(QIODevice::WriteOnly);
        Plan plan;
        {
            data::Database db(QStringLiteral("bench-make"));
            data::ConnectionSettings s = b.settings;
            s.databaseName = building;
            db.open(s);
            plan = prepare(db);
            db.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        if (plan.fillFolder != b.fillFolder)
            fail(QStringLiteral("unexpected fill folder"));
        loadSqlite(building, plan);
        if (!QFile::rename(building, path))
            fail(QStringLiteral("cannot rename %1").arg(building));
    }
    data::Database db(QStringLiteral("bench-photos"));
    db.open(b.settings);
    bringIndexesUpToDate(db);
    makePhotoFolders(db, b);
    return b;
}

BenchDatabase makePostgres()
{
    BenchDatabase b = describe(Engine::PostgreSql);
    PersistentPgCluster &cluster = PersistentPgCluster::instance(benchDataDir() + QStringLiteral("/pg"));
    b.settings.host = cluster.host();
    b.settings.port = cluster.port();
    b.settings.userName = cluster.superUser();
    b.settings.password = cluster.password();
    b.settings.databaseName = pgDatabaseName();
    if (!cluster.databaseExists(b.settings.databaseName)) {
        const QString building = b.settings.databaseName + QStringLiteral("_building");
        note(QStringLiteral("making PostgreSQL database %1 (once) ...").arg(b.settings.databaseName));
        cluster.admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        cluster.admin(QStringLiteral("CREATE DATABASE %1").arg(building));
        Plan plan;
        {
            data::Database db(QStringLiteral("bench-make"));
            data::ConnectionSettings s = b.settings;
            s.databaseName = building;
            db.open(s);
            plan = prepare(db);
        }
        loadPostgres(cluster, building, plan);
        cluster.admin(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, b.settings.databaseName));
    }
    data::Database db(QStringLiteral("bench-photos"));
    db.open(b.settings);
    bringIndexesUpToDate(db);
    makePhotoFolders(db, b);
    return b;
}

} // namespace

QString benchDataDir()
{
    static const QString dir = [] {
        const QString d = QStringLiteral(SD_BENCH_DATA_DIR "/data");
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

QString engineLabel(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

const BenchDatabase &benchDatabase(Engine engine)
{
    static std::map<Engine, BenchDatabase> made;
    auto it = made.find(engine);
    if (it == made.end())
        it = made.emplace(engine, engine == Engine::PostgreSql ? makePostgres() : makeSqlite()).first;
    return it->second;
}

namespace {

std::map<Engine, std::unique_ptr<data::Database>> &openConnections()
{
    static std::map<Engine, std::unique_ptr<data::Database>> open;
    return open;
}

} // namespace

void closeBenchData()
{
    openConnections().clear();
    closeFloorConnections();
    for (const Engine e : {Engine::Sqlite, Engine::PostgreSql}) {
        const QString name = QStringLiteral("bench-raw-%1").arg(engineLabel(e));
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    PersistentPgCluster::stopAll();
}

data::Database &benchConnection(Engine engine)
{
    auto &db = openConnections()[engine];
    if (!db) {
        db = std::make_unique<data::Database>(QStringLiteral("bench-%1").arg(engineLabel(engine)));
        db->open(benchDatabase(engine).settings);
    }
    return *db;
}

QSqlDatabase rawConnection(Engine engine)
{
    const QString name = QStringLiteral("bench-raw-%1").arg(engineLabel(engine));
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    const data::ConnectionSettings &s = benchDatabase(engine).settings;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        engine == Engine::PostgreSql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    db.setDatabaseName(s.databaseName);
    if (engine == Engine::PostgreSql) {
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.userName);
        db.setPassword(s.password);
    }
    if (!db.open())
        fail(db.lastError().text());
    return db;
}

int bareRead(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
             const std::function<void(QSqlQuery &)> &perRow)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError().text());
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        fail(q.lastError().text());
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
        if (perRow)
            perRow(q);
        ++rows;
    }
    return rows;
}

} // namespace sd::bench
