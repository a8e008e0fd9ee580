#pragma once

#include <QImage>

// The demo studio's two pictures (demoStudio(), demodata.h), drawn at run time: the banner
// (671 x 111 pixels: the studio's name and web address) that heads every report page, and
// the logo (332 x 60) of the report footers and the work order. Drawing text needs a
// QGuiApplication.
namespace sd::dbseed {

QImage demoBanner();
QImage demoLogo();

} // namespace sd::dbseed
