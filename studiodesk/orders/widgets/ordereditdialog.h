#pragma once

#include "studiodesk/orders/ordereditor.h"
#include "studiodesk/orders/ordereditrecord.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace sd {

namespace data {
class Database;
}

namespace orders {

// The order editor, for a new order and for a change alike. It edits the record it is
// given and nothing else: OK (Accepted) leaves the edited values in the record, Cancel
// (Rejected) leaves the record as it was. It reads the staff names, the album makers and
// the information sources itself.
class OrderEditDialog final : public QDialog {
    Q_OBJECT

public:
    // Asks the user for a staff member on behalf of `owner`; nullopt when none was chosen.
    using StaffPicker = std::function<std::optional<int>(QWidget *owner)>;

    // The post-production page is shown only to users with the editor's costs right
    // (appState()); hidden, it still holds the record's values and gives them back on OK.
    OrderEditDialog(data::Database &db, OrderEditRecord &record, StaffPicker pickStaff, QWidget *owner = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "基本信息"
    QWidget *TabSheet2; // "拍摄要求"
    QWidget *TabSheet3; // "后期制作"
    QWidget *TabSheet4; // "其他信息"
    // The order number beside "系统编号:" on each page.
    QLabel *lbDwid1;
    QLabel *lbDwid2;
    QLabel *lbDwid3;
    QLabel *lbDwid4;

    QLineEdit *edLinkMan;
    QLineEdit *edTel;
    QLineEdit *edAddress;
    QLineEdit *edKuaidiAddress;
    QLineEdit *edQQ;
    QLineEdit *edMSN;
    QLineEdit *edEmail;
    QLineEdit *edBabyName;
    QDateEdit *dtBirthday;
    QComboBox *cbSex;
    QLineEdit *edCardNum;

    QCheckBox *chkPaishe;
    QDateEdit *dtPaishe;
    QComboBox *cbPrice;
    QLineEdit *edJiage;
    QLineEdit *edHouqi;
    QLabel *lbDue;
    QLineEdit *edIncome;
    QPlainTextEdit *mmRemark;

    QLineEdit *edZhizuo;
    QPushButton *btZhizuo;
    QLabel *lbZhizuoName;
    QLineEdit *edDesignPrice;
    QLineEdit *edCameraman;
    QPushButton *btCameraman;
    QLabel *lbCameramanName;
    QLineEdit *edCameramanPrice;
    QComboBox *cbXiangce;
    QLineEdit *edXiangcePrice;
    QLineEdit *edYewu;
    QPushButton *btYewu;
    QLabel *lbYewuName;
    QLineEdit *edYewuMoney;

    QComboBox *cbSource;
    QComboBox *cbEMS;

    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void buildPages();
    void FormShow();
    // The staff number boxes, each with the label that names the member.
    std::array<std::pair<QLineEdit *, QLabel *>, 3> staffFields() const;
    void staffNumberChange(QLabel *name, const QString &text);
    void pickStaffInto(QLineEdit *edit);
    void amountChange();
    void chkPaisheClick();
    void btOkClick();
    EditorInput input() const;
    QWidget *controlOf(const QString &column) const;

    data::Database &m_db;
    OrderEditRecord &m_record;
    StaffPicker m_pickStaff;
    // Set once the user changes the birthday; until then an order without one keeps none.
    bool m_birthdayTouched = false;
};

} // namespace orders
} // namespace sd
