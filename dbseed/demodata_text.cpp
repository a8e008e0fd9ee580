// The texts a demo order is written with: addresses in Shanghai, telephone numbers, mail
// handles, the photos chosen, what the customer asked to change and what goes into the
// album.
#include "dbseed/demodata_common.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace sd::dbseed::detail {

namespace {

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

// %1 is a photo number where the request names one.
constexpr std::array<QStringView, 8> kChangeRequests = {
    u"封面换成第%1号照片",   u"第3页背景换成蓝色", u"宝宝脸部再调亮一些", u"去掉第5页的文字",
    u"第8页和第9页顺序对调", u"放大照换成第%1号",  u"皮肤不要磨得太光",   u"封面加上宝宝名字",
};

QString zeroPadded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString digits(Random &random, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(u'0' + random.between(i == 0 ? 1 : 0, 9)));
    return text;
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

} // namespace sd::dbseed::detail
