#include "studiodesk/orders/widgets/orderpropertiesdialog.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/widgets/theirnote.h"
#include "studiodesk/ui/dialogframe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sd::orders {

namespace {

// Lays out one page as rows of caption and value, one or two pairs to a row. Every page
// opens with the order number.
class PageBuilder final {
public:
    PageBuilder(QWidget *page, const PropertySheet &sheet, const char *dwidName)
        : m_page(page), m_sheet(sheet), m_grid(new QGridLayout(page))
    {
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
        value(0, 0, QStringLiteral("系统编号:"), SheetField::Dwid, dwidName);
    }
    ~PageBuilder() { m_grid->setRowStretch(m_grid->rowCount(), 1); }
    PageBuilder(const PageBuilder &) = delete;
    PageBuilder &operator=(const PageBuilder &) = delete;

    QLabel *value(int row, int pair, const QString &caption, SheetField field, const char *name)
    {
        auto *v = new QLabel(m_sheet.text(field), m_page);
        v->setObjectName(QLatin1String(name));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        place(row, pair, caption, v);
        return v;
    }

    // A read-only box whose text can be selected and copied.
    QLineEdit *box(int row, int pair, const QString &caption, SheetField field, const char *name, bool flat)
    {
        auto *e = new QLineEdit(m_sheet.text(field), m_page);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFrame(!flat);
        e->setCursorPosition(0);
        place(row, pair, caption, e);
        return e;
    }

    // A multi-line text across the whole row, with the note of another workstation's text
    // under it.
    QPlainTextEdit *memo(int row, const QString &caption, SheetField field, const char *name)
    {
        auto *m = new QPlainTextEdit(m_page);
        m->setObjectName(QLatin1String(name));
        m->setPlainText(m_sheet.text(field));
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setTabChangesFocus(true);
        auto *c = new QLabel(caption, m_page);
        c->setBuddy(m);
        auto *cell = new QVBoxLayout;
        cell->addWidget(m, 1);
        cell->addWidget(newTheirNote(m->objectName() + QStringLiteral("Theirs"), m_page));
        m_grid->addWidget(c, row, 0, Qt::AlignTop);
        m_grid->addLayout(cell, row, 1, 1, 3);
        m_grid->setRowStretch(row, 1);
        return m;
    }

private:
    void place(int row, int pair, const QString &caption, QWidget *control)
    {
        auto *c = new QLabel(caption, m_page);
        c->setBuddy(control);
        m_grid->addWidget(c, row, pair * 2);
        m_grid->addWidget(control, row, pair * 2 + 1);
    }

    QWidget *m_page;
    const PropertySheet &m_sheet;
    QGridLayout *m_grid;
};

QWidget *newPage(const char *name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    return page;
}

} // namespace

OrderPropertiesDialog::OrderPropertiesDialog(data::Database &db, int orderDwid, QWidget *owner)
    : QDialog(owner), m_sheet(db, orderDwid, appState().serverNow)
{
    ui::frameDialog(*this, QStringLiteral("fmPropert"), QStringLiteral("属性"), ui::Sizing::Resizable);

    auto *pages = new QTabWidget(this);
    m_pages = pages;
    pages->setObjectName(QStringLiteral("pcPropert"));
    using F = SheetField;

    QWidget *basePage = newPage("tsBase", pages);
    {
        PageBuilder p(basePage, m_sheet, "lbBaseDwid");
        p.value(1, 0, QStringLiteral("联系人:"), F::LinkMan, "lbLinkMan");
        p.value(1, 1, QStringLiteral("联系电话:"), F::Tel, "lbTel");
        p.value(2, 0, QStringLiteral("家庭地址:"), F::Address, "lbAddress");
        p.value(3, 0, QStringLiteral("QQ号码:"), F::QQ, "lbQQ");
        p.value(3, 1, QStringLiteral("MSN:"), F::MSN, "lbMSN");
        p.value(4, 0, QStringLiteral("电子邮件:"), F::Email, "lbEmail");
        p.value(4, 1, QStringLiteral("拍摄日期:"), F::PaisheDate, "lbPaisheDate");
        p.value(5, 0, QStringLiteral("预定套餐:"), F::Price, "lbPrice");
        p.value(5, 1, QStringLiteral("拍摄价格:"), F::ShootingPrice, "lbJiage");
        p.value(6, 0, QStringLiteral("实收金额:"), F::IncomeJiage, "lbIncomeJiage");
        p.value(6, 1, QStringLiteral("取件方式:"), F::EmsMethod, "lbEMSMethod");
        p.value(7, 0, QStringLiteral("快递地址:"), F::KuaidiAddress, "lbKuaidiAddress");
    }

    QWidget *babyPage = newPage("tsBaby", pages);
    {
        PageBuilder p(babyPage, m_sheet, "lbBabyDwid");
        p.box(1, 0, QStringLiteral("宝宝姓名:"), F::BabyName, "edBabyName", true);
        p.box(1, 1, QStringLiteral("宝宝生日:"), F::Birthday, "edBirthday", true);
        p.value(2, 0, QStringLiteral("性别:"), F::BabySex, "lbBabySex");
        p.value(2, 1, QStringLiteral("会员卡号:"), F::CardNum, "lbCardNum");
        p.box(3, 0, QStringLiteral("拍摄日期:"), F::PaisheDate, "edPaisheDate", false);
        p.value(3, 1, QStringLiteral("状态:"), F::StatusName, "lbBabyStatus");
        m_requestsEdit = p.memo(4, QStringLiteral("其它要求:"), F::Remark, "mmRemark");
    }

    QWidget *photoChoicePage = newPage("tsPhotoSel", pages);
    {
        PageBuilder p(photoChoicePage, m_sheet, "lbPhotoSelDwid");
        m_chosenPhotosEdit = p.memo(1, QStringLiteral("选片编号:"), F::PhotoSel, "mmPhotoSel");
        m_changeRequestsEdit = p.memo(2, QStringLiteral("修改意见:"), F::Modify, "mmModify");
    }

    QWidget *statusPage = newPage("tsStatus", pages);
    {
        PageBuilder p(statusPage, m_sheet, "lbStatusDwid");
        p.value(1, 0, QStringLiteral("后期设计:"), F::Designer, "lbDesigner");
        p.value(1, 1, QStringLiteral("设计次数:"), F::ZhizuoCount, "lbZhizuoCount");
        p.value(2, 0, QStringLiteral("首次日期:"), F::ZhizuoDate, "lbZhizuoDate");
        p.value(2, 1, QStringLiteral("末次日期:"), F::ZhizuoDate2, "lbZhizuoDate2");
        p.value(3, 0, QStringLiteral("设计周期:"), F::DesignCycle, "lbDesignCycle");
        p.value(4, 0, QStringLiteral("摄影师:"), F::Cameraman, "lbCameraman");
        p.value(4, 1, QStringLiteral("拍摄日期:"), F::PaisheDate, "lbStatusPaisheDate");
        p.value(5, 0, QStringLiteral("业务员:"), F::Salesperson, "lbSalesperson");
        p.value(5, 1, QStringLiteral("快递日期:"), F::KuaidiDate, "lbSalesKuaidiDate");
        p.value(6, 0, QStringLiteral("相册制作:"), F::AlbumMaker, "lbAlbumMaker");
        p.value(7, 0, QStringLiteral("首次日期:"), F::XiangceDate, "lbXiangceDate");
        p.value(7, 1, QStringLiteral("末次日期:"), F::XiangceDate2, "lbXiangceDate2");
        p.value(8, 0, QStringLiteral("快递日期:"), F::KuaidiDate, "lbAlbumKuaidiDate");
        p.value(8, 1, QStringLiteral("完成日期:"), F::FinishDate, "lbFinishDate");
        p.value(9, 0, QStringLiteral("相册周期:"), F::AlbumCycle, "lbAlbumCycle");
        p.value(9, 1, QStringLiteral("总周期:"), F::TotalCycle, "lbTotalCycle");
        p.value(10, 0, QStringLiteral("状态:"), F::StatusName, "lbStatusName");
        p.value(10, 1, QStringLiteral("来源方式:"), F::Source, "lbSource");
    }

    QWidget *costPage = newPage("tsCost", pages);
    {
        PageBuilder p(costPage, m_sheet, "lbCostDwid");
        p.value(1, 0, QStringLiteral("设计费用:"), F::DesignPrice, "lbDesignPrice");
        p.value(1, 1, QStringLiteral("拍摄费用:"), F::CameramanPrice, "lbCameramanPrice");
        p.value(2, 0, QStringLiteral("制作费用:"), F::XiangcePrice, "lbXiangcePrice");
        p.value(2, 1, QStringLiteral("业务提成:"), F::YewuMoney, "lbYewuMoney");
    }

    QWidget *designScorePage = newPage("tsDesignScore", pages);
    {
        PageBuilder p(designScorePage, m_sheet, "lbDesignScoreDwid");
        m_designScoreEdit = p.box(1, 0, QStringLiteral("设计评分:"), F::DesignNumber, "edDesignNumber", false);
        m_designScoreEdit->setReadOnly(false);
        m_designStandardEdit = p.memo(2, QStringLiteral("评分标准:"), F::DesignContent, "mmDesignContent");
    }

    QWidget *cameraScorePage = newPage("tsCameraScore", pages);
    {
        PageBuilder p(cameraScorePage, m_sheet, "lbCameraScoreDwid");
    }

    pages->addTab(basePage, QStringLiteral("基本信息"));
    pages->addTab(babyPage, QStringLiteral("宝宝信息"));
    pages->addTab(photoChoicePage, QStringLiteral("后期选片"));
    pages->addTab(statusPage, QStringLiteral("订单状态"));
    pages->addTab(costPage, QStringLiteral("成本费用"));
    pages->addTab(designScorePage, QStringLiteral("设计评分标准"));
    pages->addTab(cameraScorePage, QStringLiteral("摄影评分标准"));

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定"), QStringLiteral("取消"));
    m_okButton = buttons.ok;
    m_theirsButton =
        ui::addButton(*buttons.box, QStringLiteral("btTheirs"), takeTheirsCaption(), QDialogButtonBox::ActionRole);
    m_theirsButton->setAutoDefault(false);
    m_theirsButton->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons.box);
    resize(560, 420);

    connect(buttons.ok, &QPushButton::clicked, this, guarded(this, &OrderPropertiesDialog::saveAndClose));
    connect(m_theirsButton, &QPushButton::clicked, this, &OrderPropertiesDialog::loadTheirs);

    const auto noteOf = [this](const QWidget *box) {
        return findChild<QLabel *>(box->objectName() + QStringLiteral("Theirs"));
    };
    m_boxes = {
        {F::Remark, u"remark", QStringLiteral("其它要求"), m_requestsEdit, noteOf(m_requestsEdit)},
        {F::PhotoSel, u"photo_sel", QStringLiteral("选片编号"), m_chosenPhotosEdit, noteOf(m_chosenPhotosEdit)},
        {F::Modify, u"modify", QStringLiteral("修改意见"), m_changeRequestsEdit, noteOf(m_changeRequestsEdit)},
        {F::DesignNumber, u"design_number", QStringLiteral("设计评分"), m_designScoreEdit, nullptr},
        {F::DesignContent, u"design_content", QStringLiteral("评分标准"), m_designStandardEdit,
         noteOf(m_designStandardEdit)},
    };

    // The cost and score pages carry values only for the round trip of OK.
    for (QWidget *page : {costPage, designScorePage, cameraScorePage})
        pages->setTabVisible(pages->indexOf(page), false);
    const bool full = allows(Guard::PropertySheetPages);
    pages->setTabVisible(pages->indexOf(basePage), full);
    pages->setTabVisible(pages->indexOf(statusPage), full);
    pages->setCurrentWidget(full ? basePage : babyPage);
}

PropertyEdits OrderPropertiesDialog::typedEdits() const
{
    PropertyEdits edits;
    edits.remark = m_requestsEdit->toPlainText();
    edits.photoSel = m_chosenPhotosEdit->toPlainText();
    edits.modify = m_changeRequestsEdit->toPlainText();
    // The sheet put a decimal integer there itself, and the page is never shown.
    edits.designNumber = m_designScoreEdit->text().toInt();
    edits.designContent = m_designStandardEdit->toPlainText();
    return edits;
}

QString OrderPropertiesDialog::boxText(const Box &box) const
{
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(box.control))
        return memo->toPlainText();
    return static_cast<const QLineEdit *>(box.control)->text();
}

void OrderPropertiesDialog::setBoxText(const Box &box, const QString &text)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box.control))
        memo->setPlainText(text);
    else
        static_cast<QLineEdit *>(box.control)->setText(text);
}

void OrderPropertiesDialog::saveAndClose()
{
    const PropertyEdits filled = m_sheet.filledEdits();
    // A failed post leaves the sheet open with what was typed.
    switch (m_sheet.save(typedEdits(), appState())) {
    case PropertySheet::SaveOutcome::Posted:
    case PropertySheet::SaveOutcome::Dropped:
    case PropertySheet::SaveOutcome::Vanished:
        accept();
        return;
    case PropertySheet::SaveOutcome::Conflict:
        showConflict(filled);
        return;
    case PropertySheet::SaveOutcome::Deleted:
        showDeleted();
        return;
    }
}

void OrderPropertiesDialog::showConflict(const PropertyEdits &filled)
{
    const auto filledText = [&filled](SheetField field) {
        switch (field) {
        case SheetField::Remark:
            return filled.remark;
        case SheetField::PhotoSel:
            return filled.photoSel;
        case SheetField::Modify:
            return filled.modify;
        case SheetField::DesignNumber:
            return QString::number(filled.designNumber);
        default:
            return filled.designContent;
        }
    };
    const QStringList &conflicts = m_sheet.conflicts();
    QStringList both;
    QStringList theirsOnly;
    QWidget *first = nullptr;
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->tabBar()->setTabTextColor(i, QColor());
    for (const Box &box : std::as_const(m_boxes)) {
        const QString stored = m_sheet.text(box.field);
        const bool untouched = boxText(box) == filledText(box.field);
        if (box.note)
            box.note->hide();
        if (conflicts.contains(QString::fromUtf16(box.column))) {
            both.append(box.caption);
            if (box.note) {
                box.note->setText(theirNoteText(stored.isEmpty() ? QStringLiteral("(空)") : stored));
                box.note->show();
                m_pages->tabBar()->setTabTextColor(m_pages->indexOf(box.control->parentWidget()), theirNoteColour());
            }
            if (!first)
                first = box.control;
        } else if (untouched && boxText(box) != stored) {
            theirsOnly.append(box.caption);
            setBoxText(box, stored);
        }
    }
    m_theirsButton->setVisible(!both.isEmpty());
    m_theirsButton->setEnabled(true);
    // The first box both changed is in sight, its note under it, by the time the message
    // is read.
    const int page = first ? m_pages->indexOf(first->parentWidget()) : -1;
    if (page >= 0 && m_pages->isTabVisible(page)) {
        m_pages->setCurrentIndex(page);
        first->setFocus(Qt::OtherFocusReason);
    }
    prompter().message(saveConflictMessage(both, theirsOnly), saveConflictCaption(), MessageIcon::Warning);
}

void OrderPropertiesDialog::showDeleted()
{
    m_okButton->setEnabled(false);
    m_theirsButton->hide();
    prompter().message(orderDeletedMessage(), orderDeletedCaption(), MessageIcon::Warning);
}

void OrderPropertiesDialog::loadTheirs()
{
    for (const Box &box : std::as_const(m_boxes)) {
        if (m_sheet.conflicts().contains(QString::fromUtf16(box.column)))
            setBoxText(box, m_sheet.text(box.field));
    }
    m_theirsButton->setEnabled(false);
}

} // namespace sd::orders
