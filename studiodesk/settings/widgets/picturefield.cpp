#include "studiodesk/settings/widgets/picturefield.h"

#include "common/gbk.h"
#include "common/widgets/filedialog.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/print/letterhead.h"
#include "studiodesk/ui/named.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include <utility>

namespace sd {

namespace {

// Why `path` cannot stand in Config.ini (GBK, kConfigTextBytes bytes a value), or empty.
QString unstorable(const QString &path)
{
    if (gbk::decode(gbk::encode(path)) != path)
        return QStringLiteral("图片文件的路径 %1 里有 Config.ini 存不下的字符, 请把文件改名或换个文件夹。")
            .arg(QDir::toNativeSeparators(path));
    if (gbk::byteLength(path) > kConfigTextBytes)
        return QStringLiteral("图片文件的路径 %1 超过 %2 个字节, Config.ini 中存不下, 请换个短一点的路径。")
            .arg(QDir::toNativeSeparators(path))
            .arg(kConfigTextBytes);
    return {};
}

} // namespace

QString pictureFileFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return QStringLiteral("图片文件 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

PictureField::PictureField(const Names &names, QString caption, QSize previewSize, QWidget *parent)
    : QWidget(parent), m_caption(std::move(caption))
{
    m_fileEdit = named<QLineEdit>(names.file, this);
    // The name comes from the chooser only, so that it always names a file that was read.
    m_fileEdit->setReadOnly(true);
    auto *choose = named<QPushButton>(names.choose, QStringLiteral("..."), this);
    choose->setAutoDefault(false);
    choose->setFixedWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    auto *clear = named<QPushButton>(names.clear, QStringLiteral("清除"), this);
    clear->setAutoDefault(false);
    m_preview = named<QLabel>(names.preview, this);
    m_preview->setFixedSize(previewSize);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_fileEdit, 0, 0);
    grid->addWidget(choose, 0, 1);
    grid->addWidget(clear, 0, 2);
    grid->addWidget(m_preview, 1, 0, 1, 3, Qt::AlignLeft);

    connect(choose, &QPushButton::clicked, this, &PictureField::chooseFile);
    connect(clear, &QPushButton::clicked, this, [this] { setFile(QString()); });
    showPreview();
}

void PictureField::setFile(const QString &file)
{
    m_file = file;
    m_fileEdit->setText(QDir::toNativeSeparators(file));
    showPreview();
}

void PictureField::chooseFile()
{
    const QString start = m_file.isEmpty() ? QString() : QDir::current().absoluteFilePath(m_file);
    const QString chosen = chooseOpenFile(this, m_caption, pictureFileFilter(), start);
    if (chosen.isEmpty())
        return;
    // A picture that would not print, or a name Config.ini would garble, is refused here
    // and then, not found missing on the next sheet.
    QString problem = print::readStudioPicture(chosen).problem;
    if (problem.isEmpty())
        problem = unstorable(chosen);
    if (!problem.isEmpty()) {
        prompter().message(problem, QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    setFile(chosen);
}

void PictureField::showPreview()
{
    if (m_file.isEmpty()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(QStringLiteral("(没有图片)"));
        return;
    }
    const print::StudioPicture picture = print::readStudioPicture(m_file);
    if (picture.image.isNull()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(picture.problem + QStringLiteral(", 打印时没有这个图片。"));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(
        picture.image.scaled(m_preview->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace sd
