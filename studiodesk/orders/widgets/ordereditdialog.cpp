#include "studiodesk/orders/widgets/ordereditdialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/orderchoices.h"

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
    Page(QWidget *page, QLabel *&number, const QString &numberName) : m_page(page), m_grid(new QGridLayout)
    {
        auto *layout = new QVBoxLayout(page);
        auto *top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("系统编号:"), page));
        number = named(new QLabel(page), numberName);
        top->addWidget(number, 1);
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
    setObjectName(QStringLiteral("fmEditManager"));
    setWindowTitle(QStringLiteral("修改记录"));
    buildPages();

    btOk = named(new QPushButton(QStringLiteral("确定"), this), QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = named(new QPushButton(QStringLiteral("取消"), this), QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // Connected before filling, so that the amount due follows the record.
    for (QLineEdit *amount : {edJiage, edHouqi, edIncome})
        connect(amount, &QLineEdit::textChanged, this, &OrderEditDialog::amountChange);
    for (auto [button, edit] :
         {std::pair{btZhizuo, edZhizuo}, std::pair{btCameraman, edCameraman}, std::pair{btYewu, edYewu}}) {
        connect(button, &QPushButton::clicked, this, guarded([this, edit = edit] { pickStaffInto(edit); }));
    }
    connect(chkPaishe, &QCheckBox::toggled, this, &OrderEditDialog::chkPaisheClick);
    connect(btOk, &QPushButton::clicked, this, &OrderEditDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
    // Connected after filling: FormShow names the record's staff itself, so that a failed
    // look-up ends the opening like any other read, while one the user's typing causes is
    // shown and the editor stays.
    for (auto [edit, name] : staffFields()) {
        connect(edit, &QLineEdit::textChanged, this,
                guarded([this, name = name](const QString &t) { staffNumberChange(name, t); }));
    }
    connect(dtBirthday, &QDateEdit::dateChanged, this, [this] { m_birthdayTouched = true; });
}

void OrderEditDialog::buildPages()
{
    PageControl1 = named(new QTabWidget(this), QStringLiteral("PageControl1"));

    TabSheet1 = named(new QWidget(PageControl1), QStringLiteral("TabSheet1"));
    {
        Page p(TabSheet1, lbDwid1, QStringLiteral("lbDwid1"));
        p.row(QStringLiteral("联系人"), edLinkMan = lineEdit(QStringLiteral("edLinkMan"), TabSheet1));
        p.row(QStringLiteral("联系电话"), edTel = lineEdit(QStringLiteral("edTel"), TabSheet1));
        p.row(QStringLiteral("家庭地址"), edAddress = lineEdit(QStringLiteral("edAddress"), TabSheet1));
        p.row(QStringLiteral("快递地址"), edKuaidiAddress = lineEdit(QStringLiteral("edKuaidiAddress"), TabSheet1));
        p.row(QStringLiteral("QQ号码"), edQQ = lineEdit(QStringLiteral("edQQ"), TabSheet1));
        p.row(QStringLiteral("MSN"), edMSN = lineEdit(QStringLiteral("edMSN"), TabSheet1));
        p.row(QStringLiteral("电子邮件"), edEmail = lineEdit(QStringLiteral("edEmail"), TabSheet1));
        p.row(QStringLiteral("宝宝姓名"), edBabyName = lineEdit(QStringLiteral("edBabyName"), TabSheet1));
        p.row(QStringLiteral("宝宝生日"), dtBirthday = datePicker(QStringLiteral("dtBirthday"), TabSheet1));
        p.row(QStringLiteral("性别"), cbSex = dropDown(QStringLiteral("cbSex"), TabSheet1));
        p.row(QStringLiteral("会员卡号"), edCardNum = lineEdit(QStringLiteral("edCardNum"), TabSheet1));
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("基本信息"));

    TabSheet2 = named(new QWidget(PageControl1), QStringLiteral("TabSheet2"));
    {
        Page p(TabSheet2, lbDwid2, QStringLiteral("lbDwid2"));
        chkPaishe = named(new QCheckBox(QStringLiteral("预约时间"), TabSheet2), QStringLiteral("chkPaishe"));
        p.row(QString(), chkPaishe);
        p.row(QStringLiteral("预计拍摄日"), dtPaishe = datePicker(QStringLiteral("dtPaishe"), TabSheet2));
        p.row(QStringLiteral("预定价位"), cbPrice = dropDown(QStringLiteral("cbPrice"), TabSheet2));
        p.row(QStringLiteral("拍摄价格"), edJiage = lineEdit(QStringLiteral("edJiage"), TabSheet2));
        p.row(QStringLiteral("后期消费"), edHouqi = lineEdit(QStringLiteral("edHouqi"), TabSheet2));
        lbDue = named(new QLabel(TabSheet2), QStringLiteral("lbDue"));
        QFont large = lbDue->font();
        large.setPixelSize(48);
        large.setBold(true);
        lbDue->setFont(large);
        p.row(QStringLiteral("应收余款"), lbDue);
        p.row(QStringLiteral("实收价格"), edIncome = lineEdit(QStringLiteral("edIncome"), TabSheet2));
        mmRemark = named(new QPlainTextEdit(TabSheet2), QStringLiteral("mmRemark"));
        mmRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        p.row(QStringLiteral("其它要求"), mmRemark);
    }
    for (QLineEdit *amount : {edJiage, edHouqi, edIncome})
        amount->setText(QStringLiteral("0"));
    PageControl1->addTab(TabSheet2, QStringLiteral("拍摄要求"));

    TabSheet3 = named(new QWidget(PageControl1), QStringLiteral("TabSheet3"));
    {
        Page p(TabSheet3, lbDwid3, QStringLiteral("lbDwid3"));
        const auto staffRow = [&](const QString &caption, const QString &key, QLineEdit *&edit, QPushButton *&button,
                                  QLabel *&name) {
            edit = lineEdit(QStringLiteral("ed") + key, TabSheet3);
            button = named(new QPushButton(QStringLiteral("..."), TabSheet3), QStringLiteral("bt") + key);
            button->setAutoDefault(false);
            name = named(new QLabel(TabSheet3), QStringLiteral("lb%1Name").arg(key));
            p.row(caption, {edit, button, name});
        };
        staffRow(QStringLiteral("后期制作"), QStringLiteral("Zhizuo"), edZhizuo, btZhizuo, lbZhizuoName);
        p.row(QStringLiteral("制作费用"), edDesignPrice = lineEdit(QStringLiteral("edDesignPrice"), TabSheet3));
        staffRow(QStringLiteral("摄影师"), QStringLiteral("Cameraman"), edCameraman, btCameraman, lbCameramanName);
        p.row(QStringLiteral("摄影费用"), edCameramanPrice = lineEdit(QStringLiteral("edCameramanPrice"), TabSheet3));
        p.row(QStringLiteral("相册厂商"), cbXiangce = dropDown(QStringLiteral("cbXiangce"), TabSheet3));
        p.row(QStringLiteral("相册费用"), edXiangcePrice = lineEdit(QStringLiteral("edXiangcePrice"), TabSheet3));
        staffRow(QStringLiteral("业务员"), QStringLiteral("Yewu"), edYewu, btYewu, lbYewuName);
        p.row(QStringLiteral("业务提成"), edYewuMoney = lineEdit(QStringLiteral("edYewuMoney"), TabSheet3));
    }
    PageControl1->addTab(TabSheet3, QStringLiteral("后期制作"));

    TabSheet4 = named(new QWidget(PageControl1), QStringLiteral("TabSheet4"));
    {
        Page p(TabSheet4, lbDwid4, QStringLiteral("lbDwid4"));
        p.row(QStringLiteral("信息来源"), cbSource = dropDown(QStringLiteral("cbSource"), TabSheet4));
        p.row(QStringLiteral("取件方式"), cbEMS = dropDown(QStringLiteral("cbEMS"), TabSheet4));
    }
    PageControl1->addTab(TabSheet4, QStringLiteral("其他信息"));
}

void OrderEditDialog::FormShow()
{
    const OrderEditRecord &r = m_record;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), allows(Guard::EditorCostsPage));
    for (QLabel *number : {lbDwid1, lbDwid2, lbDwid3, lbDwid4})
        number->setText(QString::number(r.dwid));

    edLinkMan->setText(r.link_man);
    edTel->setText(r.tel);
    edAddress->setText(r.address);
    edKuaidiAddress->setText(r.kuaidi_address);
    edQQ->setText(r.QQ);
    edMSN->setText(r.MSN);
    edEmail->setText(r.Email);
    edBabyName->setText(r.baby_name);
    edCardNum->setText(r.card_num);
    mmRemark->setPlainText(r.remark);

    const QDate today = QDate::currentDate();
    dtBirthday->setDate(pickerDay(r.birthday, today));
    // A value the lists do not offer is offered for this order, so OK gives it back.
    fill(*cbSex, choicesFor(babySexEntries(), r.baby_sex));
    fill(*cbPrice, choicesFor(packageEntries(), r.price));
    fill(*cbEMS, choicesFor(deliveryEntries(), r.EMS_method));

    const bool shooting = r.paishe_date && r.paishe_date->isValid();
    chkPaishe->setChecked(shooting);
    dtPaishe->setEnabled(shooting);
    dtPaishe->setDate(pickerDay(r.paishe_date, today));

    edJiage->setText(r.jiage.toString());
    edHouqi->setText(r.houqi.toString());
    edIncome->setText(r.income_jiage.toString());
    edDesignPrice->setText(r.design_price.toString());
    edCameramanPrice->setText(r.cameraman_price.toString());
    edXiangcePrice->setText(r.xiangce_price.toString());
    edYewuMoney->setText(r.yewu_money.toString());
    edZhizuo->setText(QString::number(r.zhizuo_dwid));
    edCameraman->setText(QString::number(r.cameraman_dwid));
    edYewu->setText(QString::number(r.yewu_dwid));
    for (auto [edit, name] : staffFields())
        staffNumberChange(name, edit->text());

    fill(*cbXiangce, codeChoicesFor(data::units(m_db), u"unit_name", r.xiangce_dwid));
    fill(*cbSource, codeChoicesFor(data::sources(m_db), u"source_name", r.source));
    amountChange();
}

std::array<std::pair<QLineEdit *, QLabel *>, 3> OrderEditDialog::staffFields() const
{
    return {{{edZhizuo, lbZhizuoName}, {edCameraman, lbCameramanName}, {edYewu, lbYewuName}}};
}

void OrderEditDialog::staffNumberChange(QLabel *name, const QString &text)
{
    const std::optional<int> dwid = staffNumberOf(text);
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

void OrderEditDialog::amountChange()
{
    lbDue->setText(amountDueText(edJiage->text(), edHouqi->text(), edIncome->text()));
}

void OrderEditDialog::chkPaisheClick()
{
    dtPaishe->setEnabled(chkPaishe->isChecked());
}

EditorInput OrderEditDialog::input() const
{
    EditorInput in;
    in.link_man = edLinkMan->text();
    in.tel = edTel->text();
    in.address = edAddress->text();
    in.kuaidi_address = edKuaidiAddress->text();
    in.QQ = edQQ->text();
    in.MSN = edMSN->text();
    in.Email = edEmail->text();
    in.baby_name = edBabyName->text();
    in.card_num = edCardNum->text();
    if (m_record.birthday || m_birthdayTouched)
        in.birthday = dtBirthday->date();
    in.baby_sex = selectedText(*cbSex);
    if (chkPaishe->isChecked())
        in.paishe_date = dtPaishe->date();
    in.price = selectedText(*cbPrice);
    in.remark = mmRemark->toPlainText();
    in.jiage = edJiage->text();
    in.houqi = edHouqi->text();
    in.income_jiage = edIncome->text();
    in.zhizuo_dwid = edZhizuo->text();
    in.design_price = edDesignPrice->text();
    in.cameraman_dwid = edCameraman->text();
    in.cameraman_price = edCameramanPrice->text();
    in.xiangce_dwid = selectedCode(*cbXiangce);
    in.xiangce_price = edXiangcePrice->text();
    in.yewu_dwid = edYewu->text();
    in.yewu_money = edYewuMoney->text();
    in.source = selectedCode(*cbSource);
    in.EMS_method = selectedText(*cbEMS);
    return in;
}

QWidget *OrderEditDialog::controlOf(const QString &column) const
{
    const std::pair<const char16_t *, QWidget *> controls[] = {
        {u"link_man", edLinkMan},
        {u"tel", edTel},
        {u"address", edAddress},
        {u"kuaidi_address", edKuaidiAddress},
        {u"QQ", edQQ},
        {u"MSN", edMSN},
        {u"Email", edEmail},
        {u"baby_name", edBabyName},
        {u"baby_sex", cbSex},
        {u"card_num", edCardNum},
        {u"price", cbPrice},
        {u"jiage", edJiage},
        {u"houqi", edHouqi},
        {u"income_jiage", edIncome},
        {u"remark", mmRemark},
        {u"zhizuo_dwid", edZhizuo},
        {u"design_price", edDesignPrice},
        {u"cameraman_dwid", edCameraman},
        {u"cameraman_price", edCameramanPrice},
        {u"xiangce_price", edXiangcePrice},
        {u"yewu_dwid", edYewu},
        {u"yewu_money", edYewuMoney},
        {u"EMS_method", cbEMS},
    };
    for (const auto &[name, control] : controls) {
        if (column == QStringView(name))
            return control;
    }
    return nullptr;
}

void OrderEditDialog::btOkClick()
{
    if (const std::optional<EditorRefusal> refusal = takeEditorInput(input(), m_record)) {
        prompter().message(refusal->message, editorRefusalCaption(), MessageIcon::Error);
        // Lead the user to the field, unless it lies on the page this user does not see.
        if (QWidget *control = controlOf(refusal->column)) {
            const int page = PageControl1->indexOf(control->parentWidget());
            if (page >= 0 && PageControl1->isTabVisible(page)) {
                PageControl1->setCurrentIndex(page);
                control->setFocus(Qt::OtherFocusReason);
            }
        }
        return;
    }
    accept();
}

} // namespace sd::orders
