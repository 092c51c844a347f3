// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <array>
#include <string_view>

#include "files/textlines.h"

namespace {
// Arguments are bytes. Latin-1 maps every byte to one character and back, so a file name that is
// no valid text in the locale still reaches the file routines exactly as it was typed.
QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

// Endings in either case, as the desktop's file types match them.
bool EndsWithNoCase(std::string_view name, std::string_view upperSuffix) {
  return UpperCase(name).ends_with(upperSuffix);
}

// The options QGuiApplication and QApplication document and take out of argv themselves. They
// are no usage error here; what they mean is Qt's business.
constexpr std::array kQtOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array kQtFlags{"reverse", "widgetcount"};

TCommandLine Finish(TCommandLineAction action, std::string output, bool toStandardError,
                    int exitCode) {
  TCommandLine result;
  result.Action = action;
  result.Output = std::move(output);
  result.ToStandardError = toStandardError;
  result.ExitCode = exitCode;
  return result;
}

TCommandLine UsageError(const std::string& what) {
  return Finish(TCommandLineAction::UsageError, "cratefold: " + what + "\n\n" + UsageText(), true,
                2);
}
}  // namespace

std::string UsageText() {
  return "Usage: cratefold [OPTIONS] [FILE...]\n"
         "Push every box onto a target, and design levels of your own.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  -v, --version  show the program's name and version and exit\n"
         "\n"
         "Files:\n"
         "  FILE.lvc       open this level database instead of the built-in one\n"
         "  FILE.sok...    add every level of these collections (.sok, .xsb, .txt: one\n"
         "                 level or many; .slc) after the built-in database; the first of\n"
         "                 them is selected\n"
         "\n"
         "A level database cannot be named together with other files. A file that cannot be\n"
         "read is named in an error box, and the built-in database stays.\n"
         "\n"
         "Qt's own options (-platform, -style, -display, ...) are accepted too.\n"
         "\n"
         "Exit status: 0 when the game ends or after --help and --version, 2 for a wrong\n"
         "command line.\n";
}

std::string VersionText() { return "Cratefold " CRATEFOLD_VERSION "\n"; }

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform); our own two have one letter each, so reading
  // every single-dash word as one long option serves both.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
  parser.addOption(help);
  parser.addOption(version);
  for (const char* name : kQtOptionsWithValue)
    parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("x")));
  for (const char* name : kQtFlags) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

  QStringList list{QStringLiteral("cratefold")};
  for (const std::string& argument : arguments) list.append(FromBytes(argument));
  if (!parser.parse(list)) return UsageError(ToBytes(parser.errorText()));
  if (parser.isSet(help)) return Finish(TCommandLineAction::ShowHelp, UsageText(), false, 0);
  if (parser.isSet(version))
    return Finish(TCommandLineAction::ShowVersion, VersionText(), false, 0);

  TCommandLine result;
  for (const QString& positional : parser.positionalArguments()) {
    const std::string file = ToBytes(positional);
    if (EndsWithNoCase(file, ".LVC")) {
      if (!result.Database.empty() || !result.LevelFiles.empty())
        return UsageError("a level database (" + file + ") cannot be named with other files.");
      result.Database = file;
    } else if (EndsWithNoCase(file, ".XSB") || EndsWithNoCase(file, ".SOK") ||
               EndsWithNoCase(file, ".TXT") || EndsWithNoCase(file, ".SLC")) {
      if (!result.Database.empty())
        return UsageError("a level database (" + result.Database +
                          ") cannot be named with other files.");
      result.LevelFiles.push_back(file);
    } else {
      return UsageError("\"" + file +
                        "\" is neither a level database (.lvc) nor a collection of levels (.sok, "
                        ".xsb, .txt, .slc).");
    }
  }
  return result;
}

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseCommandLine(arguments);
}
