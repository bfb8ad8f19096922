/*
 * Turns command-line arguments into a run of the checker, a report and an exit status. RunChecker
 * settles bad arguments, help, version and conflicts first, then either passes a scan folder to
 * CheckScan or verifies the certificates of one result folder. There CertificateFiles lists the
 * files, and a parallel loop runs CheckFile on them with shared settings and a shared map, so the
 * map has to bear calls from several threads at once. Refutation files follow after that loop, and
 * their counts join those of the certificates before the exit status is chosen.
 */
#include "check/checker_cli.h"

#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "check/build_info.h"
#include "check/certificate_check.h"
#include "check/decimal_text.h"
#include "check/line_source.h"
#include "check/ordered_lines.h"
#include "check/parameter_option.h"
#include "check/refutation_check.h"
#include "check/report.h"
#include "check/scan_check.h"
#include "check/statement.h"

namespace check {

namespace {

// Defaults and limits are typed into this text by hand, while the code takes them from Options,
// LeafSettings and ParseOptions; a change there has to be repeated here. It goes to the error
// stream after bad arguments and to the normal one for --help.
constexpr char kUsage[] =
    "Usage: pendulum_check [--damping C] [--forcing A] [--jobs N] [--split-depth D]\n"
    "                      [--ancestor-leaves K] [--ignore-hints] [--explain] [RESULT_DIR]\n"
    "       pendulum_check --scan SCAN_DIR [--jobs N] [--split-depth D]\n"
    "                      [--ancestor-leaves K] [--ignore-hints]\n"
    "       pendulum_check --version | --help\n"
    "\n"
    "Re-verifies every proof certificate NAME.cert (NAME = Cond11 ... Cond4) found in\n"
    "RESULT_DIR (default: Result) with exact rational geometry and its own validated\n"
    "flow map, for x'' + c x' + sin x = A cos t with c and A in the parameter box.\n"
    "Refutation certificates NAME.refutation found there are verified for that box\n"
    "too (the statement false for every parameter of it).\n"
    "\n"
    "  --damping C      ask for the damping c: a decimal number or an interval LO:HI,\n"
    "                   enclosed outward by doubles (0.1 when only --forcing is given);\n"
    "                   without --damping and --forcing each certificate is verified\n"
    "                   for the box it holds, and the report says which\n"
    "  --forcing A      ask for the forcing amplitude A, likewise (1 when only\n"
    "                   --damping is given)\n"
    "  --jobs N         threads to use (default: all cores)\n"
    "  --split-depth D  how often a leaf whose image is too wide may be halved again,\n"
    "                   in a state or a parameter component (default: 12)\n"
    "  --ancestor-leaves K  map the root of each largest subtree with at most K leaves\n"
    "                   once and try its leaves on that image restricted to them\n"
    "                   first (1: map every leaf itself; default: 16); in a version 3\n"
    "                   certificate the nodes the prover marked mapped are used instead\n"
    "  --ignore-hints   do not use the marks \"mapped\" of version 3 (for comparison)\n"
    "  --explain        list every leaf that needed splitting further: its box, the\n"
    "                   image of the whole leaf and the part of the Consequence that\n"
    "                   failed on it\n"
    "  --scan SCAN_DIR  verify a parameter scan (pendulum_scan --out SCAN_DIR): every\n"
    "                   proved cell's certificates and every refuted cell's refutation\n"
    "                   for its box, its theorem and its refuted rectangle; the\n"
    "                   cells' boxes come from the scan (no --damping, --forcing,\n"
    "                   --explain or RESULT_DIR)\n"
    "  --version        the checker's version (commit, \"-dirty\" for a modified tree)\n"
    "  --help           this text\n"
    "\n"
    "Asked for a box, a version 2 or 3 certificate must have been proved for exactly\n"
    "that box; a version 1 certificate holds for c = 1/10, A = 1 only.\n"
    "\n"
    "Exit status: 0 every certificate found was verified; 1 a certificate was rejected;\n"
    "2 an unreadable certificate, no certificates, or bad arguments; 3 no certificate\n"
    "was rejected but one holds another box than the one asked for.\n";

struct Options {
  std::string dir = "Result";
  std::string scan;  // --scan: a scan folder instead of a result folder
  // 0 means not given, in which case the default concurrency of TBB is used; --jobs itself accepts
  // no 0.
  int jobs = 0;
  int split_depth = 12;
  int ancestor_leaves = LeafSettings{}.ancestor_leaves;
  bool help = false;
  bool version = false;
  bool explain = false;
  bool ignore_hints = false;
  // Needed beside dir, which has a default and so cannot show whether a folder was named.
  bool have_dir = false;
  bool asked = false;  // --damping or --forcing given
  // Starts as the default box, so giving only --damping leaves the forcing at its default, and the
  // other way round.
  ParameterBox parameters = DefaultParameters();
};

// A decimal number without sign or leading zeros (as the prover reads --jobs).
bool ReadPositive(const std::string& text, int low, int high, int* value) {
  if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0')) return false;
  int v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  // Both ends are included, and *value is left alone on every failure, so a default survives.
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

// Stops at the first error, when *o may be partly filled. A repeated option overwrites the earlier
// one, but a second folder is an error. --help and --version only set flags, so a bad argument
// after them still fails the whole line.
bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  bool& have_dir = o->have_dir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--version") {
      o->version = true;
    } else if (a == "--explain") {
      o->explain = true;
    } else if (a == "--ignore-hints") {
      o->ignore_hints = true;
    } else if (a == "--damping" || a == "--forcing") {
      if (i + 1 == args.size()) {
        *error = a + " needs a value";
        return false;
      }
      // b refers into o->parameters, so the parsed interval lands in the box directly.
      Bounds& b = a == "--damping" ? o->parameters.damping : o->parameters.forcing;
      if (!ParseParameterOption(a, args[++i], &b, error)) return false;
      o->asked = true;
    } else if (a == "--ancestor-leaves") {
      if (i + 1 == args.size() || !ReadPositive(args[i + 1], 1, 1 << 20, &o->ancestor_leaves)) {
        *error = "--ancestor-leaves needs a number from 1 to 1048576";
        return false;
      }
      ++i;
    } else if (a == "--jobs" || a == "--split-depth") {
      if (i + 1 == args.size()) {
        *error = a + " needs a number";
        return false;
      }
      const bool jobs = a == "--jobs";
      // One branch serves both options: --jobs takes 1 to 4096, --split-depth 0 to 30. The index
      // moves on to the value here, so the message below quotes args[i].
      if (!ReadPositive(args[++i], jobs ? 1 : 0, jobs ? 4096 : 30, jobs ? &o->jobs : &o->split_depth)) {
        *error = "bad value for " + a + ": " + args[i];
        return false;
      }
    } else if (a == "--scan") {
      // An empty name is refused because an empty scan field means that no scan was asked for.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        *error = "--scan needs a folder";
        return false;
      }
      o->scan = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (have_dir) {
      *error = "more than one result folder given";
      return false;
    } else {
      o->dir = a;
      have_dir = true;
    }
  }
  return true;
}

// The certificate files of the folder: the ten statements in their order,
// then any other *.cert file (which is reported as unreadable).
std::vector<std::filesystem::path> CertificateFiles(const std::filesystem::path& dir) {
  // Known files keep the order of kAllStatements, which becomes the order of the report.
  std::vector<std::filesystem::path> known, unknown;
  for (Statement s : kAllStatements) {
    const std::filesystem::path p = dir / (NameOf(s) + ".cert");
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) known.push_back(p);
  }
  std::error_code ec;
  // If the folder cannot be opened, ec takes the error and the loop has nothing to go through.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::filesystem::path& p = entry.path();
    // Files named after a statement belong to the loop above; taking them here too would check
    // them twice.
    if (p.extension() == ".cert" && !StatementNamed(p.stem().string())) unknown.push_back(p);
  }
  // Directory iteration has no fixed order, so sorting keeps the report the same from run to run.
  std::sort(unknown.begin(), unknown.end());
  known.insert(known.end(), unknown.begin(), unknown.end());
  return known;
}

CertificateOutcome CheckFile(const std::filesystem::path& path, const PeriodMapFunction& map,
                             const CheckSettings& settings) {
  // A fresh outcome is already Unreadable, so the early return below needs to set only the reason.
  CertificateOutcome o;
  const std::string name = path.stem().string();
  if (!StatementNamed(name)) {
    o.why = "the file name is not NAME.cert for one of the ten statements";
    return o;
  }
  o = CheckCertificate(FileOpener(path.string()), map, settings);
  // The name is compared after the check and overrides its result: a Cond4.cert whose statement
  // line names Cond11 is rejected even if its proof verified. An unreadable file keeps its own
  // error, which says more.
  if (o.outcome != Outcome::Unreadable && o.statement && NameOf(*o.statement) != name) {
    o.outcome = Outcome::Rejected;
    o.line = 2;
    o.why = "the file is named " + name + ".cert but proves " + NameOf(*o.statement);
    // A box or leaf list found by the check would belong to another reason than the one now
    // reported.
    o.has_box = false;
    o.explained.clear();
  }
  return o;
}

CheckSettings SettingsOf(const Options& options) {
  CheckSettings settings;
  settings.leaf.max_split_depth = options.split_depth;
  settings.leaf.ancestor_leaves = options.ancestor_leaves;
  settings.leaf.explain = options.explain;
  settings.use_hints = !options.ignore_hints;
  // Left empty unless asked for, which makes CheckCertificate verify each certificate for the box
  // it holds.
  if (options.asked) settings.parameters = options.parameters;
  return settings;
}

// The certificates of a scan's cells, each for its cell's parameter box.
int CheckScan(const Options& options, const PeriodMapFunction& map, std::ostream& out, std::ostream& err) {
  const int jobs = options.jobs > 0 ? options.jobs : tbb::info::default_concurrency();
  // The limit lasts as long as this object, so it has to stay in scope until CheckScanFolder
  // returns.
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(jobs));
  const CheckSettings settings = SettingsOf(options);
  // Each certificate is verified for its own cell's box, which CheckScanFolder
  // computed from the window.
  const CellCertificateCheck verify = [&](const std::string& path, const CellParameters& box) {
    // A copy for each call, so one cell's box never reaches the settings of another.
    CheckSettings cell = settings;
    cell.parameters = ParameterBox{{box.damping_lo, box.damping_hi}, {box.forcing_lo, box.forcing_hi}};
    return CheckCertificate(GzipFileOpener(path), map, cell);
  };
  // Takes the refutation's text, where verify takes a path and opens it through GzipFileOpener.
  // Both lambdas hold references to locals or arguments of this function and must not outlive it.
  const CellRefutationCheck refute = [&](const std::string& text, const CellParameters& box) {
    return CheckRefutation(text, ParameterBox{{box.damping_lo, box.damping_hi}, {box.forcing_lo, box.forcing_hi}}, map);
  };
  out << "pendulum_check " << CheckerCommit() << ": scan " << options.scan << ", " << jobs << " thread"
      << (jobs == 1 ? "" : "s") << "\n";
  return CheckScanFolder(options.scan, verify, refute, out, err);
}

// Why the options cannot go together; empty when they can.
std::string Conflict(const Options& o) {
  // Without --scan nothing here can clash. --jobs, --split-depth, --ancestor-leaves and
  // --ignore-hints go with either kind of run, so they are not tested.
  if (o.scan.empty()) return "";
  if (o.asked) return "--scan verifies every cell for its own box; it takes no --damping or --forcing";
  if (o.have_dir) return "--scan takes the scan folder, not a RESULT_DIR as well";
  if (o.explain) return "--explain lists leaves of the certificates of a RESULT_DIR, not of a --scan";
  return "";
}

// One sentence per parameter box: the statements verified for it.
std::string Theorems(const std::vector<CertificateOutcome>& outcomes) {
  // A vector searched in turn keeps the boxes in the order in which they first appear.
  std::vector<std::pair<ParameterBox, std::string>> boxes;
  for (const CertificateOutcome& o : outcomes) {
    if (o.outcome != Outcome::Verified || !o.statement) continue;
    auto it = std::find_if(boxes.begin(), boxes.end(),
                           [&](const auto& b) { return SameParameters(b.first, o.parameters); });
    // insert returns a valid iterator even when the vector has moved its storage. With Cond11 and
    // then Cond4 verified for one box, its entry grows from "Cond11" to "Cond11, Cond4".
    if (it == boxes.end()) it = boxes.insert(boxes.end(), {o.parameters, ""});
    it->second += (it->second.empty() ? "" : ", ") + NameOf(*o.statement);
  }
  std::string text;
  for (const auto& [box, names] : boxes) {
    text += "Verified: " + names + " for every c in " + InwardDecimals(box.damping) + " and A in " +
            InwardDecimals(box.forcing) + ".\n";
  }
  return text;
}

}  // namespace

int RunChecker(const std::vector<std::string>& args, const PeriodMapFunction& map, std::ostream& out,
               std::ostream& err) {
  Options options;
  std::string error;
  if (!ParseOptions(args, &options, &error)) {
    err << "pendulum_check: " << error << "\n" << kUsage;
    return kExitBadInput;
  }
  // Comes before the conflict test, so --help answers even beside options that cannot go together.
  if (options.help) {
    out << kUsage;
    return kExitVerified;
  }
  if (options.version) {
    out << "pendulum_check " << CheckerCommit() << " " << CheckerCompiler() << "\n";
    return kExitVerified;
  }
  if (const std::string conflict = Conflict(options); !conflict.empty()) {
    err << "pendulum_check: " << conflict << "\n";
    return kExitBadInput;
  }
  // Has to come before the folder test, since options.dir still holds its default in a scan and
  // that folder need not exist.
  if (!options.scan.empty()) return CheckScan(options, map, out, err);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dir, ec)) {
    err << "pendulum_check: " << options.dir << " is not a folder\n";
    return kExitBadInput;
  }
  const std::vector<std::filesystem::path> files = CertificateFiles(options.dir);
  // A folder with refutations alone is accepted; the certificate loop then has no work.
  if (files.empty() && !HasRefutationFiles(options.dir)) {
    err << "pendulum_check: no certificates (NAME.cert) in " << options.dir << "\n";
    return kExitBadInput;
  }
  const int jobs = options.jobs > 0 ? options.jobs : tbb::info::default_concurrency();
  // Held to the end of the function, so it bounds the refutation checks as well as the loop.
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(jobs));
  const CheckSettings settings = SettingsOf(options);

  out << "pendulum_check " << CheckerCommit() << ": " << files.size() << " certificate"
      << (files.size() == 1 ? "" : "s") << " in " << options.dir << ", " << jobs << " thread"
      << (jobs == 1 ? "" : "s") << "\n";
  // The certificates at once, sharing the threads with their own batches, so
  // that the small ones do not leave cores idle; reported in file order.
  std::vector<CertificateOutcome> outcomes(files.size());
  OrderedLines lines(files.size(), out);
  // With simple_partitioner the range is split down to single files, so a long certificate does
  // not hold back others grouped into the same task.
  tbb::parallel_for(size_t{0}, files.size(), [&](size_t k) {
    // Each iteration writes only its own slot of a vector sized beforehand, so no lock is needed.
    CertificateOutcome& o = outcomes[k];
    o = CheckFile(files[k], map, settings);
    lines.Put(k, DescribeOutcome(files[k].stem().string(), o) + (options.explain ? DescribeExplained(o) : ""));
    // Cleared only after DescribeExplained has used it; outcomes lives to the end of the run, and
    // the leaf lists would otherwise stay in memory with it.
    o.explained.clear();
  }, tbb::simple_partitioner());
  int verified = 0, rejected = 0, unreadable = 0, mismatched = 0;
  for (const CertificateOutcome& o : outcomes) {
    // Each comparison adds 0 or 1, and an outcome has one value, so every file is counted once.
    verified += o.outcome == Outcome::Verified;
    rejected += o.outcome == Outcome::Rejected;
    unreadable += o.outcome == Outcome::Unreadable;
    mismatched += o.outcome == Outcome::Mismatch;
  }
  // The box is passed on only when one was asked for, as in SettingsOf.
  const RefutationTally refutations = CheckRefutationFiles(
      options.dir, options.asked ? std::optional<ParameterBox>(options.parameters) : std::nullopt, map, out);
  verified += refutations.verified;
  rejected += refutations.rejected;
  unreadable += refutations.unreadable;
  mismatched += refutations.mismatched;
  std::string missing;
  // Paths are built just as in CertificateFiles, so equal files compare equal. A missing
  // certificate is named in the report but does not change the exit status.
  for (Statement s : kAllStatements) {
    if (std::find(files.begin(), files.end(), std::filesystem::path(options.dir) / (NameOf(s) + ".cert")) ==
        files.end()) {
      missing += " " + NameOf(s);
    }
  }
  if (!missing.empty()) out << "No certificate for:" << missing << "\n";
  out << verified << " verified, " << rejected << " rejected, " << unreadable << " unreadable";
  if (mismatched > 0) out << ", " << mismatched << " for another box than the one asked for (not checked)";
  // Built from the certificate outcomes alone, so the verified count above can exceed the
  // statements named here when refutations were verified.
  out << "\n" << Theorems(outcomes);
  // The order sets which result wins: with eight files verified, one rejected and one unreadable,
  // the status is kExitBadInput, not kExitRejected.
  if (unreadable > 0) return kExitBadInput;
  if (rejected > 0) return kExitRejected;
  if (mismatched > 0) return kExitOtherBox;
  return kExitVerified;
}

}  // namespace check
