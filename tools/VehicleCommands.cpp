/*
 * Parses the vehicle subcommand (add, list or choose), connects to the ECU only to learn its
 * identification, then works on the vehicle cards kept for that ECU under the default history
 * folder. Every argument is checked before the link is touched, so a mistake on the command line
 * never reaches the ECU. The link is disconnected right after identification, before any card is
 * read or written. Card texts go to the terminal through Printable. Usage mistakes and failed card
 * operations both exit with kExitUsage, while a failed connection passes on ConnectAndIdentify's
 * own code.
 */
#include "VehicleCommands.h"

#include <chrono>
#include <map>

#include "Companion.h"
#include "History.h"
#include "HistoryCommands.h"
#include "TerminalText.h"
#include "VehicleCard.h"

namespace {

// Writes the reason and the pointer to the help on err, and returns kExitUsage so that every
// caller can return its result directly.
int Usage(std::ostream& err, const std::string& why) {
  err << "ecuctl: " << why << " (ecuctl help shows the commands)\n";
  return kExitUsage;
}

// "--plate X" and friends of vehicle add.
const std::map<std::string, std::string vehicle::Card::*> kOptions = {
    {"--plate", &vehicle::Card::plate}, {"--vin", &vehicle::Card::vin},
    {"--make", &vehicle::Card::make},   {"--model", &vehicle::Card::model},
    {"--owner", &vehicle::Card::owner}, {"--odometer", &vehicle::Card::odometer},
    {"--notes", &vehicle::Card::notes},
};

// A card kept on disk may hold anything: its texts reach the terminal with
// their control characters shown, never acted on.
void Print(const vehicle::StoredCard& stored, std::ostream& out) {
  const vehicle::Card& c = stored.card;
  // A missing plate or VIN shows as "-". For example, key "k", no plate and VIN "V1" start the
  // line as "k  plate -, VIN V1".
  std::string line = stored.key + "  plate " + (c.plate.empty() ? "-" : c.plate) + ", VIN " +
                     (c.vin.empty() ? "-" : c.vin);
  // Make and model are joined by a space whenever either is set, so a make with no model still
  // leaves the space after it.
  if (!c.make.empty() || !c.model.empty()) line += ", " + c.make + ' ' + c.model;
  if (!c.owner.empty()) line += ", owner " + c.owner;
  if (!c.odometer.empty()) line += ", " + c.odometer + " km";
  if (!c.chosen.empty()) line += ", chosen " + c.chosen;
  // The finished line goes through Printable once, so no text from the card can act on the
  // terminal.
  out << Printable(line) << "\n";
}

}  // namespace

bool IsVehicleCommand(const std::string& name) {
  return name == "vehicle";
}

const char* VehicleUsage() {
  return "  vehicle add --plate PLATE [--vin VIN] [--make M] [--model M] [--owner O]\n"
         "              [--odometer KM] [--notes TEXT]\n"
         "                             a card for the car of the connected ECU\n"
         "  vehicle list               the cards of the connected ECU\n"
         "  vehicle choose PLATE       the car the next sessions and reports belong to\n";
}

// args[0] is the command name and args[1] the subcommand. card collects the add options and plate
// the choose operand, and each is used only by its own subcommand.
int RunVehicleCommand(const std::vector<std::string>& args, ecu::EcuLink& link, std::ostream& out,
                      std::ostream& err) {
  if (args.size() < 2) return Usage(err, "vehicle needs add, list or choose");
  const std::string& what = args[1];
  vehicle::Card card;
  std::string plate;
  if (what == "add") {
    // Options come in pairs. A repeated option assigns the same member again, so the last value
    // wins.
    for (std::size_t i = 2; i < args.size(); ++i) {
      const auto option = kOptions.find(args[i]);
      if (option == kOptions.end()) return Usage(err, "unknown option " + args[i]);
      // The value is always the next argument, even one starting with "--": "--plate --vin" takes
      // "--vin" as the plate.
      if (i + 1 >= args.size()) return Usage(err, args[i] + " needs a value");
      card.*(option->second) = args[++i];
    }
    // A card needs at least one of plate or VIN. Every other field may stay empty.
    if (card.plate.empty() && card.vin.empty()) return Usage(err, "vehicle add needs --plate or --vin");
  } else if (what == "list") {
    if (args.size() != 2) return Usage(err, "vehicle list takes no operand");
  } else if (what == "choose") {
    if (args.size() != 3) return Usage(err, "vehicle choose takes one plate");
    plate = args[2];
  } else {
    return Usage(err, "unknown vehicle command " + what);
  }

  ecu::Identification id;
  // The link is disconnected whatever the outcome, because only the identification is needed from
  // the ECU and the card work is done on disk.
  const int connected = ConnectAndIdentify(link, &id, err);
  link.Disconnect();
  // A failed connection or a rejected ECU returns here, before the folder is looked up.
  if (connected != kExitOk) return connected;
  const auto folder = history::DefaultFolder();
  const auto now = std::chrono::system_clock::now();

  if (what == "list") {
    const auto cards = vehicle::ListCards(folder, id);
    // An empty list still prints a line naming the ECU's folder, and it still exits with kExitOk.
    if (cards.empty()) out << "no vehicle cards for " << history::EcuFolderName(id) << "\n";
    for (const auto& stored : cards) Print(stored, out);
    return kExitOk;
  }
  if (what == "add") {
    const auto added = vehicle::AddCard(folder, id, card);
    if (!added.done) {
      err << "ecuctl: " << added.error << "\n";
      return kExitUsage;
    }
    out << "card kept in " << added.folder.string() << "\n";
    return kExitOk;
  }
  // Only choose reaches this point, because add and list have already returned. The current time
  // is passed to vehicle::Choose along with the plate.
  const auto chosen = vehicle::Choose(folder, id, plate, now);
  if (!chosen.done) {
    err << "ecuctl: " << chosen.error << " (ecuctl vehicle list shows the cards)\n";
    return kExitUsage;
  }
  // Only the last component of the chosen card's folder is printed.
  out << "chosen: " << chosen.folder.filename().string() << "\n";
  return kExitOk;
}
