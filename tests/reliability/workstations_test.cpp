// Several workstations posting to one database at once, each a process of its own
// (reliability_worker load). An audit trigger notes, in commit order, every order row the
// database saw written and whose post it was. Afterwards:
//   - every post a worker saw return was written exactly once, and no post it saw refused
//     was written at all;
//   - replaying the returned posts in commit order from the rows as they were gives every
//     column of every order exactly as the database holds it;
//   - the turnover report's totals equal a recount of the replayed rows;
//   - no error other than a refusal reached a worker (on SQLite: no "database is locked").
#include "report/document.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/reportqueries.h"
#include "tests/reliability/oplog.h"
#include "tests/support/enginefixture.h"
#include "tests/support/load.h"
#include "tests/support/testorders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace sd;
using namespace sd::data;
using namespace sd::test::reliability;

namespace {

constexpr int kOrders = 24;

struct Load {
    int workers;
    int posts;
};

Load loadFor(Engine engine)
{
    // Eight workstations on the server; two programs sharing one SQLite file.
    return engine == Engine::PostgreSql ? Load{8, test::scaledLoad(2000)} : Load{2, test::scaledLoad(2000)};
}

// "1234,5": the turnover totals' format, written out here rather than borrowed.
QString commaAmount(Money m)
{
    const qint64 fen = m.fen();
    QString text = QString::number(fen / 100);
    const qint64 cents = fen % 100;
    if (cents % 10 != 0)
        text += QStringLiteral(",%1").arg(cents, 2, 10, QLatin1Char('0'));
    else if (cents != 0)
        text += QStringLiteral(",%1").arg(cents / 10);
    return text;
}

Money amount(const QString &text)
{
    return text == kNullText ? Money() : Money::parse(text).value_or(Money());
}

class Workstations : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (engine() == Engine::PostgreSql) {
            db().execute(QStringLiteral("CREATE TABLE t_audit (seq bigserial PRIMARY KEY, who text NOT NULL,"
                                        " dwid integer NOT NULL)"));
            db().execute(QStringLiteral("CREATE FUNCTION sd_audit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                        "INSERT INTO t_audit (who, dwid) VALUES "
                                        "(current_setting('application_name'), NEW.dwid); RETURN NULL; END $$"));
            db().execute(QStringLiteral("CREATE TRIGGER sd_audit AFTER UPDATE ON t_orders FOR EACH ROW "
                                        "EXECUTE FUNCTION sd_audit()"));
        } else {
            // Each worker attaches its own trigger, which can read its connection's tag.
            db().execute(QStringLiteral("CREATE TABLE t_audit (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                                        " who TEXT NOT NULL, dwid INTEGER NOT NULL)"));
        }
        const int statuses[] = {10, 20, 30, 33, 38, 40, 50, 60};
        const int folders[] = {31, 32, 34, 35, 38, 39, 40, 41};
        for (int i = 0; i < kOrders; ++i) {
            const int k = i % 8;
            test::insertOrder(db(), {{QStringLiteral("status"), statuses[k]},
                                     {QStringLiteral("folder_dwid"), folders[k]},
                                     {QStringLiteral("baby_name"), QStringLiteral("宝宝%1").arg(i)},
                                     {QStringLiteral("remark"), QStringLiteral("初始%1").arg(i)},
                                     {QStringLiteral("paishe_date"), QDateTime(QDate(2023, 3, 1 + i), QTime(0, 0))},
                                     {QStringLiteral("jiage"), QVariant::fromValue(Money::fromYuan(1000 + i))},
                                     {QStringLiteral("houqi"), QVariant::fromValue(Money::fromFen(i * 55))},
                                     {QStringLiteral("income_jiage"), QVariant::fromValue(Money())}});
        }
        for (const Record &r : orderRows())
            m_initial.insert(r.integer(u"dwid"), rowTexts(r));
        m_folderRows = int(db().select(QStringLiteral("SELECT dwid FROM t_folder")).size());
    }

    RecordList orderRows() { return db().select(QStringLiteral("SELECT * FROM t_orders"), {}, &ordersTable()); }

    // Starts every worker at once and waits for all of them; their logs, by worker.
    QList<QList<PostRecord>> runWorkers(const Load &load)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int w = 0; w < load.workers; ++w) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::SeparateChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SD_WORKER_DB_PASSWORD"), settings().password);
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(SD_RELIABILITY_WORKER),
                     {QStringLiteral("load"), engineName(engine()), settings().databaseName, settings().host,
                      QString::number(settings().port), settings().userName, QString::number(w),
                      QString::number(load.posts), QStringLiteral("20240101"), logPath(w)});
            processes.push_back(std::move(p));
        }
        QList<QList<PostRecord>> logs;
        for (int w = 0; w < load.workers; ++w) {
            QProcess &p = *processes[std::size_t(w)];
            EXPECT_TRUE(p.waitForFinished(300000)) << "worker " << w << " did not finish";
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "worker " << w;
            EXPECT_EQ(p.exitCode(), 0) << "worker " << w << ": " << p.readAllStandardError().toStdString();
            QFile log(logPath(w));
            EXPECT_TRUE(log.open(QIODevice::ReadOnly)) << "worker " << w << " left no log";
            QList<PostRecord> records;
            while (!log.atEnd()) {
                const QByteArray line = log.readLine();
                if (!line.trimmed().isEmpty())
                    records.append(fromLine(line));
            }
            logs.append(records);
        }
        return logs;
    }

    QString logPath(int worker) const { return tempPath(QStringLiteral("worker%1.log").arg(worker)); }

    QMap<int, RowTexts> m_initial;
    int m_folderRows = 0;
};

TEST_P(Workstations, EveryColumnHoldsTheLastPostThatSucceeded)
{
    const Load load = loadFor(engine());
    const QList<QList<PostRecord>> logs = runWorkers(load);
    ASSERT_EQ(logs.size(), load.workers);

    QMap<QString, int> outcomes;
    int folderAdds = 0;
    for (int w = 0; w < logs.size(); ++w) {
        ASSERT_EQ(logs[w].size(), load.posts) << "worker " << w;
        for (const PostRecord &r : logs[w]) {
            outcomes[r.kind + QLatin1Char(' ') + outcomeName(r.outcome)] += 1;
            EXPECT_NE(r.outcome, Outcome::Failed) << "worker " << w << " post " << r.post << " ("
                                                  << r.kind.toStdString() << "): " << r.message.toStdString();
            EXPECT_FALSE(r.message.contains(QLatin1String("locked"), Qt::CaseInsensitive)) << r.message.toStdString();
            if (r.kind == QLatin1String("must-conflict")) {
                EXPECT_EQ(r.outcome, Outcome::Refused) << "worker " << w << " post " << r.post;
            }
            if (r.kind == QLatin1String("folder") && r.outcome == Outcome::Posted) {
                ++folderAdds;
                const std::optional<Record> folder = folderById(db(), r.dwid);
                ASSERT_TRUE(folder.has_value()) << r.name.toStdString();
                EXPECT_EQ(folder->text(u"folder_name"), r.name);
                EXPECT_EQ(folder->integer(u"parent_dwid"), r.parent);
            }
        }
    }
    EXPECT_EQ(db().select(QStringLiteral("SELECT dwid FROM t_folder")).size(), m_folderRows + folderAdds);
    for (const char *kind : {"move", "payment", "edit", "stale-edit"}) {
        EXPECT_GT(outcomes.value(QString::fromLatin1(kind) + QStringLiteral(" posted")), 0) << kind;
    }
    EXPECT_GT(outcomes.value(QStringLiteral("must-conflict refused")), 0);

    // Each row write the database saw belongs to exactly one post that returned, and each
    // post that returned wrote exactly one row; replayed in that order from the rows as
    // they were, the posts give the rows as they are.
    const QRegularExpression tagForm(QStringLiteral("^w(\\d+)-p(\\d+)$"));
    QMap<int, RowTexts> expected = m_initial;
    QSet<QString> written;
    const RecordList audit = db().select(QStringLiteral("SELECT seq, who, dwid FROM t_audit ORDER BY seq"));
    for (const Record &a : audit) {
        const QString who = a.value(u"who").toString();
        const QRegularExpressionMatch m = tagForm.match(who);
        ASSERT_TRUE(m.hasMatch()) << "a row written by no worker: " << who.toStdString();
        const int w = m.captured(1).toInt();
        const int post = m.captured(2).toInt();
        ASSERT_LT(w, logs.size());
        ASSERT_LT(post, logs[w].size());
        const PostRecord &r = logs[w][post];
        ASSERT_EQ(r.post, post);
        EXPECT_EQ(r.outcome, Outcome::Posted) << who.toStdString() << " " << r.kind.toStdString() << " wrote a row";
        EXPECT_EQ(a.value(u"dwid").toInt(), r.dwid) << who.toStdString();
        EXPECT_FALSE(written.contains(who)) << who.toStdString() << " wrote twice";
        written.insert(who);
        RowTexts &row = expected[r.dwid];
        for (auto it = r.changes.begin(); it != r.changes.end(); ++it)
            row[it.key()] = it.value();
    }
    for (int w = 0; w < logs.size(); ++w) {
        for (const PostRecord &r : logs[w]) {
            if (r.outcome == Outcome::Posted && r.kind != QLatin1String("folder")) {
                EXPECT_TRUE(written.contains(postTag(w, r.post))) << postTag(w, r.post).toStdString() << " left no row";
            }
        }
    }

    int mismatches = 0;
    const RecordList finalRows = orderRows();
    ASSERT_EQ(finalRows.size(), kOrders);
    for (const Record &order : finalRows) {
        const int dwid = order.integer(u"dwid");
        const RowTexts actual = rowTexts(order);
        const RowTexts &want = expected[dwid];
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (actual.value(it.key()) != it.value() && ++mismatches <= 10) {
                ADD_FAILURE() << "order " << dwid << " " << it.key().toStdString() << ": holds "
                              << actual.value(it.key()).toStdString() << ", last post wrote "
                              << it.value().toStdString();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);

    // The figures of the run, for docs/RELIABILITY.md.
    QStringList figures;
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it)
        figures.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    std::printf("%d workers x %d posts on %s; %lld row writes audited; %s\n", load.workers, load.posts,
                qPrintable(engineName(engine())), static_cast<long long>(audit.size()),
                qPrintable(figures.join(QStringLiteral(", "))));
    // How long a post took with the others writing: the wait for the lock included.
    std::vector<double> times;
    for (const QList<PostRecord> &log : logs) {
        for (const PostRecord &r : log)
            times.push_back(r.ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("post time: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n", times[times.size() / 2],
                times[times.size() * 99 / 100], times.back());

    // The turnover report over all time, against a recount of the replayed rows.
    const print::Period period = print::periodOf({QDate(2000, 1, 1), QDate(2099, 12, 31)});
    Money turnover;
    Money income;
    Money later;
    int counted = 0;
    for (const RowTexts &row : std::as_const(expected)) {
        const QDateTime shot = parseSqlDate(row.value(QStringLiteral("paishe_date")));
        if (row.value(QStringLiteral("status")).toInt() <= 20 || !shot.isValid() || shot < period.from ||
            shot > period.to)
            continue;
        ++counted;
        turnover += amount(row.value(QStringLiteral("jiage"))) + amount(row.value(QStringLiteral("houqi")));
        income += amount(row.value(QStringLiteral("income_jiage")));
        later += amount(row.value(QStringLiteral("houqi")));
    }
    ASSERT_GT(counted, 0);
    QString error;
    const std::optional<report::Document> doc = print::buildPeriodReport(
        db(), print::Report::Income, period, QDir(tempPath(QStringLiteral("no-templates"))), &error);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    ASSERT_FALSE(doc->pages.isEmpty());
    const report::Page &last = doc->pages.back();
    const struct {
        const char *item;
        QString text;
    } totals[] = {
        {"Total3", commaAmount(turnover)},
        {"Total4", commaAmount(income)},
        {"Total5", commaAmount(later)},
        {"lbCount", QStringLiteral("总计数量：%1").arg(counted)},
    };
    for (const auto &t : totals) {
        const report::Item *item = last.item(QString::fromLatin1(t.item));
        ASSERT_NE(item, nullptr) << t.item;
        EXPECT_EQ(item->text, t.text) << t.item;
    }
}

SD_INSTANTIATE_ENGINES(Workstations);

} // namespace
