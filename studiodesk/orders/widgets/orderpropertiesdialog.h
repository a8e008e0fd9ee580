#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/orders/propertysheet.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace sd::orders {

// The property sheet ("属性") of one order. It reads the order and the code tables once,
// when it is made; OK writes the three texts (and the hidden design score) back when the
// user holds RightIncomeReport, and drops them quietly otherwise.
class OrderPropertiesDialog final : public QDialog {
    Q_OBJECT
public:
    OrderPropertiesDialog(data::Database &db, int orderDwid, QWidget *owner = nullptr);

    const PropertySheet &sheet() const { return m_sheet; }
    // The read-only values are labels named after what they show (lbLinkMan, lbDesigner,
    // ...; "系统编号:" is lbBaseDwid, lbBabyDwid, ... on each page), found by name.

    QTabWidget *pcPropert;
    // Pages, in their order.
    QWidget *tsBase;
    QWidget *tsBaby;
    QWidget *tsPhotoSel;
    QWidget *tsStatus;
    QWidget *tsCost;
    QWidget *tsDesignScore;
    QWidget *tsCameraScore;
    // The boxes of "宝宝信息": read-only, the first two drawn flat.
    QLineEdit *edBabyName;
    QLineEdit *edBirthday;
    QLineEdit *edPaisheDate;
    // The editable texts.
    QPlainTextEdit *mmRemark;
    QPlainTextEdit *mmPhotoSel;
    QPlainTextEdit *mmModify;
    // "设计评分标准", never shown: the score and the standard written back as read.
    QLineEdit *edDesignNumber;
    QPlainTextEdit *mmDesignContent;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void FormCreate();
    void btOkClick();
    void btCancelClick();

    PropertySheet m_sheet;
};

} // namespace sd::orders
