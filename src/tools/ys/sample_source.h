#pragma once

#include <QList>
#include <QString>

namespace yz::ys {

// One question of the sample-bank source (format described at the top of
// assets/sample_bank.txt).
struct SampleQuestion {
    QString question;
    QString answer;
    QString picture; // diagram name, or empty
    int line = 0;    // where the record starts, for messages
};

// Reads the source; on a malformed record returns false with *error naming the line.
bool readSampleSource(const QString &path, QList<SampleQuestion> *questions, QString *error);

} // namespace yz::ys
