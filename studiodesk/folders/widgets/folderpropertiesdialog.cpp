#include "studiodesk/folders/widgets/folderpropertiesdialog.h"

#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/dialogframe.h"
#include "studiodesk/ui/named.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace sd::folders {

namespace {

constexpr int kFolderPicture = kFixedFolderImage;
constexpr int kPictureSide = 32;

// The length of the remark as it is stored, each line break being CR LF.
qsizetype storedLength(const QString &plain)
{
    return plain.size() + plain.count(QLatin1Char('\n'));
}

// Removes the character that ends at `end` (a surrogate pair as one) and gives its start.
qsizetype removeBefore(QString &text, qsizetype end)
{
    qsizetype start = end - 1;
    if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        --start;
    text.remove(start, end - start);
    return start;
}

} // namespace

FolderPropertiesDialog::FolderPropertiesDialog(FolderRecord &record, QWidget *owner) : QDialog(owner), m_record(record)
{
    ui::frameDialog(*this, QStringLiteral("fmFolderPropert"), QStringLiteral("目录属性"));

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *generalPage = new QWidget(pages);
    generalPage->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(generalPage, QStringLiteral("常规"));

    QLabel *picture = label(QStringLiteral("Image1"), QString(), generalPage);
    picture->setPixmap(artwork::image(kFolderPicture).pixmap(kPictureSide, kPictureSide));
    picture->setFixedSize(kPictureSide, kPictureSide);

    QLabel *nameCaption = label(QStringLiteral("Label1"), QStringLiteral("名称:"), generalPage);
    m_nameEdit = new QLineEdit(record.folder_name, generalPage);
    m_nameEdit->setObjectName(QStringLiteral("edFolderName"));
    QLabel *typeCaption = label(QStringLiteral("Label3"), QStringLiteral("类型:"), generalPage);
    QLabel *type = label(QStringLiteral("lbFolderType"), QStringLiteral("自定义"), generalPage);
    QLabel *numberCaption = label(QStringLiteral("Label4"), QStringLiteral("编号:"), generalPage);
    QLabel *number = label(QStringLiteral("lbBh"), QString::number(record.dwid), generalPage);
    QLabel *remarkCaption = label(QStringLiteral("Label2"), QStringLiteral("备注:"), generalPage);
    remarkCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_remarkEdit = new QPlainTextEdit(generalPage);
    m_remarkEdit->setObjectName(QStringLiteral("moRemark"));
    m_remarkEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remarkEdit->setTabChangesFocus(true);
    m_remarkEdit->setFixedHeight(90);
    // Stored with CR LF between lines; the editor keeps bare line breaks.
    QString remark = record.remark;
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    remark.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_remarkEdit->setPlainText(remark);
    connect(m_remarkEdit, &QPlainTextEdit::textChanged, this, &FolderPropertiesDialog::limitRemark);
    limitRemark();

    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
    connect(buttons.ok, &QPushButton::clicked, this, &FolderPropertiesDialog::acceptTexts);

    auto *grid = new QGridLayout(generalPage);
    grid->addWidget(picture, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(nameCaption, 1, 0);
    grid->addWidget(m_nameEdit, 1, 1);
    grid->addWidget(typeCaption, 2, 0);
    grid->addWidget(type, 2, 1);
    grid->addWidget(numberCaption, 3, 0);
    grid->addWidget(number, 3, 1);
    grid->addWidget(remarkCaption, 4, 0, Qt::AlignTop);
    grid->addWidget(m_remarkEdit, 4, 1);
    grid->setColumnMinimumWidth(1, 240);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_nameEdit->selectAll();
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

void FolderPropertiesDialog::acceptTexts()
{
    m_record.folder_name = m_nameEdit->text();
    m_record.remark = m_remarkEdit->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
    accept();
}

void FolderPropertiesDialog::limitRemark()
{
    QString text = m_remarkEdit->toPlainText();
    if (storedLength(text) <= kRemarkMaxLength)
        return;
    qsizetype cursor = m_remarkEdit->textCursor().position();
    while (storedLength(text) > kRemarkMaxLength) {
        if (cursor > 0)
            cursor = removeBefore(text, cursor);
        else
            removeBefore(text, text.size());
    }
    // Setting the text comes back here once, then within the limit.
    m_remarkEdit->setPlainText(text);
    QTextCursor at = m_remarkEdit->textCursor();
    at.setPosition(int(cursor));
    m_remarkEdit->setTextCursor(at);
}

} // namespace sd::folders
