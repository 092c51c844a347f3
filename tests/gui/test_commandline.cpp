// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: what each list of arguments means, what the program prints and returns before
// any window exists, and the files it opens at start-up, readable or not.

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "app/commandline.h"
#include "app/fmain.h"
#include "app/startupfiles.h"
#include "files/levelfiles.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "windows/fplay2d.h"

namespace {
// Latin-1 turns each character up to U+00FF into one byte of the same value, so a table row can
// carry file names that are not UTF-8: "caf\xE9" becomes the four bytes 63 61 66 E9. Text in the
// rows has to stay within that range.
std::vector<std::string> Bytes(const QStringList& list) {
  std::vector<std::string> bytes;
  for (const QString& item : list) bytes.push_back(item.toLatin1().toStdString());
  return bytes;
}

// Reads through FRMPlay without a null check, so it may be called only while the Play window
// exists.
QString InfoLine() { return FRMPlay->findChild<QLabel*>(QStringLiteral("LBLInfos"))->text(); }

// Converts the path with encodeName, as the start-up test does for the paths it opens, so that
// both sides name the same file.
void Write(const QString& path, const char* text) {
  WriteBytes(QFile::encodeName(path).toStdString(), text);
}

// Records whether the frame was on the screen when each error box came up.
class TWatchingPlatform : public TFakePlatform {
 public:
  // One entry for each error box, in the order they came up.
  std::vector<bool> FrameVisible;
  void ShowError(const std::string& text) override {
    // The null test comes first because a box may be asked for while there is no frame; that
    // counts as not visible. The state is noted before the base class handles the message.
    FrameVisible.push_back(FRMMain && FRMMain->isVisible());
    TFakePlatform::ShowError(text);
  }
};

// The compiler joins the adjacent literals, so CRATEFOLD_VERSION must itself be a string literal.
// The line break belongs to the expected output.
const QString kVersionLine = QStringLiteral("Cratefold " CRATEFOLD_VERSION "\n");
}  // namespace

// Tests the command line at three depths: ParseCommandLine called directly, the built program run
// as a separate process, and OpenStartupFiles working on real windows. Qt Test runs each test once
// for every row of the _data slot of the same name, and QFETCH reads the columns by name.
class TCommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void Parses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("toStandardError");
    QTest::addColumn<QString>("says");  // text the output holds; empty: nothing is printed
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("levelFiles");

    // The table holds the actions as plain int, and Parses casts the parsed action the same way
    // before comparing.
    const int start = static_cast<int>(TCommandLineAction::Start);
    const int help = static_cast<int>(TCommandLineAction::ShowHelp);
    const int version = static_cast<int>(TCommandLineAction::ShowVersion);
    const int wrong = static_cast<int>(TCommandLineAction::UsageError);
    const QString usage = QStringLiteral("Usage: cratefold [OPTIONS] [FILE...]");
    // The typed parameters let a row write {} for an empty string or list. The values must be
    // streamed in the order of the addColumn calls and with exactly their types.
    auto row = [](const char* name, QStringList arguments, int action, int exitCode,
                  bool toStandardError, QString says, QString database, QStringList levels) {
      QTest::newRow(name) << arguments << action << exitCode << toStandardError << says << database
                          << levels;
    };
    row("nothing", {}, start, 0, false, {}, {}, {});
    row("-h", {"-h"}, help, 0, false, usage, {}, {});
    row("--help", {"--help"}, help, 0, false, usage, {}, {});
    // Two databases alone are an error with exit code 2, as a row below shows; with --help among
    // the arguments the answer is the help text and 0.
    row("help before anything wrong with the files", {"a.lvc", "b.lvc", "--help"}, help, 0, false,
        usage, {}, {});
    row("-v", {"-v"}, version, 0, false, kVersionLine, {}, {});
    row("--version", {"--version"}, version, 0, false, kVersionLine, {}, {});
    row("unknown long option", {"--frobnicate"}, wrong, 2, true, "Unknown option 'frobnicate'", {},
        {});
    row("unknown short option beside a file", {"-x", "a.lvc"}, wrong, 2, true, "Unknown option 'x'",
        {}, {});
    // An unknown option outweighs --help even when it comes later: exit code 2, on standard error.
    row("unknown option beside --help", {"--help", "--frobnicate"}, wrong, 2, true, usage, {}, {});
    row("value given to a flag", {"--version=2"}, wrong, 2, true, "Unexpected value", {}, {});
    row("one database", {"levels.lvc"}, start, 0, false, {}, "levels.lvc", {});
    // The ending is matched whatever its case, but the path is handed on as typed.
    row("ending in capitals", {"/tmp/MINE.LVC"}, start, 0, false, {}, "/tmp/MINE.LVC", {});
    // The order is that of the arguments, not of the alphabet: the first file given is the one
    // selected after start-up.
    row("levels in their order", {"b.xsb", "a.XSB"}, start, 0, false, {}, {}, {"b.xsb", "a.XSB"});
    row("two databases", {"a.lvc", "b.lvc"}, wrong, 2, true, "b.lvc", {}, {});
    // A database and level files exclude each other in either order, and the message names the
    // database both times.
    row("database then a level", {"a.lvc", "b.xsb"}, wrong, 2, true, "a.lvc", {}, {});
    row("level then a database", {"b.xsb", "a.lvc"}, wrong, 2, true, "a.lvc", {}, {});
    row("neither kind", {"notes.md"}, wrong, 2, true, "notes.md", {}, {});
    row("collections of every kind", {"m.sok", "n.txt", "o.SLC", "p.xsb"}, start, 0, false, {}, {},
        {"m.sok", "n.txt", "o.SLC", "p.xsb"});
    // After "--" a leading dash no longer marks an option, so "-odd.lvc" is a database.
    row("a name like an option after --", {"--", "-odd.lvc"}, start, 0, false, {}, "-odd.lvc", {});
    // "offscreen" is the value of -platform and must not be taken for a file. "-style=fusion"
    // carries its value with it and --reverse takes none, so a.xsb is still a level file.
    row("Qt's options are left to Qt",
        {"-platform", "offscreen", "-style=fusion", "--reverse", "a.xsb"}, start, 0, false, {}, {},
        {"a.xsb"});
    row("Qt option without its value", {"-platform"}, wrong, 2, true, "Missing value", {}, {});
    // Not valid UTF-8: the bytes must reach the file routines unchanged.
    row("file name bytes kept", {QString::fromLatin1("caf\xE9\xFF.lvc")}, start, 0, false, {},
        QString::fromLatin1("caf\xE9\xFF.lvc"), {});
  }

  void Parses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, exitCode);
    QFETCH(bool, toStandardError);
    QFETCH(QString, says);
    QFETCH(QString, database);
    QFETCH(QStringList, levelFiles);
    const TCommandLine result = ParseCommandLine(Bytes(arguments));
    QCOMPARE(static_cast<int>(result.Action), action);
    QCOMPARE(result.ExitCode, exitCode);
    QCOMPARE(result.ToStandardError, toStandardError);
    // Latin-1 gives every byte a character of its own, so nothing in the output is lost before the
    // comparison.
    const QString output = QString::fromLatin1(QByteArray::fromStdString(result.Output));
    // Any string contains the empty string, so the check after this one would pass whatever was
    // printed; silence needs its own test.
    if (says.isEmpty()) QVERIFY2(output.isEmpty(), qPrintable(output));
    QVERIFY2(output.contains(says), qPrintable(output));
    // A wrong command line always shows how to write a right one.
    if (action == static_cast<int>(TCommandLineAction::UsageError))
      QVERIFY(output.contains(QStringLiteral("Usage: cratefold")));
    QCOMPARE(QString::fromLatin1(QByteArray::fromStdString(result.Database)), database);
    std::vector<std::string> expectedLevels = Bytes(levelFiles);
    QCOMPARE(result.LevelFiles, expectedLevels);
  }

  // The program itself, started with no usable display: had it made its QApplication, Qt would
  // have stopped it for want of the platform plugin, so a clean answer means no window was made.
  void AnswersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");  // text it holds; empty: nothing
    QTest::addColumn<QString>("standardError");   // text it holds; empty: nothing
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Usage: cratefold [OPTIONS] [FILE...]") << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << kVersionLine << QString();
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2 << QString()
        << QStringLiteral("Unknown option 'frobnicate'.\n\nUsage: cratefold [OPTIONS] [FILE...]");
    QTest::newRow("two databases")
        << QStringList{"a.lvc", "b.lvc"} << 2 << QString() << QStringLiteral("Usage: cratefold");
  }

  void AnswersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);
    QProcess program;
    // The rest of the environment is kept, as the program may need it to start; only the display
    // settings change.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces a platform the test run may have set for itself, such as offscreen, which the
    // program would otherwise inherit.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CRATEFOLD_PROGRAM), arguments);
    // Also false when the program could not be started or is still running after 30 seconds.
    QVERIFY(program.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash. Qt aborts when it finds no
    // platform plugin, and that would show up here.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    if (standardOutput.isEmpty()) QVERIFY2(out.isEmpty(), qPrintable(out));
    if (standardError.isEmpty()) QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY2(out.contains(standardOutput), qPrintable(out));
    QVERIFY2(err.contains(standardError), qPrintable(err));
  }

  // Start-up as main() runs it: the windows, the files of the command line, then the frame shown.
  void OpensFilesAtStartUp_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("keepsBuiltIn");  // the built-in database, byte for byte
    // %1: the number of built-in levels, %2 and %3 the two after them
    QTest::addColumn<QString>("infoLine");
    QTest::addColumn<QString>("errorNames");  // the file the one error box names; empty: none
    QTest::newRow("nothing") << QStringList{} << true << QStringLiteral("Level: 1/%1") << QString();
    // A database replaces the built-in levels, hence 1/2 and no placeholder.
    QTest::newRow("database") << QStringList{"two.lvc"} << false
                              << QStringLiteral("Level: 1/2 - Title: FIRST - Author: ANN")
                              << QString();
    // Level files are added after the built-in levels: with 50 of those, the line begins "Level:
    // 51/52".
    QTest::newRow("levels, the first selected")
        << QStringList{"a.xsb", "b.xsb"} << false << QStringLiteral("Level: %2/%3 - Title: ALPHA")
        << QString();
    QTest::newRow("missing database")
        << QStringList{"missing.lvc"} << true << QStringLiteral("Level: 1/%1")
        << QStringLiteral("missing.lvc");
    // The name has the right ending, but a folder cannot be read as a database.
    QTest::newRow("folder as database")
        << QStringList{"folder.lvc"} << true << QStringLiteral("Level: 1/%1")
        << QStringLiteral("folder.lvc");
    // Every level of a collection comes after the built-in ones, its first selected.
    QTest::newRow("a collection of three")
        << QStringList{"three.sok"} << false << QStringLiteral("Level: %2/%4 - Title: ONE")
        << QString();
    // a.xsb is readable and comes first, yet it is not kept either: the files are added all
    // together or not at all.
    QTest::newRow("a file without levels")
        << QStringList{"a.xsb", "notes.txt"} << true << QStringLiteral("Level: 1/%1")
        << QStringLiteral("notes.txt");
    // The first level could be read; it is not kept without the second.
    QTest::newRow("second level missing")
        << QStringList{"a.xsb", "missing.xsb", "b.xsb"} << true << QStringLiteral("Level: 1/%1")
        << QStringLiteral("missing.xsb");
  }

  void OpensFilesAtStartUp() {
    QFETCH(QStringList, files);
    QFETCH(bool, keepsBuiltIn);
    QFETCH(QString, infoLine);
    QFETCH(QString, errorNames);
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("two.lvc")),
          "[LEVEL]\r\n#####\r\n#@$.#\r\n#####\r\nTitle=FIRST\r\nAuthor=ANN\r\n[/LEVEL]\r\n"
          "[LEVEL]\r\n####\r\n#@*#\r\n####\r\nTitle=SECOND\r\n[/LEVEL]\r\n");
    Write(dir.filePath(QStringLiteral("a.xsb")), "#####\n#@$.#\n#####\nTitle: ALPHA\n");
    Write(dir.filePath(QStringLiteral("b.xsb")), "####\n#@*#\n####\nTitle: BETA\n");
    // Three ways to write a level: two plain boards, each with its title in a comment line above,
    // and one run-length encoded. There "3#|#+#|#$#|3#" stands for the rows ###, #+#, #$# and ###.
    Write(dir.filePath(QStringLiteral("three.sok")),
          "Collection: Trio\n\n; ONE\n\n#####\n#@$.#\n#####\n\n; TWO\n\n####\n#@*#\n####\n\n"
          "3#|#+#|#$#|3#\nTitle: THREE\n");
    Write(dir.filePath(QStringLiteral("notes.txt")), "Levels to try:\nnone yet.\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.lvc")));
    std::string database;
    std::vector<std::string> levelFiles;
    // Stands in for ParseCommandLine, which has tests of its own. A row may name one .lvc file at
    // most, since a second would overwrite the first.
    for (const QString& file : files) {
      const std::string path = QFile::encodeName(dir.filePath(file)).toStdString();
      if (file.endsWith(QStringLiteral(".lvc")))
        database = path;
      else
        levelFiles.push_back(path);
    }

    TWatchingPlatform desktop;
    CreateStartupWindows();
    SetPlatform(&desktop);
    // Taken before any file is opened, so the expectations follow whatever levels are built in and
    // no count is written into the table.
    const std::string builtIn = DatabaseText();
    const int32_t builtInCount = LevelCount;
    OpenStartupFiles(database, levelFiles);
    // Nothing is shown before the frame is.
    QVERIFY(desktop.Errors.empty());
    // An expected error box has to come up between here and the end of Settle, once the frame is
    // visible.
    FRMMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(FRMMain));
    Settle();

    if (keepsBuiltIn) {
      QVERIFY(DatabaseText() == builtIn);
      QCOMPARE(LevelCount, builtInCount);
      // CurrentLevel counts from 0 while the info line counts from 1, so this is "Level: 1/...".
      QCOMPARE(CurrentLevel, 0);
    } else {
      QVERIFY(DatabaseText() != builtIn);
    }
    // Replaced by name because arg() fills the lowest marker present: in "Level: %2/%4" it would
    // put the first number into %2. With 50 built-in levels this gives "Level: 51/53".
    infoLine.replace(QStringLiteral("%1"), QString::number(builtInCount))
        .replace(QStringLiteral("%2"), QString::number(builtInCount + 1))
        .replace(QStringLiteral("%3"), QString::number(builtInCount + 2))
        .replace(QStringLiteral("%4"), QString::number(builtInCount + 3));
    QVERIFY2(InfoLine().startsWith(infoLine), qPrintable(InfoLine()));
    if (errorNames.isEmpty()) {
      QVERIFY(desktop.Errors.empty());
    } else {
      // The count is checked first, as the next check reads Errors[0].
      QCOMPARE(desktop.Errors.size(), std::size_t{1});
      QVERIFY2(QString::fromStdString(desktop.Errors[0]).contains(dir.filePath(errorNames)),
               desktop.Errors[0].c_str());
      // Compares the whole list, so it demands exactly one box and the frame on the screen at that
      // moment.
      QCOMPARE(desktop.FrameVisible, std::vector<bool>{true});
    }
    QVERIFY(desktop.DialogsShown.empty());

    // The next row calls CreateStartupWindows again, so this row's windows have to be gone by
    // then.
    delete FRMMain;
    FlushDeletes();
    // `desktop` is a local variable, so the platform pointer is cleared before it goes out of
    // scope.
    SetPlatform(nullptr);
  }
};

// Makes the QApplication that the start-up windows need, which is why answers given without one
// are tested in a separate process.
QTEST_MAIN(TCommandLineTest)
#include "test_commandline.moc"
