// A link that passes every call on to another and times each exchange with
// the ECU (reads, writes, live blocks, identification): how long the caller
// waited for it, request sent to answer taken.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "EcuLink.h"

namespace bench {

class TimingLink final : public ecu::EcuLink {
 public:
  explicit TimingLink(ecu::EcuLink& inner) : inner_(inner) {}

  // Each exchange's time, in ms, since the last Clear().
  const std::vector<double>& ExchangeMs() const { return exchangeMs_; }
  void Clear() { exchangeMs_.clear(); }

  int GetPortInUse() override { return inner_.GetPortInUse(); }
  void SetStartOptionA(int option) override { inner_.SetStartOptionA(option); }
  void SetStartOptionB(int option) override { inner_.SetStartOptionB(option); }
  void AttachScreen(ecu::ConnectionSink* sink) override { inner_.AttachScreen(sink); }
  int IsConnected() override { return inner_.IsConnected(); }
  bool Connect() override { return inner_.Connect(); }
  void Disconnect() override { inner_.Disconnect(); }
  bool OpenLink() override { return inner_.OpenLink(); }
  bool ReadParameter(std::uint32_t code, std::int32_t* destination) override {
    return Timed([&] { return inner_.ReadParameter(code, destination); });
  }
  bool ReadLiveBlock(int kind, std::uint8_t* buffer, int length) override {
    return Timed([&] { return inner_.ReadLiveBlock(kind, buffer, length); });
  }
  bool WriteParameter(std::uint32_t code, std::int32_t value) override {
    return Timed([&] { return inner_.WriteParameter(code, value); });
  }
  bool WriteParameterElement(std::uint32_t code, int index, std::int32_t value) override {
    return Timed([&] { return inner_.WriteParameterElement(code, index, value); });
  }
  bool ReadIdentification(ecu::Identification* record) override {
    return Timed([&] { return inner_.ReadIdentification(record); });
  }
  void SetIndicatorOutput(int value, int second) override {
    Timed([&] {
      inner_.SetIndicatorOutput(value, second);
      return true;
    });
  }

 private:
  bool Timed(const std::function<bool()>& exchange) {
    const auto start = std::chrono::steady_clock::now();
    const bool done = exchange();
    exchangeMs_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return done;
  }

  ecu::EcuLink& inner_;
  std::vector<double> exchangeMs_;
};

}  // namespace bench
