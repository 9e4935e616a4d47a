#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The file name the results export proposes: the project's name followed by
// "-中奖记录.csv", a "/" (which no file name can hold) written as "／".
QString proposedResultsName(const QString& projectName);

// Writes `bytes` to the local file at `place` atomically: the file is there
// complete or not at all. False when it could not be written.
bool writeResults(const QUrl& place, const QByteArray& bytes);
