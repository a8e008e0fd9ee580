#pragma once

#include "studiodesk/staff/rightsmask.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;

namespace sd::staff {

// "权限管理": the rights mask of one staff row as seven check boxes. OK replaces the
// caller's mask with the ticked bits alone; Cancel (also Esc) leaves it untouched.
class RightsDialog final : public QDialog {
    Q_OBJECT

public:
    RightsDialog(std::uint32_t &mask, QWidget *owner = nullptr);

private:
    void acceptTickedRights();

    std::uint32_t &m_mask;
    // In bit order, which is also the tab order: 1, 2, 4, 8, 128, 256, 8192.
    std::array<QCheckBox *, kRightsBoxCount> m_rightBoxes{};
};

// Shows the editor modally on `mask`; the new mask for OK, nullopt for Cancel.
std::optional<std::uint32_t> editRights(std::uint32_t mask, QWidget *owner);

} // namespace sd::staff
