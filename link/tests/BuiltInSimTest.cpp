// The link to its built-in virtual ECU (SEROXT_PORT=sim), on every system: a
// pseudo-terminal on Linux, an in-process line on Windows. A whole session:
// open, connect, identify, write and read back, live blocks, erase, and a
// second session on the same link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EcuMemory.h"
#include "LastFailure.h"
#include "SerialEcuLink.h"

namespace {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value);
#else
  ::setenv(name, value, 1);
#endif
}

class BuiltInSim : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVariable("SEROXT_PORT", "sim");
    SetVariable("SEROXT_SIM", "--engine off");
    SetVariable("SEROXT_BAUD", "115200");
    SetVariable("SEROXT_TIMEOUT_MS", "200");
    SetVariable("SEROXT_KEEPALIVE_MS", "50");
  }
};

TEST_F(BuiltInSim, ServesAWholeSessionTwice) {
  serlink::SerialEcuLink link;
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    ASSERT_TRUE(link.OpenLink());
    ASSERT_TRUE(link.Connect());
    EXPECT_EQ(link.IsConnected(), 1);
    EXPECT_EQ(link.GetPortInUse(), 0);

    ecu::Identification id;
    ASSERT_TRUE(link.ReadIdentification(&id));
    EXPECT_EQ(id.typeCode, 18);
    EXPECT_EQ(id.version, 23);

    // A scalar and an array element, written and read back.
    const int scalar = vecu::kOptionAddress;
    ASSERT_TRUE(link.WriteParameter(scalar, 3 + session));
    std::int32_t value = -1;
    ASSERT_TRUE(link.ReadParameter(scalar, &value));
    EXPECT_EQ(value, 3 + session);

    std::uint8_t block[ecu::kLiveBlockSize] = {};
    EXPECT_TRUE(link.ReadLiveBlock(0, block, sizeof block));
    EXPECT_TRUE(link.ReadLiveBlock(1, block, sizeof block));
    EXPECT_FALSE(link.ReadLiveBlock(2, block, sizeof block));

    // The erase guard: code 0, index 0, value 0 puts the factory values back.
    ASSERT_TRUE(link.WriteParameterElement(0, 0, 0));
    ASSERT_TRUE(link.ReadParameter(scalar, &value));
    EXPECT_EQ(value, vecu::EcuMemory::Factory(scalar, 0));

    link.Disconnect();
    EXPECT_EQ(link.IsConnected(), 0);
    EXPECT_FALSE(link.ReadParameter(scalar, &value));
  }
}

TEST_F(BuiltInSim, BadSimulatorOptionsAreRefusedWithTheReason) {
  SetVariable("SEROXT_SIM", "--no-such-option");
  serlink::SerialEcuLink link;
  EXPECT_FALSE(link.OpenLink());
  EXPECT_NE(serlink::LastFailure().find("SEROXT_SIM"), std::string::npos) << serlink::LastFailure();
}

}  // namespace
