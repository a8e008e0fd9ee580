#include "common/widgets/filedialog.h"

#include "common/widgets/nameonlyiconprovider.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>

#include <array>

namespace sd {

namespace {

const std::array<QString, 3> kCompanions{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// Where the last of our dialogs was left, for the next one that is given no folder.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

QString defaultFolder()
{
    if (QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QFileDialog::FileMode modeFor(FileDialog::Purpose purpose)
{
    switch (purpose) {
    case FileDialog::Purpose::Open:
        return QFileDialog::ExistingFile;
    case FileDialog::Purpose::Save:
        return QFileDialog::AnyFile;
    case FileDialog::Purpose::Folder:
        break;
    }
    return QFileDialog::Directory;
}

QString run(FileDialog::Purpose purpose, QWidget *parent, const QString &caption, const QString &filter,
            const QString &start)
{
    FileDialog dialog(purpose, parent, caption, start, filter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

bool isLiveDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QString file = info.absoluteFilePath();
    for (const QString &suffix : kCompanions) {
        if (QFileInfo(file + suffix).isFile())
            return true;
        if (file.endsWith(suffix) && QFileInfo(file.chopped(suffix.size())).isFile())
            return true;
    }
    return false;
}

FileDialog::FileDialog(Purpose purpose, QWidget *parent, const QString &caption, const QString &start,
                       const QString &filter)
    : QFileDialog(parent), m_purpose(purpose)
{
    setObjectName(QStringLiteral("FileDialog"));
    // First: a dialog that could still turn native has no model to take the icon provider.
    setOption(QFileDialog::DontUseNativeDialog);
    // Before any folder's entries reach the model: those are handed to it in this thread's
    // event loop, which has not run since the model was made.
    setIconProvider(NameOnlyIconProvider::shared());
    setWindowTitle(caption);
    setFileMode(modeFor(purpose));
    setAcceptMode(purpose == Purpose::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (purpose == Purpose::Folder)
        setOption(QFileDialog::ShowDirsOnly);
    else if (!filter.isEmpty())
        setNameFilter(filter);
    // A name typed without a suffix gets the filter's, before the dialog asks whether to
    // replace a file: the question is about the file that will be written.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)[ )]"));
    if (const QRegularExpressionMatch m = firstPattern.match(filter); purpose == Purpose::Save && m.hasMatch())
        setDefaultSuffix(m.captured(1));
    // With several file types, the one chosen gives its suffix instead: what is written
    // follows the name's suffix.
    if (purpose == Purpose::Save)
        connect(this, &QFileDialog::filterSelected, this, [this](const QString &chosen) {
            if (const QRegularExpressionMatch m = firstPattern.match(chosen); m.hasMatch())
                setDefaultSuffix(m.captured(1));
        });

    // As QFileDialog's static functions read `start`, except for the fallback.
    const QFileInfo given(start);
    if (!start.isEmpty() && given.isDir()) {
        setDirectory(given.absoluteFilePath());
    } else if (!start.isEmpty() && QFileInfo(given.absolutePath()).isDir()) {
        setDirectory(given.absolutePath());
        selectFile(given.fileName());
    } else {
        setDirectory(defaultFolder());
    }
}

void FileDialog::accept()
{
    if (m_purpose != Purpose::Folder) {
        for (const QString &file : selectedFiles()) {
            if (!isLiveDatabaseFile(file))
                continue;
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("“%1”是正在使用的数据库文件, 不能在这里打开或覆盖。\n请选择别的文件。")
                                     .arg(QDir::toNativeSeparators(file)));
            return;
        }
    }
    QFileDialog::accept();
}

void FileDialog::done(int result)
{
    lastFolder() = directory().absolutePath();
    QFileDialog::done(result);
}

QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start)
{
    return run(FileDialog::Purpose::Open, parent, caption, filter, start);
}

QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start)
{
    return run(FileDialog::Purpose::Save, parent, caption, filter, start);
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    return run(FileDialog::Purpose::Folder, parent, caption, {}, start);
}

} // namespace sd
