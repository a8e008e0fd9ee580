#include "studiodesk/orders/widgets/ordereditdialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/orderchoices.h"
#include "studiodesk/ui/dialogframe.h"

#include <QCheckBox>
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

template<typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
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
    box.addItems(choices.entries);
    box.setCurrentIndex(choices.selected);
}

// Entries carrying their numbers.
void fill(QComboBox &box, const CodeChoices &choices)
{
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

// A page starts with "系统编号:" and the order number; rows of a caption and its controls
// follow.
class Page final {
public:
    Page(QWidget *page, int orderDwid, const QString &numberName) : m_page(page), m_grid(new QGridLayout)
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
        m_grid->addWidget(new QLabel(caption, m_page), m_row, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *c : controls)
            line->addWidget(c, c == controls.front() ? 1 : 0);
        m_grid->addLayout(line, m_row, 1);
        ++m_row;
    }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    int m_row = 0;
};

} // namespace

OrderEditDialog::OrderEditDialog(data::Database &db, OrderEditRecord &record, StaffPicker pickStaff, QWidget *owner)
    : QDialog(owner), m_db(db), m_record(record), m_pickStaff(std::move(pickStaff))
{
    ui::frameDialog(*this, QStringLiteral("fmEditManager"), QStringLiteral("修改记录"), ui::Sizing::Resizable);
    buildPages();

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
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
    connect(buttons.ok, &QPushButton::clicked, this, &OrderEditDialog::acceptIfValid);

    showRecord();
    // Connected after filling: showRecord names the record's staff itself, so that a failed
    // look-up ends the opening like any other read, while one the user's typing causes is
    // shown and the editor stays.
    for (auto [edit, name] : staffFields()) {
        connect(edit, &QLineEdit::textChanged, this,
                guarded([this, name = name](const QString &t) { showStaffName(name, t); }));
    }
    connect(m_birthdayPicker, &QDateEdit::dateChanged, this, [this] { m_birthdayTouched = true; });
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
    Page p(page, m_record.dwid, QStringLiteral("lbDwid1"));
    p.row(QStringLiteral("联系人"), m_contactEdit = lineEdit(QStringLiteral("edLinkMan"), page));
    p.row(QStringLiteral("联系电话"), m_phoneEdit = lineEdit(QStringLiteral("edTel"), page));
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

QWidget *OrderEditDialog::buildShootingPage()
{
    auto *page = named(new QWidget(m_pages), QStringLiteral("TabSheet2"));
    Page p(page, m_record.dwid, QStringLiteral("lbDwid2"));
    m_appointmentCheck = named(new QCheckBox(QStringLiteral("预约时间"), page), QStringLiteral("chkPaishe"));
    p.row(QString(), m_appointmentCheck);
    p.row(QStringLiteral("预计拍摄日"), m_shootingDatePicker = datePicker(QStringLiteral("dtPaishe"), page));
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
    Page p(page, m_record.dwid, QStringLiteral("lbDwid3"));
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
    Page p(page, m_record.dwid, QStringLiteral("lbDwid4"));
    p.row(QStringLiteral("信息来源"), m_sourceBox = dropDown(QStringLiteral("cbSource"), page));
    p.row(QStringLiteral("取件方式"), m_pickupBox = dropDown(QStringLiteral("cbEMS"), page));
    return page;
}

void OrderEditDialog::showRecord()
{
    const OrderEditRecord &r = m_record;
    m_pages->setTabVisible(m_pages->indexOf(m_postProductionPage), allows(Guard::EditorCostsPage));

    m_contactEdit->setText(r.link_man);
    m_phoneEdit->setText(r.tel);
    m_homeAddressEdit->setText(r.address);
    m_deliveryAddressEdit->setText(r.kuaidi_address);
    m_qqEdit->setText(r.QQ);
    m_msnEdit->setText(r.MSN);
    m_emailEdit->setText(r.Email);
    m_babyNameEdit->setText(r.baby_name);
    m_memberCardEdit->setText(r.card_num);
    m_requestsEdit->setPlainText(r.remark);

    const QDate today = QDate::currentDate();
    m_birthdayPicker->setDate(pickerDay(r.birthday, today));
    // A value the lists do not offer is offered for this order, so OK gives it back.
    fill(*m_babySexBox, choicesFor(babySexEntries(), r.baby_sex));
    fill(*m_packageBox, choicesFor(packageEntries(), r.price));
    fill(*m_pickupBox, choicesFor(deliveryEntries(), r.EMS_method));

    const bool shooting = r.paishe_date && r.paishe_date->isValid();
    m_appointmentCheck->setChecked(shooting);
    m_shootingDatePicker->setEnabled(shooting);
    m_shootingDatePicker->setDate(pickerDay(r.paishe_date, today));

    m_shootingPriceEdit->setText(r.jiage.toString());
    m_postSpendingEdit->setText(r.houqi.toString());
    m_receivedEdit->setText(r.income_jiage.toString());
    m_designCostEdit->setText(r.design_price.toString());
    m_cameramanCostEdit->setText(r.cameraman_price.toString());
    m_albumCostEdit->setText(r.xiangce_price.toString());
    m_commissionEdit->setText(r.yewu_money.toString());
    m_designerEdit->setText(QString::number(r.zhizuo_dwid));
    m_cameramanEdit->setText(QString::number(r.cameraman_dwid));
    m_salespersonEdit->setText(QString::number(r.yewu_dwid));
    for (auto [edit, name] : staffFields())
        showStaffName(name, edit->text());

    fill(*m_albumMakerBox, codeChoicesFor(data::units(m_db), u"unit_name", r.xiangce_dwid));
    fill(*m_sourceBox, codeChoicesFor(data::sources(m_db), u"source_name", r.source));
    showAmountDue();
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
    if (m_appointmentCheck->isChecked())
        in.paishe_date = m_shootingDatePicker->date();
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

QWidget *OrderEditDialog::controlOf(const QString &column) const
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
        {u"baby_sex", m_babySexBox},
        {u"card_num", m_memberCardEdit},
        {u"price", m_packageBox},
        {u"jiage", m_shootingPriceEdit},
        {u"houqi", m_postSpendingEdit},
        {u"income_jiage", m_receivedEdit},
        {u"remark", m_requestsEdit},
        {u"zhizuo_dwid", m_designerEdit},
        {u"design_price", m_designCostEdit},
        {u"cameraman_dwid", m_cameramanEdit},
        {u"cameraman_price", m_cameramanCostEdit},
        {u"xiangce_price", m_albumCostEdit},
        {u"yewu_dwid", m_salespersonEdit},
        {u"yewu_money", m_commissionEdit},
        {u"EMS_method", m_pickupBox},
    };
    for (const auto &[name, control] : controls) {
        if (column == QStringView(name))
            return control;
    }
    return nullptr;
}

void OrderEditDialog::acceptIfValid()
{
    if (const std::optional<EditorRefusal> refusal = takeEditorInput(input(), m_record)) {
        prompter().message(refusal->message, editorRefusalCaption(), MessageIcon::Error);
        // Lead the user to the field, unless it lies on the page this user does not see.
        if (QWidget *control = controlOf(refusal->column)) {
            const int page = m_pages->indexOf(control->parentWidget());
            if (page >= 0 && m_pages->isTabVisible(page)) {
                m_pages->setCurrentIndex(page);
                control->setFocus(Qt::OtherFocusReason);
            }
        }
        return;
    }
    accept();
}

} // namespace sd::orders
