/*
 * Keeps one card per car for an ECU, each in its own folder under the history folder, named by the
 * ECU folder name, "_" and the card's key. Add, update and choose first normalise and check the
 * card, then write it beside its final name and rename it into place. The operations that work on
 * an existing card find its folder by scanning the history folder with ListCards and FindCard.
 * Deleting renames the card file and journals the event. Merging and assigning move snapshots and
 * journal lines between folders, then append a journal line.
 */
#include "VehicleCard.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "FileReplace.h"
#include "FileTexts.h"
#include "History.h"
#include "RegularFiles.h"
#include "WriteJournal.h"

namespace fs = std::filesystem;

namespace vehicle {
namespace {

// A folder without this file is not listed by ListCards, so renaming it is all that deleting a
// card needs.
constexpr const char* kCardFile = "vehicle.txt";
constexpr const char* kDeletedCardFile = "vehicle-deleted.txt";
constexpr std::size_t kVinLength = 17;

// ASCII-only tests that do not depend on the locale; IsDigit is also the predicate of the odometer
// check.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// Only spaces and tabs are stripped, at both ends; all-blank text becomes empty, e.g. "  AB 12\t"
// gives "AB 12".
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// Only ASCII a..z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A field pointer lets formatting, parsing, the length and control checks and merging walk one
// list; the order of kFields is the order of a card file's lines.
struct NamedField {
  const char* name;
  std::string Card::*field;
};
constexpr NamedField kFields[] = {
    {"plate", &Card::plate}, {"vin", &Card::vin},           {"make", &Card::make},
    {"model", &Card::model}, {"owner", &Card::owner},       {"odometer", &Card::odometer},
    {"notes", &Card::notes}, {"chosen", &Card::chosen},
};

// Keeps each field on one line: a backslash is doubled, a line feed becomes "\n" and carriage
// returns are dropped, so "a\b" CR LF "c" is written as "a\\b\nc".
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      continue;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Reverses Escaped: a backslash followed by n gives a line feed, followed by anything else gives
// that character; a lone backslash at the end is kept as it is.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out.push_back(text[i] == 'n' ? '\n' : text[i]);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Reading one byte beyond the limit tells a file of exactly 16 KiB, which is taken, from a larger
// one, which is refused; a read failure also gives nullopt.
std::optional<Card> ReadCardFile(const fs::path& file) {
  // A card is a few short fields and its notes: a file far larger is no
  // card, and is never read whole.
  constexpr std::size_t kMaxCardBytes = 16 * 1024;
  std::string text;
  if (!regularfile::ReadStart(file, kMaxCardBytes + 1, &text, nullptr) ||
      text.size() > kMaxCardBytes)
    return std::nullopt;
  return ParseCard(text);
}

// Empty on success, otherwise the reason; any ".new" file left over from an earlier try is
// truncated and rewritten.
std::string WriteCardFile(const fs::path& folder, const Card& card) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  // Written aside and renamed, so a full disk never leaves half a card.
  const fs::path file = folder / kCardFile;
  const fs::path fresh = folder / (std::string(kCardFile) + ".new");
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << FormatCard(card);
    out.flush();
    if (!out) return "cannot write " + fresh.string();
  }
  if (!platform::RenameOver(fresh, file, error))
    return "cannot write " + file.string() + ": " + error.message();
  return {};
}

// One line at the end of a folder's journal (the header first in a new one).
std::string AppendToJournal(const fs::path& folder, const JournalLine& line) {
  // The same name MoveHistory merges, so card events and snapshot history share one journal per
  // folder.
  const fs::path file = folder / "journal.csv";
  std::error_code error;
  fs::create_directories(folder, error);
  // A missing or empty journal gets the header first, so the header always starts a journal
  // written here.
  const bool fresh = !fs::exists(file, error) || fs::file_size(file, error) == 0;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (fresh) out << kJournalHeader << '\n';
  out << FormatJournalLine(line) << '\n';
  out.flush();
  // Empty on success, like the other helpers that return a reason.
  return out ? std::string() : "cannot write the journal " + file.string();
}

// Only time, event and note are filled in; the other journal fields keep their defaults.
JournalLine CardEvent(std::string_view event, std::string_view note,
                      std::chrono::system_clock::time_point time) {
  JournalLine line;
  line.time = JournalTime(time);
  line.event = event;
  line.note = note;
  return line;
}

// A snapshot name not yet taken in folder: the name itself, or the same
// time with "_N" as a second snapshot of one second gets.
fs::path FreeName(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::path target = folder / name;
  const std::string stem = fs::path(name).stem().string();
  const std::string extension = fs::path(name).extension().string();
  // The stem is cut to its first 17 characters, the length of "YYYY-MM-DD_HHMMSS", so a taken
  // "…_2.dmr" is tried again as "…_2", then "…_3", rather than growing into "…_2_2".
  const std::string base = stem.substr(0, std::min<std::size_t>(stem.size(), 17));
  // A failed existence check counts as free and ends the search.
  for (int n = 2; fs::exists(target, error); ++n)
    target = folder / (base + '_' + std::to_string(n) + extension);
  return target;
}

// Moves every snapshot and the journal lines of from into to: snapshots keep
// their names unless taken, the two journals become one in time order.
std::string MoveHistory(const fs::path& from, const fs::path& to) {
  // Empty on success; snapshots already moved stay moved when a later step fails.
  std::error_code error;
  fs::create_directories(to, error);
  if (error) return "cannot create " + to.string() + ": " + error.message();
  std::vector<fs::path> files;
  // The names are collected first and moved afterwards, so the folder is not changed while it is
  // being iterated.
  for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // The card files and the journal stay in from; only .dmr snapshots move, and any other file is
    // left where it was.
    if (name == "journal.csv" || name == kCardFile || name == kDeletedCardFile) continue;
    if (file.extension() != ".dmr") continue;
    fs::rename(file, FreeName(to, name), error);
    if (error) return "cannot move " + file.string() + ": " + error.message();
  }
  const fs::path fromJournal = from / "journal.csv";
  // Without a journal to move, the work ends after the snapshots.
  if (!fs::exists(fromJournal, error)) return {};
  const fs::path toJournal = to / "journal.csv";
  JournalReading moving = ReadJournal(fromJournal);
  JournalReading staying = ReadJournal(toJournal);
  // Lines that are not journal lines are kept too, at the end, as they were.
  std::vector<std::string> odd;
  {
    // Unparsable, non-blank, non-header lines are kept, those of from first and then those of to,
    // after all the sorted lines.
    std::ifstream in(fromJournal, std::ios::binary);
    std::string text;
    while (std::getline(in, text))
      if (!text.empty() && text != kJournalHeader && !ParseJournalLine(text)) odd.push_back(text);
  }
  {
    std::ifstream in(toJournal, std::ios::binary);
    std::string text;
    while (std::getline(in, text))
      if (!text.empty() && text != kJournalHeader && !ParseJournalLine(text)) odd.push_back(text);
  }
  // The target's lines come first, so on equal times stable_sort keeps them ahead of the moved
  // ones.
  std::vector<JournalLine> lines = std::move(staying.lines);
  lines.insert(lines.end(), moving.lines.begin(), moving.lines.end());
  std::stable_sort(lines.begin(), lines.end(),
                   [](const JournalLine& a, const JournalLine& b) { return a.time < b.time; });
  const fs::path fresh = to / "journal.csv.new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << kJournalHeader << '\n';
    for (const JournalLine& line : lines) out << FormatJournalLine(line) << '\n';
    for (const std::string& text : odd) out << text << '\n';
    out.flush();
    if (!out) return "cannot write " + fresh.string();
  }
  // The source journal is removed only after the merged one has replaced the target's, so a
  // failure never loses its lines.
  if (!platform::RenameOver(fresh, toJournal, error))
    return "cannot write " + toJournal.string() + ": " + error.message();
  fs::remove(fromJournal, error);
  return {};
}

// A folder that still holds anything, or cannot be examined, stays.
void RemoveIfEmpty(const fs::path& folder) {
  std::error_code error;
  if (fs::is_empty(folder, error) && !error) fs::remove(folder, error);
}

// Only the error is set here; successes are built as {true, {}, folder}.
Outcome Failed(std::string why) {
  Outcome outcome;
  outcome.error = std::move(why);
  return outcome;
}

// The message shown for a failed check; kFine and any other value give an empty string.
std::string CheckText(CardCheck check, const Card& card) {
  switch (check) {
    case CardCheck::kControlCharacter:
      return "the " + ControlCharacterField(card) + " field" +
             " holds a control character (such as ESC or BEL): a card's texts take none";
    case CardCheck::kNoPlateOrVin:
      return "a card needs a plate or a VIN";
    case CardCheck::kVinLength:
      return "a VIN has 17 characters";
    case CardCheck::kVinForbiddenLetter:
      return "a VIN never has the letters I, O or Q";
    case CardCheck::kVinBadCharacter:
      return "a VIN has only digits and capital letters";
    case CardCheck::kBadPlate:
      return "a plate has only letters, digits, spaces and dashes";
    case CardCheck::kBadOdometer:
      return "the odometer is a whole number of kilometres";
    case CardCheck::kTooLong:
      return "a field is too long";
    default:
      return {};
  }
}

}  // namespace

// An empty VIN passes, since a plate alone is enough; characters are checked before length, so a
// short VIN holding an O reports the forbidden letter, and lower case counts as a bad character.
VinCheck CheckVin(std::string_view vin) {
  if (vin.empty()) return VinCheck::kFine;
  for (const char c : vin) {
    if (c == 'I' || c == 'O' || c == 'Q') return VinCheck::kForbiddenLetter;
    if (!IsDigit(c) && !IsCapital(c)) return VinCheck::kBadCharacter;
  }
  return vin.size() == kVinLength ? VinCheck::kFine : VinCheck::kLength;
}

// Plate and VIN are trimmed and upper-cased, odometer, make, model and owner only trimmed; notes
// and chosen are left as they are.
Card Normalised(Card card) {
  card.plate = Upper(Trimmed(card.plate));
  card.vin = Upper(Trimmed(card.vin));
  card.odometer = Trimmed(card.odometer);
  for (std::string* text : {&card.make, &card.model, &card.owner})
    *text = Trimmed(*text);
  return card;
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "é" in two bytes counts
// once; returns the first too-long field in kFields order, or an empty string.
std::string TooLongField(const Card& card) {
  // Characters of UTF-8 text: every byte but the ones that continue a character.
  const auto characters = [](const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  for (const NamedField& f : kFields) {
    if (f.field == &Card::vin || f.field == &Card::chosen) continue;  // checked as what they are
    const std::size_t limit = f.field == &Card::notes ? kNotesLength : kFieldLength;
    if (characters(card.*(f.field)) > limit) return f.name;
  }
  return {};
}

// Finds C0 controls (the notes may keep line feed and tab), DEL, and C1 controls U+0080..U+009F,
// which in UTF-8 are 0xC2 followed by 0x80..0x9F; returns the first field holding one.
std::string ControlCharacterField(const Card& card) {
  for (const NamedField& f : kFields) {
    const std::string& text = card.*(f.field);
    const bool notes = f.field == &Card::notes;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const bool c0 = c < 0x20 && !(notes && (c == '\n' || c == '\t'));
      const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                      static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(text[i + 1]) <= 0x9F;
      if (c0 || c == 0x7F || c1) return f.name;
    }
  }
  return {};
}

// The order decides what is reported: a missing key first, then control characters, the VIN, the
// plate, the odometer and the lengths; an empty odometer passes, because all_of is true on
// nothing.
CardCheck CheckCard(const Card& card) {
  if (Key(card).empty()) return CardCheck::kNoPlateOrVin;
  if (!ControlCharacterField(card).empty()) return CardCheck::kControlCharacter;
  switch (CheckVin(card.vin)) {
    case VinCheck::kLength:
      return CardCheck::kVinLength;
    case VinCheck::kForbiddenLetter:
      return CardCheck::kVinForbiddenLetter;
    case VinCheck::kBadCharacter:
      return CardCheck::kVinBadCharacter;
    default:
      break;
  }
  if (!std::all_of(card.plate.begin(), card.plate.end(), [](char c) {
        return IsDigit(c) || IsCapital(c) || (c >= 'a' && c <= 'z') || c == ' ' || c == '-';
      }))
    return CardCheck::kBadPlate;
  if (!std::all_of(card.odometer.begin(), card.odometer.end(), IsDigit))
    return CardCheck::kBadOdometer;
  if (!TooLongField(card).empty()) return CardCheck::kTooLong;
  return CardCheck::kFine;
}

// Letters and digits of the upper-cased plate, e.g. "ab-12 cd" gives "AB12CD"; the VIN is used
// only when the plate gives none, and non-ASCII characters never enter a key.
std::string Key(const Card& card) {
  std::string key;
  for (const char c : Upper(card.plate))
    if (IsDigit(c) || IsCapital(c)) key.push_back(c);
  if (!key.empty()) return key;
  for (const char c : Upper(card.vin))
    if (IsDigit(c) || IsCapital(c)) key.push_back(c);
  return key;
}

// An empty key names the ECU's own folder, which is kept for sessions with no card chosen.
fs::path CarFolder(const fs::path& history, const ecu::Identification& id, std::string_view key) {
  return history / history::EcuFolderName(id, key);
}

// Lists folders named with the ECU prefix plus at least one more character that hold a readable
// card; the key is the rest of the name, and the list is sorted by key. An iteration error ends
// the listing without a message.
std::vector<StoredCard> ListCards(const fs::path& history, const ecu::Identification& id) {
  std::vector<StoredCard> cards;
  const std::string prefix = history::EcuFolderName(id) + '_';
  std::error_code error;
  for (fs::directory_iterator it(history, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!it->is_directory(error) || name.size() <= prefix.size() ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (auto card = ReadCardFile(it->path() / kCardFile))
      cards.push_back({std::move(*card), name.substr(prefix.size()), it->path()});
  }
  std::sort(cards.begin(), cards.end(),
            [](const StoredCard& a, const StoredCard& b) { return a.key < b.key; });
  return cards;
}

// The argument goes through Key as if it were a plate, so "ab 12" and a stored "AB12" both match;
// an empty key matches nothing.
std::optional<StoredCard> FindCard(const fs::path& history, const ecu::Identification& id,
                                   std::string_view plateOrKey) {
  Card wanted;
  wanted.plate = plateOrKey;
  const std::string key = Key(wanted);
  for (StoredCard& stored : ListCards(history, id))
    if (!key.empty() && stored.key == key) return stored;
  return std::nullopt;
}

// The card whose chosen text compares greatest; cards never chosen are skipped, and nullopt means
// none was ever chosen.
std::optional<StoredCard> LastChosen(const fs::path& history, const ecu::Identification& id) {
  std::optional<StoredCard> last;
  for (StoredCard& stored : ListCards(history, id))
    if (!stored.card.chosen.empty() && (!last || stored.card.chosen > last->card.chosen))
      last = std::move(stored);
  return last;
}

// Only the card file has to be absent, so a folder left by a deleted card is reused with its
// history.
Outcome AddCard(const fs::path& history, const ecu::Identification& id, Card card) {
  card = Normalised(std::move(card));
  if (const CardCheck check = CheckCard(card); check != CardCheck::kFine)
    return Failed(CheckText(check, card));
  const fs::path folder = CarFolder(history, id, Key(card));
  std::error_code error;
  if (fs::exists(folder / kCardFile, error))
    return Failed("there is a card for " + Key(card) + " already");
  if (const std::string why = WriteCardFile(folder, card); !why.empty()) return Failed(why);
  return {true, {}, folder};
}

// The folder comes from the edited card's key, so its plate (or its VIN when it has no plate) must
// be unchanged for the card to be found.
Outcome UpdateCard(const fs::path& history, const ecu::Identification& id, Card card) {
  card = Normalised(std::move(card));
  if (const CardCheck check = CheckCard(card); check != CardCheck::kFine)
    return Failed(CheckText(check, card));
  const fs::path folder = CarFolder(history, id, Key(card));
  std::error_code error;
  if (!fs::exists(folder / kCardFile, error)) return Failed("there is no card for " + Key(card));
  if (const std::string why = WriteCardFile(folder, card); !why.empty()) return Failed(why);
  return {true, {}, folder};
}

// Stamps the card with the choice time in journal format, which LastChosen compares.
Outcome Choose(const fs::path& history, const ecu::Identification& id, std::string_view key,
               std::chrono::system_clock::time_point time) {
  auto stored = FindCard(history, id, key);
  if (!stored) return Failed("there is no card for " + std::string(key));
  stored->card.chosen = JournalTime(time);
  if (const std::string why = WriteCardFile(stored->folder, stored->card); !why.empty())
    return Failed(why);
  return {true, {}, stored->folder};
}

// Only the card file is renamed; the folder's snapshots and journal stay, and the event names the
// plate, or the VIN when there is no plate.
Outcome DeleteCard(const fs::path& history, const ecu::Identification& id, std::string_view key,
                   std::chrono::system_clock::time_point time) {
  const auto stored = FindCard(history, id, key);
  if (!stored) return Failed("there is no card for " + std::string(key));
  std::error_code error;
  fs::rename(stored->folder / kCardFile, stored->folder / kDeletedCardFile, error);
  if (error) return Failed("cannot delete the card: " + error.message());
  const std::string why =
      AppendToJournal(stored->folder, CardEvent("vehicle deleted", stored->card.plate.empty()
                                                                       ? stored->card.vin
                                                                       : stored->card.plate,
                                                time));
  return {why.empty(), why, stored->folder};
}

// Target fields that are empty take the source's; differing notes are joined, e.g. "a" and "b"
// become "a", line feed, "b"; chosen keeps the greater text; other filled fields keep the
// target's.
Outcome MergeCards(const fs::path& history, const ecu::Identification& id, std::string_view from,
                   std::string_view into, std::chrono::system_clock::time_point time) {
  const auto source = FindCard(history, id, from);
  auto target = FindCard(history, id, into);
  if (!source) return Failed("there is no card for " + std::string(from));
  if (!target) return Failed("there is no card for " + std::string(into));
  if (source->key == target->key) return Failed("a card cannot be merged into itself");
  Card& card = target->card;
  for (const NamedField& named : kFields) {
    std::string& mine = card.*named.field;
    const std::string& theirs = source->card.*named.field;
    if (mine.empty()) {
      mine = theirs;
    } else if (named.field == &Card::notes && !theirs.empty() && theirs != mine) {
      mine += '\n' + theirs;
    } else if (named.field == &Card::chosen) {
      mine = std::max(mine, theirs);
    }
  }
  // History moves first; the merged card is written only once the snapshots and the journal are in
  // the target folder.
  if (std::string why = MoveHistory(source->folder, target->folder); !why.empty())
    return Failed(why);
  if (std::string why = WriteCardFile(target->folder, card); !why.empty()) return Failed(why);
  // The merged card's own text stays beside its history, as a deleted one.
  std::error_code error;
  fs::rename(source->folder / kCardFile, target->folder / kDeletedCardFile, error);
  // The fallback keeps the source card under "vehicle-merged-" plus its key, made free by
  // FreeName.
  if (error) {
    // A deleted card of its own is there already: keep both.
    fs::rename(source->folder / kCardFile,
               FreeName(target->folder, "vehicle-merged-" + source->key + ".txt"), error);
  }
  // The source folder goes only if the move left nothing in it.
  RemoveIfEmpty(source->folder);
  const std::string why = AppendToJournal(
      target->folder,
      CardEvent("vehicles merged", source->key + " merged into " + target->key, time));
  return {why.empty(), why, target->folder};
}

// Moves what was kept for the ECU before any card (its folder without a key) into this card's
// folder, and removes that folder if it is emptied.
Outcome AssignEarlierHistory(const fs::path& history, const ecu::Identification& id,
                             std::string_view key, std::chrono::system_clock::time_point time) {
  const auto stored = FindCard(history, id, key);
  if (!stored) return Failed("there is no card for " + std::string(key));
  const fs::path plain = CarFolder(history, id, {});
  std::error_code error;
  if (!fs::is_directory(plain, error)) return Failed("nothing kept before for this ECU");
  if (std::string why = MoveHistory(plain, stored->folder); !why.empty()) return Failed(why);
  RemoveIfEmpty(plain);
  const std::string why = AppendToJournal(
      stored->folder, CardEvent("history assigned", plain.filename().string(), time));
  return {why.empty(), why, stored->folder};
}

// One "name=value" line per field in kFields order, each ending in a line feed, and values
// escaped.
std::string FormatCard(const Card& card) {
  std::string text;
  for (const NamedField& named : kFields)
    text += std::string(named.name) + '=' + Escaped(card.*named.field) + '\n';
  return text;
}

// Splits at the first "=", so values may hold "="; lines without one and unknown names are
// skipped, a repeated name keeps its last value, and bidi controls are removed after unescaping.
Card ParseCard(std::string_view text) {
  Card card;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    for (const NamedField& named : kFields)
      if (name == named.name)
        card.*named.field = filetexts::WithoutBidiControls(Unescaped(line.substr(equals + 1)));
  }
  return card;
}

}  // namespace vehicle
