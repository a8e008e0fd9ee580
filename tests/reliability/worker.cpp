// The processes the reliability suites start, each a workstation of its own.
//
//   reliability_worker load ENGINE DATABASE HOST PORT USER WORKER POSTS SEED LOGFILE
//     runs POSTS mixed posts through the commands' own code (moves with their stage
//     stamps, payments, edits of single fields, edits posted late, folder adds) and
//     writes one line per attempt to LOGFILE (oplog.h). Before each attempt it tags its
//     connection, so that the audit trigger of the database can tell whose post it saw.
//   reliability_worker crash DATABASE RUN
//     adds and changes orders without end on a SQLite file, printing one line on stdout
//     as soon as each post has returned, until it is killed.
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/folders/foldercommands.h"
#include "studiodesk/folders/folderrecord.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordermove.h"
#include "studiodesk/orders/orderpayments.h"
#include "studiodesk/orders/orderresultset.h"
#include "tests/reliability/oplog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>

#include <cstdio>
#include <deque>
#include <functional>
#include <random>

#include <unistd.h>

namespace {

using namespace sd;
using namespace sd::test::reliability;
using data::DatabaseError;

RowTexts changesOf(const data::EditRow &row)
{
    RowTexts texts;
    for (const data::EditRow::Change &c : row.changes())
        texts.insert(c.column->name.toLower(), valueText(*c.column, c.value));
    return texts;
}

// One field of the editor, set to a value no other post writes.
struct FieldEdit {
    const char *name;
    std::function<void(orders::OrderEditRecord &, const QString &token, qint64 unique)> apply;
};

const std::vector<FieldEdit> &fieldEdits()
{
    using R = orders::OrderEditRecord;
    static const std::vector<FieldEdit> edits = {
        {"tel", [](R &r, const QString &t, qint64) { r.tel = t; }},
        {"address", [](R &r, const QString &t, qint64) { r.address = QStringLiteral("南湖路") + t; }},
        {"remark", [](R &r, const QString &t, qint64) { r.remark = t; }},
        {"link_man", [](R &r, const QString &t, qint64) { r.link_man = t; }},
        {"baby_name", [](R &r, const QString &t, qint64) { r.baby_name = QStringLiteral("宝宝") + t; }},
        {"price", [](R &r, const QString &t, qint64) { r.price = t; }},
        {"jiage", [](R &r, const QString &, qint64 u) { r.jiage = Money::fromFen(u); }},
        {"houqi", [](R &r, const QString &, qint64 u) { r.houqi = Money::fromFen(u % 50000); }},
        {"design_price", [](R &r, const QString &, qint64 u) { r.design_price = Money::fromFen(u); }},
        {"cameraman_price", [](R &r, const QString &, qint64 u) { r.cameraman_price = Money::fromFen(u); }},
        {"zhizuo_dwid", [](R &r, const QString &, qint64 u) { r.zhizuo_dwid = u % 2 ? 1 : 3; }},
        {"source", [](R &r, const QString &, qint64 u) { r.source = int(u % 6) + 1; }},
    };
    return edits;
}

// An edit read now and posted some attempts later, as a workstation whose editor stayed
// open while others went on working.
struct StaleEdit {
    data::EditRow row;
    int dueAt;
    bool mustConflict;
};

class LoadWorker final {
public:
    LoadWorker(const data::ConnectionSettings &settings, int worker, unsigned seed, const QString &logPath)
        : m_worker(worker), m_rng(seed * 7919u + unsigned(worker)), m_orders(m_db), m_log(logPath)
    {
        m_db.open(settings);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the log");
        if (m_db.engine() == data::Engine::Sqlite) {
            // A trigger of this connection alone, so that it can read this connection's tag.
            m_db.execute(QStringLiteral("CREATE TEMP TABLE sd_tag (v text)"));
            m_db.execute(QStringLiteral("INSERT INTO sd_tag VALUES ('')"));
            m_db.execute(QStringLiteral("CREATE TEMP TRIGGER sd_audit AFTER UPDATE ON main.t_orders BEGIN "
                                        "INSERT INTO t_audit (who, dwid) SELECT v, NEW.dwid FROM sd_tag; END"));
        }
        for (const data::Record &r : m_db.select(QStringLiteral("SELECT dwid FROM t_orders ORDER BY dwid")))
            m_orderIds.append(r.value(u"dwid").toInt());
        for (int dwid = 31; dwid <= 41; ++dwid)
            m_folders.append(folders::fromRow(*data::folderById(m_db, dwid)));
    }

    void run(int posts)
    {
        while (m_post < posts) {
            if (!m_stale.empty() && m_stale.front().dueAt <= m_post) {
                postStale();
                continue;
            }
            const int pick = roll(100);
            if (pick < 30)
                move();
            else if (pick < 50)
                payment();
            else if (pick < 75)
                edit();
            else if (pick < 87)
                startStaleEdit(false);
            else if (pick < 93)
                mustConflict();
            else
                addFolder();
        }
        m_log.flush();
    }

private:
    // 0 … n-1.
    int roll(qsizetype n) { return int(m_rng() % std::uint32_t(n)); }
    int anyOrder() { return m_orderIds.at(roll(m_orderIds.size())); }
    // Values no other post writes: texts and amounts are never written twice, so a column
    // never comes back to a value it held before.
    QString token() { return QStringLiteral("w%1v%2").arg(m_worker).arg(++m_values); }
    qint64 unique() { return qint64(m_worker) * 100000 + ++m_values; }

    // Starts an attempt: its number, the connection's tag.
    PostRecord begin(const char *kind, int dwid)
    {
        const QString tag = postTag(m_worker, m_post);
        if (m_db.engine() == data::Engine::PostgreSql)
            m_db.execute(QStringLiteral("SET application_name TO '%1'").arg(tag));
        else
            m_db.execute(QStringLiteral("UPDATE sd_tag SET v = ?"), {tag});
        PostRecord r;
        r.post = m_post++;
        r.kind = QString::fromLatin1(kind);
        r.dwid = dwid;
        return r;
    }

    void write(const PostRecord &r) { m_log.write(toLine(r)); }

    // Runs `post` and writes how it ended: Posted when it returns, Refused for a change made
    // elsewhere meanwhile, Failed for anything else (with the message the user would see).
    void attempt(PostRecord &r, const std::function<void()> &post)
    {
        QElapsedTimer clock;
        clock.start();
        try {
            post();
            r.outcome = r.changes.isEmpty() ? Outcome::Unchanged : Outcome::Posted;
        } catch (const DatabaseError &e) {
            r.outcome = e.kind() == DatabaseError::Kind::Conflict ? Outcome::Refused : Outcome::Failed;
            r.message = e.message();
        }
        r.ms = double(clock.nsecsElapsed()) / 1e6;
        write(r);
    }

    AppState state() const
    {
        // A clock of its own for every attempt, so that each stamp tells whose it is.
        const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
        return AppState{1, kAllRights, base.addSecs(qint64(m_worker) * 1000000 + m_post)};
    }

    void move()
    {
        const folders::FolderRecord &target = m_folders.at(roll(m_folders.size()));
        PostRecord r = begin("move", anyOrder());
        const AppState s = state();
        std::optional<QDate> answer;
        if (roll(4) != 0)
            answer = QDate(2023, 1, 1).addDays(m_post % 700);
        bool moved = false;
        attempt(r, [&] {
            moved = orders::moveOrderToFolder(m_orders, r.dwid, {target.dwid, target.status}, s,
                                              [answer] { return answer; });
            // What the move wrote, worked out from the order as it read it.
            data::EditRow row = data::EditRow::edit(data::ordersTable(), m_orders.current());
            row.set(u"folder_dwid", target.dwid);
            const data::Record &order = m_orders.current();
            stages::StageDates dates{order.date(u"paishe_date"),   order.date(u"zhizuo_date"),
                                     order.date(u"zhizuo_date2"),  order.date(u"xiangce_date"),
                                     order.date(u"xiangce_date2"), order.date(u"kuaidi_date"),
                                     order.date(u"finish_date")};
            const stages::StageEntry entry =
                stages::enterStatus(order.integer(u"status"), target.status, dates, s.serverNow);
            if (entry.entered) {
                row.set(u"status", target.status);
                const std::pair<stages::DateField, const char16_t *> columns[] = {
                    {stages::DateField::Paishe, u"paishe_date"},     {stages::DateField::Zhizuo, u"zhizuo_date"},
                    {stages::DateField::Zhizuo2, u"zhizuo_date2"},   {stages::DateField::Xiangce, u"xiangce_date"},
                    {stages::DateField::Xiangce2, u"xiangce_date2"}, {stages::DateField::Kuaidi, u"kuaidi_date"},
                    {stages::DateField::Finish, u"finish_date"}};
                const std::optional<QDateTime> stamped[] = {dates.paishe,   dates.zhizuo, dates.zhizuo2, dates.xiangce,
                                                            dates.xiangce2, dates.kuaidi, dates.finish};
                for (std::size_t i = 0; i < std::size(columns); ++i) {
                    if (entry.stamped.testFlag(columns[i].first))
                        row.set(columns[i].second, *stamped[i]);
                }
                if (entry.askShootingDate && answer)
                    row.set(u"paishe_date", QDateTime(*answer, QTime(0, 0)));
            }
            r.changes = changesOf(row);
            // A move reports a failed post only as false, without its error; the other kinds
            // keep the error's text, which the test reads for anything but a refusal.
            if (!moved)
                throw DatabaseError(DatabaseError::Kind::Conflict, QStringLiteral("the move was refused"));
        });
    }

    void payment()
    {
        const stages::PaymentCommand commands[] = {stages::PaymentCommand::Unpaid, stages::PaymentCommand::Deposit,
                                                   stages::PaymentCommand::PaidInFull};
        const stages::PaymentCommand command = commands[roll(3)];
        PostRecord r = begin("payment", anyOrder());
        attempt(r, [&] {
            const auto fill = [&] {
                const data::Record &order = m_orders.current();
                data::EditRow row = data::EditRow::edit(data::ordersTable(), order);
                row.set(u"income_jiage",
                        QVariant::fromValue(
                            stages::applyPayment(command, order.money(u"jiage"), order.money(u"houqi")).incomeJiage));
                r.changes = changesOf(row);
            };
            try {
                orders::setOrderPayment(m_orders, r.dwid, command, state());
            } catch (const DatabaseError &) {
                fill();
                throw;
            }
            fill();
        });
    }

    data::EditRow editRow(int dwid, const FieldEdit &field)
    {
        if (!m_orders.openOrderById(dwid))
            throw std::runtime_error("an order vanished");
        orders::OrderEditRecord record = orders::editRecordFromOrder(m_orders.current());
        field.apply(record, token(), unique());
        return orders::orderEditRow(m_orders.current(), record);
    }

    const FieldEdit &anyField() { return fieldEdits().at(std::size_t(roll(qsizetype(fieldEdits().size())))); }

    void edit()
    {
        const FieldEdit &field = anyField();
        PostRecord r = begin("edit", anyOrder());
        const data::EditRow row = editRow(r.dwid, field);
        r.changes = changesOf(row);
        attempt(r, [&] { m_orders.post(row); });
    }

    void startStaleEdit(bool mustConflict)
    {
        const int dwid = anyOrder();
        const FieldEdit &field = mustConflict ? fieldEdits().at(2) : anyField(); // remark: a text, never repeated
        m_stale.push_back({editRow(dwid, field), m_post + 1 + roll(12), mustConflict});
    }

    // A stale edit whose column this worker changes itself before it is posted: it must be
    // refused whatever the others do, since no remark is ever written twice.
    void mustConflict()
    {
        startStaleEdit(true);
        StaleEdit stale = m_stale.back();
        m_stale.pop_back();
        const int dwid = stale.row.original().integer(u"dwid");
        PostRecord r = begin("edit", dwid);
        const data::EditRow row = editRow(dwid, fieldEdits().at(2));
        r.changes = changesOf(row);
        attempt(r, [&] { m_orders.post(row); });
        stale.dueAt = m_post;
        m_stale.push_front(stale);
    }

    void postStale()
    {
        const StaleEdit stale = m_stale.front();
        m_stale.pop_front();
        PostRecord r =
            begin(stale.mustConflict ? "must-conflict" : "stale-edit", stale.row.original().integer(u"dwid"));
        r.changes = changesOf(stale.row);
        attempt(r, [&] { m_db.post(stale.row); });
    }

    void addFolder()
    {
        const folders::FolderRecord &target = m_folders.at(roll(m_folders.size()));
        PostRecord r = begin("folder", 0);
        r.parent = target.dwid;
        r.name = QStringLiteral("w%1-f%2").arg(m_worker).arg(r.post);
        QElapsedTimer clock;
        clock.start();
        try {
            r.dwid = folders::appendNewFolder(m_db, target, r.name).dwid;
            r.outcome = Outcome::Posted;
        } catch (const DatabaseError &e) {
            r.outcome = Outcome::Failed;
            r.message = e.message();
        }
        r.ms = double(clock.nsecsElapsed()) / 1e6;
        write(r);
    }

    data::Database m_db{QStringLiteral("worker")};
    int m_worker;
    std::mt19937 m_rng;
    orders::OrderResultSet m_orders;
    QFile m_log;
    int m_post = 0;
    int m_values = 0;
    QList<int> m_orderIds;
    QList<folders::FolderRecord> m_folders;
    std::deque<StaleEdit> m_stale;
};

// Straight to the pipe, unbuffered: a line that was written was written before the kill.
void say(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done, std::size_t(text.size() - done));
        if (n <= 0)
            std::_Exit(3);
        done += n;
    }
}

[[noreturn]] void crashWriter(const QString &path, int run)
{
    data::ConnectionSettings settings;
    settings.databaseName = path;
    data::Database db(QStringLiteral("crash"));
    db.open(settings);
    say("ready");
    for (int i = 0;; ++i) {
        data::EditRow add = data::EditRow::append(data::ordersTable());
        add.set(u"baby_name", QStringLiteral("c%1-%2").arg(run).arg(i));
        add.set(u"jiage", QVariant::fromValue(Money::fromFen(i)));
        const data::Record stored = db.post(add);
        const int dwid = stored.integer(u"dwid");
        say("added " + QByteArray::number(dwid) + ' ' + QStringLiteral("c%1-%2").arg(run).arg(i).toUtf8());
        data::EditRow change = data::EditRow::edit(data::ordersTable(), stored);
        change.set(u"remark", QStringLiteral("r%1-%2").arg(run).arg(i));
        db.post(change);
        say("changed " + QByteArray::number(dwid) + ' ' + QStringLiteral("r%1-%2").arg(run).arg(i).toUtf8());
    }
}

int usage()
{
    std::fprintf(stderr, "usage: reliability_worker load ENGINE DATABASE HOST PORT USER WORKER POSTS SEED LOG\n"
                         "       reliability_worker crash DATABASE RUN\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        if (args.size() == 11 && args.at(1) == QLatin1String("load")) {
            data::ConnectionSettings s;
            s.engine = data::engineFromName(args.at(2)).value_or(data::Engine::Sqlite);
            s.databaseName = args.at(3);
            s.host = args.at(4);
            s.port = args.at(5).toInt();
            s.userName = args.at(6);
            // The role's password from the environment, as dbseed takes it: not on a
            // command line that every user may read.
            s.password = qEnvironmentVariable("SD_WORKER_DB_PASSWORD");
            LoadWorker worker(s, args.at(7).toInt(), args.at(9).toUInt(), args.at(10));
            worker.run(args.at(8).toInt());
            return 0;
        }
        if (args.size() == 4 && args.at(1) == QLatin1String("crash"))
            crashWriter(args.at(2), args.at(3).toInt());
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "worker: %s\n", e.message().toUtf8().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "worker: %s\n", e.what());
        return 1;
    }
    return usage();
}
