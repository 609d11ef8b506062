/*
 * Supplies a temporary folder, removed along with the fixture, and the path and password of a bank
 * inside it. The bank does not exist until create() succeeds.
 */
#pragma once

#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A fresh bank in a temporary folder, with a few helpers the store tests share.
struct BankFixture {
    // Must stay declared above `file`, whose initialiser calls it.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("date/考题信息数据库.kvt"));
    QString password = QStringLiteral("mvrxe830461");

    bool create() const
    {
        QString cause;
        const bool made = yz::QuestionBank::createEmpty(file, password, &cause);
        if (!made)
            qWarning() << "bank not created:" << cause;
        return made;
    }

    QByteArray bytes() const
    {
        // A file that cannot be opened gives the same empty result as an empty one.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool insert(yz::StatementChannel &channel, const QVariant &id, const QString &question,
                       const QString &answer)
    {
        return channel.execute(QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 答案) VALUES (?, ?, ?)"),
                               {id, question, answer});
    }
};
