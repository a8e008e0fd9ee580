#pragma once

#include "studiodesk/staff/rightsmask.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace sd::staff {

// "权限管理": the rights mask of one staff row as seven check boxes. OK replaces the
// caller's mask with the ticked bits alone; Cancel (also Esc) leaves it untouched.
class RightsDialog final : public QDialog {
    Q_OBJECT

public:
    RightsDialog(std::uint32_t &mask, QWidget *owner = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QLabel *Image1;
    QFrame *Bevel1;
    QLabel *Label1; // "管理模块"
    QFrame *Bevel2;
    QLabel *Label2; // "其他权限"
    // In bit order, which is also the tab order: 1, 2, 4, 8, 128, 256, 8192.
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox6;
    QCheckBox *CheckBox7;
    QPushButton *btOk;
    QPushButton *btCancel;

    // The boxes in bit order.
    std::array<QCheckBox *, kRightsBoxCount> boxes() const;

    void btOkClick();

private:
    std::uint32_t &m_mask;
};

// Shows the editor modally on `mask`; the new mask for OK, nullopt for Cancel.
std::optional<std::uint32_t> editRights(std::uint32_t mask, QWidget *owner);

} // namespace sd::staff
