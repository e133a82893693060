/*
 * Checks how ParseIdentityReply splits a comma-separated reply into a DeviceIdentity, and which
 * model names IsSupportedModel accepts. The model decides whether the reply is read with or
 * without an FPGA field. The later tests parse two replies into one object, because a second parse
 * does not reset every field and callers may see values of both.
 */
#include <gtest/gtest.h>

#include "link/DeviceIdentity.h"

namespace tarvix {
namespace {

TEST(Identity, ReplyLayouts) {
  struct Case {
    std::string reply, systemType, model, serialText;
    std::int32_t serial;
    std::string firmware, fpga, wavelengths, slitText;
    double slit;
  };
  // The long layout has an FPGA field between firmware and wavelengths; the short one, used here
  // for RV-20 and KTZ-9BL, does not. The slit text is the whole rest of the reply, commas
  // included, and its leading number is the size: "1.5 mm, wide" gives 1.5. In the last case the
  // long layout puts "IR" into the FPGA field, finds no comma after "2.5" and so leaves the
  // wavelengths empty, and still takes "2.5" as the slit.
  const std::vector<Case> cases = {
      {"CV,RV-30,1234,1.07,2.10,IR/GRN,2.5", "CV", "RV-30", "1234", 1234, "1.07", "2.10", "IR/GRN", "2.5", 2.5},
      {"CV,RV-20,77,1.07,IR/GRN,2.5", "CV", "RV-20", "77", 77, "1.07", "", "IR/GRN", "2.5", 2.5},
      {"CV,KTZ-9BL,5,3.1,GRN/UV,1.5 mm, wide", "CV", "KTZ-9BL", "5", 5, "3.1", "", "GRN/UV", "1.5 mm, wide", 1.5},
      {"R40,991,1.2,3.4,IR,2.0", "ORBA", "RV-40B", "991", 991, "1.2", "3.4", "IR", "2.0", 2.0},
      {"CV,RV-40B,12,1.0,2.0,UV  ,3.0", "CV", "RV-40B", "12", 12, "1.0", "2.0", "UV", "3.0", 3.0},
      // A space before the model: not "RV-20", so the long layout applies.
      {"XX, RV-20,1,1.0,IR,2.5", "XX", " RV-20", "1", 1, "1.0", "IR", "", "2.5", 2.5},
  };
  for (const auto& c : cases) {
    DeviceIdentity id;
    ParseIdentityReply(c.reply, id);
    EXPECT_EQ(id.SystemType, c.systemType) << c.reply;
    EXPECT_EQ(id.Model, c.model) << c.reply;
    EXPECT_EQ(id.SerialText, c.serialText) << c.reply;
    EXPECT_EQ(id.SerialNumber, c.serial) << c.reply;
    EXPECT_EQ(id.FirmwareVersion, c.firmware) << c.reply;
    EXPECT_EQ(id.FpgaVersion, c.fpga) << c.reply;
    EXPECT_EQ(id.Wavelengths, c.wavelengths) << c.reply;
    EXPECT_EQ(id.SlitText, c.slitText) << c.reply;
    EXPECT_DOUBLE_EQ(id.SlitSize, c.slit) << c.reply;
  }
}

TEST(Identity, ModelTable) {
  // The RV names must match exactly, in case and spaces, while KTZ may stand inside a longer name.
  for (const char* model : {"RV-10", "RV-20", "RV-30", "RV-40", "RV-40B", "KTZ", "XKTZ-1BL"}) {
    EXPECT_TRUE(IsSupportedModel(model)) << model;
  }
  for (const char* model : {"", "RV-50", "rv-20", " RV-20", "RV-20 ", "ktz"}) {
    EXPECT_FALSE(IsSupportedModel(model)) << model;
  }
}

TEST(Identity, ShortRepliesClearTheIdentityButKeepTheSlitSize) {
  DeviceIdentity id;
  ParseIdentityReply("CV,RV-20,1,1.0,IR,2.5", id);
  ParseIdentityReply("CV,RV-20,1", id);  // exactly 10 characters
  EXPECT_EQ(id.Model, "");
  EXPECT_EQ(id.SystemType, "");
  EXPECT_EQ(id.SerialNumber, 0);
  EXPECT_EQ(id.SlitText, "");
  EXPECT_DOUBLE_EQ(id.SlitSize, 2.5);

  ParseIdentityReply("CV,RV-20,12", id);  // 11 characters are parsed
  EXPECT_EQ(id.Model, "RV-20");
  EXPECT_EQ(id.SerialNumber, 0);  // no "," after the serial: an empty field
}

TEST(Identity, ShortLayoutKeepsTheFpgaTextOfAnEarlierLongReply) {
  DeviceIdentity id;
  ParseIdentityReply("CV,RV-30,1234,1.07,2.10,IR/GRN,2.5", id);
  ParseIdentityReply("CV,RV-20,1234,1.08,IR/GRN,2.5", id);
  EXPECT_EQ(id.Model, "RV-20");
  // This value came from the RV-30, so in a reused identity it need not belong to the model beside
  // it.
  EXPECT_EQ(id.FpgaVersion, "2.10");
  EXPECT_EQ(id.FirmwareVersion, "1.08");
}

TEST(Identity, ASerialThatIsNotANumberStopsTheParse) {
  DeviceIdentity id;
  ParseIdentityReply("CV,RV-30,1234,1.07,2.10,IR/GRN,2.5", id);
  ParseIdentityReply("CV,RV-20,A12,9.99,UV,3.5", id);
  EXPECT_EQ(id.Model, "RV-20");
  EXPECT_EQ(id.SerialText, "A12");
  // Fields are stored in reply order up to the failed conversion: model and serial text are new,
  // while the number and what follows it are still those of the first reply.
  EXPECT_EQ(id.SerialNumber, 1234);
  EXPECT_EQ(id.FirmwareVersion, "1.07");
  EXPECT_EQ(id.Wavelengths, "IR/GRN");
  EXPECT_DOUBLE_EQ(id.SlitSize, 2.5);
}

TEST(Identity, ASlitTextThatIsNotANumberLeavesTheSlitSizeAndTheRestStands) {
  DeviceIdentity id;
  ParseIdentityReply("CV,RV-20,1,1.0,IR/GRN,2.5", id);
  ParseIdentityReply("CV,RV-10,2,1.1,GRN/UV,wide", id);
  EXPECT_EQ(id.Model, "RV-10");
  EXPECT_EQ(id.SerialNumber, 2);
  EXPECT_EQ(id.Wavelengths, "GRN/UV");
  EXPECT_EQ(id.SlitText, "wide");
  EXPECT_DOUBLE_EQ(id.SlitSize, 2.5);
}

}  // namespace
}  // namespace tarvix
