#pragma once

#include <QFileDialog>
#include <QString>

namespace sd {

// The file and folder dialogs of our programs; use these instead of QFileDialog's static
// functions. Always Qt's own dialog, never the desktop's: its icons and type names come
// from NameOnlyIconProvider, so that showing a folder never opens the files in it (the
// files of the database this program has open among them).
class FileDialog final : public QFileDialog {
    Q_OBJECT

public:
    enum class Purpose { Open, Save, Folder };

    // `start` is a folder, or a file: then the dialog opens in the file's folder with its
    // name filled in. Without one that exists the dialog opens where the last of our dialogs
    // was left, else in the user's documents folder or home (never in the working folder, which
    // holds the database). `filter` as for QFileDialog ("报表文件 (*.sdr)"); not for Folder. A
    // save dialog adds its filter's first suffix to a name typed without one.
    FileDialog(Purpose purpose, QWidget *parent, const QString &caption, const QString &start = {},
               const QString &filter = {});

    Purpose purpose() const { return m_purpose; }

    // Refuses a file that belongs to a SQLite database in use: reading it would drop the
    // database's locks in this program, writing it would destroy the database.
    void accept() override;
    void done(int result) override;

private:
    Purpose m_purpose;
};

// Modal; "" when cancelled.
QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start = {});
QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start = {});
QString chooseFolder(QWidget *parent, const QString &caption, const QString &start = {});

// Whether `path` is a file of a SQLite database that a program has open (the database
// itself while its -wal, -shm or -journal is there, or one of those), judged from the
// names in its folder without opening anything.
bool isLiveDatabaseFile(const QString &path);

} // namespace sd
