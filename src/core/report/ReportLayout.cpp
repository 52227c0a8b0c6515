/*
 * Implements the lookups and edits on a ReportLayout: finding objects by name across all bands,
 * writing their text, naming new objects, resolving fonts, converting band types to and from the
 * names used in template files, and inserting bands in type order.
 */
#include "core/report/ReportLayout.h"

namespace kesvar::report {

namespace {
struct BandTypeInfo
{
    BandType type;
    const char *name;
};
// The names written to and read from template files; each band type appears once.
const BandTypeInfo BandTypes[] = {
    {BandType::ReportTitle, "reportTitle"},   {BandType::PageHeader, "pageHeader"},
    {BandType::ColumnHeader, "columnHeader"}, {BandType::MasterData, "masterData"},
    {BandType::ReportSummary, "reportSummary"}, {BandType::PageFooter, "pageFooter"},
};
} // namespace

ReportObject *ReportLayout::findObject(const QString &name)
{
    // Bands and objects are searched in layout order and the first case-insensitive match wins, so
    // of two objects whose names differ only in case, only the first can be reached.
    for (ReportBand &band : bands)
        for (ReportObject &object : band.objects)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
    return nullptr;
}

const ReportObject *ReportLayout::findObject(const QString &name) const
{
    // Shares the search of the non-const overload; the object is handed out only for reading.
    return const_cast<ReportLayout *>(this)->findObject(name);
}

bool ReportLayout::setObjectText(const QString &name, const QString &text)
{
    ReportObject *object = findObject(name);
    if (!object)
        return false;
    object->text = text;
    return true;
}

QString ReportLayout::uniqueObjectName(const QString &stem) const
{
    // Counts up from 1 until the name is free: with Memo1 and Memo2 taken, stem Memo gives Memo3.
    // Names match without case, so memo1 also counts as taken.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!findObject(candidate))
            return candidate;
    }
}

ReportFont ReportLayout::effectiveFont(const ReportObject &object) const
{
    // An empty family or a size of zero or less means the layout's own value; bold and italic
    // always come from the object.
    ReportFont f = object.font;
    if (f.family.isEmpty())
        f.family = font.family;
    if (f.size <= 0)
        f.size = font.size;
    return f;
}

QString ReportLayout::bandTypeName(BandType type)
{
    for (const BandTypeInfo &info : BandTypes)
        if (info.type == type)
            return QString::fromLatin1(info.name);
    return {};
}

bool ReportLayout::bandTypeFromName(const QString &name, BandType *type)
{
    for (const BandTypeInfo &info : BandTypes) {
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0) {
            *type = info.type;
            return true;
        }
    }
    return false;
}

int ReportLayout::bandTypeOrder(BandType type)
{
    // Band order is the enum's numeric value, that is, its declaration order.
    return int(type);
}

int ReportLayout::addBand(const ReportBand &band)
{
    qsizetype at = 0;
    // Skips every band whose order is lower or equal, so a new band goes after the bands of its
    // own type and before the first band of a later type.
    while (at < bands.size() && bandTypeOrder(bands.at(at).type) <= bandTypeOrder(band.type))
        ++at;
    bands.insert(at, band);
    return int(at);
}

} // namespace kesvar::report
