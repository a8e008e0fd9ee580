#include "studiodesk/settings/widgets/studiosettingsdialog.h"

#include "common/inifile.h"
#include "common/widgets/filedialog.h"
#include "studiodesk/core/appconfig.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using sd::AppConfig;
using sd::StudioSettingsDialog;
using sd::test::child;

class SettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        startOver();
    }

    // A workstation without Config.ini, running with these values.
    void startOver()
    {
        QFile::remove(path());
        m_config = AppConfig::defaults();
        m_config.name = QStringLiteral("小天使");
        m_config.address = QStringLiteral("南京路1号");
        m_config.tel = QStringLiteral("021-1234");
        m_config.web = QStringLiteral("https://angel.example/");
        m_config.bmp = QStringLiteral("wall.bmp");
        m_config.DEFAULT_PRINT = QStringLiteral("pos-58");
    }

    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }
    QString saved(const char *section, const char *key) const
    {
        return sd::IniFile(path()).readString(QString::fromLatin1(section), QString::fromLatin1(key),
                                              QStringLiteral("<missing>"));
    }

    std::unique_ptr<StudioSettingsDialog> open()
    {
        auto dialog = std::make_unique<StudioSettingsDialog>(path(), m_config);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    QTemporaryDir m_dir;
    AppConfig m_config;
    sd::test::FakeDesktop m_desktop;
    sd::test::FakePrinters m_printers{
        {QStringLiteral("HP_LaserJet"), QStringLiteral("POS-58"), QStringLiteral("Office")}};
};

TEST_F(SettingDialog, ShowsTheSettingsAndTheInstalledPrinters)
{
    m_config.IS_PRINT = 0;
    const auto dialog = open();
    const std::pair<const char *, QString> shown[] = {{"Edit1", QStringLiteral("小天使")},
                                                      {"Edit2", QStringLiteral("南京路1号")},
                                                      {"Edit3", QStringLiteral("021-1234")},
                                                      {"Edit4", QStringLiteral("https://angel.example/")},
                                                      {"Edit5", QStringLiteral("null")}};
    for (const auto &[name, text] : shown)
        EXPECT_EQ(child<QLineEdit>(*dialog, name)->text(), text) << name;
    EXPECT_FALSE(child<QLineEdit>(*dialog, "Edit5")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*dialog, "Edit1"));

    auto *printers = child<QComboBox>(*dialog, "ComboBox2");
    ASSERT_EQ(printers->count(), 3);
    EXPECT_EQ(printers->itemText(2), QStringLiteral("Office"));
    EXPECT_EQ(printers->currentText(), QStringLiteral("POS-58"));
    EXPECT_FALSE(printers->isEditable());

    // The list follows the check box, from the start and on every click.
    auto *receipts = child<QCheckBox>(*dialog, "CheckBox1");
    EXPECT_FALSE(receipts->isChecked());
    EXPECT_FALSE(printers->isEnabled());
    receipts->click();
    EXPECT_TRUE(printers->isEnabled());
    receipts->click();
    EXPECT_FALSE(printers->isEnabled());
}

TEST_F(SettingDialog, TheBrowserAloneChangesThePhotoDirectory)
{
    const auto dialog = open();
    m_desktop.browseAnswer = QStringLiteral("/srv/photos");
    QTest::mouseClick(child<QPushButton>(*dialog, "btBrowse"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit5")->text(), QStringLiteral("/srv/photos"));
    ASSERT_EQ(m_desktop.browses.size(), 1);
    EXPECT_EQ(m_desktop.browses[0].title, QStringLiteral("路径："));
    EXPECT_EQ(m_desktop.browses[0].startDir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(m_desktop.browses[0].owner, dialog.get());

    m_desktop.browseAnswer.reset();
    QTest::mouseClick(child<QPushButton>(*dialog, "btBrowse"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit5")->text(), QStringLiteral("/srv/photos"));
}

TEST_F(SettingDialog, OkPutsTheShownValuesInForceAndWritesThem)
{
    struct Case {
        const char *what;
        std::function<void(AppConfig &)> before;
        std::function<void(StudioSettingsDialog &)> act;
        QString printer;
        int isPrint;
        QString picfilepath;
    };
    const Case cases[] = {
        {"a saved printer no longer installed", [](AppConfig &c) { c.DEFAULT_PRINT = QStringLiteral("Gone"); },
         [](StudioSettingsDialog &) {}, QString(), 1, QStringLiteral("null")},
        // The selection is saved even while the cleared box disables the list.
        {"receipts switched off", [](AppConfig &c) { c.DEFAULT_PRINT = QStringLiteral("office"); },
         [](StudioSettingsDialog &d) { child<QCheckBox>(d, "CheckBox1")->click(); }, QStringLiteral("Office"), 0,
         QStringLiteral("null")},
        {"a browsed photo root", [](AppConfig &) {},
         [this](StudioSettingsDialog &d) {
             m_desktop.browseAnswer = QStringLiteral("/srv/photos");
             child<QPushButton>(d, "btBrowse")->click();
         },
         QStringLiteral("POS-58"), 1, QStringLiteral("/srv/photos")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        m_config.IS_PRINT = 1;
        c.before(m_config);
        const auto dialog = open();
        c.act(*dialog);
        QTest::keyClick(child<QLineEdit>(*dialog, "Edit1"), Qt::Key_End); // the focus came with all text selected
        QTest::keyClicks(child<QLineEdit>(*dialog, "Edit1"), QStringLiteral(" Kids"));
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        EXPECT_EQ(m_config.name, QStringLiteral("小天使 Kids"));
        EXPECT_EQ(m_config.DEFAULT_PRINT, c.printer);
        EXPECT_EQ(m_config.IS_PRINT, c.isPrint);
        EXPECT_EQ(m_config.picfilepath, c.picfilepath);
        EXPECT_EQ(saved("company", "name"), QStringLiteral("小天使 Kids"));
        EXPECT_EQ(saved("company", "web"), QStringLiteral("https://angel.example/"));
        EXPECT_EQ(saved("Printer", "DEFAULT_PRINT"), c.printer);
        EXPECT_EQ(saved("Printer", "IS_PRINT"), QString::number(c.isPrint));
        EXPECT_EQ(saved("local", "picfilepath"), c.picfilepath);
        EXPECT_EQ(saved("wallpaper", "bmp"), QStringLiteral("wall.bmp"));
    }
}

TEST_F(SettingDialog, CancelChangesNothing)
{
    const auto dialog = open();
    QTest::keyClicks(child<QLineEdit>(*dialog, "Edit1"), QStringLiteral("X"));
    child<QCheckBox>(*dialog, "CheckBox1")->click();
    QTest::mouseClick(child<QPushButton>(*dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_config.name, QStringLiteral("小天使"));
    EXPECT_EQ(m_config.IS_PRINT, 0);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingDialog, ATextTheFileCannotHoldIsRefusedAndNothingChanges)
{
    const QString longAddress = QString(130, QChar(0x8DEF)); // 260 bytes, one over
    struct Case {
        const char *what;
        std::function<void(StudioSettingsDialog &)> act;
        const char *focused;
        QString message;
    };
    const Case cases[] = {
        {"an emoji in the name",
         [](StudioSettingsDialog &d) { child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("小虎😀摄影")); }, "Edit1",
         QStringLiteral("公司名称中的字符“😀”无法保存到配置文件，请删除或换用其他字符")},
        {"an address over the limit",
         [&longAddress](StudioSettingsDialog &d) { child<QLineEdit>(d, "Edit2")->setText(longAddress); }, "Edit2",
         QStringLiteral("联系地址最多259个字节（中文字符占2个字节），现在是260个字节")},
        {"a photo folder GBK cannot name",
         [this](StudioSettingsDialog &d) {
             m_desktop.browseAnswer = QStringLiteral("/srv/照片🎈");
             child<QPushButton>(d, "btBrowse")->click();
         },
         nullptr, QStringLiteral("照片目录中的字符“🎈”无法保存到配置文件，请删除或换用其他字符")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        sd::test::ScriptedPrompter prompter;
        const auto dialog = open();
        c.act(*dialog);
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(prompter.messages, (QList<sd::test::ScriptedPrompter::Message>{
                                         {c.message, QStringLiteral("输入错误"), sd::MessageIcon::Warning}}));
        if (c.focused != nullptr) {
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*dialog, c.focused));
        }
        // Neither the running program nor the file saw any of it.
        EXPECT_EQ(m_config.name, QStringLiteral("小天使"));
        EXPECT_EQ(m_config.address, QStringLiteral("南京路1号"));
        EXPECT_EQ(m_config.picfilepath, AppConfig::defaults().picfilepath);
        EXPECT_FALSE(QFile::exists(path()));
    }
}

TEST_F(SettingDialog, AFailedWriteIsToldWhileTheValuesStayInForce)
{
    sd::test::ScriptedPrompter prompter;
    const QString unwritable = m_dir.filePath(QStringLiteral("missing/Config.ini"));
    StudioSettingsDialog dialog(unwritable, m_config);
    dialog.show();
    child<QCheckBox>(dialog, "CheckBox1")->click();
    QTest::mouseClick(child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_config.IS_PRINT, 1);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("无法写入配置文件 %1").arg(unwritable));
}

// Answers the next file chooser with `file`, after checking it is the picture chooser
// titled `caption`.
void chooseInNextFileDialog(const QString &caption, const QString &file)
{
    sd::test::onNextModal([caption, file](QWidget *modal) {
        auto *dialog = qobject_cast<sd::FileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_EQ(dialog->purpose(), sd::FileDialog::Purpose::Open);
        ASSERT_EQ(dialog->nameFilters().size(), 1);
        for (const char *format : {"*.png", "*.jpg", "*.bmp"})
            EXPECT_TRUE(dialog->nameFilters().front().contains(QLatin1String(format))) << format;
        dialog->selectFile(file);
        dialog->accept();
    });
}

bool showsPicture(const QLabel &preview)
{
    return !preview.pixmap().isNull();
}

TEST_F(SettingDialog, FaxAndPicturesAreShownChosenClearedAndSaved)
{
    sd::test::ScriptedPrompter prompter;
    const QString logo = m_dir.filePath(QStringLiteral("标志.png"));
    const QString banner = m_dir.filePath(QStringLiteral("banner.jpg"));
    QImage picture(80, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    ASSERT_TRUE(picture.save(banner));
    m_config.fax = QStringLiteral("021-1235");
    m_config.logo = logo;
    m_config.banner = m_dir.filePath(QStringLiteral("gone.png"));
    const auto dialog = open();

    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit6")->text(), QStringLiteral("021-1235"));
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit7")->text(), logo);
    EXPECT_TRUE(child<QLineEdit>(*dialog, "Edit7")->isReadOnly());
    EXPECT_TRUE(showsPicture(*child<QLabel>(*dialog, "imgLogo")));
    // A file that has gone says so, and that the sheets will print without it.
    auto *bannerPreview = child<QLabel>(*dialog, "imgBanner");
    EXPECT_FALSE(showsPicture(*bannerPreview));
    EXPECT_TRUE(bannerPreview->text().contains(QStringLiteral("找不到图片文件")))
        << bannerPreview->text().toStdString();
    EXPECT_TRUE(bannerPreview->text().contains(QStringLiteral("打印时没有这个图片")));

    chooseInNextFileDialog(QStringLiteral("选择横幅图片"), banner);
    QTest::mouseClick(child<QPushButton>(*dialog, "btBanner"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit8")->text(), banner);
    EXPECT_TRUE(showsPicture(*bannerPreview));
    QTest::mouseClick(child<QPushButton>(*dialog, "btNoLogo"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit7")->text(), QString());
    EXPECT_EQ(child<QLabel>(*dialog, "imgLogo")->text(), QStringLiteral("(没有图片)"));
    child<QLineEdit>(*dialog, "Edit6")->setText(QStringLiteral("021-9999"));
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.messages.isEmpty());

    EXPECT_EQ(m_config.fax, QStringLiteral("021-9999"));
    EXPECT_EQ(m_config.logo, QString());
    EXPECT_EQ(m_config.banner, banner);
    EXPECT_EQ(saved("company", "fax"), QStringLiteral("021-9999"));
    EXPECT_EQ(saved("company", "logo"), QString());
    EXPECT_EQ(saved("company", "banner"), banner);
    EXPECT_EQ(saved("company", "name"), QStringLiteral("小天使"));
}

TEST_F(SettingDialog, APictureThatWouldNotPrintIsRefusedWithItsReason)
{
    sd::test::ScriptedPrompter prompter;
    const QString good = m_dir.filePath(QStringLiteral("logo.png"));
    QImage picture(40, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(good));
    const QString torn = m_dir.filePath(QStringLiteral("torn.png"));
    sd::test::writeFile(torn, "not a picture");
    // A name GBK cannot hold would come back from Config.ini as "?".
    const QString emoji = m_dir.filePath(QStringLiteral("logo\U0001F600.png"));
    ASSERT_TRUE(picture.save(emoji));
    // Four folders of 35 characters: more than Config.ini's 259 bytes, each name within
    // what a file system allows.
    const QString folder = QString(35, QChar(u'图'));
    const QString deepFolder = m_dir.filePath(QStringList(4, folder).join(QLatin1Char('/')));
    ASSERT_TRUE(QDir().mkpath(deepFolder));
    const QString deep = deepFolder + QStringLiteral("/logo.png");
    const struct {
        QString file;
        const char *reason;
    } cases[] = {
        {torn, "不是能读取的图片"},
        {emoji, "Config.ini 存不下的字符"},
        {deep, "超过 259 个字节"},
    };
    ASSERT_TRUE(QFile::copy(good, deep));
    m_config.logo = good;
    const auto dialog = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        prompter.messages.clear();
        chooseInNextFileDialog(QStringLiteral("选择标志图片"), c.file);
        QTest::mouseClick(child<QPushButton>(*dialog, "btLogo"), Qt::LeftButton);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromUtf8(c.reason)))
            << prompter.messages[0].text.toStdString();
        EXPECT_EQ(prompter.messages[0].caption, QStringLiteral("错误"));
        // The picture chosen before stays.
        EXPECT_EQ(child<QLineEdit>(*dialog, "Edit7")->text(), good);
        EXPECT_TRUE(showsPicture(*child<QLabel>(*dialog, "imgLogo")));
    }
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(m_config.logo, good);
}

TEST_F(SettingDialog, TheBackupPageShowsItsSettingsAndOkWritesThem)
{
    m_config.backup_folder = QStringLiteral("/srv/备份");
    m_config.backup_keep = 7;
    const auto dialog = open();
    auto *automatic = child<QCheckBox>(*dialog, "CheckBackupAuto");
    auto *folder = child<QLineEdit>(*dialog, "EditBackupFolder");
    auto *keep = child<QSpinBox>(*dialog, "SpinBackupKeep");
    auto *browse = child<QPushButton>(*dialog, "btBackupFolder");
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(folder->text(), QStringLiteral("/srv/备份"));
    EXPECT_EQ(keep->value(), 7);
    EXPECT_EQ(keep->maximum(), sd::kMaxBackupsKept);
    EXPECT_EQ(keep->minimum(), 1);

    // The browser starts in the folder shown and puts the chosen one in its place.
    m_desktop.browseAnswer = QStringLiteral("/mnt/nas/studio");
    browse->click();
    ASSERT_EQ(m_desktop.browses.size(), 1);
    EXPECT_EQ(m_desktop.browses[0].startDir, QStringLiteral("/srv/备份"));
    EXPECT_EQ(folder->text(), QStringLiteral("/mnt/nas/studio"));
    keep->setValue(30);
    // Switched off, the folder and the count wait greyed for the next time.
    automatic->click();
    for (QWidget *w : std::initializer_list<QWidget *>{folder, keep, browse})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    EXPECT_EQ(m_config.backup_auto, 0);
    EXPECT_EQ(m_config.backup_folder, QStringLiteral("/mnt/nas/studio"));
    EXPECT_EQ(m_config.backup_keep, 30);
    EXPECT_EQ(saved("backup", "auto"), QStringLiteral("0"));
    EXPECT_EQ(saved("backup", "folder"), QStringLiteral("/mnt/nas/studio"));
    EXPECT_EQ(saved("backup", "keep"), QStringLiteral("30"));
}

TEST_F(SettingDialog, ABackupFolderTheFileCannotHoldIsRefusedOnItsPage)
{
    sd::test::ScriptedPrompter prompter;
    const auto dialog = open();
    child<QLineEdit>(*dialog, "EditBackupFolder")->setText(QStringLiteral("/srv/备份🎈"));
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(prompter.messages, (QList<sd::test::ScriptedPrompter::Message>{
                                     {QStringLiteral("备份文件夹中的字符“🎈”无法保存到配置文件，请删除或换用其他字符"),
                                      QStringLiteral("输入错误"), sd::MessageIcon::Warning}}));
    // Its page is brought up, so the user sees the box the message means.
    EXPECT_EQ(child<QTabWidget>(*dialog, "PageControl1")->currentWidget(), child<QWidget>(*dialog, "TabSheetBackup"));
    EXPECT_EQ(m_config.backup_folder, QString());
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
