/*
 * Reads the worksheet an Office Open XML workbook opens on, straight from its zip bytes. Package
 * unpacks parts through in-memory minizip callbacks with size limits. locateParts follows the
 * relationships from the package root to the workbook, and from there to the sheet, styles and
 * shared strings. read then streams the sheet XML, turning each cell's position, type and style
 * into displayed text. Shared strings and style kinds load in full first, because cells refer to
 * them by index.
 */
#include "core/spreadsheet/XlsxSheetReader.h"

#include "core/spreadsheet/CellText.h"
#include "core/spreadsheet/SpreadsheetReader.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

namespace kesvar::XlsxSheetReader {

namespace {

// The largest part a workbook may unpack to; a sheet beyond it is no import, and a zip bomb stops here.
constexpr qint64 MaxPartSize = 512LL * 1024 * 1024;
// The sheet size of the spreadsheet programs; a cell reference beyond it marks a damaged file.
constexpr int MaxRows = 1048576;
// Cell positions beyond these limits throw as damaged in read, and parseReference stops counting
// letters once the column passes MaxColumns.
constexpr int MaxColumns = 16384;

// minizip reads the zip from memory through these callbacks.
struct MemoryFile
{
    // The caller's bytes, not a copy: the content must outlive the Package that reads it.
    const QByteArray *data = nullptr;
    ZPOS64_T position = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void *, int)
{
    // The name is ignored; opening rewinds to the start, and the MemoryFile itself serves as the
    // stream for the other callbacks.
    auto *file = static_cast<MemoryFile *>(opaque);
    file->position = 0;
    return file;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    // Nothing is read once the position is at or past the end. With 100 bytes, position 90 and a
    // request of 64, only 10 bytes are copied.
    const ZPOS64_T available = ZPOS64_T(file->data->size()) - qMin(file->position, ZPOS64_T(file->data->size()));
    const uLong n = uLong(qMin<ZPOS64_T>(size, available));
    memcpy(buffer, file->data->constData() + file->position, n);
    file->position += n;
    return n;
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile *>(stream)->position;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const auto size = ZPOS64_T(file->data->size());
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = size;
    // A seek beyond the end fails with -1 and leaves the position as it was; the first test also
    // keeps base plus offset from wrapping around.
    if (offset > size || base + offset > size)
        return -1;
    file->position = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}

// Part names inside the package, looked up without regard to case as the package format wants.
class Package
{
public:
    // m_file's address goes to minizip as the opaque pointer, which is why Package can be neither
    // copied nor assigned. The name given to unzOpen2_64 reaches only memoryOpen, which ignores
    // it. Content that is not a zip leaves m_zip null and throws as damaged.
    Package(const QByteArray &content, const QString &fileName) : m_fileName(fileName)
    {
        m_file.data = &content;
        zlib_filefunc64_def functions{memoryOpen, memoryRead, memoryWrite, memoryTell,
                                      memorySeek, memoryClose, memoryError, &m_file};
        m_zip = unzOpen2_64("workbook", &functions);
        if (!m_zip)
            throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    }
    ~Package() { unzClose(m_zip); }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    // The last argument 2 asks minizip for a case-insensitive match; on success the found entry
    // becomes the current file, which part relies on.
    bool contains(const QString &part) { return unzLocateFile(m_zip, entryName(part).constData(), 2) == UNZ_OK; }

    // The part's bytes; empty when the package has no such part. A damaged part throws.
    QByteArray part(const QString &part)
    {
        if (!contains(part))
            return {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw SpreadsheetError(SpreadsheetMessages::damaged(m_fileName));
        if (info.flag & 1) // the entry itself is encrypted
            throw SpreadsheetError(SpreadsheetMessages::encrypted(m_fileName));
        // The declared size is checked first, but it can be wrong, so the loop below also counts
        // the bytes actually unpacked.
        if (qint64(info.uncompressed_size) > MaxPartSize)
            throw SpreadsheetError(SpreadsheetMessages::tooLarge(m_fileName));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw SpreadsheetError(SpreadsheetMessages::damaged(m_fileName));
        QByteArray data;
        // The reservation follows the declared size only up to 64 MiB, so a false header cannot
        // force a huge allocation before any data arrives.
        data.reserve(qsizetype(qMin<ZPOS64_T>(info.uncompressed_size, 64 * 1024 * 1024)));
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
            data.append(buffer, n);
            if (data.size() > MaxPartSize) {
                unzCloseCurrentFile(m_zip);
                throw SpreadsheetError(SpreadsheetMessages::tooLarge(m_fileName));
            }
        }
        // A negative count is a broken stream; the close reports a wrong checksum.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || n < 0)
            throw SpreadsheetError(SpreadsheetMessages::damaged(m_fileName));
        return data;
    }

private:
    static QByteArray entryName(const QString &part)
    {
        QString name = part;
        while (name.startsWith(u'/'))
            name.remove(0, 1);
        return name.toUtf8();
    }

    MemoryFile m_file;
    unzFile m_zip = nullptr;
    QString m_fileName;
};

QString folderOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl/", and a part at the package root gives an empty folder, so
    // folder plus name forms a part name.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target made into a part name: absolute targets start at the package root,
// relative ones at the folder of the part that holds the relationship.
QString resolve(const QString &sourceFolder, const QString &target)
{
    // From folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" becomes "docProps/app.xml" after cleanPath, and "/xl/styles.xml"
    // becomes "xl/styles.xml".
    const QString path = target.startsWith(u'/') ? target.mid(1) : sourceFolder + target;
    return QDir::cleanPath(path);
}

struct Relationship
{
    QString type; // the last segment of the type URI: "officeDocument", "worksheet", "styles" …
    QString target;
};

// Maps each relationship id to its type and resolved target. A missing rels part arrives as empty
// bytes and gives an empty map; a repeated id keeps its last entry.
QHash<QString, Relationship> relationships(const QByteArray &xml, const QString &sourceFolder)
{
    QHash<QString, Relationship> byId;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const auto attributes = reader.attributes();
            const QString type = attributes.value(QLatin1String("Type")).toString();
            // External targets point outside the package and are left out, so a lookup of their id
            // finds nothing.
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            byId.insert(attributes.value(QLatin1String("Id")).toString(),
                        {type.mid(type.lastIndexOf(u'/') + 1),
                         resolve(sourceFolder, attributes.value(QLatin1String("Target")).toString())});
        }
    }
    return byId;
}

QString relsPartOf(const QString &part)
{
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

// Strings in the package escape characters XML cannot hold as "_xHHHH_".
QString unescaped(QString text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        // Four hex digits give one UTF-16 unit: "_x000D_" becomes a carriage return, while an
        // underscore sequence that does not match the pattern stays as it is.
        result += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

// The text of a string item (<si> or <is>): its own <t> or the <t> of its runs, without the
// phonetic guides (<rPh>), which are not shown in the cell. The reader stands on the item's start.
QString stringItem(QXmlStreamReader &reader)
{
    const QString itemName = reader.name().toString();
    QString text;
    int phonetic = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (reader.name() == QLatin1String("t") && phonetic == 0)
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("rPh"))
                --phonetic;
            else if (reader.name() == itemName)
                break;
        }
    }
    return unescaped(text);
}

QStringList sharedStrings(const QByteArray &xml, const QString &fileName)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // A cell's shared-string index is the position of its <si> here, so every item is
        // appended, even an empty one.
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            strings << stringItem(reader);
    }
    if (reader.hasError())
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    return strings;
}

// What each cell style's number format shows: the kind per index of <cellXfs>.
QList<CellText::NumberKind> styleKinds(const QByteArray &xml, const QString &fileName)
{
    QHash<int, QString> codes;
    QList<CellText::NumberKind> kinds;
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Custom codes are collected as they come, so the kinds depend on <numFmts> preceding
            // <cellXfs>. A code that appears later is not seen by the kinds already computed.
            if (reader.name() == QLatin1String("numFmt"))
                codes.insert(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                             reader.attributes().value(QLatin1String("formatCode")).toString());
            else if (reader.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && reader.name() == QLatin1String("xf")) {
                const int id = reader.attributes().value(QLatin1String("numFmtId")).toInt();
                // A built-in id without its own <numFmt> looks up an empty code, so kindOfFormat
                // decides by the id alone.
                kinds << CellText::kindOfFormat(id, codes.value(id));
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (reader.hasError())
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    return kinds;
}

// "BC12" -> column 55 and row 12; 0 for a part that is missing or out of range.
void parseReference(QStringView reference, int &column, int &row)
{
    column = 0;
    row = 0;
    qsizetype i = 0;
    // Column letters count in base 26 from A = 1: "BC" is 2 × 26 + 3 = 55. Stopping past
    // MaxColumns keeps a long run of letters from overflowing; the -1 then fails the caller's
    // range check.
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        column = column * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (column > MaxColumns) {
            column = -1;
            return;
        }
    }
    bool ok = false;
    const int number = reference.mid(i).toInt(&ok);
    row = ok ? number : 0;
}

// Part names resolved from the relationships; styles and shared strings stay empty when the
// workbook names none.
struct Workbook
{
    QString sheetPart;
    QString stylesPart;
    QString sharedStringsPart;
    bool from1904 = false;
};

Workbook locateParts(Package &package, const QString &fileName)
{
    QString workbookPart;
    // The root relationships name the workbook part; a missing .rels gives an empty map, and the
    // usual name is tried instead.
    for (const Relationship &r : relationships(package.part(QStringLiteral("_rels/.rels")), QString()))
        if (r.type == QLatin1String("officeDocument"))
            workbookPart = r.target;
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    const QByteArray workbookXml = package.part(workbookPart);
    // A zip without a workbook part, such as another kind of package, is not a spreadsheet at all.
    if (workbookXml.isEmpty())
        throw SpreadsheetError(SpreadsheetMessages::notASpreadsheet(fileName));

    // The workbook's own relationships resolve from its folder and lead to the styles, the shared
    // strings and each sheet by id.
    const QHash<QString, Relationship> related = relationships(package.part(relsPartOf(workbookPart)), folderOf(workbookPart));
    Workbook workbook;
    for (const Relationship &r : related) {
        if (r.type == QLatin1String("styles"))
            workbook.stylesPart = r.target;
        else if (r.type == QLatin1String("sharedStrings"))
            workbook.sharedStringsPart = r.target;
    }

    // The sheet the workbook opens on: the active tab among the sheets in their order.
    QXmlStreamReader reader(workbookXml);
    int activeTab = 0;
    QStringList sheetIds;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("workbookPr")) {
            const auto value = attributes.value(QLatin1String("date1904"));
            workbook.from1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (reader.name() == QLatin1String("workbookView") && attributes.hasAttribute(QLatin1String("activeTab"))) {
            activeTab = attributes.value(QLatin1String("activeTab")).toInt();
        } else if (reader.name() == QLatin1String("sheet")) {
            QString id;
            // The sheet's relationship id is matched by local name, whatever namespace prefix the
            // file gives it.
            for (const QXmlStreamAttribute &a : attributes)
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            sheetIds << id;
        }
    }
    if (reader.hasError())
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    if (sheetIds.isEmpty())
        throw SpreadsheetError(SpreadsheetMessages::empty(fileName));
    // An activeTab past the last sheet, or negative, falls back to the first sheet: with three
    // sheets and activeTab 5, the first is read.
    const QString sheetId = sheetIds.value(activeTab, sheetIds.first());
    workbook.sheetPart = related.value(sheetId).target;
    // A sheet id without a relationship, or a target missing from the zip, marks the file as
    // damaged.
    if (workbook.sheetPart.isEmpty() || !package.contains(workbook.sheetPart))
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    return workbook;
}

} // namespace

Worksheet read(const QByteArray &content, const QString &fileName)
{
    Package package(content, fileName);
    const Workbook workbook = locateParts(package, fileName);
    // Parts the workbook does not name count as empty: no shared strings, and every style plain.
    const QStringList strings = workbook.sharedStringsPart.isEmpty()
        ? QStringList() : sharedStrings(package.part(workbook.sharedStringsPart), fileName);
    const QList<CellText::NumberKind> kinds = workbook.stylesPart.isEmpty()
        ? QList<CellText::NumberKind>() : styleKinds(package.part(workbook.stylesPart), fileName);

    Worksheet sheet;
    QXmlStreamReader reader(package.part(workbook.sheetPart));
    int row = 0;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("row")) {
            const auto r = reader.attributes().value(QLatin1String("r"));
            // A row without r follows the previous one; each row restarts the column count, so
            // unreferenced cells begin at column 1.
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
            if (row < 1 || row > MaxRows)
                throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
        } else if (reader.name() == QLatin1String("c")) {
            const auto attributes = reader.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            const auto reference = attributes.value(QLatin1String("r"));
            // Without r, a cell takes the next column. With r, its column comes from the
            // reference, and so does its row when given: "C5" inside row 4 lands in row 5.
            if (reference.isEmpty()) {
                ++column;
            } else {
                int referencedRow = 0;
                parseReference(reference, column, referencedRow);
                if (referencedRow > 0)
                    row = referencedRow;
            }
            // This also catches a cell that comes before any <row> and carries no row in its
            // reference, since row is still 0.
            if (column < 1 || column > MaxColumns || row < 1 || row > MaxRows)
                throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));

            QString value;
            QString inlineText;
            // Reads to the cell's own end, collecting the value <v> and any inline string <is>;
            // formulas and other children are passed over.
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement() && reader.name() == QLatin1String("v"))
                    value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (reader.isStartElement() && reader.name() == QLatin1String("is"))
                    inlineText = stringItem(reader);
                else if (reader.isEndElement() && reader.name() == QLatin1String("c"))
                    break;
            }

            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An empty value leaves the cell empty; a value that is not a valid index into the
                // shared strings means a damaged file.
                if (!value.isEmpty() && (!ok || index < 0 || index >= strings.size()))
                    throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
                text = value.isEmpty() ? QString() : strings.at(index);
            } else if (type == QLatin1String("inlineStr")) {
                text = inlineText;
            } else if (type == QLatin1String("b")) {
                // Only a value of exactly 1 after trimming is TRUE; 0 or any other text reads
                // FALSE.
                text = value.isEmpty() ? QString() : value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                text = unescaped(value);
            } else if (type == QLatin1String("d")) {
                // Strict files may hold days as ISO 8601 text.
                const QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
                // Only the date part of a valid ISO 8601 moment is kept; text that does not parse
                // is shown unchanged.
                text = moment.isValid() ? moment.date().toString(QStringLiteral("yyyy-MM-dd")) : value;
            } else if (!value.isEmpty()) {
                bool ok = false;
                // A cell without a known t is a number. A value that does not parse shows as it
                // stands, a style beyond the loaded kinds counts as plain, and a day or time style
                // goes through serialDay with the workbook's date system.
                const double number = value.trimmed().toDouble(&ok);
                const CellText::NumberKind kind = kinds.value(style, CellText::NumberKind::Plain);
                text = !ok ? value : kind == CellText::NumberKind::Plain ? CellText::number(number)
                                                                          : CellText::serialDay(number, kind, workbook.from1904);
            }
            sheet.setCell(row, column, text);
        }
    }
    if (reader.hasError())
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
    return sheet;
}

} // namespace kesvar::XlsxSheetReader
