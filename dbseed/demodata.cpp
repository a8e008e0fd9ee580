// The demo orders put together: the statuses they are drawn in, the families and their
// children, the prices and payments, the staff, and the public entry points of
// demodata.h. The texts and the dates come from demodata_text.cpp and
// demodata_timeline.cpp.
#include "dbseed/demodata.h"
#include "dbseed/demodata_common.h"

#include "studiodesk/data/money.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderchoices.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace sd::dbseed {

using namespace detail;

namespace {

// Roughly the mix of a working studio: many finished orders, a queue in every stage.
int statusWeight(int status)
{
    switch (stageOf(status)) {
    case Stage::New:
        return 8;
    case Stage::Shooting:
        return 10;
    case Stage::Design:
        return status == 30 ? 8 : 4;
    case Stage::Album:
        return 10;
    case Stage::Courier:
        return 7;
    case Stage::Finished:
        return 30;
    }
    return 1;
}

constexpr std::array kSurnames = {
    Surname{u"王", QLatin1String("wang")},  Surname{u"李", QLatin1String("li")},
    Surname{u"张", QLatin1String("zhang")}, Surname{u"刘", QLatin1String("liu")},
    Surname{u"陈", QLatin1String("chen")},  Surname{u"杨", QLatin1String("yang")},
    Surname{u"黄", QLatin1String("huang")}, Surname{u"赵", QLatin1String("zhao")},
    Surname{u"吴", QLatin1String("wu")},    Surname{u"周", QLatin1String("zhou")},
    Surname{u"徐", QLatin1String("xu")},    Surname{u"孙", QLatin1String("sun")},
    Surname{u"朱", QLatin1String("zhu")},   Surname{u"胡", QLatin1String("hu")},
    Surname{u"郭", QLatin1String("guo")},   Surname{u"何", QLatin1String("he")},
    Surname{u"林", QLatin1String("lin")},   Surname{u"高", QLatin1String("gao")},
    Surname{u"郑", QLatin1String("zheng")}, Surname{u"沈", QLatin1String("shen")},
    Surname{u"陆", QLatin1String("lu")},    Surname{u"顾", QLatin1String("gu")},
    Surname{u"蒋", QLatin1String("jiang")}, Surname{u"钱", QLatin1String("qian")},
    Surname{u"施", QLatin1String("shi")},   Surname{u"汤", QLatin1String("tang")},
};

constexpr std::array<QStringView, 16> kFatherNames = {
    u"伟",   u"强",   u"磊",   u"军",   u"勇",   u"杰",   u"涛",   u"斌",
    u"志明", u"建华", u"文斌", u"海波", u"晓东", u"振宇", u"国平", u"俊杰",
};
constexpr std::array<QStringView, 17> kMotherNames = {
    u"丽",   u"静",   u"敏",   u"燕",   u"娟",   u"婷",   u"霞",   u"芳",   u"慧",
    u"晓燕", u"丽华", u"美玲", u"雪梅", u"佳怡", u"春燕", u"玉兰", u"海燕",
};
constexpr std::array<QStringView, 12> kBoyNames = {
    u"子轩", u"浩然", u"宇轩", u"梓睿", u"俊熙", u"一鸣", u"天佑", u"博文", u"思远", u"嘉诚", u"子墨", u"皓轩",
};
constexpr std::array<QStringView, 12> kGirlNames = {
    u"欣怡", u"梓涵", u"诗涵", u"可馨", u"雨桐", u"若曦", u"佳琪", u"语嫣", u"思琪", u"梦瑶", u"一诺", u"子涵",
};

enum class Sex { Either, Boy, Girl };
struct Nickname {
    QStringView name;
    Sex sex;
};
constexpr std::array kNicknames = {
    Nickname{u"小米", Sex::Either}, Nickname{u"豆豆", Sex::Either}, Nickname{u"乐乐", Sex::Either},
    Nickname{u"果果", Sex::Either}, Nickname{u"糖糖", Sex::Girl},   Nickname{u"朵朵", Sex::Girl},
    Nickname{u"妞妞", Sex::Girl},   Nickname{u"壮壮", Sex::Boy},    Nickname{u"小虎", Sex::Boy},
    Nickname{u"贝贝", Sex::Either}, Nickname{u"团团", Sex::Either}, Nickname{u"小宝", Sex::Boy},
    Nickname{u"天天", Sex::Either}, Nickname{u"多多", Sex::Either},
};

constexpr std::array<QLatin1String, 6> kMailDomains = {
    QLatin1String("163.com"),  QLatin1String("126.com"),      QLatin1String("sina.com"),
    QLatin1String("sohu.com"), QLatin1String("yahoo.com.cn"), QLatin1String("hotmail.com"),
};

// The packages are the editor's own list, so that every demo order opens with its
// package on offer. The list runs from the cheapest series up; each step up costs about
// 500 yuan more, at one of three album sizes.
std::array<int, 3> seriesPrices(qsizetype step)
{
    const int base = 599 + 500 * static_cast<int>(step);
    return {base, base + 200, base + 400};
}

// What the shoot is for, whatever the series: it decides the child's age on the day.
enum class Occasion { Portrait, HundredDays, FirstBirthday };

Occasion occasion(Random &random)
{
    switch (random.between(0, 6)) {
    case 0:
        return Occasion::HundredDays;
    case 1:
        return Occasion::FirstBirthday;
    default:
        return Occasion::Portrait;
    }
}

// The editor's lists name the boy first and delivery by courier first.
QString sexEntry(bool boy)
{
    return orders::babySexEntries().at(boy ? 0 : 1);
}
QString deliveryEntry(bool delivered)
{
    return orders::deliveryEntries().at(delivered ? 0 : 1);
}

constexpr std::array<QStringView, 11> kRemarks = {
    u"老客户介绍",
    u"需要加急制作",
    u"宝宝怕生，拍摄时多准备玩具",
    u"只能周末拍摄",
    u"双胞胎，两套服装",
    u"妈妈要求多拍外景",
    u"团购优惠客户",
    u"相册要在周岁宴前做好",
    u"爷爷奶奶一起拍全家福",
    u"已赠送8寸照片一张",
    u"电话预约，请提前一天确认",
};

sd::Money yuan(int amount)
{
    return sd::Money::fromYuan(amount);
}
QVariant money(sd::Money amount)
{
    return QVariant::fromValue(amount);
}

// Unpaid, deposit, paid in full, and now and then a part payment.
sd::Money payment(Random &random, Stage stage, sd::Money total)
{
    struct Mix {
        int unpaid, deposit, part;
    }; // percent; the rest is paid in full
    Mix mix{};
    switch (stage) {
    case Stage::New:
        mix = {50, 45, 0};
        break;
    case Stage::Shooting:
        mix = {20, 60, 5};
        break;
    case Stage::Design:
    case Stage::Album:
        mix = {10, 40, 15};
        break;
    case Stage::Courier:
        mix = {5, 15, 15};
        break;
    case Stage::Finished:
        mix = {0, 3, 5};
        break;
    }
    const int roll = random.between(0, 99);
    if (roll < mix.unpaid)
        return sd::Money();
    if (roll < mix.unpaid + mix.deposit)
        return yuan(100);
    const auto hundreds = static_cast<int>(total.fen() / 10000);
    if (roll < mix.unpaid + mix.deposit + mix.part && hundreds >= 3)
        return yuan(random.between(2, hundreds - 1) * 100);
    return total;
}

class OrderMaker final {
public:
    OrderMaker(Random &random, const DemoContext &context, const QDateTime &now)
        : m_random(random), m_context(context), m_now(now)
    {
    }

    QVariantMap make(const DemoFolder &folder);

private:
    void customer(QVariantMap &order, bool delivered);
    void stageDates(QVariantMap &order, const Timeline &timeline, int status);
    void staff(QVariantMap &order, Stage stage, bool shootBooked, sd::Money price);
    void workDetails(QVariantMap &order, int status);

    std::optional<int> someOf(const QList<int> &ids) const
    {
        if (ids.isEmpty())
            return std::nullopt;
        return m_random.pick(ids);
    }

    Random &m_random;
    const DemoContext &m_context;
    QDateTime m_now;
    LatenessDecks m_decks;
    const Surname *m_family = nullptr;
};

void OrderMaker::customer(QVariantMap &order, bool delivered)
{
    m_family = &m_random.pick(kSurnames);
    const QString linkMan = m_random.chance(45) ? m_family->han + m_random.pick(kFatherNames)
                                                : m_random.pick(kSurnames).han + m_random.pick(kMotherNames);
    order.insert(QStringLiteral("link_man"), linkMan);
    order.insert(QStringLiteral("tel"), telephone(m_random));

    const QString address = homeAddress(m_random);
    const bool hasAddress = m_random.chance(90);
    if (hasAddress)
        order.insert(QStringLiteral("address"), address);
    order.insert(QStringLiteral("EMS_method"), deliveryEntry(delivered));
    if (delivered) {
        QString to = hasAddress && m_random.chance(65) ? address : officeAddress(m_random);
        if (m_random.chance(30))
            to += QLatin1Char(' ') + linkMan + QStringLiteral("收 ") + mobileNumber(m_random);
        order.insert(QStringLiteral("kuaidi_address"), to);
    }

    std::optional<QString> qq;
    if (m_random.chance(45)) {
        qq = digits(m_random, m_random.between(5, 10));
        order.insert(QStringLiteral("QQ"), *qq);
    }
    if (m_random.chance(8)) {
        const QLatin1String domain = m_random.chance(50) ? QLatin1String("@hotmail.com") : QLatin1String("@msn.com");
        order.insert(QStringLiteral("MSN"), QString(mailHandle(m_random, *m_family) + domain));
    }
    if (m_random.chance(35)) {
        const QString email =
            qq && m_random.chance(40)
                ? QString(*qq + QStringLiteral("@qq.com"))
                : QString(mailHandle(m_random, *m_family) + QLatin1Char('@') + m_random.pick(kMailDomains));
        order.insert(QStringLiteral("Email"), email);
    }
    if (m_random.chance(55))
        order.insert(QStringLiteral("card_num"), QString(QStringLiteral("HY") + digits(m_random, 6)));
    order.insert(QStringLiteral("submit_dwid"), m_random.chance(50) ? 1 : 3);
    if (m_random.chance(35))
        order.insert(QStringLiteral("remark"), m_random.pick(kRemarks).toString());
}

void OrderMaker::stageDates(QVariantMap &order, const Timeline &timeline, int status)
{
    Stamper stamp(m_random, m_now);
    order.insert(QStringLiteral("submit_date"), stamp.at(timeline.submit, officeTime(m_random)));
    const std::pair<const char16_t *, const std::optional<int> *> later[] = {
        {u"zhizuo_date", &timeline.zhizuo},   {u"zhizuo_date2", &timeline.zhizuo2},
        {u"xiangce_date", &timeline.xiangce}, {u"xiangce_date2", &timeline.xiangce2},
        {u"kuaidi_date", &timeline.kuaidi},   {u"finish_date", &timeline.finish},
    };
    if (timeline.paishe) {
        const bool booked = stageOf(status) == Stage::New || stageOf(status) == Stage::Shooting;
        order.insert(QStringLiteral("paishe_date"), stamp.at(*timeline.paishe, shootingTime(m_random), booked));
    }
    for (const auto &[column, days] : later) {
        if (*days)
            order.insert(QString::fromUtf16(column), stamp.at(**days, officeTime(m_random)));
    }
}

void OrderMaker::staff(QVariantMap &order, Stage stage, bool shootBooked, sd::Money price)
{
    const auto assign = [&](const QString &column, const QList<int> &ids, const QString &priceColumn, int lowTens,
                            int highTens) {
        if (const auto id = someOf(ids)) {
            order.insert(column, *id);
            order.insert(priceColumn, money(yuan(m_random.between(lowTens, highTens) * 10)));
        }
    };
    if (stage >= Stage::Shooting || (shootBooked && m_random.chance(30)))
        assign(QStringLiteral("cameraman_dwid"), m_context.cameramanIds, QStringLiteral("cameraman_price"), 5, 30);
    if (stage >= Stage::Design)
        assign(QStringLiteral("zhizuo_dwid"), m_context.designerIds, QStringLiteral("design_price"), 3, 20);
    if (stage >= Stage::Album)
        assign(QStringLiteral("xiangce_dwid"), m_context.unitIds, QStringLiteral("xiangce_price"), 8, 60);
    if (m_random.chance(70)) {
        if (const auto id = someOf(m_context.salesIds)) {
            order.insert(QStringLiteral("yewu_dwid"), *id);
            // Commission of about five percent, in whole yuan.
            order.insert(QStringLiteral("yewu_money"), money(yuan(static_cast<int>(price.fen() / 2000))));
        }
    }
    if (m_random.chance(90)) {
        if (const auto id = someOf(m_context.sourceIds))
            order.insert(QStringLiteral("source"), *id);
    }
}

void OrderMaker::workDetails(QVariantMap &order, int status)
{
    const int pages = m_random.between(10, 40);
    const int photos = m_random.between(pages, pages + 30);
    order.insert(QStringLiteral("photo_sel"), photoSelection(m_random, photos));
    order.insert(QStringLiteral("zhizuo_count"), photos);
    order.insert(QStringLiteral("design_number"), pages);
    order.insert(QStringLiteral("design_content"), designContent(m_random, pages, photos));
    // 33 is the round after the customer asked for changes; others have them now and then.
    if (status == 33 || m_random.chance(25))
        order.insert(QStringLiteral("modify"), changeRequests(m_random));
}

QVariantMap OrderMaker::make(const DemoFolder &folder)
{
    const Stage stage = stageOf(folder.status);
    const bool delivered = stage == Stage::Courier || m_random.chance(65);
    QVariantMap order;
    order.insert(QStringLiteral("folder_dwid"), folder.dwid);
    order.insert(QStringLiteral("status"), folder.status);
    customer(order, delivered);

    const Timeline timeline = makeTimeline(m_random, m_decks, folder.status, delivered);
    stageDates(order, timeline, folder.status);

    const QStringList &packages = orders::packageEntries();
    const qsizetype series = m_random.index(packages.size());
    const sd::Money price = yuan(m_random.pick(seriesPrices(series)));
    const Occasion shoot = occasion(m_random);
    const sd::Money afterSale =
        stage >= Stage::Design && m_random.chance(45) ? yuan(m_random.between(20, 150) * 10) : sd::Money();
    order.insert(QStringLiteral("price"), packages.at(series));
    order.insert(QStringLiteral("jiage"), money(price));
    order.insert(QStringLiteral("houqi"), money(afterSale));
    order.insert(QStringLiteral("income_jiage"), money(payment(m_random, stage, price + afterSale)));

    // The child's name: the family's surname and a given name, or what the parents call them.
    const bool boy = m_random.chance(50);
    QString babyName;
    Sex sex = boy ? Sex::Boy : Sex::Girl;
    if (m_random.chance(30)) {
        const Nickname &nickname = m_random.pick(kNicknames);
        babyName = nickname.name.toString();
        if (nickname.sex != Sex::Either)
            sex = nickname.sex;
    } else {
        babyName = m_family->han + (boy ? m_random.pick(kBoyNames) : m_random.pick(kGirlNames));
    }
    order.insert(QStringLiteral("baby_name"), babyName);
    order.insert(QStringLiteral("baby_sex"), sexEntry(sex == Sex::Boy));

    // The child's age fits the occasion on the day of the shoot, and stays within
    // three months and eight years today.
    if (m_random.chance(95)) {
        const int reference = timeline.paishe.value_or(timeline.submit);
        int age = 0;
        switch (shoot) {
        case Occasion::HundredDays:
            age = m_random.between(95, 115);
            break;
        case Occasion::FirstBirthday:
            age = m_random.between(350, 390);
            break;
        case Occasion::Portrait:
            age = m_random.between(120, 7 * 365);
            break;
        }
        const int bornDaysAgo = std::clamp(reference + age, 92, 8 * 365 - 2);
        order.insert(QStringLiteral("birthday"), sd::data::wallClock(m_now.date().addDays(-bornDaysAgo)));
    }

    staff(order, stage, timeline.paishe.has_value(), price);
    if (stage >= Stage::Design)
        workDetails(order, folder.status);
    return order;
}

// Every status gets an order first (when there are enough), the rest follow the weights;
// then the lot is shuffled.
QList<int> drawStatuses(Random &random, const QList<int> &statuses, int count)
{
    QList<int> drawn;
    drawn.reserve(count);
    if (count >= statuses.size())
        drawn = statuses;
    int totalWeight = 0;
    for (int status : statuses)
        totalWeight += statusWeight(status);
    while (drawn.size() < count) {
        int roll = random.between(0, totalWeight - 1);
        for (int status : statuses) {
            roll -= statusWeight(status);
            if (roll < 0) {
                drawn.append(status);
                break;
            }
        }
    }
    for (qsizetype i = drawn.size() - 1; i > 0; --i)
        std::swap(drawn[i], drawn[random.index(i + 1)]);
    return drawn;
}

} // namespace

QList<DemoStaff> demoStaff()
{
    const QString designer = QStringLiteral("designer");
    const QString cameraman = QStringLiteral("cameraman");
    const QString sales = QStringLiteral("sales");
    return {
        {101, QStringLiteral("陈晓燕"), designer, QStringLiteral("13916235487"), QStringLiteral("chenxiaoyan")},
        {102, QStringLiteral("张伟"), cameraman, QStringLiteral("13801827365"), QStringLiteral("zhangwei")},
        {103, QStringLiteral("孙丽娟"), sales, QStringLiteral("13761520984"), QStringLiteral("sunlijuan")},
        {104, QStringLiteral("王佳怡"), designer, QStringLiteral("15821937640"), QStringLiteral("wangjiayi")},
        {105, QStringLiteral("李志强"), cameraman, QStringLiteral("13564028719"), QStringLiteral("lizhiqiang")},
        {106, QStringLiteral("周婷"), sales, QStringLiteral("18616742053"), QStringLiteral("zhouting")},
        {107, QStringLiteral("刘思琪"), designer, QStringLiteral("13482957316"), QStringLiteral("liusiqi")},
        {108, QStringLiteral("赵磊"), cameraman, QStringLiteral("021-64392817"), QStringLiteral("zhaolei")},
    };
}

DemoStudio demoStudio()
{
    // In Shanghai, where the demo's customers live.
    return {QStringLiteral("Corvane 儿童摄影"), QStringLiteral("上海市徐汇区南湖路12号星河大厦808室"),
            QStringLiteral("021-55501234"), QStringLiteral("021-55501235"), QStringLiteral("https://corvane.example/")};
}

QList<QVariantMap> generateDemoOrders(int count, quint32 seed, const DemoContext &context)
{
    if (count <= 0 || context.folders.isEmpty())
        return {};

    const QDateTime now = sd::data::wallClock(context.now.isValid() ? context.now : sd::data::wallClockNow());

    std::map<int, QList<DemoFolder>> foldersByStatus;
    QList<int> statuses;
    for (const DemoFolder &folder : context.folders) {
        if (!foldersByStatus.contains(folder.status))
            statuses.append(folder.status);
        foldersByStatus[folder.status].append(folder);
    }

    Random random(seed);
    const QList<int> drawn = drawStatuses(random, statuses, count);
    OrderMaker maker(random, context, now);
    // Folders of a status take their turn, so that each of them fills.
    std::map<int, qsizetype> nextFolder;
    QList<QVariantMap> orders;
    orders.reserve(count);
    for (int status : drawn) {
        const QList<DemoFolder> &folders = foldersByStatus[status];
        qsizetype &turn = nextFolder[status];
        orders.append(maker.make(folders.at(turn % folders.size())));
        ++turn;
    }
    const QString submitDate = QStringLiteral("submit_date");
    std::stable_sort(orders.begin(), orders.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        return a.value(submitDate).toDateTime() < b.value(submitDate).toDateTime();
    });
    return orders;
}

} // namespace sd::dbseed
