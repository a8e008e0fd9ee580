// Hostile input against the data layer and the credentials: texts that look like SQL are
// stored as they are and touch nothing else, a quick-query value finds only what holds it,
// passwords are stored only as hashes, no credential shows up in what the programs print,
// and a credential holding ";" or "'" connects or fails as itself.
#include "common/passwordhash.h"
#include "dbseed/seeder.h"
#include "studiodesk/core/connectioncheck.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/search/findquery.h"
#include "studiodesk/staff/stafftable.h"
#include "tests/reliability/oplog.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/staffpasswords.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include "common/gbk.h"
#include "common/inifile.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace sd;
using namespace sd::data;
using sd::test::reliability::valueText;

namespace {

// Every row of every table, each column in its text form: what a write must leave alone.
using Snapshot = QMap<QString, QMap<int, QStringList>>;

Snapshot snapshot(Database &db)
{
    Snapshot all;
    for (const Table *t : allTables()) {
        for (const Record &r : db.select(QStringLiteral("SELECT * FROM %1").arg(t->name), {}, t)) {
            QStringList texts;
            for (const Column &c : t->columns)
                texts.append(valueText(c, r.value(c.name)));
            all[t->name].insert(r.value(u"dwid").toInt(), texts);
        }
    }
    return all;
}

// The rows that differ, as text: a whole snapshot is too much to print.
std::string differences(const Snapshot &actual, const Snapshot &expected)
{
    QStringList out;
    for (const QString &table : expected.keys() + actual.keys()) {
        const QMap<int, QStringList> a = actual.value(table);
        const QMap<int, QStringList> e = expected.value(table);
        for (int dwid : a.keys() + e.keys()) {
            if (a.value(dwid) != e.value(dwid) && out.size() < 6) {
                out.append(QStringLiteral("%1 %2: [%3], expected [%4]")
                               .arg(table)
                               .arg(dwid)
                               .arg(a.value(dwid).join(QLatin1Char('|')), e.value(dwid).join(QLatin1Char('|'))));
            }
        }
    }
    out.removeDuplicates();
    return out.join(QLatin1Char('\n')).toStdString();
}

const QStringList &hostileTexts()
{
    static const QStringList texts = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'); DELETE FROM t_orders; --"),
        QStringLiteral("\"; DROP TABLE t_staff; --"),
        QStringLiteral("\\' \\\\ %_ ? :name $1 @p"),
        QStringLiteral("$$; UPDATE t_folder SET symbol=10; $$"),
        QStringLiteral("宝宝'); UPDATE t_orders SET status=60; --"),
    };
    return texts;
}

class HostileTexts : public test::EngineTest {};

TEST_P(HostileTexts, EveryTextColumnStoresThemAsTheyAreAndNothingElseChanges)
{
    const Record order = test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明")}});
    test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小红")}});
    EditRow sub = EditRow::append(subOrdersTable());
    sub.set(u"order_dwid", order.integer(u"dwid"));
    db().post(sub);

    for (const Table *table : allTables()) {
        for (const Column &column : table->columns) {
            if (column.type != ColumnType::Text)
                continue;
            for (const QString &hostile : hostileTexts()) {
                SCOPED_TRACE(testing::Message() << table->name.toStdString() << "." << column.name.toStdString()
                                                << " = " << hostile.toStdString());
                const QString value = gbk::cut(hostile, column.width);
                const RecordList rows =
                    db().select(QStringLiteral("SELECT * FROM %1 ORDER BY dwid").arg(table->name), {}, table);
                ASSERT_FALSE(rows.isEmpty());
                Snapshot expected = snapshot(db());
                EditRow row = EditRow::edit(*table, rows.front());
                row.set(column.name, value);
                const Record stored = db().post(row);
                EXPECT_EQ(stored.text(column.name), value);
                const int at = int(&column - table->columns.data());
                expected[table->name][rows.front().value(u"dwid").toInt()][at] = value;
                const Snapshot now = snapshot(db());
                ASSERT_TRUE(now == expected) << differences(now, expected);
            }
        }
    }
}

TEST_P(HostileTexts, AQuickQueryValueFindsOnlyTheOrdersThatHoldIt)
{
    const int bystander = test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("x")},
                                                   {QStringLiteral("tel"), QStringLiteral("1")},
                                                   {QStringLiteral("remark"), QStringLiteral("%")}})
                              .integer(u"dwid");
    for (const QString &hostile : hostileTexts()) {
        for (const char *word : {"baby_name", "tel", "remark"}) {
            SCOPED_TRACE(testing::Message() << word << " = " << hostile.toStdString());
            const QString column = QString::fromLatin1(word);
            const int holder = test::insertOrder(db(), {{column, hostile}}).integer(u"dwid");
            const Snapshot before = snapshot(db());
            QList<int> found;
            for (const Record &r : sp_query_quick(db(), column, hostile))
                found.append(r.integer(u"dwid"));
            EXPECT_TRUE(found.contains(holder));
            EXPECT_FALSE(found.contains(bystander));
            for (int dwid : std::as_const(found))
                EXPECT_TRUE(sp_order_select_id(db(), dwid)->text(column).contains(hostile)) << dwid;
            const Snapshot now = snapshot(db());
            EXPECT_TRUE(now == before) << differences(now, before);
        }
    }
    // A NUL ends nothing early: such a value finds nothing, on both engines.
    const QString withNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    EXPECT_TRUE(sp_query_quick(db(), QStringLiteral("baby_name"), withNul).isEmpty());
    EXPECT_TRUE(sp_query_quick(db(), QString(QChar(0)), QStringLiteral("x")).isEmpty());
}

// The find dialog's sex is a value: a hostile one finds only the order that holds it.
TEST_P(HostileTexts, TheFindDialogsSexFindsOnlyTheOrdersThatHoldIt)
{
    const QDateTime shot(QDate(2023, 6, 1), QTime(10, 0));
    const search::AgeRange range = search::ageRange(search::AgeGroup::Days100);
    const QDateTime born = shot.addDays(-(range.belowDays.value_or(100) - 1));
    QMap<QString, int> holders;
    for (const QString &hostile : hostileTexts()) {
        holders.insert(hostile, test::insertOrder(db(), {{QStringLiteral("status"), 30},
                                                         {QStringLiteral("baby_sex"), gbk::cut(hostile, 50)},
                                                         {QStringLiteral("birthday"), born},
                                                         {QStringLiteral("paishe_date"), shot}})
                                    .integer(u"dwid"));
    }
    const Snapshot before = snapshot(db());
    for (const QString &hostile : hostileTexts()) {
        SCOPED_TRACE(hostile.toStdString());
        const QList<int> found = search::findOrders(db(), {search::AgeGroup::Days100, gbk::cut(hostile, 50)});
        EXPECT_EQ(found, QList<int>{holders.value(hostile)});
    }
    const Snapshot now = snapshot(db());
    EXPECT_TRUE(now == before) << differences(now, before);
}

// A plain password is nowhere in the database: not in t_staff, not in any other column.
TEST_P(HostileTexts, PasswordsAreStoredOnlyAsHashes)
{
    const QString typed = QStringLiteral("店长';pw");
    {
        staff::StaffTable table(db());
        ASSERT_TRUE(table.moveTo(0));
        ASSERT_TRUE(table.setCell(staff::TablePasswd, typed));
        ASSERT_TRUE(table.post());
    }
    int hashes = 0;
    for (const Record &s : allStaff(db())) {
        const int dwid = s.integer(u"dwid");
        const QString stored = test::storedPasswordHash(db(), dwid);
        EXPECT_TRUE(test::isStoredPasswordHash(engine(), stored)) << "staff " << dwid;
        if (!stored.isEmpty()) {
            ++hashes;
            EXPECT_TRUE(checkStaffPassword(db(), dwid, typed));
        }
    }
    EXPECT_EQ(hashes, 1);
    for (const auto &table : snapshot(db())) {
        for (const QStringList &row : table) {
            for (const QString &text : row)
                EXPECT_FALSE(text.contains(typed));
        }
    }
}

SD_INSTANTIATE_ENGINES(HostileTexts);

// A role with a password of its own, one that a spliced connection string would mangle.
class PasswordRole : public ::testing::Test {
protected:
    static constexpr const char *kRole = "sd_pw_role";

    void SetUp() override
    {
        test::PgServer &pg = test::PgServer::instance();
        m_admin.engine = Engine::PostgreSql;
        m_admin.host = pg.host();
        m_admin.port = pg.port();
        m_admin.userName = pg.superUser();
        m_admin.password = pg.password();
        m_admin.databaseName = QStringLiteral("postgres");
        m_adminDb.open(m_admin);
        m_hbaPath = m_adminDb.select(QStringLiteral("SELECT current_setting('hba_file') AS f")).front().text(u"f");
        QFile hba(m_hbaPath);
        ASSERT_TRUE(hba.open(QIODevice::ReadOnly));
        m_hba = hba.readAll();
        hba.close();
        ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hba.write(QByteArray("host all ") + kRole + " 127.0.0.1/32 scram-sha-256\n" + m_hba);
        hba.close();
        m_adminDb.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(QLatin1String(kRole)));
        QString literal = password();
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        m_adminDb.execute(
            QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'").arg(QLatin1String(kRole), literal));
        m_adminDb.select(QStringLiteral("SELECT pg_reload_conf()"));
        // The server reads the file again on its own time: wait until a wrong password fails.
        for (int i = 0; i < 100 && opens(QStringLiteral("wrong")); ++i)
            QThread::msleep(20);
    }
    void TearDown() override
    {
        QFile hba(m_hbaPath);
        if (!m_hbaPath.isEmpty() && hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            hba.write(m_hba);
        if (m_adminDb.isOpen()) {
            m_adminDb.select(QStringLiteral("SELECT pg_reload_conf()"));
            m_adminDb.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(QLatin1String(kRole)));
        }
    }

    static QString password() { return QStringLiteral("p;w'd=1 x\\"); }

    ConnectionSettings as(const QString &pw) const
    {
        ConnectionSettings s = m_admin;
        s.userName = QString::fromLatin1(kRole);
        s.password = pw;
        return s;
    }
    bool opens(const QString &pw, QString *message = nullptr) const
    {
        Database db(QStringLiteral("pw-probe"));
        try {
            db.open(as(pw));
            return db.select(QStringLiteral("SELECT current_user AS u")).front().text(u"u") ==
                   QString::fromLatin1(kRole);
        } catch (const DatabaseError &e) {
            if (message)
                *message = e.message();
            return false;
        }
    }

    ConnectionSettings m_admin;
    Database m_adminDb{QStringLiteral("pw-admin")};
    QString m_hbaPath;
    QByteArray m_hba;
};

TEST_F(PasswordRole, APasswordWithSemicolonAndQuoteConnectsAsItselfAndNothingElse)
{
    EXPECT_TRUE(opens(password()));
    // Near misses: what a spliced connection string would turn the password into.
    const QString near[] = {QStringLiteral("p;w'd=1 x"), QStringLiteral("p;w'd=1 x\\\\"),
                            QStringLiteral("p;w''d=1 x\\"), QStringLiteral("p;w\\'d=1 x\\"), QString()};
    for (const QString &pw : near) {
        QString message;
        EXPECT_FALSE(opens(pw, &message)) << pw.toStdString();
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(pw.isEmpty() ? password() : pw)) << message.toStdString();
    }
}

// Whatever the programs print or store about a connection: the password never.
TEST_F(PasswordRole, NoPasswordInWhatTheProgramsPrintOrStore)
{
    QTemporaryDir dir;
    const QString wrong = QStringLiteral("Wr0ng;'pw");

    // The connection check of an installed workstation, with a password that is refused.
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    IniFile ini(config);
    const ConnectionSettings s = as(wrong);
    ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("Engine"), QStringLiteral("postgresql")));
    ASSERT_TRUE(ini.writeInt(QStringLiteral("DB_Server"), QStringLiteral("Port"), s.port));
    for (const auto &[key, value] :
         {std::pair{QStringLiteral("host"), s.host}, std::pair{QStringLiteral("UserName"), s.userName},
          std::pair{QStringLiteral("Password"), s.password}, std::pair{QStringLiteral("DatabaseName"), s.databaseName}})
        ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), key, encodeCredential(value)));
    QString text;
    EXPECT_FALSE(checkConnection(config, text));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(wrong)) << text.toStdString();

    // Creating a database: what dbseed reports, its error, the Config.ini it writes.
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "created" : "refused");
        dbseed::SeedOptions o;
        o.target = as(password());
        o.target.databaseName = reachable ? QStringLiteral("sdtest_secrets") : QStringLiteral("sdtest_never");
        if (!reachable)
            o.target.port = 1;
        o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        o.adminPassword = QStringLiteral("Adm1n;'x");
        o.configPath = dir.filePath(reachable ? QStringLiteral("created.ini") : QStringLiteral("refused.ini"));
        o.overwrite = true;
        QStringList printed;
        dbseed::Seeder seeder([&printed](const QString &line) { printed.append(line); });
        EXPECT_EQ(seeder.run(o), reachable) << seeder.error().toStdString();
        printed.append(seeder.error());
        QFile written(o.configPath);
        if (written.open(QIODevice::ReadOnly))
            printed.append(QString::fromLatin1(written.readAll()));
        for (const QString &line : std::as_const(printed)) {
            EXPECT_FALSE(line.contains(password())) << line.toStdString();
            EXPECT_FALSE(line.contains(*o.adminPassword)) << line.toStdString();
        }
        if (reachable)
            m_adminDb.execute(QStringLiteral("DROP DATABASE IF EXISTS sdtest_secrets WITH (FORCE)"));
    }
}

// Names with ";" and "'" are names: the role and the database are found as they are.
TEST(QuotedCredentials, NamesWithSemicolonAndQuoteConnectAsThemselves)
{
    const ConnectionSettings admin = test::serverAdminSettings();
    Database adminDb(QStringLiteral("names-admin"));
    adminDb.open(admin);
    const QString role = QStringLiteral("o'neil; user=postgres");
    const QString database = QStringLiteral("db'x; dbname=postgres");
    const auto quoted = [](QString name) -> QString {
        return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    adminDb.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'names-pw'").arg(quoted(role)));
    adminDb.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(quoted(database), quoted(role)));

    ConnectionSettings s = admin;
    s.userName = role;
    s.password = QStringLiteral("names-pw");
    s.databaseName = database;
    {
        Database db(QStringLiteral("names"));
        db.open(s);
        const Record who = db.select(QStringLiteral("SELECT current_user AS u, current_database() AS d")).front();
        EXPECT_EQ(who.text(u"u"), role);
        EXPECT_EQ(who.text(u"d"), database);
    }
    adminDb.execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted(database)));
    adminDb.execute(QStringLiteral("DROP ROLE %1").arg(quoted(role)));
}

} // namespace
