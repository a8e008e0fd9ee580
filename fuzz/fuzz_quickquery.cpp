// The quick query from the typed text to the database: the split into the procedure's two
// values, their cut to the procedure's width, and the search itself on a small SQLite
// database. Whatever is typed, the search finds only orders whose column holds the value,
// and the database keeps every row as it was.
#include "fuzz/fuzzcheck.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/search/quickquery.h"

#include "common/gbk.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace sd;

struct Fixture {
    QTemporaryDir dir;
    data::Database db{QStringLiteral("fuzz")};
    int orders = 0;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("fuzz.db"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fuzz::broken("cannot create the database file");
        file.close();
        data::ConnectionSettings settings;
        settings.databaseName = path;
        db.open(settings);
        QStringList columns;
        for (const data::Column &c : data::ordersTable().columns)
            columns.append(db.dialect().columnDefinition(c));
        db.execute(QStringLiteral("CREATE TABLE t_orders (%1)").arg(columns.join(QStringLiteral(", "))));
        const char *names[] = {"小明", "Tom O'Neil", "100%_sure", "a\\b"};
        for (const char *name : names) {
            data::EditRow row = data::EditRow::append(data::ordersTable());
            row.set(u"baby_name", QString::fromUtf8(name));
            row.set(u"tel", QStringLiteral("555-0100"));
            row.set(u"remark", QString::fromUtf8(name));
            db.post(row);
            ++orders;
        }
    }
};

Fixture &fixture()
{
    static auto *f = new Fixture; // lives to the end of the run, like the database
    return *f;
}

int orderCount(data::Database &db)
{
    return db.select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().value(u"n").toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fixture &f = fixture();
    const QString text = fuzz::utf8(data, size);
    const search::QuickQueryParams params = search::quickQueryParams(text);

    // The procedure's values are cut to its width on a character boundary.
    const QString cut = gbk::cut(params.szParam2, data::kQuickQueryParamBytes);
    SD_FUZZ_CHECK(gbk::byteLength(cut) <= data::kQuickQueryParamBytes, text);
    SD_FUZZ_CHECK(params.szParam2.startsWith(cut), text);

    const data::RecordList found = data::sp_query_quick(f.db, params.szParam1, params.szParam2);
    const QString word = gbk::cut(params.szParam1, data::kQuickQueryParamBytes).trimmed();
    if (word.compare(QLatin1String("bh"), Qt::CaseInsensitive) == 0) {
        SD_FUZZ_CHECK(found.size() <= 1, text);
        SD_FUZZ_CHECK(orderCount(f.db) == f.orders, text);
        return 0;
    }
    const QString column = data::quickQueryColumn(word);
    const QString value = cut.trimmed();
    for (const data::Record &order : found) {
        SD_FUZZ_CHECK(!column.isEmpty(), text);
        SD_FUZZ_CHECK(order.text(column).contains(value, Qt::CaseInsensitive), text);
    }
    SD_FUZZ_CHECK(orderCount(f.db) == f.orders, text);
    return 0;
}
