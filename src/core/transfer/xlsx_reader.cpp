/*
 * Turns an .xlsx package into import rows by following the package's own links: relationships lead
 * to the workbook part, the workbook to a sheet, and the sheet's cells to shared strings and
 * styles. Those two tables are loaded before the sheet, since cells refer to them by number. One
 * archive object serves a whole reading and keeps the running count of inflated bytes. The XML
 * helpers start on an element's start tag and leave the reader on its end tag, so they can be
 * nested. Broken input is thrown as a Failure and becomes CannotOpen at the entry point; a missing
 * sheet or column is returned as a status.
 */
#include "core/transfer/xlsx_reader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace yz {

namespace {

namespace cols = import_columns;

// Columns beyond the last one Excel has (XFD) are not read.
constexpr int maxColumns = 16384;

QString damaged()
{
    return QStringLiteral("文件已损坏");
}

QString notXlsx()
{
    return QStringLiteral("文件不是Excel工作簿（.xlsx）");
}

WorkbookRead cannotOpen(const QString &cause)
{
    WorkbookRead read;
    read.status = WorkbookRead::CannotOpen;
    read.cause = cause;
    return read;
}

// One error ends the reading; its cause is what the user is told.
struct Failure {
    QString cause;
};

// Owns the zip handle for one reading. open() has to succeed before has() or read() is called,
// because both hand the handle straight to libzip.
class Archive {
public:
    explicit Archive(const XlsxLimits &limits) : m_limits(limits) {}
    ~Archive()
    {
        // The handle is still null when open() threw. Discarding closes the archive without
        // writing anything back.
        if (m_zip)
            zip_discard(m_zip);
    }
    // A copy would discard the same handle a second time.
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    void open(const QString &path)
    {
        const QFileInfo info(path);
        // Folders and absent paths are sorted out first so that they get their own message instead
        // of a general libzip error.
        if (info.isDir())
            throw Failure{QStringLiteral("所选的是文件夹，不是文件")};
        if (!info.exists())
            throw Failure{QStringLiteral("文件不存在")};
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (m_zip)
            return;
        switch (error) {
        case ZIP_ER_NOZIP:
            throw Failure{notXlsx() + QStringLiteral("：不是zip压缩包")};
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            throw Failure{QStringLiteral("文件无法读取")};
        case ZIP_ER_MEMORY:
            throw Failure{QStringLiteral("内存不足，无法读取工作簿")};
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
            throw Failure{QStringLiteral("工作簿已加密，请先在Excel中取消密码")};
        default:
            throw Failure{damaged()};
        }
    }

    bool has(const QString &name) const { return locate(name) >= 0; }

    // The whole part, inflated; an empty optional part when `required` is false and it is
    // not there.
    QByteArray read(const QString &name, bool required)
    {
        const zip_int64_t index = locate(name);
        if (index < 0) {
            if (required)
                throw Failure{notXlsx() + QStringLiteral("：缺少") + name};
            return {};
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The declared size sets both the limit check and the buffer, so an entry without a valid
        // size cannot be read.
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw Failure{damaged()};
        if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD && stat.encryption_method != ZIP_EM_NONE)
            throw Failure{QStringLiteral("工作簿已加密，请先在Excel中取消密码")};
        // What this part may still take: with the default limits and 400 MB already read, 112 MB
        // rather than 256.
        const qint64 room = std::min(m_limits.partBytes, m_limits.totalBytes - m_total);
        // The comparison is unsigned, so a negative room is raised to 0 first; otherwise it would
        // turn into a huge allowance.
        if (stat.size > zip_uint64_t(std::max<qint64>(room, 0)))
            throw Failure{tooLarge(name)};

        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            throw Failure{damaged()};
        QByteArray bytes;
        bytes.resize(qsizetype(stat.size));
        qint64 got = 0;
        bool failed = false;
        // zip_fread may deliver less than was asked for, hence the loop. A 0 before the declared
        // size is reached means the data ended early and counts as damage, like an error.
        while (got < qint64(stat.size)) {
            const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(qint64(stat.size) - got));
            if (n <= 0) {
                failed = true;
                break;
            }
            got += n;
        }
        // A part that inflates to more than its header says is no honest workbook: one byte
        // beyond the declared size ends the reading.
        char extra = 0;
        // Comparing with 0 catches two cases: a surplus byte (1) and an error reported at the end
        // of the data (-1). For a part of declared size 0 this is the sole read.
        const bool more = !failed && zip_fread(file, &extra, 1) != 0;
        zip_fclose(file);
        if (failed || more)
            throw Failure{damaged()};
        // Added after the checks, so a later part sees the room that is really left. Reading the
        // same part twice counts twice.
        m_total += got;
        return bytes;
    }

private:
    zip_int64_t locate(const QString &name) const
    {
        // Part names compare without case in the package format.
        return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    }

    QString tooLarge(const QString &name) const
    {
        // The shift turns bytes into MB (268435456 becomes 256). The figure is the smaller
        // configured limit, not the room left at that moment.
        return QStringLiteral("工作簿中的%1太大（超过%2 MB），无法读取")
            .arg(name)
            .arg(std::min(m_limits.partBytes, m_limits.totalBytes) >> 20);
    }

    XlsxLimits m_limits;
    zip_t *m_zip = nullptr;
    qint64 m_total = 0;
};

// The stream reader does not throw: on malformed XML its loops simply stop, just as at a normal
// end. Parsers therefore call this after their loops, or a truncated part would pass for a short
// one.
void checkXml(const QXmlStreamReader &xml)
{
    if (xml.hasError())
        throw Failure{damaged() + QStringLiteral("（XML：") + xml.errorString() + QStringLiteral("）")};
}

// The relationship target `target` of a part in folder `base`, as a name inside the archive.
QString resolveTarget(const QString &base, const QString &target)
{
    // A leading slash means the package root; names inside the zip carry no such slash, so it is
    // cut off.
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    // Cleaning resolves "..": base "xl/worksheets" with "../styles.xml" gives "xl/styles.xml".
    return QDir::cleanPath(base.isEmpty() ? target : base + u'/' + target);
}

// "xl/workbook.xml" gives "xl"; a part at the root gives an empty string, which resolveTarget and
// relsOf both accept.
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// A part's relationships lie in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
QString relsOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

struct Relationship {
    QString type; // the last segment of the type URI: "worksheet", "sharedStrings" ...
    // Already resolved to a name inside the archive, ready for Archive::read.
    QString target;
};

// Maps relationship Id to its target; a repeated Id keeps the later entry.
QHash<QString, Relationship> readRelationships(const QByteArray &bytes, const QString &base)
{
    QHash<QString, Relationship> byId;
    // An absent optional part arrives as empty bytes. Parsing those would end in an XML error, so
    // they are answered with an empty map here.
    if (bytes.isEmpty())
        return byId;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString type = a.value(QLatin1String("Type")).toString();
        // External targets lie outside the archive and are left out. Of the type just the last
        // segment is kept, so URIs that differ in their prefix compare equal.
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External"))
            byId.insert(a.value(QLatin1String("Id")).toString(),
                        {type.mid(type.lastIndexOf(u'/') + 1),
                         resolveTarget(base, a.value(QLatin1String("Target")).toString())});
    }
    checkXml(xml);
    return byId;
}

// Text from the package's escapes: a character XML cannot carry is written _xHHHH_.
QString unescaped(QString text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The escape is seven characters long, so index i + 6 must exist. "a_x000A_b" becomes a,
        // line feed, b. Output is not scanned again: "_x005F_x000D_" gives the literal text
        // "_x000D_".
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// The text of a string item (<si> or <is>): its runs joined, without the phonetic guide.
// The reader stands on the item's start and ends on its end.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            // A rich-text run holds its formatting beside its text; the formatting is skipped and
            // the pieces are joined in order.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            // A phonetic run has a <t> of its own, so it is skipped whole; otherwise the reading
            // would be appended to the word.
            xml.skipCurrentElement(); // rPh, phoneticPr
        }
    }
    return unescaped(text);
}

// Cells name a string by its position, so an <si> adds one entry even when it is empty; dropping
// one would shift all the later strings.
QStringList readSharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    if (bytes.isEmpty())
        return strings;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("si"))
                strings.append(readStringItem(xml));
            else
                xml.skipCurrentElement();
        }
    }
    checkXml(xml);
    return strings;
}

// Whether a number format shows a date or a time: the built-in ones by number, others by
// the letters of their code outside quotes, brackets and escapes.
bool isDateCode(QStringView code)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three take the next character as a literal, a padding width or a fill, so it
            // must not be judged as a date letter.
            ++i;
        } else if (c == u'[') {
            // Brackets hold colours, conditions and locales: the d in "[Red]0.00" says nothing
            // about dates.
            ++bracket;
        } else if (c == u']') {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            const char16_t l = c.toLower().unicode();
            if (l == u'y' || l == u'd' || l == u'h' || l == u's' || l == u'm' || l == u'e')
                return true;
            // Steps over the other six letters of "General"; its e would otherwise be taken for a
            // date letter.
            if (l == u'g') { // "General" shows no date
                i += 6;
            }
        }
    }
    return false;
}

// Built-in formats are referred to by number and need no format code in the styles part, so
// letters cannot decide here.
bool isBuiltInDate(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// For each cell style (the s attribute of a cell): whether its number format is a date.
std::vector<bool> readDateStyles(const QByteArray &bytes)
{
    // Position in this list is the value of a cell's s attribute, so entries are added strictly in
    // document order.
    std::vector<bool> dateStyle;
    if (bytes.isEmpty())
        return dateStyle;
    QHash<int, bool> customIsDate;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("numFmts")) {
                while (xml.readNextStartElement()) {
                    // The attributes belong to the element the reader stands on and must be taken
                    // before it moves on.
                    const QXmlStreamAttributes a = xml.attributes();
                    customIsDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                        isDateCode(a.value(QLatin1String("formatCode"))));
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == QLatin1String("cellXfs")) {
                while (xml.readNextStartElement()) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    // A format declared in the file outweighs the built-in meaning of its number.
                    // This needs <numFmts> to come before <cellXfs>, which is the order the schema
                    // prescribes.
                    dateStyle.push_back(customIsDate.contains(id) ? customIsDate.value(id) : isBuiltInDate(id));
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    checkXml(xml);
    return dateStyle;
}

// 3.0 gives "3" and 0.1 gives "0.1".
QString numberText(double value)
{
    // As the .xls reader: a whole number without ".0", others in their shortest exact form.
    char buffer[32];
    std::to_chars_result end;
    // The bound keeps the cast to an integer in range; from 1e15 upwards, and for infinities and
    // NaN, the floating-point form is written.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        end = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    return QString::fromLatin1(buffer, end.ptr - buffer);
}

// Turns a day count with a fraction into ISO text: 45292 gives "2024-01-01" and 45292.5 gives
// "2024-01-01 12:00:00". The range test is written as a negation so that NaN also falls through to
// plain number text.
QString dateText(double serial, bool base1904)
{
    // Beyond the calendar Excel shows, the number itself is the sensible reading.
    if (!(serial >= 0 && serial < 2958466))
        return numberText(serial);
    // Excel's 1900 calendar counts a 29 February 1900 that did not exist; starting at 30 December
    // 1899 makes up for it from serial 61, 1 March 1900, onwards. In the 1904 system day 0 is the
    // base date itself.
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    // The fraction is a binary approximation of the time, so it is rounded, not cut, to whole
    // seconds. A fraction just under a full day rounds to 86400 and addSecs carries it into the
    // next day.
    const qint64 seconds = std::llround((serial - days) * 86400.0);
    // UTC has no daylight-saving jumps that could shift the result.
    const QDateTime at = QDateTime(base.startOfDay(Qt::UTC)).addDays(qint64(days)).addSecs(seconds);
    // Below 1 the 1900 system holds a bare time, so 0.25 gives "06:00:00". In the 1904 system the
    // same serial lies on a real day and keeps its date.
    if (serial < 1 && !base1904)
        return at.time().toString(QStringLiteral("HH:mm:ss"));
    if (seconds == 0)
        return at.date().toString(Qt::ISODate);
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The column of a cell reference ("BC12" gives 54), or -1.
int columnOfReference(QStringView ref)
{
    // Letters are digits from 1 to 26 in base 26: B gives 2, then C gives 2 * 26 + 3 = 55, and one
    // less is the zero-based 54.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t c = ref.at(i).toUpper().unicode();
        // isLetter accepts letters of other scripts too; those are no column name.
        if (c < u'A' || c > u'Z')
            return -1;
        column = column * 26 + (c - u'A' + 1);
        // Tested inside the loop, so a long run of letters cannot overflow the int. XFD gives
        // exactly 16384 and still passes.
        if (column > maxColumns)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

struct Sheet {
    QString name;
    // The Id to look up in the workbook's relationships; the sheet element does not name its part
    // directly.
    QString relationship;
    // Set for any state other than "visible"; without a state attribute the sheet counts as
    // visible.
    bool hidden = false;
};

struct WorkbookPart {
    std::vector<Sheet> sheets;
    bool base1904 = false;
};

// Keeps the sheets in document order, on which the choice of the first visible one depends.
WorkbookPart readWorkbookPart(const QByteArray &bytes)
{
    WorkbookPart book;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                book.base1904 = v == QLatin1String("1") || v == QLatin1String("true");
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("sheets")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("sheet")) {
                        Sheet sheet;
                        // The relationship id is told from the plain attributes by having a
                        // namespace, so its prefix does not matter.
                        for (const QXmlStreamAttribute &a : xml.attributes()) {
                            if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                                sheet.name = a.value().toString();
                            else if (a.name() == QLatin1String("state") && a.namespaceUri().isEmpty())
                                sheet.hidden = a.value() != QLatin1String("visible");
                            else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                sheet.relationship = a.value().toString();
                        }
                        book.sheets.push_back(sheet);
                    }
                    // Moves to the end of the element so that the next turn finds its sibling, not
                    // a child.
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    checkXml(xml);
    return book;
}

// Holds references to the two tables, which must outlive it; readOrThrow keeps all three as
// locals.
struct SheetContext {
    const QStringList &shared;
    const std::vector<bool> &dateStyle;
    bool base1904 = false;
};

// The text of one cell; the reader stands on <c> and ends on its end.
QString readCell(QXmlStreamReader &xml, const SheetContext &context)
{
    // Taken before the children are read, because the reader then stands on other elements.
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView type = a.value(QLatin1String("t"));
    const int style = a.value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    bool hasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText();
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = readStringItem(xml);
            hasInline = true;
        } else {
            xml.skipCurrentElement(); // a formula: its cached value in <v> is what is read
        }
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    // Inline text under another cell type counts when there is no stored value to prefer.
    if (hasInline && value.isEmpty())
        return inlineText;
    if (type == QLatin1String("s")) {
        bool ok = false;
        // An empty, non-numeric or out-of-range index ends the whole reading as CannotOpen instead
        // of yielding an empty cell.
        const qsizetype index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= context.shared.size())
            throw Failure{damaged() + QStringLiteral("（共享字符串的编号不对）")};
        return context.shared.at(index);
    }
    // Formula strings, error values such as "#N/A" and ISO dates are already text and are kept as
    // written.
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d"))
        return unescaped(value);
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (value.isEmpty())
        return value;
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        return value; // a number the writer got wrong reads as the text it is
    // A style number beyond the table, or a workbook without styles, leaves the plain number:
    // 45292 then stays "45292".
    if (style >= 0 && size_t(style) < context.dateStyle.size() && context.dateStyle[size_t(style)])
        return dateText(number, context.base1904);
    return numberText(number);
}

// Streams the rows into read. The first row with a filled cell is taken as the heading row; if it
// lacks a required column, reading stops there and missingColumns tells the caller.
void readSheet(const QByteArray &bytes, const SheetContext &context, WorkbookRead *read)
{
    QXmlStreamReader xml(bytes);
    // Indexed by sheet column, giving the field it fills, or -1 for a column without a known
    // heading. It reaches no further than the last recognised heading.
    std::vector<int> fieldOfColumn;
    bool headerRead = false;
    std::array<bool, cols::Count> found{};
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("sheetData")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("row")) {
                    xml.skipCurrentElement();
                    continue;
                }
                std::vector<std::pair<int, QString>> cells;
                // The column for a cell that carries no reference: one past the cell before it, so
                // after "C1" such a cell lands in D.
                int next = 0;
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("c")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    const QStringView ref = xml.attributes().value(QLatin1String("r"));
                    const int column = ref.isEmpty() ? next : columnOfReference(ref);
                    // Read before the column is judged, since this also moves the reader past the
                    // cell; a dropped cell must still be consumed.
                    QString text = readCell(xml, context);
                    if (column < 0 || column >= maxColumns)
                        continue;
                    next = column + 1;
                    // Empty texts are not kept, so a row of merely formatted cells counts as
                    // blank. Text of spaces does count as filled.
                    if (!text.isEmpty())
                        cells.emplace_back(column, std::move(text));
                }
                if (cells.empty())
                    continue;
                if (!headerRead) {
                    headerRead = true;
                    for (const auto &[column, text] : cells) {
                        const int field = cols::fieldOfHeader(text);
                        // Unknown headings are ignored, and of two columns with the same heading
                        // the first one is used.
                        if (field < 0 || found[size_t(field)])
                            continue;
                        found[size_t(field)] = true;
                        if (fieldOfColumn.size() <= size_t(column))
                            fieldOfColumn.resize(size_t(column) + 1, -1);
                        fieldOfColumn[size_t(column)] = field;
                    }
                    // The required range begins after the ID field, so a missing ID is not
                    // reported here but noted in hasIdColumn.
                    for (int field = cols::Question; field < cols::Required; ++field) {
                        if (!found[size_t(field)])
                            read->missingColumns.append(cols::name(field));
                    }
                    if (!read->missingColumns.isEmpty())
                        return;
                    read->hasIdColumn = found[cols::Id];
                    continue;
                }
                ImportRow row;
                for (auto &[column, text] : cells) {
                    // Columns past the last recognised heading have no entry at all, hence the
                    // size test before the lookup.
                    if (size_t(column) < fieldOfColumn.size() && fieldOfColumn[size_t(column)] >= 0)
                        cols::member(row, fieldOfColumn[size_t(column)]) = std::move(text);
                }
                read->rows.append(std::move(row));
            }
        }
    }
    // Comes before the test for a heading, so a sheet that breaks off early is reported as damaged
    // and not as lacking columns.
    checkXml(xml);
    // A sheet without a filled row reports the required columns as missing.
    if (!headerRead) {
        for (int field = cols::Question; field < cols::Required; ++field)
            read->missingColumns.append(cols::name(field));
    }
}

// Runs the reading in order of dependence: package, workbook, sheet choice, lookup tables, cells.
// Damage leaves it as a Failure, so its callers must catch that.
WorkbookRead readOrThrow(const QString &path, const XlsxLimits &limits)
{
    Archive archive(limits);
    archive.open(path);

    // The workbook part is where the package's own relationships point.
    QString workbookName = QStringLiteral("xl/workbook.xml");
    // Without package relationships the customary name xl/workbook.xml stands.
    if (archive.has(QStringLiteral("_rels/.rels"))) {
        const auto rels = readRelationships(archive.read(QStringLiteral("_rels/.rels"), true), QString());
        for (const Relationship &r : rels) {
            if (r.type == QLatin1String("officeDocument"))
                workbookName = r.target;
        }
    }
    if (!archive.has(workbookName))
        throw Failure{notXlsx() + QStringLiteral("：压缩包里没有工作簿")};
    const WorkbookPart book = readWorkbookPart(archive.read(workbookName, true));
    const QString base = folderOf(workbookName);
    // Optional: if it is absent the map stays empty, no sheet can be resolved and the result is
    // NoSheet.
    const auto rels = readRelationships(archive.read(relsOf(workbookName), false), base);

    WorkbookRead read;
    const Sheet *chosen = nullptr;
    for (const Sheet &sheet : book.sheets) {
        // A sheet with this name is taken even when it is hidden.
        if (sheet.name.compare(QLatin1String("sheet1"), Qt::CaseInsensitive) == 0) {
            chosen = &sheet;
            break;
        }
    }
    // The first visible sheet wins, since chosen is not replaced once set. With a hidden cover
    // followed by two visible sheets, the second of the three is read.
    for (const Sheet &sheet : book.sheets) {
        if (!chosen && !sheet.hidden)
            chosen = &sheet;
    }
    // With all sheets hidden the first one is used, so NoSheet is not given merely for that.
    if (!chosen && !book.sheets.empty())
        chosen = &book.sheets.front();
    const auto sheetRel = chosen ? rels.constFind(chosen->relationship) : rels.cend();
    // Chart sheets are listed among the sheets too, but their relationship has another type and
    // they hold no cells to read.
    if (sheetRel == rels.cend() || sheetRel->type != QLatin1String("worksheet")) {
        read.status = WorkbookRead::NoSheet;
        read.cause = chosen ? QStringLiteral("工作表“%1”不是普通的工作表，无法读取").arg(chosen->name)
                            : QStringLiteral("工作簿中没有工作表");
        return read;
    }

    QString sharedName, stylesName;
    for (const Relationship &r : rels) {
        if (r.type == QLatin1String("sharedStrings"))
            sharedName = r.target;
        else if (r.type == QLatin1String("styles"))
            stylesName = r.target;
    }
    // Both tables may be absent. Without shared strings a cell that refers to one ends the
    // reading; without styles dates come out as numbers.
    const QStringList shared =
        sharedName.isEmpty() ? QStringList() : readSharedStrings(archive.read(sharedName, false));
    const std::vector<bool> dateStyle =
        stylesName.isEmpty() ? std::vector<bool>() : readDateStyles(archive.read(stylesName, false));
    const SheetContext context{shared, dateStyle, book.base1904};
    readSheet(archive.read(sheetRel->target, true), context, &read);
    if (!read.missingColumns.isEmpty()) {
        read.rows.clear();
        read.status = WorkbookRead::MissingColumns;
        read.cause = QStringLiteral("第一行缺少列：%1").arg(read.missingColumns.join(QStringLiteral("、")));
        return read;
    }
    // The status starts as CannotOpen, so success has to be set explicitly.
    read.status = WorkbookRead::Read;
    return read;
}

} // namespace

// Turns both a Failure and running out of memory into a CannotOpen result. The rows are built
// inside readOrThrow, so a reading that breaks off halfway hands none of them to the caller.
WorkbookRead readXlsx(const QString &path, const XlsxLimits &limits)
{
    try {
        return readOrThrow(path, limits);
    } catch (const Failure &failure) {
        return cannotOpen(failure.cause);
    } catch (const std::bad_alloc &) {
        return cannotOpen(QStringLiteral("内存不足，无法读取工作簿"));
    }
}

} // namespace yz
