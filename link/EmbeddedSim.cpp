/*
 * Starts the virtual ECU inside the process: parses the options, makes the line, builds the ECU
 * and its server, then serves on a thread that the destructor flags to stop and joins.
 */
#include "EmbeddedSim.h"

namespace serlink {

EmbeddedSim::~EmbeddedSim() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<EmbeddedSim> EmbeddedSim::Start(const std::string& options, std::string* error) {
  vecu::SimOptions parsed;
  if (!vecu::ParseSimOptions(vecu::SplitArguments(options), &parsed, error)) {
    *error = "SEROXT_SIM: " + *error;
    return nullptr;
  }
  std::unique_ptr<EmbeddedSim> sim(new EmbeddedSim());
  if (!MakeSimLine(&sim->line_, error)) return nullptr;
  sim->ecu_ = std::make_unique<vecu::VirtualEcu>(parsed.ecu);
  sim->server_ = std::make_unique<vecu::EcuServer>(*sim->ecu_, *sim->line_.ecuSide, parsed.serve);
  // The raw pointer stays valid because the destructor joins this thread before the members go
  // away.
  sim->thread_ = std::thread([s = sim.get()] { s->server_->Run(s->stop_); });
  return sim;
}

}  // namespace serlink
