// A SQLite writer (reliability_worker crash) killed with SIGKILL at a random moment, a
// hundred times over on one database file: each time the file must still be a sound
// database, and every post that had returned before the kill must be in it.
#include "dbseed/seeder.h"
#include "studiodesk/data/database.h"
#include "tests/support/testpaths.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include <unistd.h>

using namespace sd;
using namespace sd::data;

namespace {

constexpr int kRuns = 100;

struct Acknowledged {
    QMap<int, QString> names;   // added orders: dwid -> baby_name
    QMap<int, QString> remarks; // changed orders: dwid -> remark
};

void readAcknowledged(const QByteArray &output, Acknowledged &acked)
{
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3)
            continue; // "ready", or the empty tail after the last line end
        const int dwid = parts.at(1).toInt();
        const QString value = QString::fromUtf8(parts.at(2));
        if (parts.at(0) == "added")
            acked.names.insert(dwid, value);
        else if (parts.at(0) == "changed")
            acked.remarks.insert(dwid, value);
    }
}

TEST(Crash, AKilledWriterLeavesASoundFileWithEveryReturnedPost)
{
    QTemporaryDir dir;
    dbseed::SeedOptions o;
    o.target.databaseName = dir.filePath(QStringLiteral("pebbledb.db"));
    o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    dbseed::Seeder seeder([](const QString &) {});
    ASSERT_TRUE(seeder.run(o)) << seeder.error().toStdString();

    // A fixed seed: a failing run can be repeated exactly.
    std::mt19937 rng(20240101);
    Acknowledged acked;
    int killedBeforeAnyPost = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(SD_RELIABILITY_WORKER),
                     {QStringLiteral("crash"), o.target.databaseName, QString::number(run)});
        ASSERT_TRUE(writer.waitForStarted()) << "run " << run;
        // The kill lands after a random number of returned posts, a random while into the next.
        QByteArray output;
        const int postsFirst = int(rng() % 24);
        while (output.count('\n') < 1 + postsFirst && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(10000);
            output += writer.readAllStandardOutput();
        }
        ::usleep(static_cast<useconds_t>(rng() % 3000));
        writer.kill(); // SIGKILL

        ASSERT_TRUE(writer.waitForFinished(10000)) << "run " << run;
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit)
            << "run " << run << " ended by itself: " << writer.readAllStandardError().toStdString();
        output += writer.readAllStandardOutput();
        if (output.count('\n') <= 1)
            ++killedBeforeAnyPost;
        readAcknowledged(output, acked);

        Database db(QStringLiteral("check"));
        db.open(o.target);
        const RecordList check = db.select(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_EQ(check.size(), 1) << "run " << run;
        ASSERT_EQ(check.front().values().front().toString(), QStringLiteral("ok")) << "run " << run;
        QMap<int, std::pair<QString, QString>> stored;
        for (const Record &r : db.select(QStringLiteral("SELECT dwid, baby_name, remark FROM t_orders")))
            stored.insert(r.value(u"dwid").toInt(), {r.value(u"baby_name").toString(), r.value(u"remark").toString()});
        for (auto it = acked.names.begin(); it != acked.names.end(); ++it) {
            ASSERT_TRUE(stored.contains(it.key())) << "run " << run << ": order " << it.key() << " lost";
            ASSERT_EQ(stored.value(it.key()).first, it.value()) << "run " << run;
        }
        for (auto it = acked.remarks.begin(); it != acked.remarks.end(); ++it)
            ASSERT_EQ(stored.value(it.key()).second, it.value()) << "run " << run << ": order " << it.key();
    }
    std::printf("%d runs killed; %lld orders added and %lld changed before the kills, all present; "
                "%d runs killed before their first post returned\n",
                kRuns, static_cast<long long>(acked.names.size()), static_cast<long long>(acked.remarks.size()),
                killedBeforeAnyPost);
    // The runs did write: most kills came after posts had returned.
    EXPECT_GT(acked.names.size(), kRuns);
    EXPECT_LT(killedBeforeAnyPost, kRuns / 2);
}

} // namespace
