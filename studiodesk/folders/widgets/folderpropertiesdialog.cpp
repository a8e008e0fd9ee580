#include "studiodesk/folders/widgets/folderpropertiesdialog.h"

#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
    setObjectName(QStringLiteral("fmFolderPropert"));
    setWindowTitle(QStringLiteral("目录属性"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("常规"));

    Image1 = label(QStringLiteral("Image1"), QString(), TabSheet1);
    Image1->setPixmap(artwork::image(kFolderPicture).pixmap(kPictureSide, kPictureSide));
    Image1->setFixedSize(kPictureSide, kPictureSide);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("名称:"), TabSheet1);
    edFolderName = new QLineEdit(record.folder_name, TabSheet1);
    edFolderName->setObjectName(QStringLiteral("edFolderName"));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("类型:"), TabSheet1);
    lbFolderType = label(QStringLiteral("lbFolderType"), QStringLiteral("自定义"), TabSheet1);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("编号:"), TabSheet1);
    lbBh = label(QStringLiteral("lbBh"), QString::number(record.dwid), TabSheet1);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("备注:"), TabSheet1);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    moRemark = new QPlainTextEdit(TabSheet1);
    moRemark->setObjectName(QStringLiteral("moRemark"));
    moRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    moRemark->setTabChangesFocus(true);
    moRemark->setFixedHeight(90);
    // Stored with CR LF between lines; the editor keeps bare line breaks.
    QString remark = record.remark;
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    remark.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    moRemark->setPlainText(remark);
    connect(moRemark, &QPlainTextEdit::textChanged, this, &FolderPropertiesDialog::limitRemark);
    limitRemark();

    btOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &FolderPropertiesDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(TabSheet1);
    grid->addWidget(Image1, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edFolderName, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(lbFolderType, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(lbBh, 3, 1);
    grid->addWidget(Label2, 4, 0, Qt::AlignTop);
    grid->addWidget(moRemark, 4, 1);
    grid->setColumnMinimumWidth(1, 240);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edFolderName->selectAll();
    edFolderName->setFocus(Qt::OtherFocusReason);
}

void FolderPropertiesDialog::btOkClick()
{
    m_record.folder_name = edFolderName->text();
    m_record.remark = moRemark->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
    accept();
}

void FolderPropertiesDialog::limitRemark()
{
    QString text = moRemark->toPlainText();
    if (storedLength(text) <= kRemarkMaxLength)
        return;
    qsizetype cursor = moRemark->textCursor().position();
    while (storedLength(text) > kRemarkMaxLength) {
        if (cursor > 0)
            cursor = removeBefore(text, cursor);
        else
            removeBefore(text, text.size());
    }
    // Setting the text comes back here once, then within the limit.
    moRemark->setPlainText(text);
    QTextCursor at = moRemark->textCursor();
    at.setPosition(int(cursor));
    moRemark->setTextCursor(at);
}

} // namespace sd::folders
