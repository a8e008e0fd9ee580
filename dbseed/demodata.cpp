#include "dbseed/demodata.h"

#include "studiodesk/data/money.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderchoices.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace sd::dbseed {

namespace {

// QRandomGenerator with a seed is a plain Mersenne twister and its bounded() is
// Qt's own arithmetic, so a seed gives the same demo on every platform; the
// distributions of <random> would not.
class Random final {
public:
    explicit Random(quint32 seed) : m_generator(seed) {}

    // Inclusive at both ends.
    int between(int low, int high)
    {
        const auto span = static_cast<quint32>(high - low) + 1U;
        return low + static_cast<int>(m_generator.bounded(span));
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    qsizetype index(qsizetype size) { return between(0, static_cast<int>(size) - 1); }

    template<typename T, std::size_t N> const T &pick(const std::array<T, N> &items)
    {
        return items[static_cast<std::size_t>(index(static_cast<qsizetype>(N)))];
    }
    template<typename T> const T &pick(const QList<T> &items) { return items.at(index(items.size())); }

private:
    QRandomGenerator m_generator;
};

enum class Stage { New, Shooting, Design, Album, Courier, Finished };

Stage stageOf(int status)
{
    if (status < 20)
        return Stage::New;
    if (status < 30)
        return Stage::Shooting;
    if (status < 40)
        return Stage::Design;
    if (status < 50)
        return Stage::Album;
    if (status < 60)
        return Stage::Courier;
    return Stage::Finished;
}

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

struct Surname {
    QStringView han;
    QLatin1String pinyin;
};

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

struct District {
    QStringView name;
    std::array<QStringView, 3> roads;
};
constexpr std::array kDistricts = {
    District{u"徐汇区", {u"漕溪北路", u"天钥桥路", u"田林路"}},
    District{u"长宁区", {u"仙霞路", u"天山路", u"延安西路"}},
    District{u"静安区", {u"共和新路", u"延长中路", u"江宁路"}},
    District{u"普陀区", {u"曹杨路", u"中山北路", u"真北路"}},
    District{u"虹口区", {u"四平路", u"曲阳路", u"广中路"}},
    District{u"杨浦区", {u"国定路", u"黄兴路", u"控江路"}},
    District{u"闵行区", {u"莘松路", u"七莘路", u"都市路"}},
    District{u"宝山区", {u"牡丹江路", u"友谊路", u"共康路"}},
    District{u"浦东新区", {u"张杨路", u"锦绣路", u"东方路"}},
    District{u"黄浦区", {u"瑞金二路", u"蒙自路", u"制造局路"}},
    District{u"嘉定区", {u"城中路", u"沪宜公路", u"清河路"}},
    District{u"松江区", {u"人民北路", u"中山中路", u"文诚路"}},
};
constexpr std::array<QStringView, 8> kCompounds = {
    u"阳光花园", u"锦绣华庭", u"春申城", u"古北新城", u"中远两湾城", u"万科城市花园", u"金桥新村", u"康健小区",
};
constexpr std::array<QStringView, 6> kOfficeBuildings = {
    u"东方大厦", u"华联商厦", u"金融广场", u"科技园", u"国际贸易中心", u"创意园",
};

constexpr std::array<int, 26> kMobilePrefixes = {
    138, 139, 137, 136, 135, 150, 151, 158, 159, 186, 187, 188, 189,
    133, 153, 180, 181, 130, 131, 132, 155, 156, 185, 176, 177, 199,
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
// %1 is a photo number where the request names one.
constexpr std::array<QStringView, 8> kChangeRequests = {
    u"封面换成第%1号照片",   u"第3页背景换成蓝色", u"宝宝脸部再调亮一些", u"去掉第5页的文字",
    u"第8页和第9页顺序对调", u"放大照换成第%1号",  u"皮肤不要磨得太光",   u"封面加上宝宝名字",
};

QString digits(Random &random, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(u'0' + random.between(i == 0 ? 1 : 0, 9)));
    return text;
}

QString zeroPadded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString mobileNumber(Random &random)
{
    return QString::number(random.pick(kMobilePrefixes)) + zeroPadded(random.between(0, 99999999), 8);
}

QString telephone(Random &random)
{
    if (random.chance(75))
        return mobileNumber(random);
    constexpr std::array<int, 3> leading = {3, 5, 6};
    return QStringLiteral("021-") + QString::number(random.pick(leading)) + zeroPadded(random.between(0, 9999999), 7);
}

QString homeAddress(Random &random)
{
    const District &district = random.pick(kDistricts);
    QString address = QStringLiteral("上海市") + district.name + random.pick(district.roads);
    const int room = random.between(1, 18) * 100 + random.between(1, 4);
    if (random.chance(60)) {
        address += QString::number(random.between(10, 1500)) + QStringLiteral("弄") +
                   QString::number(random.between(1, 60)) + QStringLiteral("号");
    } else {
        address += QString::number(random.between(1, 2000)) + QStringLiteral("号") + random.pick(kCompounds) +
                   QString::number(random.between(1, 30)) + QStringLiteral("号楼");
    }
    return address + QString::number(room) + QStringLiteral("室");
}

QString officeAddress(Random &random)
{
    const District &district = random.pick(kDistricts);
    return QStringLiteral("上海市") + district.name + random.pick(district.roads) +
           QString::number(random.between(1, 2000)) + QStringLiteral("号") + random.pick(kOfficeBuildings) +
           QString::number(random.between(2, 30)) + QStringLiteral("楼");
}

// A mailbox handle the way parents pick them: family name plus a year or a number.
QString mailHandle(Random &random, const Surname &surname)
{
    const int number = random.chance(50) ? random.between(1975, 1992) : random.between(1, 999);
    return surname.pinyin + (random.chance(30) ? QStringLiteral("_") : QString()) + QString::number(number);
}

QString photoSelection(Random &random, int wanted)
{
    QList<int> numbers;
    while (numbers.size() < wanted) {
        const int n = random.between(1, 300);
        if (!numbers.contains(n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (int n : std::as_const(numbers))
        parts.append(zeroPadded(n, 3));
    return parts.join(QLatin1Char(','));
}

QString changeRequests(Random &random)
{
    const int wanted = random.between(1, 3);
    QStringList parts;
    while (parts.size() < wanted) {
        QString request = random.pick(kChangeRequests).toString();
        if (request.contains(QLatin1String("%1")))
            request = request.arg(zeroPadded(random.between(1, 300), 3));
        if (!parts.contains(request))
            parts.append(request);
    }
    return parts.join(QStringLiteral("；"));
}

QString designContent(Random &random, int pages, int photos)
{
    constexpr std::array<int, 3> albumSizes = {8, 10, 12};
    constexpr std::array<int, 3> enlargementSizes = {16, 20, 24};
    QString text = QString::number(random.pick(albumSizes)) + QStringLiteral("寸相册") + QString::number(pages) +
                   QStringLiteral("P，入册") + QString::number(photos) + QStringLiteral("张");
    if (random.chance(60)) {
        text += QStringLiteral("，") + QString::number(random.pick(enlargementSizes)) + QStringLiteral("寸放大照") +
                QString::number(random.between(1, 2)) + QStringLiteral("张");
    }
    if (random.chance(40))
        text += QStringLiteral("，摆台") + QString::number(random.between(1, 3)) + QStringLiteral("个");
    if (random.chance(20))
        text += QStringLiteral("，水晶相框1个");
    return text;
}

// How late an order in design, album or courier is, as a studio's working weeks look:
// most move on before the first warning threshold (warning_date1, 5 days by default),
// some sit in the warning band, a few are late.
enum class Lateness { OnTime, Warned, Late };

// Dealt from a shuffled deck of twelve, 9 on time, 2 warned and 1 late, one deck for the
// design stage and one for album and courier: so even a small demo shows each colour in
// each of the two overdue lists, and a large one keeps the mix exactly.
class LatenessDeck final {
public:
    Lateness deal(Random &random)
    {
        if (m_cards.empty()) {
            m_cards.assign(9, Lateness::OnTime);
            m_cards.insert(m_cards.end(), 2, Lateness::Warned);
            m_cards.push_back(Lateness::Late);
            for (std::size_t i = m_cards.size() - 1; i > 0; --i)
                std::swap(m_cards[i], m_cards[static_cast<std::size_t>(random.index(qsizetype(i) + 1))]);
        }
        const Lateness card = m_cards.back();
        m_cards.pop_back();
        return card;
    }

private:
    std::vector<Lateness> m_cards;
};

// The days in the stage for a lateness. The client counts elapsed whole days, which for a
// stamp later in the day than the clock is one less than the calendar days; days 5 and 10
// are skipped so that either count puts the order in the same band.
int daysInStage(Random &random, Lateness lateness)
{
    switch (lateness) {
    case Lateness::OnTime:
        return random.between(0, 4);
    case Lateness::Warned:
        return random.between(6, 9);
    case Lateness::Late:
        return random.between(11, 21);
    }
    return 0;
}

// When a finished order was finished: a good part in the last month, most within the last
// half year, the rest up to a year and a half back, for the reports' periods to show.
int daysSinceFinished(Random &random)
{
    const int roll = random.between(0, 99);
    if (roll < 35)
        return random.between(0, 29);
    if (roll < 80)
        return random.between(30, 180);
    return random.between(181, 540);
}

// Stage dates as days before `now` (negative: a booked day ahead). Each is no earlier a
// day than the one before it; the times of day are laid on afterwards.
struct Timeline {
    int submit = 0;
    std::optional<int> paishe, zhizuo, zhizuo2, xiangce, xiangce2, kuaidi, finish;
};

// Bookings are taken at least a day ahead, so a shoot at midnight never precedes its entry.
int submitBefore(Random &random, int paishe)
{
    return std::max(paishe + 1, 0) + random.between(0, 30);
}

// Fills design and earlier stages backwards from zhizuo_date2.
void designBackwards(Random &random, Timeline &t, int zhizuo2, bool secondRound)
{
    t.zhizuo2 = zhizuo2;
    t.zhizuo = zhizuo2 + (secondRound ? random.between(1, 6) : (random.chance(50) ? 0 : random.between(1, 4)));
    t.paishe = *t.zhizuo + random.between(1, 10);
    t.submit = submitBefore(random, *t.paishe);
}

void albumBackwards(Random &random, Timeline &t, int xiangce2)
{
    t.xiangce2 = xiangce2;
    t.xiangce = xiangce2 + (random.chance(50) ? 0 : random.between(1, 5));
    designBackwards(random, t, *t.xiangce + random.between(0, 3), false);
}

struct LatenessDecks {
    LatenessDeck design;
    LatenessDeck albumAndCourier;
};

Timeline makeTimeline(Random &random, LatenessDecks &decks, int status, bool delivered)
{
    Timeline t;
    switch (stageOf(status)) {
    case Stage::New:
        if (random.chance(40)) {
            t.paishe = -random.between(1, 30);
            t.submit = random.between(0, 10);
        } else {
            t.submit = random.between(0, 10);
        }
        break;
    case Stage::Shooting:
        // Mostly booked for the coming weeks; a few shot in the last days and not yet
        // handed to the designers.
        t.paishe = random.chance(75) ? -random.between(1, 21) : random.between(0, 3);
        t.submit = submitBefore(random, *t.paishe);
        break;
    case Stage::Design:
        designBackwards(random, t, daysInStage(random, decks.design.deal(random)), status == 33);
        break;
    case Stage::Album:
        albumBackwards(random, t, daysInStage(random, decks.albumAndCourier.deal(random)));
        break;
    case Stage::Courier: {
        const int inStage = daysInStage(random, decks.albumAndCourier.deal(random));
        t.kuaidi = random.between(0, inStage);
        albumBackwards(random, t, inStage);
        break;
    }
    case Stage::Finished: {
        t.finish = daysSinceFinished(random);
        int handedOver = *t.finish;
        if (delivered) {
            t.kuaidi = *t.finish + random.between(0, 3);
            handedOver = *t.kuaidi;
        }
        albumBackwards(random, t, handedOver + random.between(1, 7));
        break;
    }
    }
    return t;
}

QTime officeTime(Random &random)
{
    return QTime(random.between(9, 20), random.between(0, 59), random.between(0, 59));
}

// Some studios book a day, others a slot.
QTime shootingTime(Random &random)
{
    if (random.chance(40))
        return QTime(0, 0);
    return QTime(random.between(9, 17), random.chance(50) ? 0 : 30);
}

// Turns day offsets into timestamps that never run backwards and, but for a booked
// shoot, never pass `now`.
class Stamper final {
public:
    Stamper(Random &random, const QDateTime &now) : m_random(random), m_now(now) {}

    QDateTime at(int daysAgo, QTime time, bool mayBeFuture = false)
    {
        const QDate day = m_now.date().addDays(-daysAgo);
        QDateTime stamp = sd::data::wallClock(day, time);
        if (m_previous.isValid() && stamp < m_previous) {
            // Only on the previous event's day: keep the day, move behind it.
            const QDateTime lastSecond = sd::data::wallClock(day, QTime(23, 59, 59));
            stamp = std::max(m_previous, std::min(m_previous.addSecs(m_random.between(60, 3600)), lastSecond));
        }
        if (!mayBeFuture && stamp > m_now) {
            // Later today than the clock: a little while ago instead, but still today.
            QDateTime earliest = sd::data::wallClock(m_now.date());
            if (m_previous.isValid())
                earliest = std::max(earliest, m_previous);
            stamp = std::max(earliest, m_now.addSecs(-m_random.between(0, 3600)));
        }
        m_previous = stamp;
        return stamp;
    }

private:
    Random &m_random;
    QDateTime m_now;
    QDateTime m_previous;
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
