// pendulum_check --scan on the refuted cells of a scan folder written here by
// hand (journal, scan.json, gzip files): a refuted cell counts as refuted only
// when its refutation is present and verified, with the checker's own
// refutation check and a stand-in period map, for the cell's box, of the
// statement and with the witness its journal line names; the refuted
// rectangle of scan.json must be covered by such cells.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/checker_cli.h"
#include "check/scan_check.h"
#include "tests/support/scratch_dir.h"

namespace check {
namespace {

namespace fs = std::filesystem;
using check_test::Hex;

// The image inside L violates every Consequence of statements 1 and 2, so a
// state on side BC of R refutes Cond23 for every parameter.
const PeriodMapFunction kInsideL = check_test::FixedMap({1.5, 1.51}, {-0.8, -0.79});
const Bounds kOnSideX{0x1.ee6defc57dd6ap+1, 0x1.ee6defc9c959ap+1};
const Bounds kOnSideV{0x1.40941c7dcb431p+0, 0x1.40941c8662491p+0};
// Far from every side of the figures.
const Bounds kOffSideX{0.5, 0.5000001};
const Bounds kOffSideV{3.0, 3.0000001};

// The window [0, 1] x [0, 1] in a 2x2 grid without splitting: cell L0-i-j is
// [i/2, (i+1)/2] x [j/2, (j+1)/2], exactly.
ParameterBox BoxOf(int i, int j) { return {{i / 2.0, (i + 1) / 2.0}, {j / 2.0, (j + 1) / 2.0}}; }

// The journal joins the two bounds with a colon; the refutation files separate them with a space,
// so RefutationText does not use this.
std::string Pair(Bounds b) { return Hex(b.lo) + ":" + Hex(b.hi); }

// The checksum covers the body without the " crc " suffix and the line end. Tests that alter a
// journal line build it again through here, so it keeps a matching checksum and the checker has to
// find the fault in the content.
std::string WithCrc(const std::string& body) {
  char crc[16];
  // Pads to eight digits, the full length of a 32-bit CRC, so the buffer of 16 has room for the
  // terminator. The cast makes the argument fit %lx.
  std::snprintf(crc, sizeof(crc), "%08lx",
                static_cast<unsigned long>(
                    crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return body + " crc " + crc + "\n";
}

// The witness defaults to the good one, so a line can be made from id, name and box alone; tests
// copy a good line and change a single property.
struct RefutedLine {
  std::string id, name = "Cond23";
  ParameterBox box;
  Bounds x = kOnSideX, v = kOnSideV;
};

// The box is written twice, as the cell's bounds and within the failed box, and so is the witness.
// `name` appears just after "refuted": with Cond11 there, the statement list and the failed entry
// still say Cond23.
std::string CellLine(const RefutedLine& r) {
  return WithCrc("cell " + r.id + " refuted damping " + Pair(r.box.damping) + " forcing " + Pair(r.box.forcing) +
                 " examined 7 cpu 0.010 wall 0.010 statements Cond11:proved,Cond23:failed failed Cond23 box " +
                 Pair(r.x) + " " + Pair(r.v) + " " + Pair(r.box.damping) + " " + Pair(r.box.forcing) + " refuted " +
                 r.name + " witness " + Pair(r.x) + " " + Pair(r.v));
}

// Box and witness are passed separately from the journal line, so a test can make file and line
// disagree.
std::string RefutationText(const std::string& name, const ParameterBox& p, Bounds x, Bounds v) {
  return "pendulum-refutation 1\nstatement " + name + "\nparameters " + Hex(p.damping.lo) + " " + Hex(p.damping.hi) +
         " " + Hex(p.forcing.lo) + " " + Hex(p.forcing.hi) + "\nwitness " + Hex(x.lo) + " " + Hex(x.hi) + " " +
         Hex(v.lo) + " " + Hex(v.hi) + "\nend\n";
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
// its caller, which goes on with the test already marked as failed.
void WriteGzip(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  // Closing flushes the remaining data and writes the gzip trailer, so its result matters as much
  // as that of the write.
  ASSERT_EQ(gzclose(file), Z_OK);
}

// Ends without a comma or line end, which WriteScan adds. The wider-rectangle test searches for
// the exact spelling of the damping entry, so a change of spacing here must be made there too.
std::string RectangleJson(const char* key, const ParameterBox& b) {
  return std::string("  \"") + key + "\": {\"found\": true,\n    \"damping\": {\"hex\": [\"" + Hex(b.damping.lo) +
         "\", \"" + Hex(b.damping.hi) + "\"]},\n    \"forcing\": {\"hex\": [\"" + Hex(b.forcing.lo) + "\", \"" +
         Hex(b.forcing.hi) + "\"]}}";
}

// Accepts every certificate present, as the statement of its file name.
CertificateOutcome AnyCertificate(const std::string& path, const CellParameters&) {
  CertificateOutcome o;
  // Takes the name up to the first dot, so "Cond11.cert.gz" gives Cond11. The content is never
  // opened.
  const std::string file = fs::path(path).filename().string();
  o.statement = StatementNamed(file.substr(0, file.find('.')));
  o.outcome = Outcome::Verified;
  return o;
}

// The checker's refutation check with the stand-in map, as pendulum_check's.
RefutationOutcome Refute(const std::string& text, const CellParameters& b) {
  // The cell's box becomes the box asked for, so a refutation written for a neighbouring cell ends
  // as a mismatch instead of being verified for its own box.
  return CheckRefutation(text, ParameterBox{{b.damping_lo, b.damping_hi}, {b.forcing_lo, b.forcing_hi}}, kInsideL);
}

// Column 0 proved (the theorem), column 1 refuted (the refuted rectangle).
class ScanCheckRefutations : public ScratchDirTest {
 protected:
  void WriteScan(bool with_proved) {
    fs::create_directories("s/cells");
    std::string journal =
        WithCrc("pendulum-scan-journal 2 damping 0:1 forcing 0:1 grid 2x2 min-cell 1/2 only Cond11,Cond23 "
                "every-statement no");
    for (int j = 0; with_proved && j < 2; ++j) {
      const ParameterBox b = BoxOf(0, j);
      const std::string id = "L0-0-" + std::to_string(j);
      journal += WithCrc("cell " + id + " proved damping " + Pair(b.damping) + " forcing " + Pair(b.forcing) +
                         " examined 3 cpu 0.010 wall 0.010 statements Cond11:proved,Cond23:proved");
      for (const char* name : {"Cond11", "Cond23"}) {
        // A bare certificate with no proof steps is enough here, because AnyCertificate goes by
        // the file name.
        WriteGzip("s/cells/" + id + "/" + name + ".cert.gz",
                  std::string("pendulum-certificate 2\nstatement ") + name + "\nparameters " + Hex(b.damping.lo) +
                      " " + Hex(b.damping.hi) + " " + Hex(b.forcing.lo) + " " + Hex(b.forcing.hi) + "\nend\n");
      }
    }
    for (int j = 0; j < 2; ++j) {
      const RefutedLine r{"L0-1-" + std::to_string(j), "Cond23", BoxOf(1, j)};
      journal += CellLine(r);
      WriteGzip(RefutationPath(r.id, "Cond23"), RefutationText("Cond23", r.box, r.x, r.v));
    }
    // Binary mode keeps the line ends as written. The temporary stream closes at the end of the
    // statement, so the file is complete before a check reads it.
    std::ofstream("s/journal", std::ios::binary) << journal;
    // Each rectangle is exactly the union of one column's two cells, so losing one refuted cell
    // leaves the second rectangle uncovered.
    const ParameterBox theorem{{0, 0.5}, {0, 1}}, refuted{{0.5, 1}, {0, 1}};
    std::ofstream("s/scan.json", std::ios::binary)
        << "{\n"
        << (with_proved ? RectangleJson("theorem", theorem) : "  \"theorem\": {\"found\": false, \"text\": \"\"}")
        << ",\n" << RectangleJson("refuted_rectangle", refuted) << "\n}\n";
  }

  static std::string RefutationPath(const std::string& id, const std::string& name) {
    return "s/cells/" + id + "/" + name + ".refutation.gz";
  }

  // Puts `line` in place of the journal line of cell L0-1-1.
  static void ReplaceLastCellLine(const std::string& line) {
    std::string text = ReadFile("s/journal");
    const std::size_t at = text.find("cell L0-1-1 ");
    text.replace(at, text.find('\n', at) + 1 - at, line);
    std::ofstream("s/journal", std::ios::binary) << text;
  }

  int Check(const CellRefutationCheck& refute = Refute) {
    std::ostringstream out, err;
    // An empty function selects the overload that takes no refutation check. Both streams then go
    // into one report, so tests need not know which of them carries a message.
    const int status = refute ? CheckScanFolder("s", AnyCertificate, refute, out, err)
                              : CheckScanFolder("s", AnyCertificate, out, err);
    report_ = out.str() + err.str();
    return status;
  }

  std::string report_;
};

TEST_F(ScanCheckRefutations, VerifiesEveryRefutedCellAndTheRefutedRectangle) {
  WriteScan(true);
  EXPECT_EQ(Check(), 0) << report_;
  // Each cell covers 0.5 x 0.5 = 0.25 of the unit window, so two refuted cells make 0.5. The
  // phrases ending in a line end also check that nothing follows them on their line.
  for (const char* words : {
           "cell L0-1-0: refutation of Cond23 verified for c in [0.5, 1], A in [0, 0.5]",
           "cell L0-1-1: refutation of Cond23 verified for c in [0.5, 1], A in [0.5, 1]",
           "2 proved cells verified, 0 rejected, 0 not proved, 2 refuted cells verified (0.5 of the window's area)\n",
           "Refuted rectangle of scan.json, c in [0.5, 1], A in [0, 1] ((c lo, c hi, A lo, A hi) = 0x1p-1 0x1p+0 "
           "0x0p+0 0x1p+0): covered by verified refuted cells\n",
           "Verified: Cond23 is false for every c in [0.5, 1] and A in [0, 1].\n",
           "Verified: Cond11, Cond23 for every c in [0, 0.5] and A in [0, 1].\n",
       }) {
    EXPECT_NE(report_.find(words), std::string::npos) << words << "\n" << report_;
  }
  EXPECT_EQ(report_.find("REJECTED"), std::string::npos) << report_;
}

TEST_F(ScanCheckRefutations, ARefutedCellWithoutAVerifiedRefutationForItsBoxIsNotRefuted) {
  const RefutedLine cell{"L0-1-1", "Cond23", BoxOf(1, 1)};
  const std::string path = RefutationPath(cell.id, "Cond23");
  // `damage` runs on a freshly written good scan, and `words` must appear in the reason given for
  // the cell. Cases that leave out `refute` get the ordinary check.
  const struct {
    const char* what;
    std::function<void()> damage;
    const char* words;
    CellRefutationCheck refute = Refute;
  } cases[] = {
      {"a witness off the side, in the journal line too",
       [&] {
         // Line and file receive the same wrong witness, so they agree with each other and the
         // rejection has to come from the side condition.
         RefutedLine off = cell;
         off.x = kOffSideX;
         off.v = kOffSideV;
         ReplaceLastCellLine(CellLine(off));
         WriteGzip(path, RefutationText("Cond23", cell.box, kOffSideX, kOffSideV));
       },
       "refutation of Cond23 rejected: "},
      {"a missing refutation", [&] { fs::remove(path); }, "missing or not complete gzip"},
      {"a cut gzip file",
       [&] {
         // Reads the whole file first, because opening the output stream on the same path
         // truncates it.
         const std::string data = ReadFile(path);
         std::ofstream(path, std::ios::binary) << data.substr(0, data.size() / 2);
       },
       "missing or not complete gzip"},
      {"an unreadable refutation",
       [&] { WriteGzip(path, "pendulum-refutation 2\n" + RefutationText("Cond23", cell.box, kOnSideX, kOnSideV)); },
       "refutation of Cond23 unreadable at line 1"},
      {"the refutation of the cell below",
       [&] { WriteGzip(path, RefutationText("Cond23", BoxOf(1, 0), kOnSideX, kOnSideV)); }, "for another box"},
      {"a journal line with the cell below's box, and its refutation",
       [&] {
         // Line and file agree on forcing 0 to 0.5, but the id L0-1-1 stands for 0.5 to 1. The
         // bounds must therefore be compared with the place in the grid that the id names, not
         // just with the file.
         RefutedLine below = cell;
         below.box = BoxOf(1, 0);
         ReplaceLastCellLine(CellLine(below));
         WriteGzip(path, RefutationText("Cond23", below.box, kOnSideX, kOnSideV));
       },
       "its bounds are not the cell's box"},
      {"a journal line naming Cond11 whose file refutes Cond23",
       [&] {
         // The file is renamed to match the line, so it is found; its text still states Cond23,
         // and that difference must be caught.
         RefutedLine other = cell;
         other.name = "Cond11";
         ReplaceLastCellLine(CellLine(other));
         fs::rename(path, RefutationPath(cell.id, "Cond11"));
       },
       "Cond11.refutation refutes Cond23"},
      {"a journal line with another witness than the refutation's",
       [&] {
         RefutedLine moved = cell;
         // 2^-40 is about 9e-13, far less than the witness's width of 2e-9, yet large enough to
         // change the double. The comparison must be exact.
         moved.x = {kOnSideX.lo, kOnSideX.hi + 0x1p-40};
         ReplaceLastCellLine(CellLine(moved));
       },
       "the refutation's witness is not the journal line's"},
      {"a refutation the check rejects for that cell only",
       [] {}, "refused by the stand-in",
       [](const std::string& text, const CellParameters& b) {
         RefutationOutcome o = Refute(text, b);
         // 0.5 is an exact binary fraction, so comparing with == works. Of the two refuted cells,
         // L0-1-1 alone starts at this forcing.
         if (b.forcing_lo == 0.5) {
           o.outcome = Outcome::Rejected;
           o.why = "refused by the stand-in";
         }
         return o;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from an empty folder, or a file left by an earlier case, such as the renamed
    // refutation, would still be there.
    fs::remove_all("s");
    WriteScan(true);
    c.damage();
    EXPECT_EQ(Check(c.refute), 1) << report_;
    const std::size_t rejected = report_.find("journal line 5 (cell L0-1-1): REJECTED, not refuted: ");
    ASSERT_NE(rejected, std::string::npos) << report_;
    // Cuts the report at the end of this line, so the words must be the reason for this cell and
    // not come from elsewhere.
    EXPECT_NE(report_.substr(rejected, report_.find('\n', rejected) - rejected).find(c.words), std::string::npos)
        << report_;
    EXPECT_NE(report_.find("cell L0-1-0: refutation of Cond23 verified"), std::string::npos) << report_;
    // One refuted cell is left, 0.25 of the area. The rectangle then lacks its upper half, while
    // the theorem over the other column is still reported as verified, even though the status is
    // 1.
    EXPECT_NE(report_.find("2 proved cells verified, 1 rejected, 0 not proved, 1 refuted cells verified (0.25 of the "
                           "window's area)\n"),
              std::string::npos)
        << report_;
    EXPECT_NE(report_.find("): REJECTED, not covered by verified refuted cells\n"), std::string::npos) << report_;
    EXPECT_NE(report_.find("Verified: Cond11, Cond23 for every c in [0, 0.5]"), std::string::npos) << report_;
  }
}

TEST_F(ScanCheckRefutations, WithoutARefutationCheckEveryRefutedCellIsRejected) {
  WriteScan(true);
  // nullptr becomes an empty std::function, which Check passes on as no refutation check at all.
  // Both cells are then rejected although their files are good.
  EXPECT_EQ(Check(nullptr), 1) << report_;
  EXPECT_NE(report_.find("2 proved cells verified, 2 rejected, 0 not proved, 0 refuted cells verified\n"),
            std::string::npos)
      << report_;
}

// The refuted rectangle may be stated wider than the verified refuted cells.
TEST_F(ScanCheckRefutations, ARefutedRectangleWiderThanTheRefutedCellsIsRejected) {
  WriteScan(true);
  std::string json = ReadFile("s/scan.json");
  // The theorem's damping starts at 0x0p+0, so this text matches the refuted rectangle alone.
  // Moving its lower bound to 0 takes in column 0, whose cells are proved and not refuted.
  const std::string from = "\"damping\": {\"hex\": [\"0x1p-1\"";
  json.replace(json.find(from), from.size(), "\"damping\": {\"hex\": [\"0x0p+0\"");
  std::ofstream("s/scan.json", std::ios::binary) << json;
  EXPECT_EQ(Check(), 1) << report_;
  EXPECT_NE(report_.find("Refuted rectangle of scan.json, c in [0, 1], A in [0, 1] ((c lo, c hi, A lo, A hi) = "
                         "0x0p+0 0x1p+0 0x0p+0 0x1p+0): REJECTED, not covered by verified refuted cells"),
            std::string::npos)
      << report_;
  EXPECT_NE(report_.find("0 rejected"), std::string::npos) << report_;  // the cells themselves are fine
}

// pendulum_check --scan verifies refutations with its period map for each
// cell's box. Without proved cells the scan states no theorem (status 2
// unless something is rejected).
TEST_F(ScanCheckRefutations, TheCommandLineVerifiesTheRefutationsForTheCellsBoxes) {
  WriteScan(false);
  const auto run = [&] {
    std::ostringstream out, err;
    const int status = RunChecker({"--scan", "s", "--jobs", "2"}, kInsideL, out, err);
    report_ = out.str() + err.str();
    return status;
  };
  EXPECT_EQ(run(), kExitBadInput) << report_;
  EXPECT_NE(report_.find("0 proved cells verified, 0 rejected, 0 not proved, 2 refuted cells verified (0.5 of the "
                         "window's area)\n"),
            std::string::npos)
      << report_;
  EXPECT_NE(report_.find("No theorem checked: scan.json states no theorem"), std::string::npos) << report_;
  EXPECT_NE(report_.find("covered by verified refuted cells"), std::string::npos) << report_;
  // Overwrites one file with the refutation for the cell below and leaves the journal as it was.
  // The second run must return the rejected status, which takes precedence over the one for a scan
  // without a theorem.
  WriteGzip(RefutationPath("L0-1-1", "Cond23"), RefutationText("Cond23", BoxOf(1, 0), kOnSideX, kOnSideV));
  EXPECT_EQ(run(), kExitRejected) << report_;
  EXPECT_NE(report_.find("(cell L0-1-1): REJECTED, not refuted: refutation of Cond23 for another box"),
            std::string::npos)
      << report_;
}

}  // namespace
}  // namespace check
