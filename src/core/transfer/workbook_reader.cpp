#include "core/transfer/workbook_reader.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace yz {

namespace {

// The five columns an import reads, in the order missing ones are named.
constexpr int fieldCount = 5;
constexpr int requiredCount = 3; // ID, 题目, 答案
QString ImportRow::*const fieldMembers[fieldCount] = {
    &ImportRow::id, &ImportRow::question, &ImportRow::answer, &ImportRow::picture, &ImportRow::initials};

QString fieldName(int field)
{
    switch (field) {
    case 0: return QStringLiteral("ID");
    case 1: return QStringLiteral("题目");
    case 2: return QStringLiteral("答案");
    case 3: return QStringLiteral("照片");
    default: return QStringLiteral("首拼音");
    }
}

int fieldOfHeader(const QString &header)
{
    if (header.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    for (int field = 1; field < fieldCount; ++field) {
        if (header == fieldName(field)) {
            return field;
        }
    }
    return -1;
}

// FreeXL joins a shared string that runs over into one more record, but not one that runs
// over two: that string and the ones after it come back garbled without any error. A string
// of up to 8,223 bytes (4,111 two-byte characters) always fits in one continuation record,
// and a misread one holds at least a whole record, so a limit a little below that refuses
// every workbook that may have been misread rather than import it wrong.
constexpr qsizetype maxReliableLength = 4000;

bool tooLong(const char *utf8)
{
    const std::size_t bytes = std::strlen(utf8);
    if (bytes <= std::size_t(maxReliableLength)) {
        return false; // never more characters than bytes
    }
    qsizetype units = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1; // four-byte sequences are surrogate pairs in UTF-16
        }
    }
    return units > maxReliableLength;
}

bool isTextType(unsigned char type)
{
    return type == FREEXL_CELL_TEXT || type == FREEXL_CELL_SST_TEXT || type == FREEXL_CELL_DATE ||
           type == FREEXL_CELL_DATETIME || type == FREEXL_CELL_TIME;
}

bool isEmpty(const FreeXL_CellValue &cell)
{
    return cell.type == FREEXL_CELL_NULL || (isTextType(cell.type) && cell.value.text_value[0] == '\0');
}

QString numberText(double value)
{
    // Up to 1e15 every whole double is exact and prints without an exponent; an ID typed as
    // 7 and kept as 7.0 reads as "7".
    char buffer[32];
    std::to_chars_result end;
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return QString::fromLatin1(buffer, end.ptr - buffer);
}

QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(cell.value.double_value);
    default:
        // Dates and times come as ISO text from FreeXL, text as UTF-8.
        return isTextType(cell.type) ? QString::fromUtf8(cell.value.text_value) : QString();
    }
}

WorkbookRead cannotOpen(const QString &cause)
{
    WorkbookRead read;
    read.status = WorkbookRead::CannotOpen;
    read.cause = cause;
    return read;
}

QString damaged()
{
    return QStringLiteral("文件已损坏");
}

QString notAWorkbook()
{
    return QStringLiteral("文件不是Excel 97-2003工作簿（.xls）");
}

QString cellTooLong()
{
    return QStringLiteral("工作簿中有单元格的文字超过%1个字，无法可靠读取").arg(maxReliableLength);
}

// Tells the user more than FreeXL would: what the file is when it is no workbook at all.
// FreeXL reads any short file as a damaged one.
QString causeFromFirstBytes(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return QStringLiteral("所选的是文件夹，不是文件");
    }
    if (!info.exists()) {
        return QStringLiteral("文件不存在");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("文件无法读取");
    }
    const QByteArray head = file.read(8);
    if (head.isEmpty()) {
        return file.error() == QFileDevice::NoError ? QStringLiteral("文件是空的") : QStringLiteral("文件无法读取");
    }
    if (head.startsWith("PK\x03\x04")) {
        return QStringLiteral("文件是Excel 2007及以后的工作簿（.xlsx），请另存为Excel 97-2003工作簿（.xls）");
    }
    if (head != QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        return notAWorkbook();
    }
    return {};
}

QString causeOfOpenError(int error)
{
    switch (error) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件无法读取");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足，无法读取工作簿");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: // an Office file, but not a workbook
        return notAWorkbook();
    default:
        return damaged();
    }
}

class Workbook {
public:
    ~Workbook()
    {
        if (m_handle) {
            freexl_close(m_handle);
        }
    }

    // An empty cause when the workbook is open and can be read.
    QString open(const QString &path)
    {
        if (QString cause = causeFromFirstBytes(path); !cause.isEmpty()) {
            return cause;
        }
        const int error = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        // A file FreeXL misreads can come back as success without a handle.
        if (error != FREEXL_OK || !m_handle) {
            return error != FREEXL_OK ? causeOfOpenError(error) : damaged();
        }
        // Any answer but "plain" means a password: FreeXL reads the flag but not the contents.
        unsigned int password = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK) {
            return damaged();
        }
        if (password != FREEXL_BIFF_PLAIN) {
            return QStringLiteral("工作簿已加密，请先在Excel中取消密码");
        }
        return sharedStringsReliable() ? QString() : cellTooLong();
    }

    // FreeXL reaches the first 65,536 shared strings by number; the cells of the sheet that
    // is read are checked one by one as well.
    bool sharedStringsReliable() const
    {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_STRING_COUNT, &count) != FREEXL_OK) {
            return false;
        }
        count = std::min(count, 65536u);
        for (unsigned int index = 0; index < count; ++index) {
            const char *text = nullptr;
            if (freexl_get_SST_string(m_handle, static_cast<unsigned short>(index), &text) == FREEXL_OK && text &&
                tooLong(text)) {
                return false;
            }
        }
        return true;
    }

    bool selectSheet1()
    {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
            return false;
        }
        count = std::min(count, 65536u);
        for (unsigned int index = 0; index < count; ++index) {
            const auto sheet = static_cast<unsigned short>(index);
            const char *name = nullptr;
            if (freexl_get_worksheet_name(m_handle, sheet, &name) == FREEXL_OK && name &&
                QString::fromUtf8(name).compare(QLatin1String("sheet1"), Qt::CaseInsensitive) == 0) {
                return freexl_select_active_worksheet(m_handle, sheet) == FREEXL_OK;
            }
        }
        return false;
    }

    bool dimensions(unsigned int *rows, unsigned short *columns) const
    {
        return freexl_worksheet_dimensions(m_handle, rows, columns) == FREEXL_OK;
    }

    bool cell(unsigned int row, unsigned short column, FreeXL_CellValue *value) const
    {
        return freexl_get_cell_value(m_handle, row, column, value) == FREEXL_OK;
    }

private:
    const void *m_handle = nullptr;
};

} // namespace

WorkbookRead readWorkbook(const QString &path)
{
    Workbook book;
    if (const QString cause = book.open(path); !cause.isEmpty()) {
        return cannotOpen(cause);
    }
    WorkbookRead read;
    if (!book.selectSheet1()) {
        read.status = WorkbookRead::NoSheet;
        read.cause = QStringLiteral("工作簿中没有名为sheet1的工作表");
        return read;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (!book.dimensions(&rowCount, &columnCount)) {
        return cannotOpen(damaged());
    }

    // Which of the five each column of the sheet holds; the first column of a name counts.
    std::vector<int> fieldOfColumn(columnCount, -1);
    std::array<bool, fieldCount> found{};
    FreeXL_CellValue cell;
    if (rowCount > 0) {
        for (unsigned short column = 0; column < columnCount; ++column) {
            if (!book.cell(0, column, &cell)) {
                return cannotOpen(damaged());
            }
            const int field = fieldOfHeader(cellText(cell).trimmed());
            if (field >= 0 && !found[field]) {
                found[field] = true;
                fieldOfColumn[column] = field;
            }
        }
    }
    for (int field = 0; field < requiredCount; ++field) {
        if (!found[field]) {
            read.missingColumns.append(fieldName(field));
        }
    }
    if (!read.missingColumns.isEmpty()) {
        read.status = WorkbookRead::MissingColumns;
        read.cause = QStringLiteral("第一行缺少列：%1").arg(read.missingColumns.join(QStringLiteral("、")));
        return read;
    }

    if (rowCount > 1) {
        read.rows.reserve(rowCount - 1);
    }
    for (unsigned int row = 1; row < rowCount; ++row) {
        ImportRow imported;
        bool filled = false;
        for (unsigned short column = 0; column < columnCount; ++column) {
            if (!book.cell(row, column, &cell)) {
                return cannotOpen(damaged());
            }
            if (isEmpty(cell)) {
                continue;
            }
            filled = true;
            if (isTextType(cell.type) && tooLong(cell.value.text_value)) {
                return cannotOpen(cellTooLong());
            }
            if (const int field = fieldOfColumn[column]; field >= 0) {
                imported.*fieldMembers[field] = cellText(cell);
            }
        }
        if (filled) {
            read.rows.append(std::move(imported));
        }
    }
    read.status = WorkbookRead::Read;
    return read;
}

} // namespace yz
