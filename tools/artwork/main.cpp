// Writes every picture the client draws into a folder, for people to look at: the list
// images at both sizes, the tool icons, the program icon, the splash and login pictures,
// and a contact sheet of the list images, numbered as the lists use them.
//
//   artwork-export [FOLDER]      (default: docs/artwork of the working folder)
#include "studiodesk/ui/artwork.h"
#include "studiodesk/ui/clientfont.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <utility>

namespace {

using namespace sd::artwork;

QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage contactSheet(const QList<QIcon> &images)
{
    constexpr int columns = 8;
    constexpr int cellWidth = 84;
    constexpr int cellHeight = 96;
    const int rows = (kImageCount + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter painter(&sheet);
    QFont font = sd::ui::clientFont();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x44, 0x44, 0x44));
    for (int i = 0; i < kImageCount; ++i) {
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
        const QRect frame(cell.x() + (cellWidth - 64) / 2, cell.y() + 8, 64, 64);
        painter.fillRect(frame, Qt::white);
        painter.drawImage(frame, imageOf(images.at(i), 16).scaled(64, 64)); // nearest neighbour: pixels stay visible
        painter.drawText(QRect(cell.x(), frame.bottom() + 4, cellWidth, 18), Qt::AlignCenter, QString::number(i));
    }
    return sheet;
}

const std::pair<Tool, const char *> kTools[] = {
    {Tool::Edit, "edit"},   {Tool::Properties, "properties"}, {Tool::QQ, "qq"},     {Tool::MSN, "msn"},
    {Tool::Email, "email"}, {Tool::WorkOrder, "workorder"},   {Tool::Exit, "exit"}, {Tool::Calendar, "calendar"},
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sd::ui::useClientFont();
    const QStringList args = QCoreApplication::arguments();
    const QString dir = args.size() > 1 ? args.at(1) : QDir::current().filePath(QStringLiteral("docs/artwork"));
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(dir));
        return 1;
    }
    int failed = 0;
    const auto save = [&](const QImage &picture, const QString &name) {
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!picture.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failed;
        }
    };
    const QList<QIcon> images = imageList();
    for (int i = 0; i < kImageCount; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        save(imageOf(images.at(i), 16), QStringLiteral("image-") + number);
        save(imageOf(images.at(i), 32), QStringLiteral("image-") + number + QStringLiteral("@2x"));
    }
    for (const auto &[tool, name] : kTools) {
        save(imageOf(toolIcon(tool), 24), QStringLiteral("tool-") + QLatin1String(name));
        save(imageOf(toolIcon(tool), 48), QStringLiteral("tool-") + QLatin1String(name) + QStringLiteral("@2x"));
    }
    for (int size : {16, 32, 48, 256})
        save(imageOf(programIcon(), size), QStringLiteral("program-%1").arg(size));
    save(splashPicture().toImage(), QStringLiteral("splash"));
    save(loginPicture().toImage(), QStringLiteral("login"));
    save(contactSheet(images), QStringLiteral("contact-sheet"));
    std::printf("%s: %s\n", failed == 0 ? "written" : "failed", qPrintable(dir));
    return failed == 0 ? 0 : 1;
}
