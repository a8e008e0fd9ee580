#include "studiodesk/app/splashwindow.h"

#include "studiodesk/ui/artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace sd {

SplashWindow::SplashWindow(QWidget *owner) : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmWait"));
    setWindowTitle(QStringLiteral("请等待......"));
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = artwork::splashPicture();
    image->setPixmap(picture);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    setFixedSize(picture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    hide();
}

} // namespace sd
