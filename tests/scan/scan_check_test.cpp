// pendulum_check --scan on scans made with the stand-in prover: the checker's
// own reader of the journal and of scan.json counts a cell as proved only
// with an intact line, the cell's box, and verified certificates holding that
// box; the theorem must be covered by such cells. The certificates' trees are
// judged by a stand-in too (the stand-in prover writes none).
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "check/scan_check.h"
#include "scan/atomic_file.h"
#include "scan/journal.h"
#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"
#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Slurp;

namespace {

// Accepts a certificate of the stand-in prover; rejects the one of the
// statement `refused` that holds the text `in_cell`.
check::CellCertificateCheck StandIn(const std::string& refused = "", const std::string& in_cell = "") {
  // The lambda holds copies of both strings, so the returned check may outlive the arguments it
  // was made from. It ignores the box it is handed: a refusal over a wrong box must therefore come
  // from CheckScanFolder itself.
  return [refused, in_cell](const std::string& path, const check::CellParameters&) {
    const std::string text = scan_test::Gunzip(Slurp(path));
    check::CertificateOutcome o;
    // The name is what follows the 10 characters of "statement " up to the line's end. Gunzip
    // gives an empty text for a cut file; without the npos test, at + 10 would wrap around to 9
    // and substr would throw.
    const std::size_t at = text.find("statement ");
    const std::string name = at == std::string::npos ? "" : text.substr(at + 10, text.find('\n', at) - at - 10);
    o.statement = check::StatementNamed(name);
    // An empty in_cell is found in any text, so then the name alone decides the refusal.
    o.outcome = text.rfind("pendulum-certificate 2\n", 0) == 0 && o.statement &&
                            !(name == refused && text.find(in_cell) != std::string::npos)
                    ? check::Outcome::Verified
                    : check::Outcome::Rejected;
    o.line = 1;
    o.why = "refused by the stand-in";
    return o;
  };
}

// Each test starts from its own finished scan in the folder s, made by SetUp, and may damage its
// files freely. Check then judges the folder and leaves the messages in report_.
class ScanCheck : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    const char* argv[] = {"pendulum_scan", "--grid", "4x4", "--min-cell", "1/16", "--only", "Cond11,Cond12,Cond33",
                          "--out", "s"};
    std::ostringstream out, err;
    const ParsedScanCommandLine parsed = ParseScanCommandLine(9, argv, out, err);
    ASSERT_TRUE(parsed.run);
    const CellProverSetup fake{[](const CellRequest& r) { return fake::ProveCell(r); }, true};
    // Some cells must stay unproved: the tests need failed and split cells beside the proved ones,
    // and a theorem narrower than the window.
    ASSERT_EQ(RunScanProgram(parsed.options, fake, err, false), kScanSomeNotProved) << err.str();
  }

  // As the tests below expect, the status is 0 when all is verified, 1 when something is rejected
  // and 2 when the folder is not a finished scan. Each call overwrites report_.
  int Check(const check::CellCertificateCheck& verify = StandIn()) {
    std::ostringstream out, err;
    const int status = check::CheckScanFolder("s", verify, out, err);
    report_ = out.str() + err.str();
    return status;
  }

  // The journal's line of the proved cell after `skip` others, and its name.
  std::string ProvedLine(std::string* id, int skip = 0) {
    std::istringstream journal(Slurp("s/journal"));
    for (std::string line; std::getline(journal, line);) {
      // The && stops before skip-- on other lines, so only proved cells are counted: with skip 1
      // the first proved line lowers it to 0 and the second is returned.
      if (line.find(" proved damping ") != std::string::npos && skip-- == 0) {
        *id = line.substr(5, line.find(' ', 5) - 5);
        return line;
      }
    }
    // Without such a line *id keeps its old value, so callers test the returned text.
    return "";
  }

  // Replaces the first occurrence only. A failed ASSERT here leaves this helper but not the
  // calling test.
  void ReplaceInJournal(const std::string& from, const std::string& to) {
    std::string text = Slurp("s/journal");
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
    std::ofstream("s/journal", std::ios::binary) << text;
  }

  // The text is compressed properly, so the checker gets past the gzip layer and has to judge the
  // content.
  void RewriteCertificate(const std::string& id, const std::string& name, const std::string& text) {
    const std::string path = "s/cells/" + id + "/" + name + ".cert.gz";
    std::ofstream(path, std::ios::binary) << Gzip(text);
  }

  std::string report_;
};

TEST_F(ScanCheck, VerifiesEveryProvedCellAndTheTheorem) {
  EXPECT_EQ(Check(), 0) << report_;
  EXPECT_NE(report_.find("0 rejected"), std::string::npos) << report_;
  EXPECT_NE(report_.find("covered by verified cells"), std::string::npos) << report_;
  EXPECT_EQ(report_.find("REJECTED"), std::string::npos) << report_;
}

TEST_F(ScanCheck, ACellWithoutAVerifiedCertificateForItsBoxIsNotProved) {
  std::string id;
  const std::string line = ProvedLine(&id);
  ASSERT_FALSE(line.empty());
  const std::string certificate = scan_test::Gunzip(Slurp("s/cells/" + id + "/Cond12.cert.gz"));
  const std::string params = certificate.substr(certificate.find("parameters"));
  const struct {
    const char* what;
    std::function<void()> damage;
    check::CellCertificateCheck verify;
    const char* words;
  } cases[] = {
      {"a damaged journal line", [&] { ReplaceInJournal(line, line.substr(0, 20) + "X" + line.substr(21)); },
       StandIn(), "damaged journal line"},
      {"a forged line with another proved cell's box, its certificates and a fresh CRC",
       [&] {
         std::string other_id;
         const std::string other = ProvedLine(&other_id, 1);
         const auto bounds = [](const std::string& l) {
           return l.substr(l.find(" damping "), l.find(" examined ") - l.find(" damping "));
         };
         // The old CRC is cut off before the bounds change, so that the new one covers the forged
         // body.
         std::string body = line.substr(0, line.rfind(" crc "));
         body.replace(body.find(bounds(line)), bounds(line).size(), bounds(other));
         const std::string forged = WithJournalCrc(body);
         // WithJournalCrc ends the line with a newline, while line came from getline without one;
         // dropping it keeps the journal free of an empty line.
         ReplaceInJournal(line, forged.substr(0, forged.size() - 1));
         fs::copy("s/cells/" + other_id, "s/cells/" + id, fs::copy_options::overwrite_existing);
       },
       StandIn(), "its bounds are not the cell's box"},
      {"a missing certificate", [&] { fs::remove("s/cells/" + id + "/Cond33.cert.gz"); }, StandIn(), "missing"},
      {"a cut gzip file",
       [&] {
         // The whole file is read before the next statement opens it for writing, which empties
         // it.
         const std::string data = Slurp("s/cells/" + id + "/Cond11.cert.gz");
         std::ofstream("s/cells/" + id + "/Cond11.cert.gz", std::ios::binary) << data.substr(0, data.size() / 2);
       },
       StandIn(), "not complete gzip"},
      {"a certificate of a wider box",
       [&] {
         RewriteCertificate(id, "Cond12", "pendulum-certificate 2\nstatement Cond12\nparameters 0x1p-4 0x1p-3 0x1p-1 0x1p+1\nfake\n");
       },
       StandIn(), "parameters line is not the cell's box"},
      {"a certificate of another statement",
       [&] { RewriteCertificate(id, "Cond12", "pendulum-certificate 2\nstatement Cond11\n" + params); }, StandIn(),
       "another statement"},
      {"a certificate the verification rejects", [] {}, StandIn("Cond33", params), "refused by the stand-in"},
  };
  const auto original = scan_test::Snapshot("s");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case's damage, including a removed certificate, so that one fault at a
    // time is judged.
    for (const auto& file : original) std::ofstream("s/" + file.first, std::ios::binary) << file.second;
    c.damage();
    EXPECT_EQ(Check(c.verify), 1) << report_;
    const std::size_t rejected = report_.find("REJECTED, ");
    ASSERT_NE(rejected, std::string::npos) << report_;
    // The search stays within the rest of the REJECTED line, so the reason must belong to that
    // rejection.
    EXPECT_NE(report_.substr(rejected, report_.find('\n', rejected) - rejected).find(c.words), std::string::npos)
        << report_;
    // The leading space keeps counts such as 11 from matching.
    EXPECT_NE(report_.find(" 1 rejected"), std::string::npos) << report_;
  }
}

TEST_F(ScanCheck, ATheoremWiderThanTheVerifiedCellsIsRejected) {
  std::string json = Slurp("s/scan.json");
  const std::size_t theorem = json.find("\"theorem\"");
  const std::size_t window_c = json.find("\"damping\": {\"hex\": [");
  // The first damping entry of scan.json is the window's; the search from "theorem" on finds the
  // theorem's. Journal and certificates stay intact, so only the coverage can fail.
  const std::string window_hex = json.substr(window_c, json.find(']', window_c) - window_c);
  const std::size_t at = json.find("\"damping\": {\"hex\": [", theorem);
  json.replace(at, json.find(']', at) - at, window_hex);  // the theorem over the whole window in c
  std::ofstream("s/scan.json", std::ios::binary) << json;
  EXPECT_EQ(Check(), 1) << report_;
  EXPECT_NE(report_.find("REJECTED, not covered by verified cells"), std::string::npos) << report_;
}

TEST_F(ScanCheck, AFolderThatIsNotAFinishedScanIsBadInput) {
  fs::remove("s/scan.json");
  EXPECT_EQ(Check(), 2) << report_;
  EXPECT_NE(report_.find("not finished"), std::string::npos) << report_;
  fs::remove("s/journal");
  EXPECT_EQ(Check(), 2) << report_;
}

// The cells are verified in parallel; the report keeps the journal's order
// whatever the number of threads, and counts split cells apart from the
// cells left not proved.
TEST_F(ScanCheck, TheReportDoesNotDependOnTheThreads) {
  const auto report_with = [&](int threads) {
    // The limit holds while this object lives, that is, for one call of the lambda.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    EXPECT_EQ(Check(), 0) << report_;
    return report_;
  };
  const std::string one = report_with(1);
  EXPECT_EQ(report_with(8), one);
  long failed = 0, parents = 0;
  std::istringstream journal(Slurp("s/journal"));
  std::set<std::string> ids, failed_ids;
  for (std::string line; std::getline(journal, line);) {
    if (line.rfind("cell ", 0) != 0) continue;
    const std::string id = line.substr(5, line.find(' ', 5) - 5);
    ids.insert(id);
    if (line.find(" failed damping ") != std::string::npos) failed_ids.insert(id);
  }
  // The expected counts are worked out from the journal alone, independently of the checker; the
  // sets keep a cell with several lines from counting twice.
  for (const std::string& id : failed_ids) {
    int level = 0;
    long i = 0, j = 0;
    ASSERT_EQ(std::sscanf(id.c_str(), "L%d-%ld-%ld", &level, &i, &j), 3);
    ++failed;
    // A failed cell was split if its first child is in the journal: the level grows by one and
    // both indices double, so L0-1-2 has the child L1-2-4.
    parents += ids.count("L" + std::to_string(level + 1) + "-" + std::to_string(2 * i) + "-" + std::to_string(2 * j));
  }
  // Without a split cell the comparison of the two counts would show nothing.
  ASSERT_GT(parents, 0);
  const std::string counts = std::to_string(failed - parents) + " not proved, " + std::to_string(parents) + " split";
  EXPECT_NE(one.find(counts), std::string::npos) << counts << "\n" << one;
}

}  // namespace
