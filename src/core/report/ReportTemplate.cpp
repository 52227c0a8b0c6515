/*
 * Reads and writes report layouts in the JSON template format: fromJson and load build a
 * ReportLayout, toJson and save write one back. Fonts, alignments, frames and objects each have a
 * pair of helpers, one writing and one reading, using the same keys and spellings. Writing skips
 * many keys whose values are default or empty, and reading gives absent keys a fallback, so
 * hand-edited files may omit them. Input that cannot be parsed, or a page with no room inside its
 * margins, yields an empty ReportLayout, the same as a missing file.
 */
#include "core/report/ReportTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kesvar::report::ReportTemplate {

namespace {

// Any value other than Center and Right is written as "left"; alignFrom reads anything
// unrecognised, including an absent key, as Left.
const char *alignName(HAlign a)
{
    switch (a) {
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Left: break;
    }
    return "left";
}

HAlign alignFrom(const QString &s)
{
    if (s == QLatin1String("center"))
        return HAlign::Center;
    if (s == QLatin1String("right"))
        return HAlign::Right;
    return HAlign::Left;
}

// The same scheme vertically, with Center as the fallback in both directions.
const char *valignName(VAlign a)
{
    switch (a) {
    case VAlign::Top: return "top";
    case VAlign::Bottom: return "bottom";
    case VAlign::Center: break;
    }
    return "center";
}

VAlign valignFrom(const QString &s)
{
    if (s == QLatin1String("top"))
        return VAlign::Top;
    if (s == QLatin1String("bottom"))
        return VAlign::Bottom;
    return VAlign::Center;
}

// Only set properties are written, so an object's font can be an empty object, which objectToJson
// then leaves out.
QJsonObject fontToJson(const ReportFont &f)
{
    QJsonObject o;
    if (!f.family.isEmpty())
        o.insert(QStringLiteral("family"), f.family);
    if (f.size > 0)
        o.insert(QStringLiteral("size"), f.size);
    if (f.bold)
        o.insert(QStringLiteral("bold"), true);
    if (f.italic)
        o.insert(QStringLiteral("italic"), true);
    return o;
}

// Absent keys give an empty family and size 0, which effectiveFont replaces with the layout's
// font; bold and italic are false unless present.
ReportFont fontFrom(const QJsonObject &o)
{
    ReportFont f;
    f.family = o.value(QStringLiteral("family")).toString();
    f.size = o.value(QStringLiteral("size")).toDouble();
    f.bold = o.value(QStringLiteral("bold")).toBool();
    f.italic = o.value(QStringLiteral("italic")).toBool();
    return f;
}

// One letter per drawn side, always in the order l, t, r, b; left and bottom give "lb".
QString frameText(const Frame &f)
{
    QString s;
    if (f.left)
        s += QLatin1Char('l');
    if (f.top)
        s += QLatin1Char('t');
    if (f.right)
        s += QLatin1Char('r');
    if (f.bottom)
        s += QLatin1Char('b');
    return s;
}

QJsonObject objectToJson(const ReportObject &ob)
{
    // A default-constructed object is the reference for which colour, alignments and frame width
    // count as unchanged and are left out.
    const ReportObject defaults;
    QJsonObject o;
    // Name, rectangle and text are written for every object, even when empty or zero.
    o.insert(QStringLiteral("name"), ob.name);
    o.insert(QStringLiteral("x"), ob.rect.x());
    o.insert(QStringLiteral("y"), ob.rect.y());
    o.insert(QStringLiteral("width"), ob.rect.width());
    o.insert(QStringLiteral("height"), ob.rect.height());
    o.insert(QStringLiteral("text"), ob.text);
    const QJsonObject font = fontToJson(ob.font);
    if (!font.isEmpty())
        o.insert(QStringLiteral("font"), font);
    if (ob.color != defaults.color)
        o.insert(QStringLiteral("color"), ob.color);
    if (ob.hAlign != defaults.hAlign)
        o.insert(QStringLiteral("align"), QLatin1String(alignName(ob.hAlign)));
    if (ob.vAlign != defaults.vAlign)
        o.insert(QStringLiteral("valign"), QLatin1String(valignName(ob.vAlign)));
    if (ob.frame.any())
        o.insert(QStringLiteral("frame"), frameText(ob.frame));
    if (ob.frame.width != defaults.frame.width)
        o.insert(QStringLiteral("frameWidth"), ob.frame.width);
    if (ob.wordWrap)
        o.insert(QStringLiteral("wordWrap"), true);
    if (ob.hideZero)
        o.insert(QStringLiteral("hideZero"), true);
    if (!ob.format.isEmpty())
        o.insert(QStringLiteral("format"), ob.format);
    return o;
}

ReportObject objectFrom(const QJsonObject &o)
{
    const ReportObject defaults;
    ReportObject ob;
    ob.name = o.value(QStringLiteral("name")).toString();
    ob.rect = QRectF(o.value(QStringLiteral("x")).toDouble(), o.value(QStringLiteral("y")).toDouble(),
                     o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble());
    ob.text = o.value(QStringLiteral("text")).toString();
    ob.font = fontFrom(o.value(QStringLiteral("font")).toObject());
    // Absent colour and frame width fall back to a default object's values, the same values
    // objectToJson compares against when leaving them out.
    ob.color = o.value(QStringLiteral("color")).toString(defaults.color);
    ob.hAlign = alignFrom(o.value(QStringLiteral("align")).toString());
    ob.vAlign = valignFrom(o.value(QStringLiteral("valign")).toString());
    const QString frame = o.value(QStringLiteral("frame")).toString();
    // Only the presence of each letter counts; order, repeats and other characters are ignored, so
    // "bt" and "tbb" both give top and bottom.
    ob.frame.left = frame.contains(QLatin1Char('l'));
    ob.frame.top = frame.contains(QLatin1Char('t'));
    ob.frame.right = frame.contains(QLatin1Char('r'));
    ob.frame.bottom = frame.contains(QLatin1Char('b'));
    ob.frame.width = o.value(QStringLiteral("frameWidth")).toDouble(defaults.frame.width);
    ob.wordWrap = o.value(QStringLiteral("wordWrap")).toBool();
    ob.hideZero = o.value(QStringLiteral("hideZero")).toBool();
    ob.format = o.value(QStringLiteral("format")).toString();
    return ob;
}

} // namespace

ReportLayout fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Bad JSON, or a top level that is not an object, gives an empty layout rather than an error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject root = document.object();
    ReportLayout layout;
    layout.title = root.value(QStringLiteral("title")).toString();
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    // Missing or non-numeric page sizes keep the ReportLayout defaults.
    layout.pageWidth = page.value(QStringLiteral("width")).toDouble(layout.pageWidth);
    layout.pageHeight = page.value(QStringLiteral("height")).toDouble(layout.pageHeight);
    const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
    // Margins are taken only as a full list of four, in the order left, top, right, bottom; any
    // other length keeps all four defaults.
    if (margins.size() == 4) {
        layout.marginLeft = margins.at(0).toDouble();
        layout.marginTop = margins.at(1).toDouble();
        layout.marginRight = margins.at(2).toDouble();
        layout.marginBottom = margins.at(3).toDouble();
    }
    // Without a font key the layout keeps its default font.
    if (root.contains(QStringLiteral("font")))
        layout.font = fontFrom(root.value(QStringLiteral("font")).toObject());
    for (const QJsonValue &b : root.value(QStringLiteral("bands")).toArray()) {
        const QJsonObject bo = b.toObject();
        ReportBand band;
        // A band with an unknown or missing type is dropped together with its objects; the type
        // name matches without case.
        if (!ReportLayout::bandTypeFromName(bo.value(QStringLiteral("type")).toString(), &band.type))
            continue;
        band.name = bo.value(QStringLiteral("name")).toString();
        // A missing height keeps a default band's height.
        band.height = bo.value(QStringLiteral("height")).toDouble(band.height);
        band.dataset = bo.value(QStringLiteral("dataset")).toString();
        for (const QJsonValue &o : bo.value(QStringLiteral("objects")).toArray())
            band.objects.append(objectFrom(o.toObject()));
        // Bands keep the order of the file; they are not re-sorted by type here.
        layout.bands.append(band);
    }
    // A layout that cannot print anything sensible is treated like a missing file.
    if (layout.pageWidth <= layout.marginLeft + layout.marginRight
        || layout.pageHeight <= layout.marginTop + layout.marginBottom)
        return {};
    // Reached only when the page leaves room: width 210 with margins 10 and 10 leaves 190, while
    // margins 100 and 110 would have emptied the layout.
    return layout;
}

ReportLayout load(const QString &filePath)
{
    QFile file(filePath);
    // A file that cannot be opened, whether missing or unreadable, gives an empty layout just like
    // bad content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

QByteArray toJson(const ReportLayout &layout)
{
    QJsonObject root;
    root.insert(QStringLiteral("title"), layout.title);
    QJsonObject page;
    page.insert(QStringLiteral("width"), layout.pageWidth);
    page.insert(QStringLiteral("height"), layout.pageHeight);
    // Margins are always written as the four-element list fromJson requires.
    page.insert(QStringLiteral("margins"), QJsonArray{layout.marginLeft, layout.marginTop,
                                                      layout.marginRight, layout.marginBottom});
    root.insert(QStringLiteral("page"), page);
    // The layout font is written even when it is an empty object.
    root.insert(QStringLiteral("font"), fontToJson(layout.font));
    QJsonArray bands;
    for (const ReportBand &band : layout.bands) {
        QJsonObject bo;
        bo.insert(QStringLiteral("type"), ReportLayout::bandTypeName(band.type));
        bo.insert(QStringLiteral("name"), band.name);
        bo.insert(QStringLiteral("height"), band.height);
        // An empty dataset is left out and reads back as empty.
        if (!band.dataset.isEmpty())
            bo.insert(QStringLiteral("dataset"), band.dataset);
        QJsonArray objects;
        for (const ReportObject &object : band.objects)
            objects.append(objectToJson(object));
        bo.insert(QStringLiteral("objects"), objects);
        bands.append(bo);
    }
    root.insert(QStringLiteral("bands"), bands);
    // Indented output keeps the file readable and editable by hand.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool save(const ReportLayout &layout, const QString &filePath)
{
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed save
    // leaves the old template in place.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toJson(layout));
    // commit() returns false, discarding the temporary file, when any write to it failed.
    return file.commit();
}

} // namespace kesvar::report::ReportTemplate
