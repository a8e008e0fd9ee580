#include "studiodesk/staff/ownerlogin.h"

#include "studiodesk/core/prompter.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/staffaccess.h"

#include <atomic>

namespace sd::staff {

namespace {

const QString &caption()
{
    static const QString text = QStringLiteral("数据库所有者");
    return text;
}

} // namespace

std::unique_ptr<data::Database> openOwnerConnection(const data::ConnectionSettings &workstation)
{
    const std::optional<QString> role =
        prompter().textInput(caption(), QStringLiteral("修改员工的密码和权限要用数据库所有者的角色。\n角色名:"));
    if (!role || role->trimmed().isEmpty())
        return nullptr;
    const std::optional<QString> password =
        prompter().textInput(caption(), QStringLiteral("角色 %1 的密码:").arg(role->trimmed()), {}, true);
    if (!password)
        return nullptr;
    data::ConnectionSettings owner = workstation;
    owner.userName = role->trimmed();
    owner.password = *password;
    static std::atomic<int> counter{0};
    auto db = std::make_unique<data::Database>(QStringLiteral("staff-owner-%1").arg(++counter));
    try {
        db->open(owner);
        if (!data::mayWriteStaff(*db)) {
            prompter().message(
                QStringLiteral("角色 %1 也不能修改员工, 没有保存。请输入数据库所有者的角色。").arg(owner.userName),
                caption(), MessageIcon::Error);
            return nullptr;
        }
    } catch (const data::DatabaseError &e) {
        prompter().message(QStringLiteral("不能以角色 %1 连接数据库, 没有保存。\n%2").arg(owner.userName, e.message()),
                           caption(), MessageIcon::Error);
        return nullptr;
    }
    return db;
}

} // namespace sd::staff
