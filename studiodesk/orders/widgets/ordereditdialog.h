#pragma once

#include "studiodesk/data/record.h"
#include "studiodesk/orders/ordereditor.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/returningfamily.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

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
class QTimer;

namespace sd {

namespace data {
class Database;
}

namespace orders {

class ShootingTimeEdit;

// The order editor, for a new order and for a change alike. It edits the record it is
// given: OK (Accepted) leaves the edited values in the record, Cancel (Rejected) leaves
// the record as it was. A change of an order is saved by OK itself (saveThrough), so that
// a save another workstation got in the way of leaves the editor open with what was typed.
// It reads the staff names, the album makers and the information sources itself. Its
// controls keep the form's names as object names (edBabyName, cbPrice, TabSheet3, ...),
// by which they are found; the other workstation's value of a field shows under it in
// <name>Theirs (edTelTheirs, ...).
class OrderEditDialog final : public QDialog {
    Q_OBJECT

public:
    // Asks the user for a staff member on behalf of `owner`; nullopt when none was chosen.
    using StaffPicker = std::function<std::optional<int>(QWidget *owner)>;

    // The post-production page is shown only to users with the editor's costs right
    // (appState()); hidden, it still holds the record's values and gives them back on OK.
    OrderEditDialog(data::Database &db, OrderEditRecord &record, StaffPicker pickStaff, QWidget *owner = nullptr);

    // OK saves the record through `save` (not owned) and closes only once it is saved. On
    // a conflict the editor stays, shows the other workstation's values beside the fields
    // both changed and offers to take them ("载入其他电脑的修改"); OK then saves what the
    // fields hold over the row as stored now. An order deleted elsewhere is said so, and
    // OK no longer saves. Database errors other than the conflict go to the error handler
    // and the editor stays.
    void saveThrough(OrderSave &save);

Q_SIGNALS:
    // The order as the database holds it now: stored by OK, or read again after another
    // workstation's change got in the way.
    void orderStored(const sd::data::Record &order);
    // Another workstation deleted the order being changed.
    void orderGone(int dwid);
    // A new order's family has earlier orders, and the user asked to see them
    // ("显示以前的订单"): their numbers, newest first.
    void earlierOrdersWanted(const QList<int> &dwids);

private:
    void buildPages();
    QWidget *buildContactPage();
    // The hint of a returning family and its two buttons, for a new order only.
    QList<QWidget *> buildFamilyRow(QWidget *page);
    QWidget *buildShootingPage();
    QWidget *buildPostProductionPage();
    QWidget *buildOtherPage();
    void showRecord();
    // Shows `column` (one of editedOrderColumns()) of `record` in its control.
    void showField(QStringView column, const OrderEditRecord &record);
    // The value of `column` in `record` as the field's note reads it.
    QString fieldText(QStringView column, const OrderEditRecord &record) const;
    // The staff number boxes, each with the label that names the member.
    std::array<std::pair<QLineEdit *, QLabel *>, 3> staffFields() const;
    void showStaffName(QLabel *name, const QString &number);
    void pickStaffInto(QLineEdit *edit);
    void showAmountDue();
    void enableShootingDate();
    void acceptIfValid();
    // A new order whose telephone or QQ matches earlier orders says so on its first page.
    void watchForReturningFamily();
    void lookUpFamily();
    void fillFamilyContact();
    void saveAndClose();
    void showConflict(const OrderSave::Result &result);
    void showDeleted();
    void loadTheirs();
    EditorInput input() const;
    QWidget *controlOf(QStringView column) const;
    QLabel *noteOf(QStringView column) const;
    QString captionOf(QStringView column) const;
    QStringList captionsOf(const QStringList &columns) const;
    void leadTo(QWidget *control);

    data::Database &m_db;
    // The caller's record, set on OK; until then the editor works on m_record.
    OrderEditRecord &m_result;
    // What the controls were filled from: the record given, then after a conflict the
    // other workstation's row with this editor's changes.
    OrderEditRecord m_record;
    StaffPicker m_pickStaff;
    OrderSave *m_save = nullptr;
    // After a conflict: the columns both changed, and the order as stored then.
    QStringList m_conflicts;
    OrderEditRecord m_theirs;
    // Each field's control with its caption and the note under it.
    QHash<const QWidget *, std::pair<QLabel *, QLabel *>> m_rowLabels;
    // Set once the user changes the birthday; until then an order without one keeps none.
    bool m_birthdayTouched = false;
    // The family the typed telephone or QQ found, and the keys it was looked up by, so
    // that leaving a field unchanged asks the database nothing again.
    std::optional<ReturningFamily> m_family;
    std::pair<QString, QString> m_familyKeys;
    QTimer *m_familyTimer = nullptr;

    QTabWidget *m_pages = nullptr;
    QWidget *m_postProductionPage = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_theirsButton = nullptr;

    // "基本信息"
    QLineEdit *m_contactEdit = nullptr;
    QLineEdit *m_phoneEdit = nullptr;
    QLabel *m_familyLabel = nullptr; // a new order's only
    QPushButton *m_fillContactButton = nullptr;
    QPushButton *m_earlierOrdersButton = nullptr;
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
    ShootingTimeEdit *m_shootingTimeEdit = nullptr;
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
