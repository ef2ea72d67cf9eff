// What the stand-in assembler recorded of its starts, for the Qt tests: it
// writes one "<pid>-<start stamp>.record" of key=value lines per start into
// the folder named by ZELQ_RECORD_DIR.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

using StandInRecord = QMap<QByteArray, QByteArray>;

/// The records in `folder`, in the order the assemblers were started.
inline std::vector<StandInRecord> ReadRecords(const QString& folder) {
    QStringList names = QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files);
    const auto stamp = [](const QString& name) { return name.section('-', 1).section('.', 0, 0).toULongLong(); };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return stamp(a) < stamp(b); });
    std::vector<StandInRecord> records;
    for (const QString& name : names) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        StandInRecord record;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0) record[line.left(equals)] = line.mid(equals + 1);
        }
        records.push_back(record);
    }
    return records;
}

/// The source each recorded start was given, in start order.
inline QList<QByteArray> RecordedSources(const QString& folder) {
    QList<QByteArray> sources;
    for (const StandInRecord& record : ReadRecords(folder)) sources.push_back(record.value("arg1"));
    return sources;
}
