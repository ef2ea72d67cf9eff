// What the stand-in assembler recorded of its starts, for the Qt tests: the
// C++ tests' one reader (tests/support/assembler_records), its records as
// Qt values.
#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <vector>

#include "assembler_records.h"

using StandInRecord = QMap<QByteArray, QByteArray>;

/// The records in `folder`, in the order the assemblers were started.
inline std::vector<StandInRecord> ReadRecords(const QString& folder) {
    std::vector<StandInRecord> records;
    for (const AssemblerRecord& start : RecordedStarts(QFile::encodeName(folder).toStdString())) {
        StandInRecord record;
        for (const auto& [key, value] : start.values)
            record[QByteArray::fromStdString(key)] = QByteArray::fromStdString(value);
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
