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
// the information sources itself. Its controls keep the form's names as object names
// (edBabyName, cbPrice, TabSheet3, ...), by which they are found.
class OrderEditDialog final : public QDialog {
    Q_OBJECT

public:
    // Asks the user for a staff member on behalf of `owner`; nullopt when none was chosen.
    using StaffPicker = std::function<std::optional<int>(QWidget *owner)>;

    // The post-production page is shown only to users with the editor's costs right
    // (appState()); hidden, it still holds the record's values and gives them back on OK.
    OrderEditDialog(data::Database &db, OrderEditRecord &record, StaffPicker pickStaff, QWidget *owner = nullptr);

private:
    void buildPages();
    QWidget *buildContactPage();
    QWidget *buildShootingPage();
    QWidget *buildPostProductionPage();
    QWidget *buildOtherPage();
    void showRecord();
    // The staff number boxes, each with the label that names the member.
    std::array<std::pair<QLineEdit *, QLabel *>, 3> staffFields() const;
    void showStaffName(QLabel *name, const QString &number);
    void pickStaffInto(QLineEdit *edit);
    void showAmountDue();
    void enableShootingDate();
    void acceptIfValid();
    EditorInput input() const;
    QWidget *controlOf(const QString &column) const;

    data::Database &m_db;
    OrderEditRecord &m_record;
    StaffPicker m_pickStaff;
    // Set once the user changes the birthday; until then an order without one keeps none.
    bool m_birthdayTouched = false;

    QTabWidget *m_pages = nullptr;
    QWidget *m_postProductionPage = nullptr;

    // "基本信息"
    QLineEdit *m_contactEdit = nullptr;
    QLineEdit *m_phoneEdit = nullptr;
    QLineEdit *m_homeAddressEdit = nullptr;
    QLineEdit *m_deliveryAddressEdit = nullptr;
    QLineEdit *m_qqEdit = nullptr;
    QLineEdit *m_msnEdit = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QLineEdit *m_babyNameEdit = nullptr;
    QDateEdit *m_birthdayPicker = nullptr;
    QComboBox *m_babySexBox = nullptr;
    QLineEdit *m_memberCardEdit = nullptr;

    // "拍摄要求"
    QCheckBox *m_appointmentCheck = nullptr;
    QDateEdit *m_shootingDatePicker = nullptr;
    QComboBox *m_packageBox = nullptr;
    QLineEdit *m_shootingPriceEdit = nullptr;
    QLineEdit *m_postSpendingEdit = nullptr;
    QLabel *m_amountDueLabel = nullptr;
    QLineEdit *m_receivedEdit = nullptr;
    QPlainTextEdit *m_requestsEdit = nullptr;

    // "后期制作"
    QLineEdit *m_designerEdit = nullptr;
    QPushButton *m_pickDesignerButton = nullptr;
    QLabel *m_designerNameLabel = nullptr;
    QLineEdit *m_designCostEdit = nullptr;
    QLineEdit *m_cameramanEdit = nullptr;
    QPushButton *m_pickCameramanButton = nullptr;
    QLabel *m_cameramanNameLabel = nullptr;
    QLineEdit *m_cameramanCostEdit = nullptr;
    QComboBox *m_albumMakerBox = nullptr;
    QLineEdit *m_albumCostEdit = nullptr;
    QLineEdit *m_salespersonEdit = nullptr;
    QPushButton *m_pickSalespersonButton = nullptr;
    QLabel *m_salespersonNameLabel = nullptr;
    QLineEdit *m_commissionEdit = nullptr;

    // "其他信息"
    QComboBox *m_sourceBox = nullptr;
    QComboBox *m_pickupBox = nullptr;
};

} // namespace orders
} // namespace sd
