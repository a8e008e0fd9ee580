#include "report/template.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace sd::report {

namespace {

struct BandName {
    BandKind kind;
    QLatin1String name;
};

const BandName kBandNames[] = {
    {BandKind::PageHeader, QLatin1String("pageHeader")},
    {BandKind::ColumnHeader, QLatin1String("columnHeader")},
    {BandKind::Data, QLatin1String("data")},
    {BandKind::DataFooter, QLatin1String("dataFooter")},
    {BandKind::PageFooter, QLatin1String("pageFooter")},
};

struct PaperName {
    QLatin1String name;
    QPageSize::PageSizeId id;
};

const PaperName kPapers[] = {
    {QLatin1String("A3"), QPageSize::A3},         {QLatin1String("A4"), QPageSize::A4},
    {QLatin1String("A5"), QPageSize::A5},         {QLatin1String("B5"), QPageSize::B5},
    {QLatin1String("Letter"), QPageSize::Letter}, {QLatin1String("Legal"), QPageSize::Legal},
};

constexpr double kUnitsPerMm = 96.0 / 25.4;

const QStringList kObjectKeys = {
    QStringLiteral("name"),   QStringLiteral("kind"),    QStringLiteral("x"),        QStringLiteral("y"),
    QStringLiteral("w"),      QStringLiteral("h"),       QStringLiteral("text"),     QStringLiteral("fontSize"),
    QStringLiteral("bold"),   QStringLiteral("italic"),  QStringLiteral("align"),    QStringLiteral("frame"),
    QStringLiteral("fill"),   QStringLiteral("margin"),  QStringLiteral("wordWrap"), QStringLiteral("autoWidth"),
    QStringLiteral("format"), QStringLiteral("picture"), QStringLiteral("optional"),
};

// Keys only text boxes take.
const QStringList kTextKeys = {
    QStringLiteral("text"),     QStringLiteral("fontSize"),  QStringLiteral("bold"),   QStringLiteral("italic"),
    QStringLiteral("align"),    QStringLiteral("frame"),     QStringLiteral("fill"),   QStringLiteral("margin"),
    QStringLiteral("wordWrap"), QStringLiteral("autoWidth"), QStringLiteral("format"),
};

} // namespace

// Reads the JSON form; the first fault found is the error.
class TemplateReader final {
public:
    TemplateReader(Template &out, const PictureProvider *pictures) : m_out(out), m_pictures(pictures) {}

    bool read(const QByteArray &json)
    {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(
                QStringLiteral("not valid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
        if (!doc.isObject())
            return fail(QStringLiteral("the template is no JSON object"));
        const QJsonObject root = doc.object();
        if (!onlyKeys(
                root,
                {QStringLiteral("page"), QStringLiteral("dataset"), QStringLiteral("bands"), QStringLiteral("objects")},
                QStringLiteral("the template")))
            return false;
        if (!readPage(root.value(QLatin1String("page"))))
            return false;
        const QJsonValue dataset = root.value(QLatin1String("dataset"));
        if (!dataset.isUndefined() && !dataset.isString())
            return fail(QStringLiteral("\"dataset\" must be a text"));
        m_out.m_dataset = dataset.toString();
        if (!readBands(root.value(QLatin1String("bands"))))
            return false;
        const QJsonValue objects = root.value(QLatin1String("objects"));
        if (!objects.isArray())
            return fail(QStringLiteral("\"objects\" must be a list"));
        const QJsonArray list = objects.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!readObject(list.at(i), i))
                return false;
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    bool readPage(const QJsonValue &value)
    {
        if (!value.isObject())
            return fail(QStringLiteral("\"page\" must be an object"));
        const QJsonObject page = value.toObject();
        if (!onlyKeys(page, {QStringLiteral("paper"), QStringLiteral("orientation"), QStringLiteral("margins")},
                      QStringLiteral("\"page\"")))
            return false;
        const QString paper = page.value(QLatin1String("paper")).toString(QStringLiteral("A4"));
        const auto found =
            std::find_if(std::begin(kPapers), std::end(kPapers), [&](const PaperName &p) { return paper == p.name; });
        if (found == std::end(kPapers))
            return fail(QStringLiteral("unknown paper \"%1\"").arg(paper));
        QSizeF size = QPageSize(found->id).size(QPageSize::Millimeter) * kUnitsPerMm;
        const QString orientation = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape"))
            size.transpose();
        else if (orientation != QLatin1String("portrait"))
            return fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        m_out.m_page.size = size;
        const QJsonValue margins = page.value(QLatin1String("margins"));
        if (!margins.isUndefined()) {
            QList<double> m;
            if (!numbers(margins, 4, m) || std::any_of(m.begin(), m.end(), [](double v) { return v < 0; }))
                return fail(QStringLiteral("\"margins\" must be four lengths (left, top, right, bottom)"));
            m_out.m_page.margins = QMarginsF(m[0], m[1], m[2], m[3]);
            // Margins that meet or cross leave no printable area, and no page to lay out on.
            if (m[0] + m[2] >= size.width() || m[1] + m[3] >= size.height())
                return fail(QStringLiteral("\"margins\" leave no printable area on a page of %1 x %2")
                                .arg(size.width(), 0, 'f', 1)
                                .arg(size.height(), 0, 'f', 1));
        }
        return true;
    }

    bool readBands(const QJsonValue &value)
    {
        if (!value.isArray())
            return fail(QStringLiteral("\"bands\" must be a list"));
        for (const QJsonValue v : value.toArray()) {
            const QJsonObject o = v.toObject();
            if (!v.isObject() || !onlyKeys(o, {QStringLiteral("kind"), QStringLiteral("y"), QStringLiteral("height")},
                                           QStringLiteral("a band")))
                return m_error.isEmpty() ? fail(QStringLiteral("a band must be an object")) : false;
            const QString kind = o.value(QLatin1String("kind")).toString();
            const auto found = std::find_if(std::begin(kBandNames), std::end(kBandNames),
                                            [&](const BandName &b) { return kind == b.name; });
            if (found == std::end(kBandNames))
                return fail(QStringLiteral("unknown band kind \"%1\"").arg(kind));
            if (m_out.bandIndex(found->kind) >= 0)
                return fail(QStringLiteral("the band \"%1\" appears twice").arg(kind));
            Band band;
            band.kind = found->kind;
            if (!length(o, QStringLiteral("y"), band.y, QStringLiteral("band ") + kind) ||
                !length(o, QStringLiteral("height"), band.height, QStringLiteral("band ") + kind))
                return false;
            if (band.height <= 0)
                return fail(QStringLiteral("band %1: the height must be above 0").arg(kind));
            m_out.m_bands.append(band);
        }
        QList<Band> sorted = m_out.m_bands;
        std::sort(sorted.begin(), sorted.end(), [](const Band &a, const Band &b) { return a.y < b.y; });
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            if (sorted[i].y < sorted[i - 1].y + sorted[i - 1].height)
                return fail(QStringLiteral("the bands %1 and %2 overlap")
                                .arg(bandName(sorted[i - 1].kind), bandName(sorted[i].kind)));
        }
        return true;
    }

    bool readObject(const QJsonValue &value, qsizetype index)
    {
        if (!value.isObject())
            return fail(QStringLiteral("object #%1 is no JSON object").arg(index + 1));
        const QJsonObject o = value.toObject();
        ReportObject obj;
        obj.name = o.value(QLatin1String("name")).toString();
        const QString what = obj.name.isEmpty() ? QStringLiteral("object #%1").arg(index + 1)
                                                : QStringLiteral("object %1").arg(obj.name);
        if (!onlyKeys(o, kObjectKeys, what))
            return false;
        if (!obj.name.isEmpty()) {
            if (m_names.contains(obj.name.toLower()))
                return fail(QStringLiteral("%1: the name is used twice").arg(what));
            m_names.insert(obj.name.toLower());
        }

        const QString kind = o.value(QLatin1String("kind")).toString(QStringLiteral("text"));
        if (kind == QLatin1String("text"))
            obj.kind = ObjectKind::Text;
        else if (kind == QLatin1String("line"))
            obj.kind = ObjectKind::Line;
        else if (kind == QLatin1String("picture"))
            obj.kind = ObjectKind::Picture;
        else
            return fail(QStringLiteral("%1: unknown kind \"%2\"").arg(what, kind));
        if (obj.kind != ObjectKind::Text) {
            for (const QString &key : kTextKeys) {
                if (o.contains(key))
                    return fail(QStringLiteral("%1: \"%2\" belongs to text boxes only").arg(what, key));
            }
        }
        for (const QLatin1String key : {QLatin1String("picture"), QLatin1String("optional")}) {
            if (obj.kind != ObjectKind::Picture && o.contains(key))
                return fail(QStringLiteral("%1: \"%2\" belongs to pictures only").arg(what, key));
        }

        double x = 0, y = 0, w = 0, h = 0;
        if (!length(o, QStringLiteral("x"), x, what) || !length(o, QStringLiteral("y"), y, what) ||
            !length(o, QStringLiteral("w"), w, what))
            return false;
        if (obj.kind != ObjectKind::Line || o.contains(QLatin1String("h"))) {
            if (!length(o, QStringLiteral("h"), h, what))
                return false;
        }
        if (w < 0 || h < 0)
            return fail(QStringLiteral("%1: a negative size").arg(what));
        obj.rect = QRectF(x, y, w, h);
        obj.band = bandOf(y);
        if (obj.band < 0)
            return fail(QStringLiteral("%1: its top edge (y %2) lies in no band").arg(what).arg(y));

        if (obj.kind == ObjectKind::Text && !readText(o, obj, what))
            return false;
        if (obj.kind == ObjectKind::Picture && !readPicture(o, obj, what))
            return false;
        m_out.m_objects.append(obj);
        return true;
    }

    bool readText(const QJsonObject &o, ReportObject &obj, const QString &what)
    {
        const QJsonValue text = o.value(QLatin1String("text"));
        if (!text.isUndefined() && !text.isString())
            return fail(QStringLiteral("%1: \"text\" must be a text").arg(what));
        QString error;
        auto program = TextProgram::compile(text.toString(), &error);
        if (!program)
            return fail(QStringLiteral("%1: %2").arg(what, error));
        for (const FieldRef &f : program->fields()) {
            if (m_out.m_dataset.isEmpty())
                return fail(
                    QStringLiteral("%1: it names the query %2, but the template has no dataset").arg(what, f.dataset));
            if (f.dataset.compare(m_out.m_dataset, Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("%1: it names the query %2, the template's is %3")
                                .arg(what, f.dataset, m_out.m_dataset));
        }
        obj.text = *program;

        TextStyle &s = obj.style;
        if (!flag(o, QStringLiteral("bold"), s.bold, what) || !flag(o, QStringLiteral("italic"), s.italic, what) ||
            !flag(o, QStringLiteral("frame"), s.frame, what) ||
            !flag(o, QStringLiteral("wordWrap"), obj.wordWrap, what) ||
            !flag(o, QStringLiteral("autoWidth"), obj.autoWidth, what))
            return false;
        if (o.contains(QLatin1String("fontSize"))) {
            if (!length(o, QStringLiteral("fontSize"), s.fontSize, what))
                return false;
            if (s.fontSize <= 0 || s.fontSize > 400)
                return fail(QStringLiteral("%1: the font size must lie above 0 and up to 400").arg(what));
        }
        if (o.contains(QLatin1String("margin"))) {
            QList<double> m;
            if (!numbers(o.value(QLatin1String("margin")), 2, m) || m[0] < 0 || m[1] < 0)
                return fail(QStringLiteral("%1: \"margin\" must be two lengths [x, y]").arg(what));
            s.marginX = m[0];
            s.marginY = m[1];
        }
        const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (align == QLatin1String("left"))
            s.align = Align::Left;
        else if (align == QLatin1String("center"))
            s.align = Align::Center;
        else if (align == QLatin1String("right"))
            s.align = Align::Right;
        else
            return fail(QStringLiteral("%1: unknown alignment \"%2\"").arg(what, align));
        const QString fill = o.value(QLatin1String("fill")).toString(QStringLiteral("none"));
        if (fill == QLatin1String("none"))
            s.fill = Fill::None;
        else if (fill == QLatin1String("white"))
            s.fill = Fill::White;
        else if (fill == QLatin1String("grey"))
            s.fill = Fill::Grey;
        else
            return fail(QStringLiteral("%1: unknown fill \"%2\"").arg(what, fill));
        const QString format = o.value(QLatin1String("format")).toString(QStringLiteral("text"));
        const auto f = displayFormatFromName(format);
        if (!f)
            return fail(QStringLiteral("%1: unknown format \"%2\"").arg(what, format));
        obj.format = *f;
        return true;
    }

    bool readPicture(const QJsonObject &o, ReportObject &obj, const QString &what)
    {
        obj.pictureName = o.value(QLatin1String("picture")).toString();
        if (obj.pictureName.isEmpty())
            return fail(QStringLiteral("%1: \"picture\" names no picture").arg(what));
        // A plain name only: providers are free to look it up as a file name.
        if (obj.pictureName.contains(QLatin1Char('/')) || obj.pictureName.contains(QLatin1Char('\\')) ||
            obj.pictureName.startsWith(QLatin1Char('.')))
            return fail(QStringLiteral("%1: \"%2\" is no picture name").arg(what, obj.pictureName));
        bool optional = false;
        if (!flag(o, QStringLiteral("optional"), optional, what))
            return false;
        // Each name is asked for once: the objects that show one picture share one image,
        // however the provider comes by it.
        auto known = m_pictureReads.find(obj.pictureName);
        if (known == m_pictureReads.end()) {
            PictureAnswer answer;
            if (m_pictures)
                answer.image = m_pictures->picture(obj.pictureName, &answer.error);
            known = m_pictureReads.insert(obj.pictureName, answer);
        }
        obj.picture = known->image;
        const QString &error = known->error;
        if (!error.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(what, error));
        // An optional picture the provider does not have leaves its box empty.
        if (obj.picture.isNull() && !optional)
            return fail(QStringLiteral("%1: unknown picture \"%2\"").arg(what, obj.pictureName));
        return true;
    }

    qsizetype bandOf(double y) const
    {
        for (qsizetype i = 0; i < m_out.m_bands.size(); ++i) {
            const Band &b = m_out.m_bands[i];
            if (y >= b.y && y < b.y + b.height)
                return i;
        }
        return -1;
    }

    static QString bandName(BandKind kind)
    {
        for (const auto &b : kBandNames) {
            if (b.kind == kind)
                return b.name;
        }
        return {};
    }

    bool onlyKeys(const QJsonObject &o, const QStringList &allowed, const QString &what)
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(QStringLiteral("%1: unknown key \"%2\"").arg(what, it.key()));
        }
        return true;
    }

    bool length(const QJsonObject &o, const QString &key, double &out, const QString &what)
    {
        const QJsonValue v = o.value(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return fail(QStringLiteral("%1: \"%2\" must be a number").arg(what, key));
        out = v.toDouble();
        return true;
    }

    bool flag(const QJsonObject &o, const QString &key, bool &out, const QString &what)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return fail(QStringLiteral("%1: \"%2\" must be true or false").arg(what, key));
        out = v.toBool();
        return true;
    }

    static bool numbers(const QJsonValue &v, qsizetype count, QList<double> &out)
    {
        if (!v.isArray() || v.toArray().size() != count)
            return false;
        for (const QJsonValue n : v.toArray()) {
            if (!n.isDouble() || !std::isfinite(n.toDouble()))
                return false;
            out.append(n.toDouble());
        }
        return true;
    }

    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    struct PictureAnswer {
        QImage image;
        QString error;
    };

    Template &m_out;
    const PictureProvider *m_pictures;
    QHash<QString, PictureAnswer> m_pictureReads;
    QSet<QString> m_names;
    QString m_error;
};

std::optional<Template> Template::fromJson(const QByteArray &json, QString *error, const PictureProvider *pictures)
{
    Template t;
    TemplateReader reader(t, pictures);
    if (!reader.read(json)) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return t;
}

qsizetype Template::bandIndex(BandKind kind) const
{
    for (qsizetype i = 0; i < m_bands.size(); ++i) {
        if (m_bands[i].kind == kind)
            return i;
    }
    return -1;
}

const ReportObject *Template::object(const QString &name) const
{
    for (const ReportObject &o : m_objects) {
        if (!o.name.isEmpty() && o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    }
    return nullptr;
}

bool Template::setText(const QString &name, const QString &text)
{
    for (ReportObject &o : m_objects) {
        if (o.kind == ObjectKind::Text && !o.name.isEmpty() && o.name.compare(name, Qt::CaseInsensitive) == 0) {
            o.text = TextProgram::literal(text);
            return true;
        }
    }
    return false;
}

} // namespace sd::report
