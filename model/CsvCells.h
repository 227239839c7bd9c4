// One rule against formula injection for every CSV the tool writes (a log's
// CSV, the check result, the configuration comparison, the write journal):
// a spreadsheet takes a cell that starts with =, +, -, @, a tab or a carriage
// return as a formula, so such a cell is written with an apostrophe before
// it, which makes it text. A plain number ("-12.5", "+3", "1e-05") stays a
// number. A cell that starts with an apostrophe gets one more, so a reader
// of the tool's own files takes exactly one off and has the text back.
#pragma once

#include <string>
#include <string_view>

namespace csvcells {

// The cell's text as written (before any quoting).
std::string Guarded(std::string_view text);
// The text of a cell read back from one of the tool's own files.
std::string Unguarded(std::string_view cell);
// "-12.5", "3", "+0.25", "1e-05": an optional sign, digits with at most one
// point, an optional exponent.
bool IsPlainNumber(std::string_view text);

}  // namespace csvcells
