// The Linux program's parts below its window: the names of a drop as Qt
// brings them, and its messages in both languages. Where it finds the
// assembler is the core's to test; the parsers of outside input have their
// own tests.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>
#include <QTranslator>
#include <new>
#include <stdexcept>

#include "bounded_end.h"
#include "dropped_names.h"
#include "error_report.h"
#include "exceptions.h"
#include "form_description.h"
#include "message_text.h"
#include "messages.h"
#include "messages_language.h"

// Checks conversions that need no window: dropped URLs to file names, exceptions to messages,
// locale names to languages, and messages to the text of an error box. A slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once for each row, which QFETCH reads.
// The translated tests share an order: install the translator, make the text, remove the
// translator, compare. Texts must be made between the install and the removal, since the installed
// translator is state of the whole program. One test forks, because what it checks ends the
// process.
Q_DECLARE_METATYPE(std::string)

class ShellPartsTest : public QObject {
    Q_OBJECT

private slots:
    // What Qt and KDE file managers drop: QUrl::fromLocalFile(name).toEncoded(),
    // through QMimeData as a drop brings it, for random names; each comes
    // back as itself.
    void qtUrlsComeBackAsTheirNames() {
        // The fixed seed gives the same names on every run, so a failure can be repeated.
        QRandomGenerator random(20261217);
        // Characters special to a shell or a URL, then some beyond ASCII. The last one lies above
        // U+FFFF and takes two places in the QString, a high and a low surrogate.
        const QString pool = QStringLiteral(" '\"\\$`!&()*;<>=[]^|?{}#~:%@+,-._/\u00e9\u66f2\u00a0\u2028\U0001F3B5");
        int compared = 0;
        for (int batch = 0; batch < 200; ++batch) {
            QList<QUrl> urls;
            std::vector<QByteArray> names;
            for (int i = 0; i < 50; ++i) {
                QString name = QStringLiteral("/");
                // From 0 to 11 picks. With none the name is "/" alone, and a skipped pick makes it
                // shorter.
                const int length = static_cast<int>(random.bounded(12));
                for (int j = 0; j < length; ++j) {
                    // Picks 0 to 25 are the letters a to z; from 26 on they index the pool, so 26
                    // is its first character, the space.
                    const int pick = static_cast<int>(random.bounded(pool.size() + 26));
                    // A name never starts "//": Qt reads that as a host.
                    if (pick >= 26 && pool[pick - 26] == u'/' && name.size() == 1) continue;
                    if (pick < 26) {
                        name += QChar(u'a' + pick);
                    } else if (pool[pick - 26].isHighSurrogate()) {
                        // Both halves are added together, since one alone is not a character and
                        // could not be encoded. A pick that hits the low half adds nothing.
                        name += pool.mid(pick - 26, 2);
                    } else if (!pool[pick - 26].isLowSurrogate()) {
                        name += pool[pick - 26];
                    }
                }
                urls.push_back(QUrl::fromLocalFile(name));
                // The expected name is in the bytes the file system would be given, not in UTF-16.
                names.push_back(QFile::encodeName(name));
            }
            QMimeData data;
            data.setUrls(urls);
            const std::vector<ExactName> got = DroppedNames(data);
            // Must come before the loop, which indexes `got` by the size of `names`.
            QCOMPARE(got.size(), names.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                // On failure the encoded URL is printed, which shows the odd characters readably.
                QVERIFY2(got[i].exact, urls[static_cast<qsizetype>(i)].toEncoded().constData());
                QCOMPARE(QByteArray::fromStdString(got[i].path), names[i]);
                ++compared;
            }
        }
        // 200 batches of 50 names: 10000 when all pass.
        qInfo("compared %d names through Qt's URLs", compared);
    }

    void messages_data() {
        // An index into the array of kinds in messages(); 7 lies past its end and stands for an
        // exception made from plain text. A new kind needs its row and its array entry at the same
        // number.
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("japanese");
        const auto row = [](const char* name, int which, const char* english, const char* japanese) {
            QTest::newRow(name) << which << QByteArray(english) << QByteArray(japanese);
        };
        // The name is not UTF-8: its byte is written as an escape, quoted.
        row("open", 0, "Cannot open file '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' は開けません");
        // Octal 377 is the byte 0xff: 3*64 + 7*8 + 7 = 255. A shell reads the three quoted pieces
        // as one word, so the name can be pasted into a command. The doubled backslash is C++
        // only; the message has one.
        row("create", 1, "Cannot create file '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' を作成できません");
        row("run", 2, "Cannot run '/s/'$'\\377''.asm'", "ファイル '/s/'$'\\377''.asm' を実行できません");
        row("NUL bytes", 3, "Cannot read the file '/s/'$'\\377''.asm': it contains NUL bytes",
            "ファイル '/s/'$'\\377''.asm' には NUL バイトが含まれています");
        row("read", 4, "Error reading from the file '/s/'$'\\377''.asm'",
            "ファイル '/s/'$'\\377''.asm' の読み込みエラー");
        row("write", 5, "Error writing to the file '/s/'$'\\377''.asm'",
            "ファイル '/s/'$'\\377''.asm' への書き込みエラー");
        row("not text", 6, "Cannot build the file '/s/'$'\\377''.asm': it is not text, so it is no song source",
            "ファイル '/s/'$'\\377''.asm' はテキストではないため、曲のソースではありません");
        // A text without a kind has no translation and is the same in both languages.
        row("other text", 7, "List index out of bounds (3)", "List index out of bounds (3)");
    }
    void messages() {
        QFETCH(int, which);
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, japanese);
        // The order must match the numbers in the table. In the path below, the hex escape ends at
        // the dot because a dot is no hex digit; a letter from a to f there would be read as part
        // of it.
        const MessageKind kinds[] = {MessageKind::FileOpen, MessageKind::FileCreate, MessageKind::Exec,
                                     MessageKind::NulByte,  MessageKind::Read,       MessageKind::Write,
                                     MessageKind::NotText};
        // The path is a name that is not UTF-8.
        const Exception error =
            which < 7 ? Exception(kinds[which], "/s/\xff.asm") : Exception(std::string("List index out of bounds (3)"));
        // Compared before the translator is installed, since English is the text built in. The
        // same exception object then gives the Japanese, so the language is chosen when the text
        // is made, not when the error is thrown.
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
        const EExecError error("/s/%2\xff", std::make_error_code(std::errc::permission_denied));
        // Filling the name in first and the reason afterwards would replace the "%2" inside the
        // name as well, giving "/s/Permission denied".
        QCOMPARE(QByteArray::fromStdString(MessageText(error)),
                 QByteArray("Cannot run '/s/%2'$'\\377': Permission denied"));
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QByteArray translated = QByteArray::fromStdString(MessageText(error));
        QCoreApplication::removeTranslator(&translator);
        // Only the sentence is translated. The reason comes from the error code and stays as it
        // was.
        QCOMPARE(translated, QByteArray("ファイル '/s/%2'$'\\377' を実行できません: Permission denied"));
    }

    void caughtErrorsAreNeverEmpty_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("japanese");
        QTest::newRow("out of memory") << 0 << QByteArray("memory exhausted") << QByteArray("メモリを使い果たしました");
        // An exception from elsewhere keeps its own words, in either language.
        QTest::newRow("foreign exception") << 1 << QByteArray("disk on fire") << QByteArray("disk on fire");
        // An exception with an empty text and a thrown value that is no exception at all both get
        // the same general message, so the user has something to read.
        QTest::newRow("empty message") << 2 << QByteArray("unexpected error") << QByteArray("予期しないエラー");
        QTest::newRow("no exception class") << 3 << QByteArray("unexpected error") << QByteArray("予期しないエラー");
        QTest::newRow("ours, with its reason")
            << 4 << QByteArray("Error writing to the file a.asm: No space left on device")
            << QByteArray("ファイル a.asm への書き込みエラー: No space left on device");
    }
    void caughtErrorsAreNeverEmpty() {
        QFETCH(int, which);
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, japanese);
        // CaughtErrorText takes no argument: it looks at the exception being handled, so it has to
        // be called inside the catch block. The lambda throws anew on each call, once for each
        // language.
        const auto caught = [which] {
            try {
                switch (which) {
                    case 0:
                        throw std::bad_alloc();
                    case 1:
                        throw std::runtime_error("disk on fire");
                    case 2:
                        throw Exception(std::string());
                    case 3:
                        // An int has no what(); only catch (...) receives it.
                        throw 42;
                    default:
                        throw EWriteError(MessageKind::Write, "a.asm",
                                          std::make_error_code(std::errc::no_space_on_device));
                }
            } catch (...) {
                return QByteArray::fromStdString(CaughtErrorText());
            }
        };
        QCOMPARE(caught(), english);
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QByteArray translated = caught();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, japanese);
    }

    // A teardown that hangs (as Qt's Wayland client can) still ends the
    // program, with its status; one that does not is left alone.
    void endIsBoundedInTime() {
        // The time limit ends the whole process, so it is tried in a child and the test reads the
        // exit status.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            {
                // One second, then status 7. The object must live through the wait, hence the
                // inner block.
                const BoundedEnd end(std::chrono::seconds(1), 7);
                pause();  // a teardown that never ends
            }
            // Reached only if the wait ends by itself; status 0 then differs from the 7 expected.
            // _exit, unlike a return, keeps the child from running the remaining tests and from
            // flushing output buffers copied from the parent.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status to read, so this is checked first.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 7);
        // Gone before its limit, it returns at once (waiting the hour would
        // end the test by its time-out) and ends nothing.
        { const BoundedEnd quick(std::chrono::hours(1), 7); }
    }

    // A window that cannot be made says so, never with an empty text.
    void windowFailuresAreMessages() {
        // The detail is quoted within the message like a file name, while the plain word
        // MainWindow below stands without quotes.
        const FormDescriptionError broken("line 2: unterminated string");
        const Exception noWindow(MessageKind::WindowCreate, "MainWindow");
        QCOMPARE(QByteArray::fromStdString(MessageText(broken)),
                 QByteArray("Cannot read the window description ('line 2: unterminated string')"));
        QCOMPARE(QByteArray::fromStdString(MessageText(noWindow)), QByteArray("Cannot create the window MainWindow"));
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QByteArray brokenJapanese = QByteArray::fromStdString(MessageText(broken));
        const QByteArray noWindowJapanese = QByteArray::fromStdString(MessageText(noWindow));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(brokenJapanese, QByteArray("フォーム記述を読み込めません ('line 2: unterminated string')"));
        QCOMPARE(noWindowJapanese, QByteArray("ウィンドウ MainWindow を作成できません"));
    }

    void windowTextsInJapanese() {
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // The lookup needs the context and the exact English text, with its ampersand and the
        // single ellipsis character. If nothing matches, translate returns the English, and the
        // comparison fails.
        const QString open = QCoreApplication::translate("MainWindow", "&Open Songs…");
        const QString none = QCoreApplication::translate("MainWindow", "The drop brought no file.");
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(open, QStringLiteral("曲を開く(&O)…"));
        QCOMPARE(none, QStringLiteral("ドロップにファイルがありません。"));
    }

    // A locale's name gives its language; the program has a catalogue for
    // Japanese, French, German and Spanish, and English needs none.
    void catalogueOfALocalesLanguage_data() {
        // Qt Test stores a plain string literal in a row as a QString, so these columns must be
        // QString.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("catalogue");
        QTest::newRow("ja_JP.UTF-8") << "ja_JP.UTF-8"
                                     << "ja" << true;
        QTest::newRow("ja") << "ja"
                            << "ja" << true;
        QTest::newRow("ja.UTF-8") << "ja.UTF-8"
                                  << "ja" << true;
        // The part after "@" is dropped even where no encoding comes before it.
        QTest::newRow("ja_JP@variant") << "ja_JP@x"
                                       << "ja" << true;
        QTest::newRow("ja@variant") << "ja@x"
                                    << "ja" << true;
        QTest::newRow("fr_FR.UTF-8") << "fr_FR.UTF-8"
                                     << "fr" << true;
        QTest::newRow("fr_CA") << "fr_CA"
                               << "fr" << true;
        // The encoding does not affect the choice of catalogue.
        QTest::newRow("de_DE.ISO-8859-1") << "de_DE.ISO-8859-1"
                                          << "de" << true;
        QTest::newRow("de_AT@euro") << "de_AT@euro"
                                    << "de" << true;
        QTest::newRow("es_ES.UTF-8") << "es_ES.UTF-8"
                                     << "es" << true;
        QTest::newRow("es_MX") << "es_MX.UTF-8"
                               << "es" << true;
        QTest::newRow("jv_ID") << "jv_ID.UTF-8"
                               << "jv" << false;
        // Starts with "ja" but is another language: the whole code before "_", "." or "@" must
        // match, not its first two letters.
        QTest::newRow("jam") << "jam"
                             << "jam" << false;
        QTest::newRow("it_IT") << "it_IT.UTF-8"
                               << "it" << false;
        // False is no failure here: the built-in texts are English already.
        QTest::newRow("en_US") << "en_US.UTF-8"
                               << "en" << false;
        // C and POSIX name no language, with or without an encoding, and give an empty one, as
        // does an unset locale.
        QTest::newRow("C") << "C"
                           << "" << false;
        QTest::newRow("C.UTF-8") << "C.UTF-8"
                                 << "" << false;
        QTest::newRow("POSIX") << "POSIX"
                               << "" << false;
        QTest::newRow("unset") << ""
                               << "" << false;
    }
    void catalogueOfALocalesLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(bool, catalogue);
        QCOMPARE(QString::fromStdString(LanguageOf(locale.toStdString())), language);
        QTranslator translator;
        // Loaded but not installed, so there is nothing to remove afterwards.
        QCOMPARE(LoadTranslation(translator, locale.toStdString()), catalogue);
    }

    void errorBoxTextEndsWithAPeriod_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("letter") << QByteArray("Cannot open file /a.asm") << QByteArray("Cannot open file /a.asm.");
        // Japanese text gets the same ASCII period, not the Japanese full stop.
        QTest::newRow("Japanese") << QByteArray("ファイル /a は開けません") << QByteArray("ファイル /a は開けません.");
        QTest::newRow("slash") << QByteArray("Cannot open file /s/") << QByteArray("Cannot open file /s/.");
        // A period already there is not doubled.
        QTest::newRow("period") << QByteArray("Done.") << QByteArray("Done.");
        // A closing parenthesis ends the text as it is, with no period added.
        QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
        // An empty message stays empty and does not become a lone period.
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void errorBoxTextEndsWithAPeriod() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())), shown);
    }
};

// Creates only a QCoreApplication, so these tests run without a display. A test added here must
// not make widgets.
QTEST_GUILESS_MAIN(ShellPartsTest)
#include "shell_parts_test.moc"
