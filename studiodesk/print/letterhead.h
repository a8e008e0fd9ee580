#pragma once

#include "report/pictures.h"
#include "studiodesk/core/appconfig.h"

#include <QDir>
#include <QImage>
#include <QString>

// The studio's own particulars and pictures as every printed sheet carries them: the work
// order's contact block, and the banner, logo and contact lines of the five reports. They
// are the studio's settings (AppConfig); nothing of a studio is built in.
namespace sd::print {

// The longest side a studio picture keeps once read: a banner across an A4 page at 300
// dots per inch. A larger file is scaled down, so that a photograph chosen as the logo
// does not make every exported PDF many megabytes.
inline constexpr int kMaxPictureSide = 2400;

// A picture file read for printing: the picture, or a null image and why not.
struct StudioPicture {
    QImage image;
    QString problem; // empty when the picture was read, or when no file is named
};

// Reads `file` as the format its suffix says (any Qt reads; a JPEG named .png is refused, not
// guessed at); a relative name is taken from `folder`. A missing, unreadable, mislabelled,
// damaged or too large file (beyond report::kMaxScaledSourcePixels) gives a null image and
// the reason, in the words the settings dialog shows; no file named gives a null image and
// no reason. With `cache`, a file read before through it is not decoded again.
StudioPicture readStudioPicture(const QString &file, const QDir &folder = QDir::current(),
                                report::PictureCache *cache = nullptr);

struct Letterhead {
    QString name;
    QString address;
    QString tel;
    QString fax;
    QString web;
    QImage logo;   // null: the sheet leaves the logo's box empty
    QImage banner; // null: the same for the banner

    // The studio's settings, its pictures read from their files (relative names from
    // `folder`, the working folder where Config.ini lies). A picture that cannot be read
    // is left out: the sheet still prints, without it.
    static Letterhead of(const AppConfig &config, const QDir &folder = QDir::current());
};

// The names the templates give the studio's pictures.
inline constexpr char kBannerPicture[] = "banner";
inline constexpr char kLogoPicture[] = "logo";

// The reports' contact text (object Memo12): the address, and the service telephone with
// the fax number.
QString reportContactText(const Letterhead &studio);
// The reports' other footer block (object lbStudio): the studio's name over its web
// address, so that both print even without a banner picture.
QString reportStudioText(const Letterhead &studio);

} // namespace sd::print
