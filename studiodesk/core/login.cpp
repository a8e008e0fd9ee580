#include "studiodesk/core/login.h"

#include "studiodesk/core/rights.h"

namespace sd {

LoginLogic::LoginLogic(data::RecordList staff, PasswordCheck check)
    : m_staff(std::move(staff)), m_check(std::move(check))
{
}

QString LoginLogic::typedNumberChanged(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    m_shownName.clear();
    if (!ok)
        return m_shownName;
    for (qsizetype i = 0; i < m_staff.size(); ++i) {
        if (m_staff.at(i).integer(u"dwid") == number) {
            m_current = i;
            m_shownName = m_staff.at(i).text(u"name");
            break;
        }
    }
    return m_shownName;
}

LoginLogic::Outcome LoginLogic::tryLogin(const QString &password)
{
    // A shown name implies a current row: it is only ever set together with one.
    if (m_shownName.isEmpty() || m_current < 0)
        return Outcome::NeedStaffNumber;
    const data::Record &row = m_staff.at(m_current);
    if (!m_check(row.integer(u"dwid"), password))
        return Outcome::WrongPassword;
    m_staffDwid = row.integer(u"dwid");
    m_rights = m_staffDwid == kAdministratorDwid ? kAllRights : static_cast<std::uint32_t>(row.integer(u"access"));
    return Outcome::LoggedIn;
}

} // namespace sd
