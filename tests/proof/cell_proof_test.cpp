// Proving one parameter box as a scan does: quietly, version-2 certificates
// into the given folder, and the first failure with its box.
#include "proof/cell_proof.h"
#include "proof/certificate_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interval/decimal_enclosure.h"
#include "proof/box_cut.h"
#include "tests/support/scratch_dir.h"

namespace {

class CellProofTest : public ScratchDirTest {};

TEST_F(CellProofTest, ProvesTheChosenStatementsForTheWholeBox) {
  std::filesystem::create_directory("cell");
  CellRequest request;
  // 0.0995 is not a double, so its lower bound must be rounded down for the proof to cover the
  // whole decimal box. The certificate below shows it: 0x1.978d4fdf3b645p-4 lies just under
  // 0.0995, while the nearest double, ending in 646, lies above it.
  request.parameters = {*DecimalIntervalEnclosure("0.0995:0.1005"), *DecimalIntervalEnclosure("0.999:1.001")};
  request.only = {"Cond11", "Cond13"};
  request.result_dir = "cell";
  request.jobs = 2;
  testing::internal::CaptureStdout();
  const CellOutcome cell = ProveCell(request);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a cell is quiet";
  EXPECT_TRUE(cell.proved());
  ASSERT_EQ(cell.statements.size(), 2u);
  EXPECT_EQ(cell.statements[0].name, "Cond11");
  EXPECT_EQ(cell.statements[1].name, "Cond13");
  for (const char* name : {"Cond11", "Cond13"}) {
    const std::string cert = ReadFile(std::string("cell/") + name + ".cert");
    // The parameters line holds the damping's two bounds, then the forcing's, in hexadecimal so
    // that no digit is rounded.
    EXPECT_EQ(cert.rfind("pendulum-certificate 3\n" + ProgramLine() + "statement " + std::string(name) +
                             "\nparameters 0x1.978d4fdf3b645p-4 0x1.9ba5e353f7ceep-4 0x1.ff7ced916872bp-1 "
                             "0x1.004189374bc6bp+0\n",
                         0),
              0u)
        << cert.substr(0, 160);
  }
  EXPECT_FALSE(std::filesystem::exists("cell/Cond111.ps")) << "no drawings unless asked for";
}

TEST_F(CellProofTest, StopsAtTheFirstFailureAndKeepsItsBox) {
  std::filesystem::create_directory("cell");
  CellRequest request;
  request.parameters = {*DecimalIntervalEnclosure("0.12"), *DecimalIntervalEnclosure("1")};
  request.only = {"Cond23", "Cond31"};
  request.result_dir = "cell";
  const CellOutcome cell = ProveCell(request);
  EXPECT_FALSE(cell.proved());
  EXPECT_EQ(cell.first_failed, "Cond23");
  // The failed statement itself is in the list; a statement that was not tried has no entry.
  ASSERT_EQ(cell.statements.size(), 1u) << "Cond31 is not tried after the failure";
  // The size must be right before component 3 is read below. Components count from 1, and the
  // third is the damping.
  ASSERT_EQ(Dimension(cell.failed_box), 4);
  EXPECT_TRUE(IsSmallBox(cell.failed_box));
  EXPECT_EQ(cell.failed_box(3).inf, request.parameters.damping.inf);
  // A failed statement must leave no certificate behind that could pass for a proof.
  EXPECT_FALSE(std::filesystem::exists("cell/Cond23.cert"));
}

}  // namespace
