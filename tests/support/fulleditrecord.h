#pragma once

#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "tests/support/testorders.h"

namespace sd::test {

// What the editor edits with every field set to something of its own, so that a field
// lost or mixed up on its way through shows: long and exact amounts (beyond what single
// precision holds to the fen), a negative one, a shooting time that is not midnight, a
// remark of two lines, entries of every drop-down, and the staff the template database
// has (1 the manager, 3 the administrator). The order number is left 0, as for a new order.
inline orders::OrderEditRecord fullEditRecord()
{
    orders::OrderEditRecord r;
    r.link_man = QStringLiteral("王芳");
    r.tel = QStringLiteral("021-5550 1234");
    r.address = QStringLiteral("南湖路12号");
    r.card_num = QStringLiteral("VIP-0042");
    r.QQ = QStringLiteral("10001");
    r.MSN = QStringLiteral("wf@msn.example");
    r.Email = QStringLiteral("wf@example.com");
    r.baby_name = QStringLiteral("小明");
    r.birthday = data::wallClock(QDate(2023, 6, 1));
    r.baby_sex = QStringLiteral("女孩");
    r.paishe_date = data::wallClock(QDate(2024, 5, 1), QTime(14, 30));
    r.price = QStringLiteral("豪华系列");
    r.remark = QStringLiteral("第一行\n第二行");
    r.kuaidi_address = QStringLiteral("北京路8号");
    r.jiage = amount("131072.01");
    r.houqi = amount("99999999.99");
    r.income_jiage = amount("0.01");
    r.zhizuo_dwid = 1;
    r.design_price = amount("16777217.03");
    r.cameraman_dwid = 3;
    r.cameraman_price = amount("-5.50");
    r.xiangce_dwid = 2;
    r.xiangce_price = amount("99999999.99");
    r.EMS_method = QStringLiteral("自己取件");
    r.source = 4;
    r.yewu_dwid = 1;
    r.yewu_money = amount("12.34");
    return r;
}

} // namespace sd::test
