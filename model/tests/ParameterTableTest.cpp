// Holds the parameter table against the store: every parameter's code word,
// slots, element count, option list and name, and every raw byte converted
// both ways, with the TPS and level sensor straight and inverted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ConfCar.h"
#include "ParameterNames.h"
#include "ParameterTable.h"
#include "Parameters.h"
#include "RecordingLink.h"

namespace {

struct Setting {
  bool invertedTps;
  bool invertedLevel;
};
constexpr Setting kSettings[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Bytes a shared slot may hold before a write: its other bits must survive.
constexpr std::int32_t kCurrentBytes[] = {0x00, 0x5A, 0xA5, 0xFF};

// Values that are no raw byte's image: fractions, limits, out of range.
constexpr double kOddValues[] = {-1e12, -300, -1, -0.5, -0.004, 0.004, 0.5, 0.995, 1.5, 2.49,
                                 4.99,  5.01, 20.5, 21, 254.5, 256, 499.99, 500, 501, 1019,
                                 7999, 8000, 1e5, 1e12};

void Apply(ConfCar& store, Setting s) {
  store.StoreRaw(params::kTpsTypeSlot, s.invertedTps ? 1 : 0);
  store.StoreRaw(params::kLevelSensorTypeSlot, s.invertedLevel ? 0x80 : 0);
}

params::StoreFlags FlagsOf(const ConfCar& store) {
  return {store.InvertedTps(), store.InvertedLevel()};
}

long double Expected(std::optional<long double> value) {
  return value ? *value : static_cast<long double>(kMissingValue);
}

std::vector<double> ValuesToWrite(const ConfCar& store, int number, int element) {
  std::vector<double> values(std::begin(kOddValues), std::end(kOddValues));
  for (std::int32_t raw = 0; raw < 256; ++raw) {
    const long double v = element < 0 ? store.ValueOfRaw(number, raw)
                                      : store.ElementValueOfRaw(number, element, raw);
    if (v != kMissingValue) values.push_back(static_cast<double>(v));
  }
  return values;
}

TEST(ParameterTable, RowsAgreeWithTheStoreLookups) {
  for (int n = 0; n < kParameterCount; ++n) {
    SCOPED_TRACE(n);
    const params::Parameter* p = params::Find(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(params::Number(p->id), n);
    EXPECT_EQ(p->code, params::Code(n));
    EXPECT_EQ(p->count > 0 ? p->slot : -1, params::OwnSlot(n));
    EXPECT_EQ(p->slot, params::StorageSlot(n));
    EXPECT_EQ(p->count, params::ElementCount(n));
    const auto options = params::Options(p->id);
    const auto list = params::OptionList(n);
    EXPECT_EQ(std::vector<int>(options.begin(), options.end()),
              std::vector<int>(list.begin(), list.end()));
    EXPECT_EQ(p->name, ParameterName(n));
  }
  EXPECT_EQ(params::Find(-1), nullptr);
  EXPECT_EQ(params::Find(kParameterCount), nullptr);
}

TEST(ParameterTable, EveryRawByteReadsAsTheStoreReadsIt) {
  for (const Setting setting : kSettings) {
    ConfCar store("unused.dmr");
    Apply(store, setting);
    for (int n = 0; n < kParameterCount; ++n) {
      SCOPED_TRACE(n);
      const params::Parameter& p = *params::Find(n);
      for (std::int32_t raw = 0; raw < 256; ++raw) {
        if (p.count > 1) {
          for (int e = 0; e < p.count; ++e)
            ASSERT_EQ(store.ElementValueOfRaw(n, e, raw),
                      Expected(params::ValueOfRaw(p, raw, FlagsOf(store))))
                << "element " << e << " raw " << raw;
        } else {
          const long double table =
              p.slot < 0 ? kMissingValue : Expected(params::ValueOfRaw(p, raw, FlagsOf(store)));
          ASSERT_EQ(store.ValueOfRaw(n, raw), table) << "raw " << raw;
        }
      }
    }
  }
}

// What the table says a write of value sends, checked against what the store
// sends and keeps: the code word and byte on the wire, the byte in the image.
void CheckWrite(ConfCar& store, RecordingLink& link, const params::Parameter& p, int element,
                std::int32_t current, double value) {
  const int n = params::Number(p.id);
  const int slot = element < 0 ? p.slot : p.slot + element;
  store.StoreRaw(slot, current);
  const params::StoreFlags flags = FlagsOf(store);
  link.calls.clear();
  const bool accepted = element < 0 ? store.SetValue(n, value) == 1
                                    : store.SetElement(n, element, value) == 1.0;
  const auto raw = params::RawOfValue(p, value, current, flags);
  const bool fits = raw && *raw >= 0 && *raw <= 255;
  ASSERT_EQ(accepted, fits) << "value " << value << " current " << current;
  if (!fits) {
    EXPECT_TRUE(link.Writes().empty()) << "value " << value;
    EXPECT_EQ(store.RawImage()[static_cast<std::size_t>(slot)], current);
    return;
  }
  ASSERT_EQ(link.Writes().size(), 1u);
  EXPECT_EQ(link.Writes()[0].code, p.code);
  EXPECT_EQ(link.Writes()[0].value, *raw) << "value " << value << " current " << current;
  EXPECT_EQ(store.RawImage()[static_cast<std::size_t>(slot)], *raw);
}

TEST(ParameterTable, EveryValueWritesTheByteTheStoreWrites) {
  for (const Setting setting : kSettings) {
    RecordingLink link;
    ConfCar store("unused.dmr", &link);
    for (int n = 0; n < kParameterCount; ++n) {
      SCOPED_TRACE(n);
      const params::Parameter& p = *params::Find(n);
      // The customer code is a command; the store's own tests cover it. The
      // TPS and level type bytes would change the setting under test.
      if (p.slot < 0 || p.slot == params::kTpsTypeSlot ||
          p.slot == params::kLevelSensorTypeSlot)
        continue;
      std::vector<int> elements{-1};
      if (p.count > 1) {
        elements.clear();
        for (int e = 0; e < p.count; ++e) elements.push_back(e);
      }
      for (const int element : elements) {
        Apply(store, setting);
        const auto values = ValuesToWrite(store, n, element);
        for (const std::int32_t current : kCurrentBytes)
          for (const double value : values) CheckWrite(store, link, p, element, current, value);
      }
    }
  }
}

// The type bytes themselves, written with no inversion in play.
TEST(ParameterTable, TypeListsWriteTheStoresCodes) {
  RecordingLink link;
  ConfCar store("unused.dmr", &link);
  for (const params::Id id : {params::Id::TpsType, params::Id::LevelSensorType}) {
    const params::Parameter& p = params::Row(id);
    SCOPED_TRACE(p.name);
    for (const double value : {-1.0, 0.0, 1.0, 2.5, 5.0, 7.0, 8.0})
      CheckWrite(store, link, p, -1, 0, value);
  }
}

// Every conversion both ways, reduced to one line per parameter and setting:
// a digest of its code word, slots, count, options and name, one of the value
// read from each raw byte, and one of what each value
// writes (accepted or not, the byte sent, the byte kept). The fixture records
// the bytes this program has always sent and the values it has always shown;
// any change to them for any parameter changes that parameter's line. Set
// MV_RECORD_CONVERSIONS=1 to rewrite the fixture after a deliberate change.
class Digest {
 public:
  void Add(const std::string& text) {
    for (const unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001B3ull;
    }
    hash_ ^= 0xFF;
    hash_ *= 0x100000001B3ull;
  }
  void Add(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    Add(std::string(text));
  }
  std::string Hex() const {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string ConversionDigests() {
  std::string out;
  for (int n = 0; n < kParameterCount; ++n) {
    const params::Parameter& p = *params::Find(n);
    for (std::size_t si = 0; si < std::size(kSettings); ++si) {
      RecordingLink link;
      ConfCar store("unused.dmr", &link);
      Apply(store, kSettings[si]);
      std::vector<int> elements{-1};
      if (p.count > 1) {
        elements.clear();
        for (int e = 0; e < p.count; ++e) elements.push_back(e);
      }
      Digest read;
      Digest write;
      for (const int element : elements) {
        for (std::int32_t raw = 0; raw < 256; ++raw)
          read.Add(element < 0 ? store.ValueOfRaw(n, raw) : store.ElementValueOfRaw(n, element, raw));
        if (p.slot < 0) continue;
        const int slot = element < 0 ? p.slot : p.slot + element;
        for (const std::int32_t current : kCurrentBytes) {
          Apply(store, kSettings[si]);
          for (const double value : ValuesToWrite(store, n, element)) {
            Apply(store, kSettings[si]);
            store.StoreRaw(slot, current);
            link.calls.clear();
            const bool accepted = element < 0 ? store.SetValue(n, value) == 1
                                              : store.SetElement(n, element, value) == 1.0;
            write.Add(std::to_string(accepted));
            for (const auto& call : link.Writes())
              write.Add(std::to_string(call.code) + "/" + std::to_string(call.value));
            write.Add(std::to_string(store.RawImage()[static_cast<std::size_t>(slot)]));
          }
        }
      }
      Digest facts;
      facts.Add(std::to_string(params::Code(n)) + " " + std::to_string(params::OwnSlot(n)) + " " +
                std::to_string(params::StorageSlot(n)) + " " +
                std::to_string(params::ElementCount(n)) + " " + ParameterName(n));
      for (const int option : params::OptionList(n)) facts.Add(std::to_string(option));
      out += std::to_string(n) + " " + std::to_string(si) + " " + facts.Hex() + " " + read.Hex() +
             " " + write.Hex() + "\n";
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ParameterTable, ConversionsKeepTheirRecordedBytes) {
  const std::string path = std::string(MODEL_FIXTURES) + "/conversion-digests.txt";
  const std::string now = ConversionDigests();
  if (std::getenv("MV_RECORD_CONVERSIONS") != nullptr) {
    std::ofstream(path) << now;
    GTEST_SKIP() << "recorded " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto want = Lines(recorded);
  const auto got = Lines(now);
  ASSERT_EQ(got.size(), want.size());
  // Line "n setting facts read write": the parameter and setting whose conversion moved.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
}

}  // namespace

// Two parameters that name one ECU byte with slots of their own (the fuel
// overlap time in seconds and in milliseconds) hold one factory byte: a
// configuration saved with no ECU would otherwise carry two values for it,
// which a write rightly refuses.
TEST(ParameterTable, ParametersOfOneEcuByteHaveOneFactoryValue) {
  const auto& defaults = params::Defaults();
  for (const params::Parameter& a : params::kTable) {
    if (a.count != 1 || a.code == 0 || ecu::CodeIsArray(a.code)) continue;
    for (const params::Parameter& b : params::kTable) {
      if (&b <= &a || b.count != 1 || b.code != a.code || b.slot == a.slot) continue;
      EXPECT_EQ(defaults[static_cast<std::size_t>(a.slot)],
                defaults[static_cast<std::size_t>(b.slot)])
          << a.name << " and " << b.name << " share ECU code " << a.code;
    }
  }
}
