#pragma once

#include "studiodesk/core/desktop.h"
#include "studiodesk/core/printers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace sd::test {

// Records what the client hands to the desktop and answers the folder browser with
// `browseAnswer`. Installed for its lifetime.
class FakeDesktop final : public Desktop {
public:
    struct Browse {
        QString title;
        QString startDir;
        QWidget *owner = nullptr;
    };

    FakeDesktop() { setDesktop(this); }
    ~FakeDesktop() override { setDesktop(nullptr); }
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    QList<QUrl> urls;
    QStringList folders;
    QList<Browse> browses;
    std::optional<QString> browseAnswer;

    void openUrl(const QUrl &url) override { urls.append(url); }
    void openFolder(const QString &path) override { folders.append(path); }
    std::optional<QString> browseForFolder(const QString &title, const QString &startDir, QWidget *owner) override
    {
        browses.append({title, startDir, owner});
        return browseAnswer;
    }
};

// A workstation with the printers `names`. Installed for its lifetime.
class FakePrinters final : public Printers {
public:
    explicit FakePrinters(QStringList names = {}, QString defaultName = {})
        : m_names(std::move(names)), m_default(std::move(defaultName))
    {
        setPrinters(this);
    }
    ~FakePrinters() override { setPrinters(nullptr); }
    FakePrinters(const FakePrinters &) = delete;
    FakePrinters &operator=(const FakePrinters &) = delete;

    QStringList names() const override { return m_names; }
    QString defaultName() const override { return m_default; }

private:
    QStringList m_names;
    QString m_default;
};

} // namespace sd::test
