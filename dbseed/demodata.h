#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// Invented but plausible orders for a demo database, so that every list, filter and
// overdue colour of the client has something to show right after installation.
namespace sd::dbseed {

// A folder an order may be filed in, with the status code its orders carry.
struct DemoFolder {
    int dwid;
    int status;
};

struct DemoContext {
    QList<DemoFolder> folders; // at least one folder per status code used
    QList<int> unitIds;        // album makers (t_unit.dwid)
    QList<int> sourceIds;      // information sources (t_source.dwid)
    QList<int> designerIds;    // staff numbers, see demoStaff()
    QList<int> cameramanIds;
    QList<int> salesIds;
    QDateTime now; // the clock the demo is relative to, as data/wallclock.h reads it
};

struct DemoStaff {
    int dwid;
    QString name;
    QString role; // "designer" | "cameraman" | "sales"
    QString telephone;
    QString account;
};

// The studio's employees besides the built-in accounts; numbers from 101 up.
QList<DemoStaff> demoStaff();

// The demo's invented studio, whose particulars a demo writes into its Config.ini
// ([company]) with its two pictures (demopictures.h) beside it.
struct DemoStudio {
    QString name;
    QString address;
    QString tel;
    QString fax;
    QString web;
};
DemoStudio demoStudio();
// The demo pictures' file names, beside Config.ini.
inline constexpr char kDemoLogoFile[] = "demo-logo.png";
inline constexpr char kDemoBannerFile[] = "demo-banner.png";

// Each order maps t_orders column names to values: text as QString, integers as int,
// money as sd::Money, dates as wall-clock readings to the second (data/wallclock.h). A
// NULL column is absent. The same seed and context give the same orders. Orders come
// sorted by submit_date, so that the numbers the database hands out follow the order of
// entry. With no folders there is nowhere to file an order and the result is empty.
QList<QVariantMap> generateDemoOrders(int count, quint32 seed, const DemoContext &context);

} // namespace sd::dbseed
