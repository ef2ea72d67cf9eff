// Files and drops for the tests that drive the Linux program's window.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <cstdio>

#include "main_window.h"

// By the bytes of their names, which need not be UTF-8.
inline QByteArray ReadAll(const QByteArray& path) {
    std::FILE* file = std::fopen(path.constData(), "rb");
    if (file == nullptr) return "<missing>";
    QByteArray bytes(4096, '\0');
    bytes.resize(static_cast<qsizetype>(std::fread(bytes.data(), 1, 4096, file)));
    std::fclose(file);
    return bytes;
}

inline void WriteAll(const QByteArray& path, const QByteArray& bytes) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    QVERIFY(file != nullptr);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fclose(file);
}

inline QByteArray FileUrl(const QByteArray& path) { return "file://" + path.toPercentEncoding("/"); }

// Delivers a drag entering the window and its drop, as a file manager's
// would arrive; true when the window took the drop.
inline bool Drop(MainWindow& window, const QByteArray& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}
