#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/orders/propertysheet.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace sd::orders {

// The property sheet ("属性") of one order. It reads the order and the code tables once,
// when it is made; OK writes the three texts (and the hidden design score) back when the
// user holds RightIncomeReport, and drops them quietly otherwise. When another
// workstation changed the same texts meanwhile, the sheet stays open with what was typed
// and shows their texts under the boxes (mmRemarkTheirs, ...), which "载入其他电脑的修改"
// (btTheirs) takes; OK then writes the boxes over the order as stored now.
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
    // A box OK writes back: its field of the sheet, its column and caption, and the note
    // under it of another workstation's value.
    struct Box {
        SheetField field;
        const char16_t *column;
        QString caption;
        QWidget *control;
        QLabel *note;
    };

    void saveAndClose();
    PropertyEdits typedEdits() const;
    QString boxText(const Box &box) const;
    void setBoxText(const Box &box, const QString &text);
    // After a conflict: the boxes the user left alone take the order's texts as stored
    // now, the boxes both changed show the other value, and the page of the first opens.
    void showConflict(const PropertyEdits &filled);
    void showDeleted();
    void loadTheirs();

    PropertySheet m_sheet;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_theirsButton = nullptr;
    QList<Box> m_boxes;
    // The editable texts.
    QPlainTextEdit *m_requestsEdit = nullptr;
    QPlainTextEdit *m_chosenPhotosEdit = nullptr;
    QPlainTextEdit *m_changeRequestsEdit = nullptr;
    // "设计评分标准", never shown: the score and the standard written back as read.
    QLineEdit *m_designScoreEdit = nullptr;
    QPlainTextEdit *m_designStandardEdit = nullptr;
};

} // namespace sd::orders
