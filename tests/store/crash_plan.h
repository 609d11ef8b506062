#pragma once

// What the crash trials write, shared by the child that writes it and the parent that checks
// what a kill left behind.

#include "core/platform/gbk.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace crash {

// A text import of this many questions is one transaction; its IDs mark the batch.
inline constexpr qint64 BatchRows = 3000;
inline constexpr qint64 FirstImportId = 1000000;

// The bank gives new records IDs past the largest it has ever held; the trials start it past
// every batch's IDs, so that a record typed in never takes an ID a later batch brings.
inline constexpr qint64 FirstEditId = 1000000000;

inline qint64 firstIdOf(qint64 batch)
{
    return FirstImportId + batch * BatchRows;
}

// "导入.txt" for one batch: UTF-8 with its mark, a header naming the columns, quoted fields.
inline QByteArray importFile(qint64 batch)
{
    QByteArray text = "\xEF\xBB\xBF" "ID,题目,答案\r\n";
    text.reserve(static_cast<qsizetype>(BatchRows) * 80);
    for (qint64 i = 0; i < BatchRows; ++i) {
        const QByteArray id = QByteArray::number(firstIdOf(batch) + i);
        text += id + ",\"第" + id + "题，批" + QByteArray::number(batch) + "：牛顿第一定律又叫什么定律？\",惯性定律" + id +
                "\r\n";
    }
    return text;
}

// An edit's question and answer carry its number, and whether it was rewritten, in both.
inline QString editQuestion(qint64 n, bool updated)
{
    return QStringLiteral("E %1%2 编辑的题目").arg(n).arg(updated ? QStringLiteral(" u") : QString());
}
inline QString editAnswer(qint64 n, bool updated)
{
    return QStringLiteral("A %1%2").arg(n).arg(updated ? QStringLiteral(" u") : QString());
}

inline constexpr int SettingKeys = 3;
inline QString settingSection(int key)
{
    return QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}.at(key);
}
inline QString settingKey(int key)
{
    return QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}.at(key);
}
inline QString settingValue(qint64 n)
{
    return QStringLiteral("值%1").arg(n);
}
inline QString initialSettingValue()
{
    return QStringLiteral("初值");
}

// The whole settings file with these three values: the lines around them (a comment, a key
// of the user's, a blank line, a long line) must come through every write byte for byte.
inline QByteArray settingsFile(const QStringList &values)
{
    const QString text = QStringLiteral("; 用户自己的注释\r\n[一]\r\n甲=%1\r\n用户键=不要动我\r\n[二]\r\n乙=%2\r\n\r\n[三]\r\n"
                                        "丙=%3\r\n[用户区]\r\n长的键=%4\r\n")
                             .arg(values.at(0), values.at(1), values.at(2), QString(400, QChar(u'长')));
    return yz::gbk::encode(text);
}

} // namespace crash
