// The Linux program's parts below its window: the meaning of its command
// line, where it finds the assembler, the names of a drop, and its messages
// in both languages.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "assembler_lookup.h"
#include "dropped_names.h"
#include "error_report.h"
#include "exceptions.h"
#include "message_text.h"
#include "messages.h"
#include "program_options.h"
#include "quoted_name.h"

Q_DECLARE_METATYPE(std::string)

namespace {

using Action = ProgramOptions::Action;

QStringList Texts(const std::vector<std::string>& items) {
    QStringList texts;
    for (const std::string& item : items) texts.push_back(QString::fromStdString(item));
    return texts;
}

void MakeFile(const QString& path, bool executable) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644) == 0);
}

}  // namespace

class ShellPartsTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, QStringList arguments, Action action, QStringList files,
                            QString error = QString()) {
            QTest::newRow(name) << arguments << static_cast<int>(action) << files << error;
        };
        row("nothing", {}, Action::OpenWindow, {});
        row("one file", {"tune.asm"}, Action::Build, {"tune.asm"});
        row("files in order", {"b.asm", "a.asm", "b.asm"}, Action::Build, {"b.asm", "a.asm", "b.asm"});
        row("lone dash is a file", {"-"}, Action::Build, {"-"});
        row("after --", {"--", "-o.asm", "--help"}, Action::Build, {"-o.asm", "--help"});
        row("only --", {"--"}, Action::OpenWindow, {});
        row("help", {"--help"}, Action::Help, {});
        row("short help", {"a.asm", "-h"}, Action::Help, {"a.asm"});
        row("version", {"--version"}, Action::Version, {});
        row("unknown long option", {"a.asm", "--fast"}, Action::UsageError, {"a.asm"}, "unknown option '--fast'");
        row("unknown short option", {"-x", "--help"}, Action::UsageError, {}, "unknown option '-x'");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        QFETCH(QString, error);
        std::vector<std::string> given;
        for (const QString& argument : arguments) given.push_back(argument.toStdString());
        const ProgramOptions options = ParseProgramOptions(given);
        QCOMPARE(static_cast<int>(options.action), action);
        QCOMPARE(Texts(options.files), files);
        QCOMPARE(QString::fromStdString(options.error), error);
    }

    void argumentBytesAreKept() {
        const std::string name = "caf\xe9\n\xff.asm";
        QCOMPARE(ParseProgramOptions({"--", name}).files, std::vector<std::string>{name});
    }

    void assemblerLookup_data() {
        // Which files exist: "program/..." beside the program, "bin/..." in
        // a folder of PATH, others in the working folder; a trailing '-'
        // makes one not executable. "<error>": EExecError for "rasm".
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("programKnown");
        QTest::addColumn<QString>("found");
        const auto row = [](const char* name, QStringList files, QString path, QString found, bool known = true) {
            QTest::newRow(name) << files << path << known << found;
        };
        row("rasm beside first", {"program/rasm", "program/rasm.exe", "bin/rasm"}, "bin", "program/rasm");
        row("then rasm.exe beside", {"program/rasm.exe", "bin/rasm"}, "bin", "program/rasm.exe");
        row("then PATH in its order", {"bin/rasm", "other/rasm"}, "/nonexistent:other:bin", "other/rasm");
        row("not executable is passed over", {"program/rasm-", "bin/rasm"}, "bin", "bin/rasm");
        row("a folder is passed over", {"program/rasm/", "bin/rasm"}, "bin", "bin/rasm");
        row("relative PATH entry is passed over", {"bin/rasm"}, "./bin:bin-relative:", "program/rasm");
        row("none: beside, to be named", {}, "bin", "program/rasm");
        row("no PATH", {"bin/rasm"}, "<none>", "program/rasm");
        // The system did not give the program's file name.
        row("no program file: PATH", {"program/rasm", "bin/rasm"}, "bin", "bin/rasm", false);
        row("no program file: not the working folder", {"rasm", "rasm.exe"}, "bin", "<error>", false);
        row("no program file, no PATH", {"rasm"}, "<none>", "<error>", false);
    }
    void assemblerLookup() {
        QFETCH(QStringList, files);
        QFETCH(QString, path);
        QFETCH(bool, programKnown);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const char* folder : {"program", "bin", "other"}) QVERIFY(QDir(dir.path()).mkpath(folder));
        for (QString file : files) {
            if (file.endsWith('/')) {
                QVERIFY(QDir(dir.path()).mkpath(file));
                continue;
            }
            const bool executable = !file.endsWith('-');
            if (!executable) file.chop(1);
            MakeFile(dir.filePath(file), executable);
        }
        // "bin" in the table is absolute, but for the relative entries.
        QStringList entries;
        for (const QString& entry : path.split(':'))
            entries.push_back(entry.isEmpty() || entry.startsWith('.') || entry.startsWith('/') ||
                                      entry.contains("relative")
                                  ? entry
                                  : dir.filePath(entry));
        const QByteArray searchPath = entries.join(':').toLocal8Bit();
        const std::string program =
            programKnown ? QFile::encodeName(dir.filePath("program/zelq-conv")).toStdString() : std::string();
        const QString cwd = QDir::currentPath();
        // A relative entry, or a bare name, would name the working folder's files.
        QDir::setCurrent(dir.path());
        std::string result;
        try {
            result = FindAssembler(kLinuxAssembler, program, path == "<none>" ? nullptr : searchPath.constData());
        } catch (const EExecError& error) {
            result = "<error " + error.Subject() + ">";
        }
        QDir::setCurrent(cwd);
        QCOMPARE(QString::fromStdString(result), found == "<error>" ? "<error rasm>" : dir.filePath(found));
    }

    void droppedNames_data() {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("exact");
        QTest::newRow("plain") << QByteArray("file:///home/me/tune.asm") << QByteArray("/home/me/tune.asm") << true;
        QTest::newRow("localhost") << QByteArray("file://localhost/a.asm") << QByteArray("/a.asm") << true;
        QTest::newRow("scheme in capitals") << QByteArray("FILE:///a.asm") << QByteArray("/a.asm") << true;
        QTest::newRow("one slash") << QByteArray("file:/a.asm") << QByteArray("/a.asm") << true;
        QTest::newRow("percent bytes") << QByteArray("file:///s/caf%C3%A9%20%26%22%0A%FF.asm")
                                       << QByteArray("/s/caf\xc3\xa9 &\"\n\xff.asm") << true;
        QTest::newRow("other scheme") << QByteArray("sftp://host/a.asm") << QByteArray("sftp://host/a.asm") << false;
        QTest::newRow("other host") << QByteArray("file://far/a.asm") << QByteArray("file://far/a.asm") << false;
        QTest::newRow("NUL byte") << QByteArray("file:///a%00.asm") << QByteArray("file:///a%00.asm") << false;
        QTest::newRow("fragment") << QByteArray("file:///a.asm#x") << QByteArray("file:///a.asm#x") << false;
        QTest::newRow("no path") << QByteArray("file://") << QByteArray("file://") << false;
        QTest::newRow("not a URL") << QByteArray("/a.asm") << QByteArray("/a.asm") << false;
        QTest::newRow("hex in small letters") << QByteArray("file:///caf%c3%a9") << QByteArray("/caf\xc3\xa9") << true;
        QTest::newRow("sub-delimiters as they are") << QByteArray("file:///a!$&'()*+,;=:@~.asm")
                                                   << QByteArray("/a!$&'()*+,;=:@~.asm") << true;
        // Decoded strictly, or not at all: a lax decoding names other files.
        for (const char* url : {"file:///a%zz.asm", "file:///s/50%off.asm", "file:///a%4", "file:///a%",
                                "file:///a%%41", "file:///a b.asm", "file:///a\xff.asm", "file:///a\\b",
                                "file:///a[1].asm"})
            QTest::newRow(url) << QByteArray(url) << QByteArray(url) << false;
    }
    void droppedNames() {
        QFETCH(QByteArray, url);
        QFETCH(QByteArray, path);
        QFETCH(bool, exact);
        const ExactName name = NameOfUrl(url);
        QCOMPARE(QByteArray::fromStdString(name.path), path);
        QCOMPARE(name.exact, exact);
    }

    void uriListKeepsItsOrderWithoutComments() {
        const auto names = NamesOfUriList("# comment\r\nfile:///b\r\nfile:///a\n\r\nfile:///c");
        QCOMPARE(names.size(), std::size_t{3});
        QCOMPARE(names[0].path, std::string("/b"));
        QCOMPARE(names[1].path, std::string("/a"));
        QCOMPARE(names[2].path, std::string("/c"));
    }

    void messages_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("japanese");
        const auto row = [](const char* name, int which, const char* english, const char* japanese) {
            QTest::newRow(name) << which << QByteArray(english) << QByteArray(japanese);
        };
        // The name is not UTF-8: its byte is written as an escape, quoted.
        row("open", 0, "Cannot open file '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' は開けません");
        row("create", 1, "Cannot create file '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' を作成できません");
        row("run", 2, "Cannot run '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' を実行できません");
        row("NUL bytes", 3, "Cannot read the file '/s/'$'\\377''.asm': it contains NUL bytes",
            "ファイル '/s/'$'\\377''.asm' には NUL バイトが含まれています");
        row("read", 4, "Error reading from the file '/s/'$'\\377''.asm'",
            "ファイル '/s/'$'\\377''.asm' の読み込みエラー");
        row("write", 5, "Error writing to the file '/s/'$'\\377''.asm'",
            "ファイル '/s/'$'\\377''.asm' への書き込みエラー");
        row("other text", 6, "List index out of bounds (3)", "List index out of bounds (3)");
    }
    void messages() {
        QFETCH(int, which);
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, japanese);
        const MessageKind kinds[] = {MessageKind::FileOpen, MessageKind::FileCreate, MessageKind::Exec,
                                     MessageKind::NulByte,  MessageKind::Read,       MessageKind::Write};
        // The path is a name that is not UTF-8.
        const Exception error = which < 6 ? Exception(kinds[which], "/s/\xff.asm")
                                          : Exception(std::string("List index out of bounds (3)"));
        QCOMPARE(QByteArray::fromStdString(MessageText(error)), english);
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QByteArray translated = QByteArray::fromStdString(MessageText(error));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, japanese);
    }

    void runMessageGivesTheReason() {
        // A "%2" in the name stays the name's.
        const EExecError error("/s/%2\xff", "Permission denied");
        QCOMPARE(QByteArray::fromStdString(MessageText(error)), QByteArray("Cannot run '/s/%2'$'\\377': Permission denied"));
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QByteArray translated = QByteArray::fromStdString(MessageText(error));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, QByteArray("ファイル '/s/%2'$'\\377' を実行できません: Permission denied"));
    }

    void namesAreQuotedAsCoreutilsQuoteThem_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain") << QByteArray("/s/a song's tune.asm") << QByteArray("/s/a song's tune.asm");
        QTest::newRow("UTF-8") << QByteArray("/s/曲.asm") << QByteArray("/s/曲.asm");
        QTest::newRow("newline") << QByteArray("a\nb") << QByteArray("'a'$'\\n''b'");
        QTest::newRow("newline first") << QByteArray("\nb") << QByteArray("''$'\\n''b'");
        QTest::newRow("newline last") << QByteArray("a\n") << QByteArray("'a'$'\\n'");
        QTest::newRow("escapes together") << QByteArray("a\t\r\x1b") << QByteArray("'a'$'\\t\\r\\033'");
        QTest::newRow("quote beside a control") << QByteArray("it's\n") << QByteArray("'it'\\''s'$'\\n'");
        QTest::newRow("invalid byte") << QByteArray("caf\xe9.asm") << QByteArray("'caf'$'\\351''.asm'");
        QTest::newRow("cut sequence") << QByteArray("\xe6\x9b") << QByteArray("''$'\\346\\233'");
        QTest::newRow("overlong slash") << QByteArray(
                                               "a\xc0\xaf"
                                               "b")
                                        << QByteArray("'a'$'\\300\\257''b'");
        QTest::newRow("C1 control") << QByteArray("a\xc2\x85") << QByteArray("'a'$'\\302\\205'");
        QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8") << QByteArray("'a'$'\\342\\200\\250'");
        QTest::newRow("delete") << QByteArray("\x7f") << QByteArray("''$'\\177'");
    }
    void namesAreQuotedAsCoreutilsQuoteThem() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(QuotedName(name.toStdString())), shown);
    }

    void japaneseOnlyForJapaneseLocales_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("ja_JP.UTF-8") << "ja_JP.UTF-8" << true;
        QTest::newRow("ja") << "ja" << true;
        QTest::newRow("ja.UTF-8") << "ja.UTF-8" << true;
        QTest::newRow("ja_JP@variant") << "ja_JP@x" << true;
        QTest::newRow("ja@variant") << "ja@x" << true;
        QTest::newRow("jv_ID") << "jv_ID.UTF-8" << false;
        QTest::newRow("jam") << "jam" << false;
        QTest::newRow("en_US") << "en_US.UTF-8" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("unset") << "" << false;
    }
    void japaneseOnlyForJapaneseLocales() {
        QFETCH(QString, locale);
        QFETCH(bool, japanese);
        QTranslator translator;
        QCOMPARE(LoadTranslation(translator, locale.toStdString()), japanese);
    }

    void localeOfMessagesFollowsItsVariables() {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "ja_JP.UTF-8");
        qputenv("LANG", "en_GB.UTF-8");
        QCOMPARE(MessagesLocale(), std::string("ja_JP.UTF-8"));
        qputenv("LC_ALL", "de_DE.UTF-8");
        QCOMPARE(MessagesLocale(), std::string("de_DE.UTF-8"));
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        QCOMPARE(MessagesLocale(), std::string("en_GB.UTF-8"));
        for (int i = 0; i < 3; ++i) qputenv(names[i], saved[i]);
    }

    void errorBoxTextEndsWithAPeriod_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("letter") << QByteArray("Cannot open file /a.asm") << QByteArray("Cannot open file /a.asm.");
        QTest::newRow("Japanese") << QByteArray("ファイル /a は開けません") << QByteArray("ファイル /a は開けません.");
        QTest::newRow("slash") << QByteArray("Cannot open file /s/") << QByteArray("Cannot open file /s/.");
        QTest::newRow("period") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void errorBoxTextEndsWithAPeriod() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())), shown);
    }
};

QTEST_GUILESS_MAIN(ShellPartsTest)
#include "shell_parts_test.moc"
