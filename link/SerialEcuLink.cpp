/*
 * Opens and drives the ECU link. Each OpenLink reads its settings from the environment, then opens
 * the built-in virtual ECU, the named port, or the first candidate port whose ECU answers an
 * identification, leaving the link Open. Connect pings once to make it Connected and starts a
 * keep-alive thread that pings an idle line. Every request goes through Exchange, which holds io_
 * for one transaction, stamps lastTraffic_, and on a lost line records the failure and moves
 * Connected to Lost so the screen hears of it once. The keep-alive is always stopped before io_ is
 * taken, because its thread takes io_ inside Exchange and is joined.
 */
#include "SerialEcuLink.h"

#include <cerrno>
#include <cstdlib>
#include <random>

#include "Environment.h"
#include "FailureText.h"
#include "LastFailure.h"
#include "PortChoice.h"
#include "Utf8Path.h"

namespace serlink {
namespace {

// An unset variable and an empty one both read as "".
std::string Env(const char* name) {
  return platform::EnvironmentText(name).value_or(std::string());
}

// Empty means the fallback, silently; "19200x" (trailing text) or a value outside low..high is
// reported on standard error and the fallback used.
int EnvInt(const char* name, int fallback, int low, int high) {
  const std::string text = Env(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < low || value > high) {
    std::fprintf(stderr, "SerOxtDL: ignoring %s=%s\n", name, text.c_str());
    return fallback;
  }
  return static_cast<int>(value);
}

// Only the code's pass-through bit reaches the wire flags.
std::uint8_t Flags(std::uint32_t code) {
  return (code & ecu::kCodePassThroughFlag) ? wire::kFlagPassThrough : 0;
}

// Ok and Refused both mean the ECU answered; any other status counts as the line gone.
bool LinkIsGone(Status status) {
  return status != Status::Ok && status != Status::Refused;
}

// Any status not named here, such as an I/O error, reads as a lost port.
Failure FailureOf(Status status, const std::string& path) {
  switch (status) {
    case Status::Timeout:
      return NoAnswerFailure(path);
    case Status::BadFrame:
      return GarbledAnswerFailure(path);
    case Status::Slow:
      return SlowAnswerFailure(path);
    default:
      return PortLostFailure(path);
  }
}

// The three kinds PermissionFailure produces; Search counts these as refusals.
bool PermissionRefused(const Failure& failure) {
  return failure.kind == ecu::kFailureNoPermissionJoin ||
         failure.kind == ecu::kFailureNoPermissionSession ||
         failure.kind == ecu::kFailureNoPermissionDevice;
}

}  // namespace

LinkSettings LinkSettings::FromEnvironment() {
  LinkSettings s;
  s.port = Env("SEROXT_PORT");
  s.simOptions = Env("SEROXT_SIM");
  s.byteLog = Env("SEROXT_LOG");
  // Out-of-range values fall back to the defaults in LinkSettings, e.g. SEROXT_BAUD=100 keeps
  // 19200.
  s.baud = EnvInt("SEROXT_BAUD", s.baud, 300, 4000000);
  s.timeoutMs = EnvInt("SEROXT_TIMEOUT_MS", s.timeoutMs, 1, 10000);
  s.keepAliveMs = EnvInt("SEROXT_KEEPALIVE_MS", s.keepAliveMs, 10, 60000);
  return s;
}

SerialEcuLink::~SerialEcuLink() {
  // Stopped first so the thread does not ping through a channel being destroyed.
  StopKeepAlive();
  std::lock_guard lock(io_);
  ClosePort();
  // Standard error is shared with the rest of the process and is never closed here.
  if (byteLog_ != nullptr && byteLog_ != stderr) std::fclose(byteLog_);
}

int SerialEcuLink::GetPortInUse() {
  return portNumber_;
}

// Option A: nonzero writes every byte on the line to standard error.
void SerialEcuLink::SetStartOptionA(int option) {
  // Takes effect only at an OpenLink where no byte log is open yet, and only when SEROXT_LOG gives
  // no file.
  logToStderr_ = option != 0;
}

// Option B: how many times a request is sent again when no valid reply came.
void SerialEcuLink::SetStartOptionB(int option) {
  std::lock_guard lock(io_);
  // Clamped to 0..8: -3 gives 0, 12 gives 8; under io_ so a running exchange keeps its count.
  retries_ = option < 0 ? 0 : (option > 8 ? 8 : option);
  if (channel_) channel_->SetRetries(retries_);
}

void SerialEcuLink::AttachScreen(ecu::ConnectionSink* sink) {
  std::lock_guard lock(sinkMutex_);
  sink_ = sink;
}

// Read without io_: state_ is atomic.
int SerialEcuLink::IsConnected() {
  return state_ == State::Connected ? 1 : 0;
}

void SerialEcuLink::Notify(bool connected) {
  std::lock_guard lock(sinkMutex_);
  if (sink_ != nullptr) sink_->ConnectionChanged(connected);
}

bool SerialEcuLink::OpenLink() {
  if (state_ == State::Connected) return true;  // already talking to the ECU
  // Before io_: joining the keep-alive thread while holding io_ could wait forever on a thread
  // blocked in Exchange.
  StopKeepAlive();
  // Cleared first so the failure reported later belongs to this attempt.
  ClearLastFailure();
  const LinkSettings settings = LinkSettings::FromEnvironment();
  keepAliveMs_ = settings.keepAliveMs;
  std::lock_guard lock(io_);
  ClosePort();
  // The log file is opened once and kept across later OpenLink calls until destruction.
  if (byteLog_ == nullptr) {
    if (!settings.byteLog.empty()) byteLog_ = platform::OpenCFile(platform::PathFromUtf8(settings.byteLog), "a");
    if (byteLog_ == nullptr && logToStderr_) byteLog_ = stderr;
  }
  Failure failure;
  if (settings.port == kSimulatorPort) {
    std::string error;
    // The virtual ECU is started once and reused by later OpenLink calls.
    if (!sim_) sim_ = EmbeddedSim::Start(settings.simOptions, &error);
    if (!sim_) {
      SetLastFailure("The built-in virtual ECU did not start: " + error);
      return false;
    }
    auto stream = sim_->Open(settings.baud, &failure);
    if (!stream) {
      SetLastFailure(failure);
      return false;
    }
    UseStream(std::move(stream), sim_->PortPath(), settings);
    portNumber_ = 0;
    return true;
  }
  if (!settings.port.empty()) {
    if (!OpenPort(settings.port, settings, &failure)) {
      SetLastFailure(failure);
      return false;
    }
    // A named port is used without an identification probe.
    portNumber_ = PortNumber(settings.port);
    return true;
  }
  // No port named: the first candidate whose ECU answers the identification.
  bool denied = false;
  // The permission flag is not needed here; the failure text already says which port was refused.
  return Search(CandidatePorts(), settings, &denied);
}

// Same steps as OpenLink without the virtual ECU or the log.
bool SerialEcuLink::OpenFirstAnswering(const std::vector<std::string>& ports, bool* denied) {
  if (state_ == State::Connected) return true;
  StopKeepAlive();
  const LinkSettings settings = LinkSettings::FromEnvironment();
  keepAliveMs_ = settings.keepAliveMs;
  std::lock_guard lock(io_);
  ClosePort();
  ClearLastFailure();
  return Search(ports, settings, denied);
}

// Precondition: io_ held. On success the port stays open in state Open; Connect still has to be
// called.
bool SerialEcuLink::Search(const std::vector<std::string>& ports, const LinkSettings& settings,
                           bool* denied) {
  *denied = false;
  std::string firstDenied;
  for (const std::string& path : ports) {
    Failure failure;
    // A port that cannot be opened is skipped; only a refused permission is remembered.
    if (!OpenPort(path, settings, &failure)) {
      if (PermissionRefused(failure)) {
        *denied = true;
        if (firstDenied.empty()) firstDenied = path;
      }
      continue;
    }
    // An ECU that answers with Refused or not at all does not count as found.
    if (Probe()) {
      portNumber_ = PortNumber(path);
      return true;
    }
    ClosePort();
  }
  // Ports that failed to open also count as tried: for ports {A, B} with A refused and B silent,
  // this reports the permission failure for A.
  SetLastFailure(NothingFoundFailure(static_cast<int>(ports.size()), firstDenied));
  return false;
}

bool SerialEcuLink::OpenPort(const std::string& path, const LinkSettings& settings,
                             Failure* failure) {
  auto port = std::make_unique<SerialPort>();
  if (!port->Open(path, settings.baud, failure)) return false;
  UseStream(std::move(port), path, settings);
  return true;
}

// Precondition: io_ held.
void SerialEcuLink::UseStream(std::unique_ptr<ByteStream> stream, const std::string& path,
                              const LinkSettings& settings) {
  Timing timing;
  timing.baud = settings.baud;
  timing.timeoutMs = settings.timeoutMs;
  timing.retries = retries_;
  // A random first sequence number, so that a new session's first request
  // never looks like a repeat of the previous session's last one.
  std::random_device entropy;
  // port_ must hold the stream before the Channel is built on *port_.
  port_ = std::move(stream);
  portPath_ = path;
  // Casting keeps the low 8 bits of the random value.
  channel_ = std::make_unique<Channel>(*port_, timing, static_cast<std::uint8_t>(entropy()));
  channel_->SetByteLog(byteLog_);
  state_ = State::Open;
}

bool SerialEcuLink::Probe() {
  std::vector<std::uint8_t> id;
  return channel_->Transact(wire::Command::Identify, {}, 4, &id, 2) == Status::Ok;
}

// The channel goes first because it was built on *port_.
void SerialEcuLink::ClosePort() {
  channel_.reset();
  port_.reset();
  state_ = State::Closed;
}

// A Lost link may be connected again on the same port without OpenLink.
bool SerialEcuLink::Connect() {
  {
    std::lock_guard lock(io_);
    if (!channel_) return false;
    if (state_ == State::Lost) state_ = State::Open;  // try again on the same port
    // Stale bytes from before would otherwise be taken as the ping's reply.
    port_->FlushInput();                              // nothing left over from before counts
  }
  std::vector<std::uint8_t> none;
  // Outside io_: Exchange takes the mutex itself, and std::mutex is not recursive.
  if (Exchange(wire::Command::Ping, {}, 0, &none) != Status::Ok) return false;
  // Connected only after a successful ping, so a failed ping leaves the state Open and sends no
  // notification.
  state_ = State::Connected;
  Notify(true);
  StartKeepAlive();
  return true;
}

void SerialEcuLink::Disconnect() {
  // Same order as OpenLink: the keep-alive thread is joined before io_ is taken.
  StopKeepAlive();
  std::lock_guard lock(io_);
  ClosePort();  // no notification: the caller asked for it
}

// Holds io_ for the whole transaction. A keep-alive call skips the ping when other traffic ran
// while it waited for io_.
Status SerialEcuLink::Exchange(wire::Command command, const std::vector<std::uint8_t>& data,
                               std::size_t resultSize, std::vector<std::uint8_t>* result,
                               bool keepAlive) {
  Status status;
  {
    std::lock_guard lock(io_);
    // After a loss, every request fails at once until Connect or OpenLink.
    if (!channel_ || state_ == State::Lost) return Status::IoError;  // fail fast
    if (keepAlive) {
      // The line may have carried a request while the keep-alive waited for
      // it: a ping is for an idle line only.
      const auto idle = Clock::now() - Clock::time_point(Clock::duration(lastTraffic_.load()));
      // With a 250 ms period and traffic 100 ms ago, no ping is sent and Ok is returned.
      if (idle < std::chrono::milliseconds(keepAliveMs_)) return Status::Ok;
    }
    // Stamped before as well as after, so the keep-alive thread, which reads it without io_, sees
    // the line as busy during a long exchange.
    lastTraffic_ = Clock::now().time_since_epoch().count();  // the line is busy from now
    status = channel_->Transact(command, data, resultSize, result);
    lastTraffic_ = Clock::now().time_since_epoch().count();
    if (!LinkIsGone(status)) return status;
    SetLastFailure(FailureOf(status, portPath_));
    State expected = State::Connected;
    // Only a Connected link becomes Lost; a failure while Open records the reason but notifies
    // nobody.
    if (!state_.compare_exchange_strong(expected, State::Lost)) return status;
  }
  // Outside io_, so the sink's callback is not made while the line is held.
  Notify(false);  // once: only the exchange that saw the connection go says so
  return status;
}

bool SerialEcuLink::ReadIdentification(ecu::Identification* record) {
  if (record == nullptr) return false;
  std::vector<std::uint8_t> id;
  if (Exchange(wire::Command::Identify, {}, 4, &id) != Status::Ok) return false;
  *record = {id[0], id[1], id[2], id[3]};
  return true;
}

// One byte per element; each value is zero-extended into destination, which must hold count
// entries.
bool SerialEcuLink::ReadParameter(std::uint32_t code, std::int32_t* destination) {
  if (destination == nullptr) return false;
  // An array code reads all its elements; its low byte alone, the first.
  const int count = ecu::CodeIsArray(code) ? ecu::CodeElementCount(code) : 1;
  // The limit leaves room in a frame for the 4-byte request header.
  if (count < 1 || count > static_cast<int>(wire::kMaxData) - 4) return false;
  std::vector<std::uint8_t> values;
  // Address, flags, first index 0, element count.
  const std::vector<std::uint8_t> request = {static_cast<std::uint8_t>(ecu::CodeAddress(code)),
                                             Flags(code), 0, static_cast<std::uint8_t>(count)};
  if (Exchange(wire::Command::Read, request, static_cast<std::size_t>(count), &values) !=
      Status::Ok) {
    return false;
  }
  for (int i = 0; i < count; ++i) destination[i] = values[static_cast<std::size_t>(i)];
  return true;
}

bool SerialEcuLink::ReadLiveBlock(int kind, std::uint8_t* buffer, int length) {
  if (buffer == nullptr || (kind != 0 && kind != 1) || length < ecu::kLiveBlockSize) return false;
  std::vector<std::uint8_t> block;
  if (Exchange(wire::Command::Live, {static_cast<std::uint8_t>(kind)}, wire::kLiveSize, &block) !=
      Status::Ok) {
    return false;
  }
  std::copy(block.begin(), block.end(), buffer);
  return true;
}

// Values are checked to 0..0xFFFF and index to 0..255, so each fits its bytes; an array code also
// bounds the index by its element count.
bool SerialEcuLink::Write(std::uint32_t code, int index, std::int32_t value) {
  // Values travel as 16 bits; anything wider no ECU parameter holds.
  if (value < 0 || value > 0xFFFF || index < 0 || index > 255) return false;
  if (ecu::CodeIsArray(code) && index >= ecu::CodeElementCount(code)) return false;
  // The value goes high byte first: 0x1234 travels as 0x12, 0x34.
  const std::vector<std::uint8_t> request = {static_cast<std::uint8_t>(ecu::CodeAddress(code)),
                                             Flags(code), static_cast<std::uint8_t>(index),
                                             static_cast<std::uint8_t>(value >> 8),
                                             static_cast<std::uint8_t>(value & 0xFF)};
  std::vector<std::uint8_t> none;
  return Exchange(wire::Command::Write, request, 0, &none) == Status::Ok;
}

bool SerialEcuLink::WriteParameter(std::uint32_t code, std::int32_t value) {
  return Write(code, 0, value);
}

bool SerialEcuLink::WriteParameterElement(std::uint32_t code, int index, std::int32_t value) {
  // Code 0, index 0, value 0 is taken as an erase command with its two guard bytes, so that write
  // never reaches Write.
  if (code == 0 && index == 0 && value == 0) {
    std::vector<std::uint8_t> none;
    return Exchange(wire::Command::Erase, {wire::kEraseGuard0, wire::kEraseGuard1}, 0, &none) ==
           Status::Ok;
  }
  return Write(code, index, value);
}

// The second value (always -1 from the program) travels as its low byte.
void SerialEcuLink::SetIndicatorOutput(int value, int second) {
  // Values outside one byte are dropped silently; the exchange's result is ignored as well.
  if (value < 0 || value > 255) return;
  std::vector<std::uint8_t> none;
  // A second value of -1 goes out as 0xFF.
  Exchange(wire::Command::Indicator,
           {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(second & 0xFF)}, 0, &none);
}

void SerialEcuLink::StartKeepAlive() {
  std::lock_guard lock(keepAliveMutex_);
  // At most one keep-alive thread runs; a second start does nothing.
  if (keepAlive_.joinable()) return;
  keepAliveStop_ = false;
  keepAlive_ = std::thread([this] { KeepAliveLoop(); });
}

void SerialEcuLink::StopKeepAlive() {
  std::thread stopping;
  {
    std::lock_guard lock(keepAliveMutex_);
    keepAliveStop_ = true;
    // Taken out under the lock, so a concurrent Start sees no thread and starts a fresh one only
    // after this stop.
    stopping = std::move(keepAlive_);
  }
  keepAliveWake_.notify_all();
  // Joined outside the lock, because the loop needs keepAliveMutex_ to wake and see the stop.
  if (stopping.joinable()) stopping.join();
}

void SerialEcuLink::KeepAliveLoop() {
  // A ping goes out as soon as the line has been idle for the period, so a
  // pulled cable is noticed within the period plus one request's waits.
  const auto period = std::chrono::milliseconds(keepAliveMs_);
  std::unique_lock lock(keepAliveMutex_);
  while (!keepAliveStop_) {
    const auto last = Clock::time_point(Clock::duration(lastTraffic_.load()));
    const auto now = Clock::now();
    // While Connected it wakes when the period since the last traffic ends, but never sooner than
    // a tenth of the period: with 250 ms and traffic 240 ms ago, that is 25 ms from now, not 10.
    keepAliveWake_.wait_until(lock, state_ == State::Connected
                                        ? std::max(last + period, now + period / 10)
                                        : now + period);
    if (keepAliveStop_ || state_ != State::Connected) continue;
    const auto idle = Clock::now() - Clock::time_point(Clock::duration(lastTraffic_.load()));
    if (idle < period) continue;
    // Released during the ping so StopKeepAlive can set the stop flag without waiting for the
    // exchange.
    lock.unlock();
    std::vector<std::uint8_t> none;
    Exchange(wire::Command::Ping, {}, 0, &none, true);
    lock.lock();
  }
}

}  // namespace serlink
