#include "studiodesk/data/schema.h"

namespace sd::data {

namespace {

Column identity()
{
    return {QStringLiteral("dwid"), ColumnType::Identity, 0, {}, ColumnDefault::None};
}
Column key(const QString &caption = {})
{
    return {QStringLiteral("dwid"), ColumnType::Key, 0, caption, ColumnDefault::None};
}
Column integer(const char *name, const QString &caption = {}, ColumnDefault d = ColumnDefault::None)
{
    return {QString::fromLatin1(name), ColumnType::Integer, 0, caption, d};
}
Column text(const char *name, int width, const QString &caption = {})
{
    return {QString::fromLatin1(name), ColumnType::Text, width, caption, ColumnDefault::None};
}
Column money(const char *name, const QString &caption = {})
{
    return {QString::fromLatin1(name), ColumnType::Money, 0, caption, ColumnDefault::Zero};
}
Column date(const char *name, const QString &caption = {}, ColumnDefault d = ColumnDefault::None)
{
    return {QString::fromLatin1(name), ColumnType::Date, 0, caption, d};
}

Table makeOrders()
{
    return {QStringLiteral("t_orders"),
            {
                identity(),
                integer("folder_dwid", QStringLiteral("目录")),
                integer("status", QStringLiteral("状态"), ColumnDefault::NewOrderStatus),
                date("submit_date", QStringLiteral("递交日期"), ColumnDefault::Now),
                integer("submit_dwid"),
                text("link_man", 50, QStringLiteral("联系人")),
                text("tel", 50, QStringLiteral("联系电话")),
                text("address", 100, QStringLiteral("家庭地址")),
                text("QQ", 50, QStringLiteral("QQ号码")),
                text("MSN", 50, QStringLiteral("MSN")),
                text("Email", 50, QStringLiteral("电子邮件")),
                text("kuaidi_address", 200, QStringLiteral("快递地址")),
                text("EMS_method", 50, QStringLiteral("取件方式")),
                text("baby_name", 50, QStringLiteral("宝宝姓名")),
                text("baby_sex", 50, QStringLiteral("性别")),
                date("birthday", QStringLiteral("宝宝生日")),
                text("card_num", 50, QStringLiteral("会员卡号")),
                date("paishe_date", QStringLiteral("拍摄日期")),
                text("price", 50, QStringLiteral("预定套餐")),
                money("jiage", QStringLiteral("拍摄价格")),
                money("houqi", QStringLiteral("后期消费")),
                money("income_jiage", QStringLiteral("实收价格")),
                text("remark", 300, QStringLiteral("其它要求")),
                integer("zhizuo_dwid", QStringLiteral("后期制作")),
                money("design_price", QStringLiteral("制作费用")),
                date("zhizuo_date"),
                date("zhizuo_date2"),
                integer("zhizuo_count", QStringLiteral("设计次数"), ColumnDefault::Zero),
                integer("cameraman_dwid", QStringLiteral("摄影师")),
                money("cameraman_price", QStringLiteral("摄影费用")),
                integer("xiangce_dwid", QStringLiteral("相册厂商")),
                money("xiangce_price", QStringLiteral("相册费用")),
                date("xiangce_date"),
                date("xiangce_date2"),
                date("kuaidi_date", QStringLiteral("快递日期")),
                date("finish_date", QStringLiteral("完成日期")),
                integer("yewu_dwid", QStringLiteral("业务员")),
                money("yewu_money", QStringLiteral("业务提成")),
                integer("source", QStringLiteral("信息来源")),
                text("photo_sel", 1000, QStringLiteral("选片编号")),
                text("modify", 1000, QStringLiteral("修改意见")),
                integer("design_number", {}, ColumnDefault::Zero),
                text("design_content", 200),
                integer("operator_dwid"),
                date("operator_date"),
                text("toushu", 500),
                text("the_url", 200),
                text("maopian_url", 200),
                money("zhizuo_money"),
            }};
}

Table makeFolders()
{
    return {QStringLiteral("t_folder"),
            {
                identity(),
                integer("parent_dwid"),
                text("folder_name", 100, QStringLiteral("名称")),
                text("remark", 200, QStringLiteral("备注")),
                integer("type"),
                integer("status"),
                integer("symbol", {}, ColumnDefault::Zero),
                integer("imageindex"),
                integer("selectedindex"),
                integer("area"),
            }};
}

Table makeStaff()
{
    return {QStringLiteral("t_staff"),
            {
                key(QStringLiteral("工号")),
                text("name", 50, QStringLiteral("姓名")),
                text("passwd", kPasswordWidth, QStringLiteral("密码")),
                integer("access", QStringLiteral("权限"), ColumnDefault::Zero),
                text("account", 100, QStringLiteral("银行账号")),
                text("address", 200, QStringLiteral("地址")),
                text("telephone", 50, QStringLiteral("电话号码")),
                text("mobilephone", 50, QStringLiteral("移动电话")),
                text("sex", 50, QStringLiteral("性别")),
                text("email", 50, QStringLiteral("电子邮件")),
                date("birthday"),
                text("id_card", 50),
                integer("status"),
                integer("folder_dwid"),
            }};
}

Table makeSubOrders()
{
    return {QStringLiteral("t_sub_orders"),
            {
                identity(),
                integer("order_dwid"),
                text("object_name", 100),
                date("input_date"),
                integer("status"),
                text("remark", 200),
                integer("finish_staff_dwid"),
                date("finish_date"),
                integer("ncount"),
                text("unit", 50),
                integer("unit_dwid"),
                money("pay"),
                money("price"),
            }};
}

Table makeCodeTable(const char *table, const char *nameColumn, int width, const QString &caption)
{
    return {QString::fromLatin1(table), {key(), text(nameColumn, width, caption)}};
}

} // namespace

const Column *Table::column(QStringView columnName) const
{
    for (const Column &c : columns) {
        if (columnName.compare(c.name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

bool Table::hasIdentity() const
{
    return !columns.isEmpty() && columns.front().type == ColumnType::Identity;
}

const Table &ordersTable()
{
    static const Table t = makeOrders();
    return t;
}

const Table &folderTable()
{
    static const Table t = makeFolders();
    return t;
}

const Table &staffTable()
{
    static const Table t = makeStaff();
    return t;
}

const Table &subOrdersTable()
{
    static const Table t = makeSubOrders();
    return t;
}

const Table &unitTable()
{
    static const Table t = makeCodeTable("t_unit", "unit_name", 100, QStringLiteral("相册厂商"));
    return t;
}

const Table &sourceTable()
{
    static const Table t = makeCodeTable("t_source", "source_name", 100, QStringLiteral("信息来源"));
    return t;
}

const Table &statusTable()
{
    static const Table t = makeCodeTable("t_status", "status", 50, QStringLiteral("状态"));
    return t;
}

QList<const Table *> allTables()
{
    return {&ordersTable(), &folderTable(), &staffTable(), &subOrdersTable(),
            &unitTable(),   &sourceTable(), &statusTable()};
}

const Table *tableByName(QStringView name)
{
    for (const Table *t : allTables()) {
        if (name.compare(t->name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

} // namespace sd::data
