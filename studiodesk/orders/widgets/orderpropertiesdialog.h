#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/orders/propertysheet.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace sd::orders {

// The property sheet ("属性") of one order. It reads the order and the code tables once,
// when it is made; OK writes the three texts (and the hidden design score) back when the
// user holds RightIncomeReport, and drops them quietly otherwise.
class OrderPropertiesDialog final : public QDialog {
    Q_OBJECT
public:
    OrderPropertiesDialog(data::Database &db, int orderDwid, QWidget *owner = nullptr);

    const PropertySheet &sheet() const { return m_sheet; }
    // The controls are found by the form's names: the read-only values are labels named
    // after what they show (lbLinkMan, lbDesigner, ...; "系统编号:" is lbBaseDwid,
    // lbBabyDwid, ... on each page), the pages tsBase, tsBaby, ..., the texts mmRemark,
    // mmPhotoSel, mmModify.

private:
    void saveAndClose();

    PropertySheet m_sheet;
    // The editable texts.
    QPlainTextEdit *m_requestsEdit = nullptr;
    QPlainTextEdit *m_chosenPhotosEdit = nullptr;
    QPlainTextEdit *m_changeRequestsEdit = nullptr;
    // "设计评分标准", never shown: the score and the standard written back as read.
    QLineEdit *m_designScoreEdit = nullptr;
    QPlainTextEdit *m_designStandardEdit = nullptr;
};

} // namespace sd::orders
