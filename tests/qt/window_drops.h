// Files and drops for the tests that drive the Linux program's window.
#pragma once

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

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

// The stand-in assembler of a test: recording its starts in `records`, or,
// with no folder, following the scripts in its songs.
inline void UseStandIn(const QString& records) {
    if (records.isEmpty()) {
        qputenv("ZELQ_STAND_IN_SCRIPT", "1");
        qunsetenv("ZELQ_RECORD_DIR");
    } else {
        qunsetenv("ZELQ_STAND_IN_SCRIPT");
        qputenv("ZELQ_RECORD_DIR", records.toLocal8Bit());
    }
}

// A test's window, its error box replaced by `box`.
inline std::unique_ptr<MainWindow> NewWindow(std::function<void(const std::string&)> box) {
    auto window = std::make_unique<MainWindow>();
    window->SetErrorBox(std::move(box));
    return window;
}

// A test's window shown on the screen, its error box going to `box`; null
// when it never showed.
inline std::unique_ptr<MainWindow> ShownWindow(std::function<void(const std::string&)> box) {
    auto window = NewWindow(std::move(box));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}

// A shown window whose stand-in follows the scripts in its songs, and in
// which an error box fails the test.
inline std::unique_ptr<MainWindow> ScriptedWindow() {
    UseStandIn(QString());
    return ShownWindow([](const std::string& message) { QFAIL(message.c_str()); });
}

// A test's scripted window, for a test with the folder `folder`; false
// when the folder or the window could not be had.
inline bool OpenScripted(const QTemporaryDir& folder, std::unique_ptr<MainWindow>& window) {
    if (!folder.isValid()) return false;
    window = ScriptedWindow();
    return window != nullptr;
}

// The stand-in recording its starts in the "records" folder of `folder`;
// that folder, empty where it could not be made.
inline QString StandInRecordsIn(const QTemporaryDir& folder) {
    const QString records = folder.filePath(QStringLiteral("records"));
    if (!folder.isValid() || !QDir().mkpath(records)) return QString();
    UseStandIn(records);
    return records;
}

// Ends a test's window once its builds have ended, and gives the test a
// new folder.
inline void CloseWindow(std::unique_ptr<MainWindow>& window, QTemporaryDir& folder) {
    if (window) window->Builds().WaitForAll();
    window.reset();
    folder.remove();
    folder = QTemporaryDir();
}
