#pragma once

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

namespace sd {

// Icons and type names for a file dialog's entries, decided from the name and the kind of
// entry (folder, file, link) alone. Qt's own providers find a file's type by reading its
// first bytes; opening and closing the files of a SQLite database that this program has
// open drops every POSIX lock SQLite holds on them, and another program then takes the
// database for unused and checkpoints and deletes its WAL under our connection.
class NameOnlyIconProvider final : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

    // The one every dialog of ours uses; it lives as long as the program.
    static NameOnlyIconProvider *shared();

private:
    QMimeType typeByName(const QFileInfo &info) const;

    QMimeDatabase m_mime;
};

} // namespace sd
