// ys: the companion of the program. With no argument it checks and compacts the bank of
// its own program folder, keeping a copy of it first; it also puts such a copy back, makes
// banks from the sample source and counts questions.

#include "core/app/single_instance.h"
#include "core/ocr/text_recognition.h"
#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/settings/settings_apply.h"
#include "core/store/bank_backup.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/reading_match.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"
#include "gui/lookup/grey_image.h"
#include "tools/ys/diagrams.h"
#include "tools/ys/sample_source.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <cstdio>
#include <optional>

using namespace yz;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString password()
{
    return bankPassword(Settings(ProgramFolder::ofExecutable()));
}

QString sizeText(const QString &file)
{
    return QString::number(QFileInfo(file).size()) + QStringLiteral(" 字节");
}

bool openExisting(StatementChannel &channel, const QString &file)
{
    if (channel.open(file, password()))
        return true;
    err() << "ys: 无法打开题库 " << file << "：" << channel.lastError() << Qt::endl;
    return false;
}

qint64 countQuestions(StatementChannel &channel)
{
    return channel.query(QStringLiteral("SELECT count(*) FROM [考题信息]")).integer(1);
}

int optimise(bool backUp)
{
    const QString file = QuestionBank::file(ProgramFolder::ofExecutable());
    StatementChannel channel;
    if (!openExisting(channel, file))
        return 1;
    out() << "题库：" << file << Qt::endl;
    out() << "优化前大小：" << sizeText(file) << Qt::endl;

    QStringList problems;
    RecordSet check = channel.query(QStringLiteral("PRAGMA integrity_check"));
    if (!check.isValid())
        problems << channel.lastError();
    for (; check.hasRecord(); check.moveNext()) {
        if (check.text(1) != QStringLiteral("ok"))
            problems << check.text(1);
    }
    check.close();
    if (!problems.isEmpty()) {
        // A damaged bank is left exactly as it is; rebuilding it could lose what is left.
        err() << "完整性检查未通过，未做优化：" << Qt::endl;
        for (const QString &problem : problems)
            err() << "  " << problem << Qt::endl;
        return 2;
    }
    out() << "完整性检查：通过" << Qt::endl;
    out() << "题目数量：" << countQuestions(channel) << " 条" << Qt::endl;
    if (backUp) {
        // Compacting rewrites every page of the file; the copy is the way back if that goes wrong.
        const BankBackup::Made made = BankBackup::make(file, password(), QDateTime::currentDateTime());
        if (!made.ok) {
            err() << "无法备份题库，未做优化：" << made.error << Qt::endl
                  << "（不备份也要优化时用：ys --no-backup）" << Qt::endl;
            return 4;
        }
        out() << "已备份到：" << made.file << Qt::endl;
    }

    if (!channel.execute(QStringLiteral("VACUUM"))) {
        err() << "压缩失败：" << channel.lastError() << Qt::endl;
        return 3;
    }
    channel.close();
    out() << "已压缩整理，优化后大小：" << sizeText(file) << Qt::endl;
    return 0;
}

int create(const QString &source, const QString &bank)
{
    QList<ys::SampleQuestion> questions;
    QString error;
    if (!ys::readSampleSource(source, &questions, &error)) {
        err() << "ys: " << error << Qt::endl;
        return 1;
    }
    for (const ys::SampleQuestion &q : questions) {
        if (!q.picture.isEmpty() && !ys::diagramNames().contains(q.picture)) {
            err() << "ys: 第 " << q.line << " 行：没有名为 " << q.picture << " 的图（可用："
                  << ys::diagramNames().join(QStringLiteral(", ")) << "）" << Qt::endl;
            return 1;
        }
    }
    if (!QuestionBank::createEmpty(bank, password(), &error)) {
        err() << "ys: " << error << Qt::endl;
        return 1;
    }
    StatementChannel channel;
    bool ok = openExisting(channel, bank) && channel.execute(QStringLiteral("BEGIN"));
    for (int i = 0; ok && i < questions.size(); ++i) {
        const ys::SampleQuestion &q = questions.at(i);
        const QVariant picture =
            q.picture.isEmpty() ? QVariant(QByteArray()) : QVariant(ys::drawDiagram(q.picture));
        ok = channel.execute(QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 答案, 照片, 首拼音) "
                                            "VALUES (?, ?, ?, ?, '')"),
                             {i + 1, q.question, q.answer, picture});
    }
    ok = ok && channel.execute(QStringLiteral("COMMIT"));
    if (!ok) {
        err() << "ys: 写入题库失败：" << channel.lastError() << Qt::endl;
        channel.close();
        QFile::remove(bank); // made by this run a moment ago
        return 1;
    }
    out() << "已生成题库 " << bank << "：" << questions.size() << " 条题目" << Qt::endl;
    return 0;
}

int count(const QString &bank)
{
    StatementChannel channel;
    if (!openExisting(channel, bank))
        return 1;
    out() << countQuestions(channel) << Qt::endl;
    return 0;
}

int usage();

// Opens an existing bank and reads it as the program does at start; false after saying why.
bool openAndLoad(StatementChannel &channel, ResultScan &scan, const QString &bank)
{
    if (!openExisting(channel, bank))
        return false;
    const ScanOutcome load = scan.run();
    if (!load.readError.isEmpty()) {
        err() << "ys: 读取题库出错：" << load.readError << Qt::endl;
        return false;
    }
    return true;
}

// The records the program's search lists for `text`, in its order: the bank is loaded into
// memory as the program loads it and searched the same way, from the copy while it is current
// and with the bank's statement otherwise.
int find(const QStringList &args)
{
    SearchMode mode = SearchMode::Question;
    std::optional<bool> allReadings;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QStringLiteral("--mode") && i + 1 < args.size()) {
            const QString word = args.at(++i);
            if (word == QStringLiteral("question"))
                mode = SearchMode::Question;
            else if (word == QStringLiteral("pinyin"))
                mode = SearchMode::Pinyin;
            else if (word == QStringLiteral("answer"))
                mode = SearchMode::AnswersOnly;
            else
                return usage();
        } else if (arg == QStringLiteral("--all-readings") && i + 1 < args.size()) {
            const QString word = args.at(++i);
            if (word != QStringLiteral("on") && word != QStringLiteral("off"))
                return usage();
            allReadings = word == QStringLiteral("on");
        } else if (arg == QStringLiteral("--")) {
            rest += args.mid(i + 1);
            break;
        } else {
            rest << arg;
        }
    }
    if (rest.isEmpty() || rest.size() > 2)
        return usage();
    const QString text = rest.at(0);
    const QString bank = rest.size() == 2 ? rest.at(1) : QuestionBank::file(ProgramFolder::ofExecutable());
    // The program's own switch, unless the command names one.
    const bool byReadings = allReadings.value_or(storedAllReadings(Settings(ProgramFolder::ofExecutable())));
    const PinyinMatch pinyin = byReadings ? PinyinMatch::AllReadings : PinyinMatch::StoredInitials;

    StatementChannel channel;
    ResultLists lists;
    ResultScan scan(channel, lists);
    if (!openAndLoad(channel, scan, bank))
        return 1;
    lists.clear();
    if (scan.mirror().isFreshAt(scan.changeStamp())) {
        scan.listMirrored(scan.mirror().match(mode, text, pinyin));
    } else {
        const bool readingStatement = mode == SearchMode::Pinyin && byReadings && ReadingQuery::takes(text);
        RecordSet hits = readingStatement
                             ? channel.query(readingSearchStatement(), {searchPattern(text), text})
                             : channel.query(searchStatement(mode), {searchPattern(text)});
        if (!hits.isValid()) {
            err() << "ys: 搜索失败：" << channel.lastError() << Qt::endl;
            return 1;
        }
        scan.continueWith(std::move(hits));
    }
    // As the list shows them: the ID, then the question on one line.
    for (int row = 0; row < lists.questions.rowCount(); ++row)
        out() << lists.questions.value(row) << '\t' << lists.questions.data(lists.questions.index(row)).toString()
              << '\n';
    out().flush();
    return 0;
}

// The ten questions most like `text`, as "截图查询" and "剪贴板查询" rank them: the bank is
// loaded as the program loads it and the same pair index answers.
int similar(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2)
        return usage();
    const QString text = args.at(0);
    const QString bank = args.size() == 2 ? args.at(1) : QuestionBank::file(ProgramFolder::ofExecutable());
    StatementChannel channel;
    ResultLists lists;
    ResultScan scan(channel, lists);
    if (!openAndLoad(channel, scan, bank))
        return 1;
    if (!scan.mirror().isLoaded()) {
        err() << "ys: 读取题库出错：" << channel.lastError() << Qt::endl;
        return 1;
    }
    const BankMirror &mirror = scan.mirror();
    // The ID, the score (shared character pairs, 0 to 1) and the question on one line.
    for (const SimilarHit &hit : mirror.similar(text, 10)) {
        out() << mirror.id(hit.row) << '\t' << QString::number(hit.score, 'f', 3) << '\t'
              << mirror.question(hit.row).simplified() << '\n';
    }
    out().flush();
    return 0;
}

// The text of a picture file, read as "截图查询" reads a screen region.
int ocr(const QString &file)
{
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        err() << "ys: 无法读取图片 " << file << "：" << reader.errorString() << Qt::endl;
        return 1;
    }
    TextRecognizer recognizer;
    const Recognition result = recognizer.recognize(greyImageOf(picture));
    if (!result.ok) {
        err() << "ys: " << result.error << Qt::endl;
        return 1;
    }
    out() << result.text << Qt::endl;
    return 0;
}

// Puts a copy back in the bank's place; without a file it only lists the copies, because
// the bank it would replace may hold more than any copy.
int restore(const QStringList &args)
{
    const ProgramFolder folder = ProgramFolder::ofExecutable();
    const QString bank = QuestionBank::file(folder);
    const QStringList copies = BankBackup::list(bank);
    if (args.isEmpty()) {
        if (copies.isEmpty()) {
            out() << "没有找到题库备份（" << QFileInfo(bank).absolutePath() << "）" << Qt::endl;
            return 0;
        }
        out() << "题库备份（最新的在前）：" << Qt::endl;
        for (const QString &copy : copies)
            out() << "  " << copy << "  " << BankBackup::madeAt(copy).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                  << "  " << sizeText(copy) << Qt::endl;
        out() << "恢复最新的备份：ys restore --newest\n恢复指定的备份：ys restore <备份文件>" << Qt::endl;
        return 0;
    }
    QString copy = args.at(0);
    if (copy == QStringLiteral("--newest")) {
        if (copies.isEmpty()) {
            err() << "ys: 没有找到题库备份" << Qt::endl;
            return 1;
        }
        copy = copies.constFirst();
    }
    if (!QFileInfo(copy).isFile()) {
        err() << "ys: 备份文件不存在：" << copy << Qt::endl;
        return 1;
    }
    // The running program keeps its connections on the file it opened; swapping the bank
    // under it would send its next changes into the file set aside.
    if (SingleInstanceLock::isHeldElsewhere(folder.file(QStringLiteral("砚舟-题澜")))) {
        err() << "ys: 砚舟-题澜正在运行，请先关闭它再恢复题库" << Qt::endl;
        return 5;
    }
    const BankBackup::Restored restored =
        BankBackup::restore(bank, copy, password(), QDateTime::currentDateTime());
    if (!restored.ok) {
        err() << "ys: 题库没有恢复：" << restored.error << Qt::endl;
        return 1;
    }
    out() << "已用备份 " << copy << " 恢复题库 " << bank << Qt::endl;
    if (!restored.keptAside.isEmpty())
        out() << "原来的题库已改名保留为：" << restored.keptAside << Qt::endl;
    return 0;
}

int usage()
{
    err() << "用法：ys [--no-backup]          检查并优化程序目录中的题库（先备份，--no-backup 不备份）\n"
             "      ys restore [--newest | <备份文件>]\n"
             "                                 列出题库备份；或用最新的/指定的备份恢复题库\n"
             "      ys create <源文件> <题库>  由示例题库源文件生成加密题库（题库文件不得已存在）\n"
             "      ys count [<题库>]         显示题目数量\n"
             "      ys find [--mode question|pinyin|answer] [--all-readings on|off] <文字> [<题库>]\n"
             "                                 列出程序搜索 <文字> 时列出的题目（ID 与题目，按列表顺序）\n"
             "      ys similar <文字> [<题库>]    列出与 <文字> 最相近的十道题（ID、相似度、题目）\n"
             "      ys ocr <图片>                 识别图片中的文字（简体中文与英文）"
          << Qt::endl;
    return 64;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return optimise(true);
    if (args == QStringList{QStringLiteral("--no-backup")})
        return optimise(false);
    if (args.at(0) == QStringLiteral("restore") && args.size() <= 2)
        return restore(args.mid(1));
    if (args.at(0) == QStringLiteral("create") && args.size() == 3)
        return create(args.at(1), args.at(2));
    if (args.at(0) == QStringLiteral("find"))
        return find(args.mid(1));
    if (args.at(0) == QStringLiteral("similar"))
        return similar(args.mid(1));
    if (args.at(0) == QStringLiteral("ocr") && args.size() == 2)
        return ocr(args.at(1));
    if (args.at(0) == QStringLiteral("count") && args.size() <= 2)
        return count(args.size() == 2 ? args.at(1) : QuestionBank::file(ProgramFolder::ofExecutable()));
    return usage();
}
