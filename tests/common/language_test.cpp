#include "common/language.h"
#include "common/widgets/filedialog.h"
#include "tests/support/findchild.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <mutex>

using namespace sd;
using sd::test::child;

namespace {

// The suite runs under LANG=C.UTF-8, the locale of a fresh Debian: whatever is Chinese
// below is so because of useChinese, not because of the machine.
void expectEnglishSystem()
{
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "the suite must run under a non-Chinese locale";
}

// The call the programs make at start, made once for the suite as main makes it once. The
// build machine needs Qt's translations as the package does (scripts/install-deps.sh).
bool startedInChinese()
{
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = useChinese(*qApp); });
    return loaded;
}

// The texts of the buttons of `box`, in the order of `which`.
QStringList buttonTexts(const QDialogButtonBox &box, const QList<QDialogButtonBox::StandardButton> &which)
{
    QStringList texts;
    for (const QDialogButtonBox::StandardButton b : which) {
        const QPushButton *button = box.button(b);
        texts << (button ? button->text() : QStringLiteral("<missing>"));
    }
    return texts;
}

TEST(Language, DatesAndNumbersTakeTheirChineseForms)
{
    expectEnglishSystem();
    ASSERT_TRUE(startedInChinese());
    const QLocale locale;
    EXPECT_EQ(locale.name(), QStringLiteral("zh_CN"));

    const QDate christmasEve(2025, 12, 24);
    struct Case {
        const char *what;
        QString shown;
        QString expected;
    };
    const Case cases[] = {
        // The lists' dates and the editor's pickers.
        {"short date", locale.toString(christmasEve, QLocale::ShortFormat), QStringLiteral("2025/12/24")},
        {"long date", locale.toString(christmasEve, QLocale::LongFormat), QStringLiteral("2025年12月24日星期三")},
        {"long date format", locale.dateFormat(QLocale::LongFormat), QStringLiteral("yyyy年M月d日dddd")},
        // The shooting-date caption and the calendar's weekday header.
        {"month name", locale.monthName(12, QLocale::LongFormat), QStringLiteral("十二月")},
        {"monday", locale.dayName(1, QLocale::ShortFormat), QStringLiteral("周一")},
        {"sunday", locale.dayName(7, QLocale::ShortFormat), QStringLiteral("周日")},
        {"money", locale.toString(1234567.5, 'f', 2), QStringLiteral("1,234,567.50")},
        {"time", locale.toString(QTime(14, 5), QLocale::ShortFormat), QStringLiteral("14:05")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;
    // The calendar's week, as a Chinese wall calendar prints it.
    EXPECT_EQ(locale.firstDayOfWeek(), Qt::Sunday);
}

TEST(Language, QtsStandardButtonsSpeakChinese)
{
    expectEnglishSystem();
    ASSERT_TRUE(startedInChinese());
    using B = QDialogButtonBox;
    const QList<B::StandardButton> which = {B::Ok, B::Cancel, B::Yes, B::No, B::Save, B::Open, B::Close};
    const QDialogButtonBox box(B::Ok | B::Cancel | B::Yes | B::No | B::Save | B::Open | B::Close);
    EXPECT_EQ(
        buttonTexts(box, which),
        (QStringList{QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"),
                     QStringLiteral("保存"), QStringLiteral("打开"), QStringLiteral("关闭")}));
}

TEST(Language, QtsOwnDialogsSpeakChinese)
{
    expectEnglishSystem();
    ASSERT_TRUE(startedInChinese());

    // The password prompt of the server settings.
    QInputDialog input;
    input.setLabelText(QStringLiteral("初始密码为空码"));
    input.show(); // it makes its controls when first shown
    const auto *inputButtons = input.findChild<QDialogButtonBox *>();
    ASSERT_NE(inputButtons, nullptr);
    EXPECT_EQ(buttonTexts(*inputButtons, {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}),
              (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));

    // Our file dialog, which is always Qt's own.
    FileDialog file(FileDialog::Purpose::Open, nullptr, QStringLiteral("打开"), {}, QStringLiteral("报表文件 (*.sdr)"));
    EXPECT_EQ(child<QLabel>(file, "lookInLabel")->text(), QStringLiteral("查找范围："));
    EXPECT_EQ(child<QLabel>(file, "fileTypeLabel")->text(), QStringLiteral("文件类型："));
    const auto *fileButtons = child<QDialogButtonBox>(file, "buttonBox");
    EXPECT_EQ(buttonTexts(*fileButtons, {QDialogButtonBox::Open, QDialogButtonBox::Cancel}),
              (QStringList{QStringLiteral("打开(&O)"), QStringLiteral("取消")}));
}

TEST(Language, AMissingTranslationLeavesAWarningAndTheProgramGoesOn)
{
    expectEnglishSystem();
    const QTemporaryDir empty;
    const qsizetype translatorsBefore = qApp->findChildren<QTranslator *>().size();

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    const bool loaded = useChinese(*qApp, empty.path());
    qInstallMessageHandler(previous);

    EXPECT_FALSE(loaded);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("qtbase_zh_CN.qm"))) << warnings.front().toStdString();
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("qt6-translations-l10n"))) << warnings.front().toStdString();
    // Nothing half-made stays behind, and the dates are Chinese all the same.
    EXPECT_EQ(qApp->findChildren<QTranslator *>().size(), translatorsBefore);
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
}

} // namespace
