/*
 * Guards CSV cells against being read as formulas and undoes the guard on read-back. Guarded puts
 * one apostrophe before a cell whose first character could start a formula, or which already
 * starts with an apostrophe, unless IsPlainNumber accepts it. IsPlainNumber walks the text with a
 * single moving index that the Digits helper advances. Unguarded takes off exactly the one
 * apostrophe that Guarded added.
 */
#include "CsvCells.h"

namespace csvcells {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from at, at least one; at moves past them.
bool Digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at > start;
}

}  // namespace

bool IsPlainNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const bool whole = Digits(text, at);
  bool fraction = false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    fraction = Digits(text, at);
  }
  // A sign alone, a lone point or an empty text fails here; ".5" and "5." both pass.
  if (!whole && !fraction) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (!Digits(text, at)) return false;
  }
  // Anything left over, as in "12abc" or "1e", makes the text no number.
  return at == text.size();
}

std::string Guarded(std::string_view text) {
  if (text.empty()) return {};
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
      // "=SUM(A1)" becomes "'=SUM(A1)", while "-3" stays as it is; "'5" is no plain number, so it
      // gets a second apostrophe.
      if (!IsPlainNumber(text)) return '\'' + std::string(text);
      break;
    default:
      break;
  }
  return std::string(text);
}

std::string Unguarded(std::string_view cell) {
  // Only one apostrophe is removed, so "''x" gives back "'x", which is what Guarded was given.
  if (!cell.empty() && cell.front() == '\'') cell.remove_prefix(1);
  return std::string(cell);
}

}  // namespace csvcells
