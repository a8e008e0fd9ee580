#include "studiodesk/data/procedures.h"

#include "common/gbk.h"
#include "studiodesk/data/stages.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace sd::data {

namespace {

const QString kSelectOrders = QStringLiteral("SELECT * FROM t_orders\n");

QString escapeLike(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

struct Searchable {
    const char *column;
    QStringList words; // captions the lists and the editor show for it
};

const QList<Searchable> &searchableColumns()
{
    static const QList<Searchable> list = {
        {"link_man", {QStringLiteral("联系人")}},
        {"tel", {QStringLiteral("电话"), QStringLiteral("联系电话")}},
        {"address", {QStringLiteral("地址"), QStringLiteral("家庭地址")}},
        {"QQ", {QStringLiteral("QQ号码")}},
        {"MSN", {}},
        {"Email", {QStringLiteral("电子邮件"), QStringLiteral("邮件")}},
        {"kuaidi_address", {QStringLiteral("快递地址")}},
        {"EMS_method", {QStringLiteral("取件方式")}},
        {"baby_name", {QStringLiteral("宝宝姓名"), QStringLiteral("姓名")}},
        {"baby_sex", {QStringLiteral("性别"), QStringLiteral("宝宝性别")}},
        {"card_num", {QStringLiteral("会员卡号"), QStringLiteral("卡号")}},
        {"price", {QStringLiteral("预定套餐"), QStringLiteral("预定价位"), QStringLiteral("套餐")}},
        {"remark", {QStringLiteral("备注"), QStringLiteral("其它要求")}},
    };
    return list;
}

// No character of `text` changes under a case mapping: letters without case (Chinese,
// say), digits, punctuation. Anything doubtful counts as having a case.
bool hasNoCase(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSurrogate() || c.toLower() != c || c.toUpper() != c || c.toTitleCase() != c)
            return false;
        if (c.isLetter() && c.category() != QChar::Letter_Other)
            return false;
    }
    return true;
}

bool parseWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// "(30, 33, ...)": the codes of the given stages, for an IN list.
QString codesOf(std::initializer_list<stages::Stage> wanted)
{
    QStringList codes;
    for (int code : stages::kActedOnCodes) {
        if (std::find(wanted.begin(), wanted.end(), stages::stageOf(code)) != wanted.end())
            codes.append(QString::number(code));
    }
    return QLatin1Char('(') + codes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

RecordList sp_order_select_folder(Database &db, int folderDwid)
{
    return db.select(kSelectOrders + QStringLiteral("WHERE folder_dwid = ?\nORDER BY dwid"), {folderDwid},
                     &ordersTable());
}

namespace {

// A fixed node's condition and order for one mode; empty for a mode that lists nothing.
struct NodePart {
    QString condition;
    QString order;
};

NodePart nodePart(const Dialect &d, FixedNode node, int mode)
{
    if (node == FixedNode::Orders && mode == 1)
        return {QStringLiteral("status < %1").arg(stages::kFinished), QStringLiteral("dwid")};
    if (node == FixedNode::Orders && mode == 2) {
        return {QStringLiteral("+status >= %1 AND finish_date >= %2")
                    .arg(stages::kFinished)
                    .arg(d.nowMinusDays(kRecentlyFinishedDays)),
                QStringLiteral("finish_date DESC, dwid")};
    }
    if (node == FixedNode::Overdue && mode == 1) {
        return {QStringLiteral("%1 AND zhizuo_date2 <= %2").arg(overdueStages(1), d.nowMinusDays(kOverdueDays)),
                QStringLiteral("zhizuo_date2, dwid")};
    }
    if (node == FixedNode::Overdue && mode == 2) {
        return {QStringLiteral("%1 AND xiangce_date2 <= %2").arg(overdueStages(2), d.nowMinusDays(kOverdueDays)),
                QStringLiteral("xiangce_date2, dwid")};
    }
    return {};
}

} // namespace

QString nodeStatement(const Dialect &d, FixedNode node, int mode)
{
    const NodePart part = nodePart(d, node, mode);
    if (part.condition.isEmpty())
        return {};
    return kSelectOrders + QStringLiteral("WHERE ") + part.condition + QStringLiteral("\nORDER BY ") + part.order;
}

namespace {

// The count and the two sums of the orders the conditions choose, which never share an
// order. SQLite keeps an amount as a whole number of fen, whose sum is exact; sums that
// met an amount stored otherwise (a text of yuan from elsewhere) are left to the rows,
// which read it as they read every amount. Several conditions are summed each on its own and added up, so
// that each can read the index made for it (the amounts are in those indexes: no row is
// read) where one condition of ORs would make the engine gather the orders' numbers first.
QString totalsStatement(Engine engine, const QStringList &conditions)
{
    // SQLite's sum() stays an integer exactly while every value it adds is one (it turns
    // to a floating-point number at the first that is not), so the sums' own types tell
    // whether they are exact, without a look at each value.
    const QString odd = engine == Engine::Sqlite
                            ? QStringLiteral("(typeof(sum(jiage)) NOT IN ('integer', 'null')"
                                             " OR typeof(sum(income_jiage)) NOT IN ('integer', 'null'))")
                            : QStringLiteral("0");
    QStringList parts;
    for (const QString &where : conditions) {
        parts.append(QStringLiteral("SELECT count(*) AS n, sum(jiage) AS jiage, sum(income_jiage) AS income, %1 AS odd "
                                    "FROM t_orders WHERE %2")
                         .arg(odd, where));
    }
    return parts.size() == 1
               ? parts.front()
               : QStringLiteral("SELECT CAST(sum(n) AS BIGINT) AS n, sum(jiage) AS jiage, "
                                "sum(income) AS income, CAST(sum(odd) AS BIGINT) AS odd FROM (%1) AS parts")
                     .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

OrderTotals totalsWhere(Database &db, const QStringList &conditions, const QVariantList &params)
{
    const QString sql = totalsStatement(db.engine(), conditions);
    const RecordList rows = db.select(sql, params);
    OrderTotals t;
    if (rows.isEmpty())
        return t;
    const Record &r = rows.front();
    t.count = r.integer(u"n");
    const auto money = [&](QStringView column) {
        const QVariant v = db.dialect().fromSql(ColumnType::Money, r.value(column));
        return v.canConvert<Money>() ? v.value<Money>() : Money();
    };
    t.jiage = money(u"jiage");
    t.income = money(u"income");
    t.sumsExact = r.integer(u"odd") == 0;
    return t;
}

} // namespace

RecordList sp_order_select_node(Database &db, FixedNode node, int mode)
{
    const QString sql = nodeStatement(db.dialect(), node, mode);
    if (sql.isEmpty())
        return {};
    return db.select(sql, {}, &ordersTable());
}

std::unique_ptr<RowCursor> openFolderOrders(Database &db, int folderDwid)
{
    return db.openCursor(kSelectOrders + QStringLiteral("WHERE folder_dwid = ?\nORDER BY dwid"), {folderDwid},
                         &ordersTable());
}

std::unique_ptr<RowCursor> openNodeOrders(Database &db, FixedNode node, int mode)
{
    const QString sql = nodeStatement(db.dialect(), node, mode);
    if (sql.isEmpty())
        return nullptr;
    return db.openCursor(sql, {}, &ordersTable());
}

OrderTotals folderTotals(Database &db, int folderDwid)
{
    return totalsWhere(db, {QStringLiteral("folder_dwid = ?")}, {folderDwid});
}

namespace {

// The two modes never share an order (their stages differ).
QStringList nodeConditions(const Dialect &d, FixedNode node)
{
    QStringList parts;
    for (const int mode : {1, 2}) {
        const NodePart part = nodePart(d, node, mode);
        if (!part.condition.isEmpty())
            parts.append(part.condition);
    }
    return parts;
}

} // namespace

OrderTotals nodeTotals(Database &db, FixedNode node)
{
    const QStringList parts = nodeConditions(db.dialect(), node);
    if (parts.isEmpty())
        return {};
    return totalsWhere(db, parts, {});
}

QString nodeTotalsStatement(const Dialect &d, FixedNode node)
{
    const QStringList parts = nodeConditions(d, node);
    return parts.isEmpty() ? QString() : totalsStatement(d.engine(), parts);
}

QString folderTotalsStatement(Engine engine)
{
    return totalsStatement(engine, {QStringLiteral("folder_dwid = ?")});
}

QString overdueStages(int mode)
{
    // The unary plus keeps the stage index out of it: a studio's SQLite file has no
    // statistics, and without them SQLite takes an IN list of stages over a range of dates,
    // reading every order of those stages to sort them.
    return QStringLiteral("+status IN ") +
           (mode == 1 ? codesOf({stages::Stage::Design}) : codesOf({stages::Stage::Album, stages::Stage::Courier}));
}

std::optional<Record> sp_order_select_id(Database &db, int orderDwid)
{
    const RecordList rows = db.select(kSelectOrders + QStringLiteral("WHERE dwid = ?"), {orderDwid}, &ordersTable());
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

RecordList sp_order_select_ids(Database &db, const QList<int> &orderDwids)
{
    if (orderDwids.isEmpty())
        return {};
    // The numbers travel as one bound value, an array the engine takes apart, so that the
    // statement is the same for two orders or a folder's hundred thousand (the engines'
    // limits on bound values are far below that).
    QStringList numbers;
    numbers.reserve(orderDwids.size());
    for (const int dwid : orderDwids)
        numbers.append(QString::number(dwid));
    const QString list = numbers.join(QLatin1Char(','));
    if (db.engine() == Engine::PostgreSql) {
        return db.select(kSelectOrders + QStringLiteral("WHERE dwid = ANY (CAST(? AS integer[]))\nORDER BY dwid"),
                         {QString(QLatin1Char('{') + list + QLatin1Char('}'))}, &ordersTable());
    }
    return db.select(kSelectOrders + QStringLiteral("WHERE dwid IN (SELECT value FROM json_each(?))\nORDER BY dwid"),
                     {QString(QLatin1Char('[') + list + QLatin1Char(']'))}, &ordersTable());
}

int sp_folder_can_delete(Database &db, int folderDwid)
{
    const RecordList rows =
        db.select(QStringLiteral("SELECT (SELECT count(*) FROM t_orders WHERE folder_dwid = ?)"
                                 " + (SELECT count(*) FROM t_folder WHERE parent_dwid = ? AND symbol = 0) AS n"),
                  {folderDwid, folderDwid});
    const int n = rows.isEmpty() ? 0 : rows.front().value(u"n").toInt();
    return n == 0 ? 0 : 1;
}

QString quickQueryColumn(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty())
        return {};
    for (const Searchable &s : searchableColumns()) {
        const QString column = QString::fromLatin1(s.column);
        if (w.compare(column, Qt::CaseInsensitive) == 0 || s.words.contains(w))
            return column;
    }
    return {};
}

RecordList sp_query_quick(Database &db, const QString &szParam1, const QString &szParam2)
{
    // The procedure's parameters hold 60 bytes each.
    const QString p1 = gbk::cut(szParam1, kQuickQueryParamBytes).trimmed();
    const QString p2 = gbk::cut(szParam2, kQuickQueryParamBytes);
    // No stored text holds a NUL (PostgreSQL refuses one), and SQLite's LIKE would end the
    // pattern there, so that "%\0..." found every order: such a value finds nothing.
    if (p1.contains(QChar(0)) || p2.contains(QChar(0)))
        return {};
    if (p1.compare(QLatin1String("bh"), Qt::CaseInsensitive) == 0) {
        int id = 0;
        if (!parseWholeNumber(p2, id))
            return {};
        return db.select(kSelectOrders + QStringLiteral("WHERE dwid = ?"), {id}, &ordersTable());
    }
    const QString column = quickQueryColumn(p1);
    if (column.isEmpty())
        return {};
    const QString value = p2.trimmed();
    const QString pattern = QLatin1Char('%') + escapeLike(value) + QLatin1Char('%');
    // A value without any letter that has a case (a Chinese name, a number) is found alike
    // with or without ignoring case, and a plain LIKE spares PostgreSQL folding the case of
    // every row it scans.
    const QString like = hasNoCase(value) ? QStringLiteral("LIKE") : db.dialect().likeIgnoringCase();
    return db.select(kSelectOrders + QStringLiteral("WHERE %1 %2 ? ESCAPE '\\'\nORDER BY dwid").arg(column, like),
                     {pattern}, &ordersTable());
}

} // namespace sd::data
