// The scan with the real ProveCell on a tiny window around (0.1, 1) and the
// cheapest statement: the cell is proved, its certificate is version 3 for
// exactly the cell's box, and the theorem is the window.
#include <gtest/gtest.h>

#include <sstream>

#include "interval/rational_bounds.h"
#include "proof/cell_proof.h"
#include "scan/exact_number.h"
#include "scan/scan_program.h"
#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using RealCell = ScratchDirTest;

std::string Hex(double x) {
  char text[40];
  std::snprintf(text, sizeof(text), "%a", x);
  return text;
}

TEST_F(RealCell, ATinyWindowIsProvedWithVersion3Certificates) {
  const char* argv[] = {"pendulum_scan", "--damping", "0.0999:0.1001", "--forcing", "0.9999:1.0001", "--grid",
                        "2x1", "--min-cell", "1/2", "--only", "Cond11", "--jobs", "4", "--out", "s"};
  std::ostringstream out, err;
  const ParsedScanCommandLine parsed = ParseScanCommandLine(15, argv, out, err);
  ASSERT_TRUE(parsed.run) << err.str();
  ASSERT_EQ(RunScanProgram(parsed.options, CellProverSetup{ProveCell, false}, err, false), kScanAllProved)
      << err.str();
  EXPECT_NE(err.str().find("Cond11 holds for every c in [0.0999, 0.1001] and A in [0.9999, 1.0001]."),
            std::string::npos)
      << err.str();
  // The right cell: c from the window's middle 0.1 (rounded down) to 0.1001 (rounded up).
  mpq_class middle, hi;
  ASSERT_TRUE(ReadExactNumber("0.1", &middle) && ReadExactNumber("0.1001", &hi));
  mpq_class a_lo, a_hi;
  ASSERT_TRUE(ReadExactRange("0.9999:1.0001", &a_lo, &a_hi));
  const std::string text = scan_test::Gunzip(scan_test::Slurp("s/cells/L0-1-0/Cond11.cert.gz"));
  ASSERT_EQ(text.rfind("pendulum-certificate 3\nprogram ", 0), 0u) << text.substr(0, 200);
  ASSERT_NE(text.find("\nstatement Cond11\n"), std::string::npos) << text.substr(0, 200);
  const std::string parameters = "parameters " + Hex(rational_bounds::Down(middle.get_mpq_t())) + " " +
                                 Hex(rational_bounds::Up(hi.get_mpq_t())) + " " +
                                 Hex(rational_bounds::Down(a_lo.get_mpq_t())) + " " +
                                 Hex(rational_bounds::Up(a_hi.get_mpq_t())) + "\n";
  EXPECT_NE(text.find("\n" + parameters), std::string::npos) << parameters << text.substr(0, 200);
  EXPECT_EQ(text.substr(text.rfind("end ")).back(), '\n');
}

}  // namespace
