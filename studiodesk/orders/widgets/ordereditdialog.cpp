#include "studiodesk/orders/widgets/ordereditdialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/orderchoices.h"
#include "studiodesk/orders/shootcalendar.h"
#include "studiodesk/orders/widgets/shootingtimeedit.h"
#include "studiodesk/orders/widgets/theirnote.h"
#include "studiodesk/ui/dialogframe.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

template<typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Whether the user keeps the shooting that OK would store in `after`: asked only when its
// time or photographer changed from `before`, so that saving an order booked as it was
// stays quiet, and only when the photographer shoots another order within the slot.
bool shootingKept(data::Database &db, const OrderEditRecord &before, const OrderEditRecord &after)
{
    if (!after.paishe_date ||
        (after.paishe_date == before.paishe_date && after.cameraman_dwid == before.cameraman_dwid))
        return true;
    const std::optional<Shooting> other =
        clashingShooting(db, after.dwid, after.cameraman_dwid, *after.paishe_date, appConfig().slot_hours);
    return !other || prompter().question(clashQuestion(*other), clashCaption(), MessageIcon::Warning);
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    return named(new QLineEdit(parent), name);
}

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto *picker = named(new QDateEdit(parent), name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    return picker;
}

// A list the user picks from without typing; its entries come with the record.
QComboBox *dropDown(const QString &name, QWidget *parent)
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(false);
    return box;
}

void fill(QComboBox &box, const Choices &choices)
{
    box.clear();
    box.addItems(choices.entries);
    box.setCurrentIndex(choices.selected);
}

// Entries carrying their numbers.
void fill(QComboBox &box, const CodeChoices &choices)
{
    box.clear();
    for (const CodeChoice &c : choices.entries)
        box.addItem(c.name, c.code);
    box.setCurrentIndex(choices.selected);
}

std::optional<int> selectedCode(const QComboBox &box)
{
    if (box.currentIndex() < 0)
        return std::nullopt;
    return box.currentData().toInt();
}

QString selectedText(const QComboBox &box)
{
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

bool isMoney(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

// A page starts with "系统编号:" and the order number; rows of a caption and its controls
// follow, each with the note of the other workstation's value under its first control.
// `labels` receives each first control with its caption and its note.
class Page final {
public:
    using RowLabels = QHash<const QWidget *, std::pair<QLabel *, QLabel *>>;

    Page(QWidget *page, int orderDwid, const QString &numberName, RowLabels &labels)
        : m_page(page), m_grid(new QGridLayout), m_labels(labels)
    {
        auto *layout = new QVBoxLayout(page);
        auto *top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("系统编号:"), page));
        top->addWidget(named(new QLabel(QString::number(orderDwid), page), numberName), 1);
        layout->addLayout(top);
        layout->addLayout(m_grid);
        layout->addStretch();
    }
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    void row(const QString &caption, QWidget *control) { row(caption, QList<QWidget *>{control}); }
    void row(const QString &caption, const QList<QWidget *> &controls)
    {
        auto *captionLabel = new QLabel(caption, m_page);
        m_grid->addWidget(captionLabel, m_row, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *c : controls)
            line->addWidget(c, c == controls.front() ? 1 : 0);
        m_grid->addLayout(line, m_row, 1);
        QWidget *control = controls.front();
        QLabel *note = newTheirNote(control->objectName() + QStringLiteral("Theirs"), m_page);
        m_grid->addWidget(note, m_row + 1, 1);
        m_labels.insert(control, {captionLabel, note});
        m_row += 2;
    }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    RowLabels &m_labels;
    int m_row = 0;
};

} // namespace

OrderEditDialog::OrderEditDialog(data::Database &db, OrderEditRecord &record, StaffPicker pickStaff, QWidget *owner)
    : QDialog(owner), m_db(db), m_result(record), m_record(record), m_pickStaff(std::move(pickStaff))
{
    ui::frameDialog(*this, QStringLiteral("fmEditManager"), QStringLiteral("修改记录"), ui::Sizing::Resizable);
    buildPages();

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    m_okButton = buttons.ok;
    m_theirsButton =
        ui::addButton(*buttons.box, QStringLiteral("btTheirs"), takeTheirsCaption(), QDialogButtonBox::ActionRole);
    m_theirsButton->setAutoDefault(false);
    m_theirsButton->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons.box);

    // Connected before filling, so that the amount due follows the record.
    for (QLineEdit *amount : {m_shootingPriceEdit, m_postSpendingEdit, m_receivedEdit})
        connect(amount, &QLineEdit::textChanged, this, &OrderEditDialog::showAmountDue);
    for (auto [button, edit] :
         {std::pair{m_pickDesignerButton, m_designerEdit}, std::pair{m_pickCameramanButton, m_cameramanEdit},
          std::pair{m_pickSalespersonButton, m_salespersonEdit}}) {
        connect(button, &QPushButton::clicked, this, guarded([this, edit = edit] { pickStaffInto(edit); }));
    }
    connect(m_appointmentCheck, &QCheckBox::toggled, this, &OrderEditDialog::enableShootingDate);
    // OK may save, and the save's errors other than a conflict leave the editor open.
    connect(buttons.ok, &QPushButton::clicked, this, guarded(this, &OrderEditDialog::acceptIfValid));
    connect(m_theirsButton, &QPushButton::clicked, this, guarded(this, &OrderEditDialog::loadTheirs));

    showRecord();
    // Connected after filling: showRecord names the record's staff itself, so that a failed
    // look-up ends the opening like any other read, while one the user's typing causes is
    // shown and the editor stays.
    for (auto [edit, name] : staffFields()) {
        connect(edit, &QLineEdit::textChanged, this,
                guarded([this, name = name](const QString &t) { showStaffName(name, t); }));
    }
    connect(m_birthdayPicker, &QDateEdit::dateChanged, this, [this] { m_birthdayTouched = true; });
    watchForReturningFamily();
}

void OrderEditDialog::watchForReturningFamily()
{
    // A change of an order is that family's order already: only a new one is looked up.
    if (!m_familyLabel)
        return;
    // Typing waits for a pause, so that a million orders are not asked once per key;
    // leaving the field asks at once.
    m_familyTimer = new QTimer(this);
    m_familyTimer->setSingleShot(true);
    m_familyTimer->setInterval(400);
    connect(m_familyTimer, &QTimer::timeout, this, guarded(this, &OrderEditDialog::lookUpFamily));
    for (QLineEdit *edit : {m_phoneEdit, m_qqEdit}) {
        connect(edit, &QLineEdit::textEdited, m_familyTimer, qOverload<>(&QTimer::start));
        connect(edit, &QLineEdit::editingFinished, this, guarded(this, &OrderEditDialog::lookUpFamily));
    }
    connect(m_fillContactButton, &QPushButton::clicked, this, &OrderEditDialog::fillFamilyContact);
    connect(m_earlierOrdersButton, &QPushButton::clicked, this, [this] {
        if (m_family)
            Q_EMIT earlierOrdersWanted(m_family->orderNumbers());
    });
}

void OrderEditDialog::lookUpFamily()
{
    m_familyTimer->stop();
    std::pair keys{contactLookupKey(m_phoneEdit->text()), contactLookupKey(m_qqEdit->text())};
    if (keys == m_familyKeys)
        return;
    // Cleared first: a lookup that fails leaves no hint of the numbers typed before.
    m_family.reset();
    m_familyKeys = {};
    m_familyLabel->clear();
    m_fillContactButton->hide();
    m_earlierOrdersButton->hide();
    m_family = ReturningFamily::find(m_db, m_phoneEdit->text(), m_qqEdit->text());
    m_familyKeys = std::move(keys);
    if (!m_family)
        return;
    m_familyLabel->setText(m_family->message());
    m_fillContactButton->show();
    m_earlierOrdersButton->show();
}

void OrderEditDialog::fillFamilyContact()
{
    if (!m_family)
        return;
    // Into the fields only: the order takes them with OK, like anything typed.
    const FamilyContact contact = m_family->newestContact();
    m_contactEdit->setText(contact.link_man);
    m_phoneEdit->setText(contact.tel);
    m_qqEdit->setText(contact.QQ);
    m_msnEdit->setText(contact.MSN);
    m_emailEdit->setText(contact.Email);
    m_homeAddressEdit->setText(contact.address);
}

void OrderEditDialog::buildPages()
{
    m_pages = named(new QTabWidget(this), QStringLiteral("PageControl1"));
    m_pages->addTab(buildContactPage(), QStringLiteral("基本信息"));
    m_pages->addTab(buildShootingPage(), QStringLiteral("拍摄要求"));
    m_postProductionPage = buildPostProductionPage();
    m_pages->addTab(m_postProductionPage, QStringLiteral("后期制作"));
    m_pages->addTab(buildOtherPage(), QStringLiteral("其他信息"));
}

QWidget *OrderEditDialog::buildContactPage()
{
    auto *page = named(new QWidget(m_pages), QStringLiteral("TabSheet1"));
    Page p(page, m_record.dwid, QStringLiteral("lbDwid1"), m_rowLabels);
    p.row(QStringLiteral("联系人"), m_contactEdit = lineEdit(QStringLiteral("edLinkMan"), page));
    p.row(QStringLiteral("联系电话"), m_phoneEdit = lineEdit(QStringLiteral("edTel"), page));
    // A new order's hint of a returning family: below the telephone, where the user looks
    // while typing it; the row keeps its room while empty, so the fields below do not jump
    // when it fills.
    if (m_record.dwid == 0)
        p.row(QString(), buildFamilyRow(page));
    p.row(QStringLiteral("家庭地址"), m_homeAddressEdit = lineEdit(QStringLiteral("edAddress"), page));
    p.row(QStringLiteral("快递地址"), m_deliveryAddressEdit = lineEdit(QStringLiteral("edKuaidiAddress"), page));
    p.row(QStringLiteral("QQ号码"), m_qqEdit = lineEdit(QStringLiteral("edQQ"), page));
    p.row(QStringLiteral("MSN"), m_msnEdit = lineEdit(QStringLiteral("edMSN"), page));
    p.row(QStringLiteral("电子邮件"), m_emailEdit = lineEdit(QStringLiteral("edEmail"), page));
    p.row(QStringLiteral("宝宝姓名"), m_babyNameEdit = lineEdit(QStringLiteral("edBabyName"), page));
    p.row(QStringLiteral("宝宝生日"), m_birthdayPicker = datePicker(QStringLiteral("dtBirthday"), page));
    p.row(QStringLiteral("性别"), m_babySexBox = dropDown(QStringLiteral("cbSex"), page));
    p.row(QStringLiteral("会员卡号"), m_memberCardEdit = lineEdit(QStringLiteral("edCardNum"), page));
    return page;
}

QList<QWidget *> OrderEditDialog::buildFamilyRow(QWidget *page)
{
    m_familyLabel = named(new QLabel(page), QStringLiteral("lbReturning"));
    QFont bold = m_familyLabel->font();
    bold.setBold(true);
    m_familyLabel->setFont(bold);
    // A long contact name wraps instead of widening the editor under the user's eyes.
    m_familyLabel->setWordWrap(true);
    m_fillContactButton = named(new QPushButton(QStringLiteral("填入联系方式"), page), QStringLiteral("btFillContact"));
    m_earlierOrdersButton =
        named(new QPushButton(QStringLiteral("显示以前的订单"), page), QStringLiteral("btEarlierOrders"));
    for (QPushButton *button : {m_fillContactButton, m_earlierOrdersButton}) {
        button->setAutoDefault(false);
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->hide();
    }
    return {m_familyLabel, m_fillContactButton, m_earlierOrdersButton};
}

QWidget *OrderEditDialog::buildShootingPage()
{
    auto *page = named(new QWidget(m_pages), QStringLiteral("TabSheet2"));
    Page p(page, m_record.dwid, QStringLiteral("lbDwid2"), m_rowLabels);
    m_appointmentCheck = named(new QCheckBox(QStringLiteral("预约时间"), page), QStringLiteral("chkPaishe"));
    p.row(QString(), m_appointmentCheck);
    m_shootingDatePicker = datePicker(QStringLiteral("dtPaishe"), page);
    m_shootingTimeEdit = named(new ShootingTimeEdit(page), QStringLiteral("tmPaishe"));
    p.row(QStringLiteral("预计拍摄日"), {m_shootingDatePicker, m_shootingTimeEdit});
    p.row(QStringLiteral("预定价位"), m_packageBox = dropDown(QStringLiteral("cbPrice"), page));
    p.row(QStringLiteral("拍摄价格"), m_shootingPriceEdit = lineEdit(QStringLiteral("edJiage"), page));
    p.row(QStringLiteral("后期消费"), m_postSpendingEdit = lineEdit(QStringLiteral("edHouqi"), page));
    // The balance is what the studio asks for at the counter, so it stands out.
    m_amountDueLabel = named(new QLabel(page), QStringLiteral("lbDue"));
    QFont large = m_amountDueLabel->font();
    large.setPixelSize(48);
    large.setBold(true);
    m_amountDueLabel->setFont(large);
    p.row(QStringLiteral("应收余款"), m_amountDueLabel);
    p.row(QStringLiteral("实收价格"), m_receivedEdit = lineEdit(QStringLiteral("edIncome"), page));
    m_requestsEdit = named(new QPlainTextEdit(page), QStringLiteral("mmRemark"));
    m_requestsEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p.row(QStringLiteral("其它要求"), m_requestsEdit);
    for (QLineEdit *amount : {m_shootingPriceEdit, m_postSpendingEdit, m_receivedEdit})
        amount->setText(QStringLiteral("0"));
    return page;
}

QWidget *OrderEditDialog::buildPostProductionPage()
{
    auto *page = named(new QWidget(m_pages), QStringLiteral("TabSheet3"));
    Page p(page, m_record.dwid, QStringLiteral("lbDwid3"), m_rowLabels);
    // A staff member by number, the button that picks one, and the label that names them.
    const auto staffRow = [&](const QString &caption, const QString &key, QLineEdit *&edit, QPushButton *&button,
                              QLabel *&name) {
        edit = lineEdit(QStringLiteral("ed") + key, page);
        button = named(new QPushButton(QStringLiteral("..."), page), QStringLiteral("bt") + key);
        button->setAutoDefault(false);
        name = named(new QLabel(page), QStringLiteral("lb%1Name").arg(key));
        p.row(caption, {edit, button, name});
    };
    staffRow(QStringLiteral("后期制作"), QStringLiteral("Zhizuo"), m_designerEdit, m_pickDesignerButton,
             m_designerNameLabel);
    p.row(QStringLiteral("制作费用"), m_designCostEdit = lineEdit(QStringLiteral("edDesignPrice"), page));
    staffRow(QStringLiteral("摄影师"), QStringLiteral("Cameraman"), m_cameramanEdit, m_pickCameramanButton,
             m_cameramanNameLabel);
    p.row(QStringLiteral("摄影费用"), m_cameramanCostEdit = lineEdit(QStringLiteral("edCameramanPrice"), page));
    p.row(QStringLiteral("相册厂商"), m_albumMakerBox = dropDown(QStringLiteral("cbXiangce"), page));
    p.row(QStringLiteral("相册费用"), m_albumCostEdit = lineEdit(QStringLiteral("edXiangcePrice"), page));
    staffRow(QStringLiteral("业务员"), QStringLiteral("Yewu"), m_salespersonEdit, m_pickSalespersonButton,
             m_salespersonNameLabel);
    p.row(QStringLiteral("业务提成"), m_commissionEdit = lineEdit(QStringLiteral("edYewuMoney"), page));
    return page;
}

QWidget *OrderEditDialog::buildOtherPage()
{
    auto *page = named(new QWidget(m_pages), QStringLiteral("TabSheet4"));
    Page p(page, m_record.dwid, QStringLiteral("lbDwid4"), m_rowLabels);
    p.row(QStringLiteral("信息来源"), m_sourceBox = dropDown(QStringLiteral("cbSource"), page));
    p.row(QStringLiteral("取件方式"), m_pickupBox = dropDown(QStringLiteral("cbEMS"), page));
    return page;
}

void OrderEditDialog::showRecord()
{
    m_pages->setTabVisible(m_pages->indexOf(m_postProductionPage), allows(Guard::EditorCostsPage));
    for (const QString &column : editedOrderColumns())
        showField(column, m_record);
    for (auto [edit, name] : staffFields())
        showStaffName(name, edit->text());
    showAmountDue();
}

void OrderEditDialog::showField(QStringView column, const OrderEditRecord &record)
{
    const QDate today = QDate::currentDate();
    if (column == u"birthday") {
        m_birthdayPicker->setDate(pickerDay(record.birthday, today));
        // The picker now shows the record's day, or the stand-in of a record without one.
        m_birthdayTouched = false;
    } else if (column == u"paishe_date") {
        const bool shooting = record.paishe_date && record.paishe_date->isValid();
        m_appointmentCheck->setChecked(shooting);
        m_shootingDatePicker->setEnabled(shooting);
        m_shootingTimeEdit->setEnabled(shooting);
        m_shootingDatePicker->setDate(pickerDay(record.paishe_date, today));
        m_shootingTimeEdit->setTime(shooting ? record.paishe_date->time() : QTime(0, 0));
    } else if (column == u"baby_sex") {
        // A value the lists do not offer is offered for this order, so OK gives it back.
        fill(*m_babySexBox, choicesFor(babySexEntries(), record.baby_sex));
    } else if (column == u"price") {
        fill(*m_packageBox, choicesFor(packageEntries(), record.price));
    } else if (column == u"EMS_method") {
        fill(*m_pickupBox, choicesFor(deliveryEntries(), record.EMS_method));
    } else if (column == u"xiangce_dwid") {
        fill(*m_albumMakerBox, codeChoicesFor(data::units(m_db), u"unit_name", record.xiangce_dwid));
    } else if (column == u"source") {
        fill(*m_sourceBox, codeChoicesFor(data::sources(m_db), u"source_name", record.source));
    } else if (column == u"remark") {
        m_requestsEdit->setPlainText(record.remark);
    } else if (auto *edit = qobject_cast<QLineEdit *>(controlOf(column))) {
        const QVariant value = editedColumnValue(record, column);
        edit->setText(isMoney(value) ? value.value<Money>().toString() : value.toString());
    }
}

QString OrderEditDialog::fieldText(QStringView column, const OrderEditRecord &record) const
{
    const QString nothing = QStringLiteral("(空)");
    const QVariant value = editedColumnValue(record, column);
    if (column == u"birthday" || column == u"paishe_date") {
        if (value.isNull())
            return column == u"paishe_date" ? QStringLiteral("(未预约)") : nothing;
        const QDateTime at = value.toDateTime();
        const QString day = QLocale().toString(at.date(), QLocale::LongFormat);
        return column == u"paishe_date" && hasShootingTime(at)
                   ? day + QLatin1Char(' ') + at.toString(QStringLiteral("HH:mm"))
                   : day;
    }
    if (column == u"zhizuo_dwid" || column == u"cameraman_dwid" || column == u"yewu_dwid") {
        const int dwid = value.toInt();
        const std::optional<data::Record> staff = dwid != 0 ? data::staffById(m_db, dwid) : std::nullopt;
        return staff ? QStringLiteral("%1 %2").arg(dwid).arg(staff->text(u"name")) : QString::number(dwid);
    }
    if (column == u"xiangce_dwid" || column == u"source") {
        const int code = value.toInt();
        if (code == 0)
            return nothing;
        const auto *box = static_cast<const QComboBox *>(controlOf(column));
        const int entry = box->findData(code);
        return entry >= 0 ? box->itemText(entry) : QString::number(code);
    }
    if (isMoney(value))
        return value.value<Money>().toString();
    const QString text = value.toString();
    return text.isEmpty() ? nothing : text;
}

std::array<std::pair<QLineEdit *, QLabel *>, 3> OrderEditDialog::staffFields() const
{
    return {{{m_designerEdit, m_designerNameLabel},
             {m_cameramanEdit, m_cameramanNameLabel},
             {m_salespersonEdit, m_salespersonNameLabel}}};
}

void OrderEditDialog::showStaffName(QLabel *name, const QString &number)
{
    const std::optional<int> dwid = staffNumberOf(number);
    const std::optional<data::Record> staff = dwid ? data::staffById(m_db, *dwid) : std::nullopt;
    name->setText(staff ? staff->text(u"name") : QString());
}

void OrderEditDialog::pickStaffInto(QLineEdit *edit)
{
    if (!m_pickStaff)
        return;
    if (const std::optional<int> dwid = m_pickStaff(this))
        edit->setText(QString::number(*dwid));
}

void OrderEditDialog::showAmountDue()
{
    m_amountDueLabel->setText(
        amountDueText(m_shootingPriceEdit->text(), m_postSpendingEdit->text(), m_receivedEdit->text()));
}

void OrderEditDialog::enableShootingDate()
{
    m_shootingDatePicker->setEnabled(m_appointmentCheck->isChecked());
    m_shootingTimeEdit->setEnabled(m_appointmentCheck->isChecked());
}

EditorInput OrderEditDialog::input() const
{
    EditorInput in;
    in.link_man = m_contactEdit->text();
    in.tel = m_phoneEdit->text();
    in.address = m_homeAddressEdit->text();
    in.kuaidi_address = m_deliveryAddressEdit->text();
    in.QQ = m_qqEdit->text();
    in.MSN = m_msnEdit->text();
    in.Email = m_emailEdit->text();
    in.baby_name = m_babyNameEdit->text();
    in.card_num = m_memberCardEdit->text();
    if (m_record.birthday || m_birthdayTouched)
        in.birthday = m_birthdayPicker->date();
    in.baby_sex = selectedText(*m_babySexBox);
    if (m_appointmentCheck->isChecked()) {
        in.paishe_date = m_shootingDatePicker->date();
        in.paishe_time = m_shootingTimeEdit->time();
    }
    in.price = selectedText(*m_packageBox);
    in.remark = m_requestsEdit->toPlainText();
    in.jiage = m_shootingPriceEdit->text();
    in.houqi = m_postSpendingEdit->text();
    in.income_jiage = m_receivedEdit->text();
    in.zhizuo_dwid = m_designerEdit->text();
    in.design_price = m_designCostEdit->text();
    in.cameraman_dwid = m_cameramanEdit->text();
    in.cameraman_price = m_cameramanCostEdit->text();
    in.xiangce_dwid = selectedCode(*m_albumMakerBox);
    in.xiangce_price = m_albumCostEdit->text();
    in.yewu_dwid = m_salespersonEdit->text();
    in.yewu_money = m_commissionEdit->text();
    in.source = selectedCode(*m_sourceBox);
    in.EMS_method = selectedText(*m_pickupBox);
    return in;
}

QWidget *OrderEditDialog::controlOf(QStringView column) const
{
    const std::pair<const char16_t *, QWidget *> controls[] = {
        {u"link_man", m_contactEdit},
        {u"tel", m_phoneEdit},
        {u"address", m_homeAddressEdit},
        {u"kuaidi_address", m_deliveryAddressEdit},
        {u"QQ", m_qqEdit},
        {u"MSN", m_msnEdit},
        {u"Email", m_emailEdit},
        {u"baby_name", m_babyNameEdit},
        {u"birthday", m_birthdayPicker},
        {u"baby_sex", m_babySexBox},
        {u"card_num", m_memberCardEdit},
        {u"paishe_date", m_shootingDatePicker},
        {u"price", m_packageBox},
        {u"jiage", m_shootingPriceEdit},
        {u"houqi", m_postSpendingEdit},
        {u"income_jiage", m_receivedEdit},
        {u"remark", m_requestsEdit},
        {u"zhizuo_dwid", m_designerEdit},
        {u"design_price", m_designCostEdit},
        {u"cameraman_dwid", m_cameramanEdit},
        {u"cameraman_price", m_cameramanCostEdit},
        {u"xiangce_dwid", m_albumMakerBox},
        {u"xiangce_price", m_albumCostEdit},
        {u"yewu_dwid", m_salespersonEdit},
        {u"yewu_money", m_commissionEdit},
        {u"source", m_sourceBox},
        {u"EMS_method", m_pickupBox},
    };
    for (const auto &[name, control] : controls) {
        if (column == QStringView(name))
            return control;
    }
    return nullptr;
}

QLabel *OrderEditDialog::noteOf(QStringView column) const
{
    const auto found = m_rowLabels.constFind(controlOf(column));
    return found == m_rowLabels.cend() ? nullptr : found->second;
}

QString OrderEditDialog::captionOf(QStringView column) const
{
    const auto found = m_rowLabels.constFind(controlOf(column));
    return found == m_rowLabels.cend() ? column.toString() : found->first->text();
}

QStringList OrderEditDialog::captionsOf(const QStringList &columns) const
{
    QStringList captions;
    for (const QString &column : columns)
        captions.append(captionOf(column));
    return captions;
}

void OrderEditDialog::leadTo(QWidget *control)
{
    // Not onto the page this user does not see.
    const int page = control ? m_pages->indexOf(control->parentWidget()) : -1;
    if (page >= 0 && m_pages->isTabVisible(page)) {
        m_pages->setCurrentIndex(page);
        control->setFocus(Qt::OtherFocusReason);
    }
}

void OrderEditDialog::saveThrough(OrderSave &save)
{
    m_save = &save;
}

void OrderEditDialog::acceptIfValid()
{
    const OrderEditRecord before = m_record;
    if (const std::optional<EditorRefusal> refusal = takeEditorInput(input(), m_record)) {
        prompter().message(refusal->message, editorRefusalCaption(), MessageIcon::Error);
        // Lead the user to the field.
        leadTo(controlOf(refusal->column));
        return;
    }
    if (!shootingKept(m_db, before, m_record)) {
        // No: nothing is taken over, and the user picks another day or time at the field.
        m_record = before;
        leadTo(m_shootingDatePicker);
        return;
    }
    if (m_save) {
        saveAndClose();
        return;
    }
    m_result = m_record;
    accept();
}

void OrderEditDialog::saveAndClose()
{
    const OrderSave::Result result = m_save->save(m_record);
    switch (result.outcome) {
    case OrderPost::Outcome::Saved:
        Q_EMIT orderStored(result.row);
        m_result = m_record;
        accept();
        return;
    case OrderPost::Outcome::Conflict:
        Q_EMIT orderStored(result.row);
        showConflict(result);
        return;
    case OrderPost::Outcome::Deleted:
        Q_EMIT orderGone(m_record.dwid);
        showDeleted();
        return;
    }
}

void OrderEditDialog::showConflict(const OrderSave::Result &result)
{
    // The fields the user left alone take what the other workstation wrote; what the
    // user typed stays, and the next OK writes it over the row as stored now.
    m_record = result.merged;
    m_theirs = result.theirs;
    m_conflicts = result.conflicts;
    for (const QString &column : result.theirChanges)
        showField(column, m_record);

    QTabBar *tabs = m_pages->tabBar();
    for (int i = 0; i < m_pages->count(); ++i)
        tabs->setTabTextColor(i, QColor());
    for (const auto &[caption, note] : std::as_const(m_rowLabels))
        note->hide();
    for (const QString &column : std::as_const(m_conflicts)) {
        QLabel *note = noteOf(column);
        if (!note)
            continue;
        note->setText(theirNoteText(fieldText(column, m_theirs)));
        note->show();
        tabs->setTabTextColor(m_pages->indexOf(note->parentWidget()), theirNoteColour());
    }
    m_theirsButton->setVisible(!m_conflicts.isEmpty());
    m_theirsButton->setEnabled(true);

    // The first field both changed is in sight, its note under it, by the time the
    // message is read.
    if (!m_conflicts.isEmpty())
        leadTo(controlOf(m_conflicts.front()));
    prompter().message(saveConflictMessage(captionsOf(m_conflicts), captionsOf(result.theirChanges)),
                       saveConflictCaption(), MessageIcon::Warning);
}

void OrderEditDialog::showDeleted()
{
    m_okButton->setEnabled(false);
    m_theirsButton->hide();
    prompter().message(orderDeletedMessage(), orderDeletedCaption(), MessageIcon::Warning);
}

void OrderEditDialog::loadTheirs()
{
    for (const QString &column : std::as_const(m_conflicts)) {
        copyEditedColumn(m_theirs, m_record, column);
        showField(column, m_record);
    }
    m_theirsButton->setEnabled(false);
}

} // namespace sd::orders
