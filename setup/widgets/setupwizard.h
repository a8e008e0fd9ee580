#pragma once

#include "setup/core/installsteps.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace sd::setup {

// The installer: six pages in one fixed window, which is the program's main window.
class SetupWizard final : public QWidget, private InstallProgress {
    Q_OBJECT
public:
    // The folders come in so that tests install where they like; the program passes the
    // defaults and its working folder as the medium.
    explicit SetupWizard(InstallFolders folders, ProgramRunner runner = processRunner());

    // Hooks for what leaves the window: the exit question (true: leave), the folder
    // picker (empty: cancelled), opening the manual.
    std::function<bool(QWidget *owner)> confirmExit;
    std::function<QString(QWidget *owner, const QString &current)> browseFolder;
    std::function<void(const QString &path)> openDocument;

    int pageIndex() const { return m_page; }
    const InstallFolders &folders() const { return m_folders; }
    // False while the installation page is running its steps.
    bool isIdle() const { return !m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *welcomePage();
    QWidget *licencePage();
    QWidget *folderPage();
    QWidget *typePage();
    QWidget *installPage();
    QWidget *passwordView(QWidget *parent);
    QWidget *finishPage();
    QWidget *bannerPage(const QString &title, const QString &subtitle, QWidget *body);
    QWidget *sidePage(QWidget *body);

    void showPage(int index);
    void updateNext();
    void askAdminPassword();
    // False, with the reason shown on the page, while the password cannot be taken yet.
    bool acceptAdminPassword();
    void install();
    void goForward();
    void goBack();
    void chooseInstallFolder();

    void showStep(const QString &text) override;
    void addToList(const QString &text) override;
    void addProgress(int amount) override;
    void setProgress(int value) override;
    void processEvents() override;

    QStackedWidget *m_pages = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QCheckBox *m_clientCheck = nullptr;
    QCheckBox *m_serverCheck = nullptr;
    QCheckBox *m_openManualCheck = nullptr;
    QLabel *m_stepLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QListWidget *m_stepList = nullptr;
    QStackedWidget *m_installViews = nullptr; // the password first, then the steps
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_confirmEdit = nullptr;
    QLabel *m_passwordWarning = nullptr;

    InstallFolders m_folders;
    ProgramRunner m_runner;
    int m_page = 0;
    bool m_running = false;
    bool m_exitRequested = false;
    bool m_asking = false;        // the installation page waits for the password
    bool m_emptyAccepted = false; // warned of the empty password; Next again takes it
};

} // namespace sd::setup
