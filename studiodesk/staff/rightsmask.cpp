#include "studiodesk/staff/rightsmask.h"

#include "studiodesk/core/rights.h"

namespace sd::staff {

QString managementGroupCaption()
{
    return QStringLiteral("管理模块");
}

QString otherRightsGroupCaption()
{
    return QStringLiteral("其他权限");
}

const std::array<RightsBox, kRightsBoxCount> &rightsBoxes()
{
    // The captions are those the stored masks were set under; three of them name
    // something other than what the client grants with the bit (see core/rights.h).
    static const std::array<RightsBox, kRightsBoxCount> boxes{{
        {RightIncomeReport, QStringLiteral("营业额报表"), managementGroupCaption()},
        {RightDesignerWages, QStringLiteral("设计师工资"), managementGroupCaption()},
        {RightCameramanWages, QStringLiteral("摄影师工资"), managementGroupCaption()},
        {RightViewProperties, QStringLiteral("察看属性"), otherRightsGroupCaption()},
        {RightViewCosts, QStringLiteral("察看费用"), otherRightsGroupCaption()},
        {RightModifyFinal, QStringLiteral("修改最终结果"), otherRightsGroupCaption()},
        {RightDeleteFolder, QStringLiteral("删除目录"), otherRightsGroupCaption()},
    }};
    return boxes;
}

RightsTicks ticksFromMask(std::uint32_t mask)
{
    RightsTicks ticks{};
    for (std::size_t i = 0; i < ticks.size(); ++i)
        ticks[i] = (mask & rightsBoxes()[i].bit) != 0;
    return ticks;
}

std::uint32_t maskFromTicks(const RightsTicks &ticks)
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i])
            mask |= rightsBoxes()[i].bit;
    }
    return mask;
}

} // namespace sd::staff
