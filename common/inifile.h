#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sd {

// An ini file with the Windows private-profile rules: section and key names match
// without regard to ASCII case, values are trimmed, writing one key rewrites only that
// line (or adds the section or key) and leaves every other byte of the file as it was.
// The file is GBK on disk; CR LF and LF line ends are both read, and a rewritten file
// keeps the line end it had.
class IniFile final {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Reads the file again from disk; a missing or unreadable file reads as empty.
    void reload();

    // A missing key gives `defaultValue`; a present key gives its (trimmed) value, also
    // when that value is empty.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A value that is not a decimal integer (optionally signed, blanks around it allowed)
    // gives `defaultValue`.
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Creates the file, the section and the key as needed. Returns false, with the file
    // left as it was, when the file cannot be written; a link at the path is refused, never
    // followed. The file is rewritten whole under a new name and renamed over the old one.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, int value);
    // Why the last write failed, in Chinese with the path; empty when the reason is not the
    // file's (a name or value that cannot be stored).
    const QString &error() const { return m_error; }

private:
    QString m_path;
    QByteArray m_content; // the file as it is on disk
    QString m_error;
};

} // namespace sd
