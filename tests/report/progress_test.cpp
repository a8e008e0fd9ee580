#include "tests/report/reporttestutil.h"

#include <utility>
#include <vector>

using namespace sd::report;
using namespace sd::report::test;

namespace {

// The same rows, but the source does not say how many there are.
class UncountedSource final : public DataSource {
public:
    explicit UncountedSource(std::unique_ptr<ListSource> rows) : m_rows(std::move(rows)) {}
    QStringList columns() const override { return m_rows->columns(); }
    bool next(QVariantList &row) override { return m_rows->next(row); }

private:
    std::unique_ptr<ListSource> m_rows;
};

using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

} // namespace

TEST(BuildProgress, ReportsTheRowsAtTheStartEveryFewRowsAndAtTheEnd)
{
    const Template t = ledger();
    const struct {
        int rows;
        bool counted;
        Calls expected;
    } cases[] = {
        {250, true, {{0, 250}, {100, 250}, {200, 250}, {250, 250}}},
        {200, true, {{0, 200}, {100, 200}, {200, 200}, {200, 200}}},
        {0, true, {{0, 0}, {0, 0}}},
        {120, false, {{0, -1}, {100, -1}, {120, -1}}},
    };
    for (const auto &c : cases) {
        std::unique_ptr<DataSource> rows = ledgerRows(c.rows);
        if (!c.counted)
            rows = std::make_unique<UncountedSource>(ledgerRows(c.rows));
        Calls calls;
        BuildOptions o = options();
        o.progress = [&calls](std::int64_t read, std::int64_t expected) {
            calls.emplace_back(read, expected);
            return true;
        };
        QString error;
        const auto withProgress = buildReport(t, rows.get(), o, &error);
        ASSERT_TRUE(withProgress) << error.toStdString();
        EXPECT_EQ(calls, c.expected) << c.rows;
        // Watching the build changes nothing in what it makes.
        auto again = ledgerRows(c.rows);
        EXPECT_EQ(withProgress->pages.size(), build(t, again.get()).pages.size());
    }
}

TEST(BuildProgress, ACallbackThatSaysStopEndsTheBuildWithoutADocument)
{
    const Template t = ledger();
    auto rows = ledgerRows(1000);
    std::int64_t lastSeen = 0;
    BuildOptions o = options();
    o.progressEvery = 10;
    o.progress = [&lastSeen](std::int64_t read, std::int64_t) {
        lastSeen = read;
        return read < 300;
    };
    QString error;
    EXPECT_FALSE(buildReport(t, rows.get(), o, &error).has_value());
    EXPECT_EQ(error, cancelledError());
    EXPECT_EQ(lastSeen, 300);
    // The source was left where the build stopped: nothing read past it.
    QVariantList next;
    ASSERT_TRUE(rows->next(next));
    EXPECT_EQ(next.front().toInt(), 301);

    // Stopped before the first row.
    o.progress = [](std::int64_t, std::int64_t) { return false; };
    auto fresh = ledgerRows(5);
    EXPECT_FALSE(buildReport(t, fresh.get(), o, &error).has_value());
    EXPECT_EQ(error, cancelledError());
}
