#include "tests/report/reporttestutil.h"

using namespace sd::report;
using namespace sd::report::test;

namespace {

// One picture object, named `picture`, in a data band.
QByteArray withPicture(const char *picture)
{
    return QByteArray(R"({"page": {"paper": "A4"}, "bands": [{"kind": "data", "y": 0, "height": 20}],
                         "objects": [{"name": "pic", "kind": "picture", "x": 0, "y": 0, "w": 5, "h": 5,
                                      "picture": ")") +
           picture + R"("}]})";
}

// Knows one picture and refuses to hand it out, as a provider reading files would.
class BrokenPictures final : public PictureProvider {
public:
    QImage picture(const QString &name, QString *error) const override
    {
        ++m_asked;
        if (name == QLatin1String("torn"))
            *error = QStringLiteral("torn.png is damaged");
        return {};
    }
    int asked() const { return m_asked; }

private:
    mutable int m_asked = 0;
};

TEST(Template, BadTemplatesFailToLoad)
{
    const auto page = [](const QByteArray &rest) -> QByteArray {
        return QByteArray(R"({"page": {"paper": "A4"}, "dataset": "Q", )") + rest + "}";
    };
    const auto oneBand = [&](const char *objects) -> QByteArray {
        return page(QByteArray(R"("bands": [{"kind": "data", "y": 0, "height": 20}], "objects": [)") + objects + "]");
    };
    const struct {
        const char *what;
        QByteArray json;
        const char *mentions;
    } cases[] = {
        {"not JSON", "{ nope", "JSON"},
        {"not an object", "[1, 2]", "object"},
        {"unknown top key", page(R"("bands": [], "objects": [], "extra": 1)"), "extra"},
        {"unknown paper", R"({"page": {"paper": "A9"}, "bands": [], "objects": []})", "A9"},
        {"unknown band", page(R"("bands": [{"kind": "middle", "y": 0, "height": 1}], "objects": [])"), "middle"},
        {"band twice",
         page(
             R"("bands": [{"kind": "data", "y": 0, "height": 1}, {"kind": "data", "y": 5, "height": 1}], "objects": [])"),
         "twice"},
        {"overlapping bands",
         page(
             R"("bands": [{"kind": "data", "y": 0, "height": 10}, {"kind": "pageFooter", "y": 5, "height": 10}], "objects": [])"),
         "overlap"},
        {"object outside the bands", oneBand(R"({"x": 0, "y": 30, "w": 5, "h": 5})"), "no band"},
        {"misspelt key", oneBand(R"({"x": 0, "y": 0, "w": 5, "h": 5, "fontsize": 9})"), "fontsize"},
        {"text key on a line", oneBand(R"({"kind": "line", "x": 0, "y": 0, "w": 5, "bold": true})"), "bold"},
        {"missing position", oneBand(R"({"y": 0, "w": 5, "h": 5})"), "\"x\""},
        {"bad expression", oneBand(R"({"name": "A", "x": 0, "y": 0, "w": 5, "h": 5, "text": "[Q.\"a\" +]"})"),
         "A: position"},
        {"other dataset", oneBand(R"({"x": 0, "y": 0, "w": 5, "h": 5, "text": "[R.\"a\"]"})"), "R"},
        {"duplicate name",
         oneBand(R"({"name": "A", "x": 0, "y": 0, "w": 5, "h": 5}, {"name": "a", "x": 0, "y": 0, "w": 5, "h": 5})"),
         "twice"},
        {"unknown picture", oneBand(R"({"kind": "picture", "x": 0, "y": 0, "w": 5, "h": 5, "picture": "moon"})"),
         "moon"},
        {"picture path", oneBand(R"({"kind": "picture", "x": 0, "y": 0, "w": 5, "h": 5, "picture": "../x"})"),
         "no picture name"},
        {"optional text box", oneBand(R"({"x": 0, "y": 0, "w": 5, "h": 5, "optional": true})"),
         "\"optional\" belongs to pictures only"},
        {"optional not a flag",
         oneBand(R"({"kind": "picture", "x": 0, "y": 0, "w": 5, "h": 5, "picture": "moon", "optional": 1})"),
         "\"optional\" must be true or false"},
        {"unknown format", oneBand(R"({"x": 0, "y": 0, "w": 5, "h": 5, "format": "money"})"), "money"},
        {"bad margin", oneBand(R"({"x": 0, "y": 0, "w": 5, "h": 5, "margin": [1]})"), "margin"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(Template::fromJson(c.json, &error).has_value()) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.what << ": " << error.toStdString();
    }
}

TEST(Template, PicturesAreTakenByNameFromTheProvider)
{
    QImage red(7, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    PictureMap pictures;
    pictures.insert(QStringLiteral("stamp"), red);
    QString error;
    const auto t = Template::fromJson(withPicture("stamp"), &error, &pictures);
    ASSERT_TRUE(t.has_value()) << error.toStdString();
    EXPECT_EQ(t->object(QStringLiteral("pic"))->pictureName, QStringLiteral("stamp"));
    EXPECT_EQ(t->object(QStringLiteral("pic"))->picture.size(), QSize(7, 3));

    // Names are matched as they are written.
    EXPECT_FALSE(Template::fromJson(withPicture("Stamp"), &error, &pictures).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("unknown picture \"Stamp\""))) << error.toStdString();
    // Without a provider there are no pictures at all.
    EXPECT_FALSE(Template::fromJson(withPicture("stamp"), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("unknown picture"))) << error.toStdString();
}

TEST(Template, AnOptionalPictureTheProviderLacksLeavesItsBoxEmpty)
{
    const QByteArray json = R"({"page": {"paper": "A4"}, "bands": [{"kind": "pageHeader", "y": 0, "height": 20}],
        "objects": [{"name": "mark", "kind": "picture", "x": 0, "y": 0, "w": 5, "h": 5, "picture": "mark",
                     "optional": true},
                    {"name": "seal", "kind": "picture", "x": 5, "y": 0, "w": 5, "h": 5, "picture": "seal",
                     "optional": false},
                    {"name": "note", "x": 10, "y": 0, "w": 50, "h": 15, "text": "ok"}]})";
    QImage red(7, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    PictureMap pictures;
    pictures.insert(QStringLiteral("seal"), red);
    QString error;
    const auto t = Template::fromJson(json, &error, &pictures);
    ASSERT_TRUE(t.has_value()) << error.toStdString();
    EXPECT_TRUE(t->object(QStringLiteral("mark"))->picture.isNull());
    const Document doc = build(*t, nullptr);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.item(QStringLiteral("mark")), nullptr);
    ASSERT_NE(page.item(QStringLiteral("seal")), nullptr);
    EXPECT_EQ(page.item(QStringLiteral("seal"))->image().size(), QSize(7, 3));
    EXPECT_EQ(textOf(page, "note"), QStringLiteral("ok"));

    // One that is there prints as any other; a provider's reason still fails the template,
    // and "optional": false is no different from leaving it out.
    pictures.insert(QStringLiteral("mark"), red);
    const auto both = Template::fromJson(json, &error, &pictures);
    ASSERT_TRUE(both.has_value()) << error.toStdString();
    EXPECT_NE(build(*both, nullptr).pages[0].item(QStringLiteral("mark")), nullptr);
    const BrokenPictures broken;
    QByteArray torn = json;
    torn.replace("\"picture\": \"mark\"", "\"picture\": \"torn\"");
    EXPECT_FALSE(Template::fromJson(torn, &error, &broken).has_value());
    EXPECT_EQ(error, QStringLiteral("object mark: torn.png is damaged"));
    const PictureMap none;
    EXPECT_FALSE(Template::fromJson(json, &error, &none).has_value());
    EXPECT_EQ(error, QStringLiteral("object seal: unknown picture \"seal\""));
}

TEST(Template, AProvidersReasonIsTheError)
{
    const BrokenPictures pictures;
    QString error;
    EXPECT_FALSE(Template::fromJson(withPicture("torn"), &error, &pictures).has_value());
    EXPECT_EQ(error, QStringLiteral("object pic: torn.png is damaged"));
    EXPECT_FALSE(Template::fromJson(withPicture("moon"), &error, &pictures).has_value());
    EXPECT_EQ(error, QStringLiteral("object pic: unknown picture \"moon\""));
    // A name that is no plain name never reaches the provider.
    const int asked = pictures.asked();
    EXPECT_FALSE(Template::fromJson(withPicture("../torn"), &error, &pictures).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("no picture name"))) << error.toStdString();
    EXPECT_EQ(pictures.asked(), asked);
}

} // namespace
