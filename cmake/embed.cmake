# SPDX-FileCopyrightText: 2026 The Cratefold developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Turns INPUT into a C++ source that defines DefaultDatabaseBytes/DefaultDatabaseSize.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
# Break the initialiser into lines so compilers and editors stay comfortable.
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){32})" "\\1\n" body "${body}")
file(WRITE ${OUTPUT} "// Generated from default.lvc at build time; do not edit.\n#include <cstddef>\n\n"
  "extern const char DefaultDatabaseBytes[];\nextern const std::size_t DefaultDatabaseSize;\n"
  "const char DefaultDatabaseBytes[] = {\n${body}'\\0'};\n"
  "const std::size_t DefaultDatabaseSize = ${size};\n")
