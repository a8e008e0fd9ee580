#pragma once

#include <QDialog>

namespace sd::setup {

// "退出设置程序": accepted means leave the installer, rejected (the default, or closing the
// dialog) means go on.
class ExitSetupDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ExitSetupDialog(QWidget *owner = nullptr);
};

} // namespace sd::setup
