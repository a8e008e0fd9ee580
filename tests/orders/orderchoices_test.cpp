#include "studiodesk/data/statements.h"
#include "studiodesk/orders/orderchoices.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::orders;

namespace {

TEST(OrderChoices, AValueTheListLacksIsOfferedAfterItsEntries)
{
    const QStringList &packages = packageEntries();
    struct Case {
        const char *what;
        QString stored;
        int selected;  // -1: nothing selected
        bool appended; // the value follows the list's own entries
    };
    const Case cases[] = {
        {"an entry of the list", QStringLiteral("时尚系列"), 2, false},
        {"the first entry", QStringLiteral("特惠系列"), 0, false},
        {"a package the list never had", QStringLiteral("儿童写真"), 5, true},
        {"an entry with a trailing space", QStringLiteral("豪华系列 "), 5, true},
        {"empty text", QStringLiteral(""), -1, false},
        {"NULL", QString(), -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Choices choices = choicesFor(packages, c.stored);
        EXPECT_EQ(choices.selected, c.selected);
        EXPECT_EQ(choices.entries.mid(0, packages.size()), packages);
        EXPECT_EQ(choices.entries.size(), packages.size() + (c.appended ? 1 : 0));
        if (c.selected >= 0) {
            // Given back exactly, not as the entry it resembles.
            EXPECT_EQ(choices.entries.at(c.selected), c.stored);
        }
    }
    EXPECT_EQ(choicesFor(babySexEntries(), QStringLiteral("男")).entries,
              (QStringList{QStringLiteral("男孩"), QStringLiteral("女孩"), QStringLiteral("男")}));
    EXPECT_EQ(choicesFor(deliveryEntries(), QStringLiteral("自己取件")).selected, 1);
}

class OrderCodeChoicesTest : public sd::test::EngineTest {};

TEST_P(OrderCodeChoicesTest, ANumberNoRowCarriesIsOfferedByItself)
{
    const data::RecordList units = data::units(db());
    const QList<CodeChoice> rows{{QStringLiteral("金典相册厂"), 1},
                                 {QStringLiteral("艺美影像"), 2},
                                 {QStringLiteral("华彩数码冲印"), 3},
                                 {QStringLiteral("自制"), 4}};
    struct Case {
        int stored;
        int selected;
        QList<CodeChoice> extra;
    };
    const Case cases[] = {
        {2, 1, {}},
        {4, 3, {}},
        {0, -1, {}}, // no album maker
        {17, 4, {{QStringLiteral("17"), 17}}},
        {-3, 4, {{QStringLiteral("-3"), -3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const CodeChoices choices = codeChoicesFor(units, u"unit_name", c.stored);
        EXPECT_EQ(choices.entries, rows + c.extra);
        EXPECT_EQ(choices.selected, c.selected);
    }
    const CodeChoices none = codeChoicesFor({}, u"source_name", 5);
    EXPECT_EQ(none.entries, (QList<CodeChoice>{{QStringLiteral("5"), 5}}));
    EXPECT_EQ(none.selected, 0);
}

SD_INSTANTIATE_ENGINES(OrderCodeChoicesTest);

} // namespace
