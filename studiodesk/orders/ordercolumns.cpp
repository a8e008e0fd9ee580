#include "studiodesk/orders/ordercolumns.h"

namespace sd::orders {

namespace {

constexpr std::array<int, kOrderColumnCount> kWidths = {60, 40,  80,  100, 100, 100, 100, 100,
                                                        80, 100, 120, 100, 100, 100, 100, 200};

} // namespace

QString orderColumnCaption(int column)
{
    switch (column) {
    case ColDwid:
        return QStringLiteral("订单编号");
    case ColPhotoFolder:
        return QStringLiteral("目录");
    case ColBabyName:
        return QStringLiteral("宝宝姓名");
    case ColBabySex:
        return QStringLiteral("宝宝性别");
    case ColBirthday:
        return QStringLiteral("宝宝生日");
    case ColPaisheDate:
        return QStringLiteral("拍摄日期");
    case ColDesigner:
        return QStringLiteral("设计师");
    case ColStageDays:
        return QStringLiteral("制作天数");
    case ColLinkMan:
        return QStringLiteral("联系人");
    case ColTel:
        return QStringLiteral("电话");
    case ColAddress:
        return QStringLiteral("地址");
    case ColQQ:
        return QStringLiteral("QQ");
    case ColMSN:
        return QStringLiteral("MSN");
    case ColEmail:
        return QStringLiteral("E-mail");
    case ColSubmitDate:
        return QStringLiteral("递交日期");
    case ColRemark:
        return QStringLiteral("备注");
    default:
        return {};
    }
}

ColumnKind orderColumnKind(int column)
{
    switch (column) {
    case ColDwid:
    case ColStageDays:
        return ColumnKind::Integer;
    case ColBirthday:
    case ColPaisheDate:
    case ColSubmitDate:
        return ColumnKind::Date;
    default:
        return ColumnKind::Text;
    }
}

int orderColumnWidth(int column)
{
    if (column < 0 || column >= kOrderColumnCount) {
        return 0;
    }
    return kWidths.at(static_cast<std::size_t>(column));
}

} // namespace sd::orders
