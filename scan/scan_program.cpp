/*
 * Runs a whole parameter scan, from the parsed options to the exit status. The options, completed
 * from the journal on --resume, become a Plan, and the Plan fixes the geometry. After that the
 * program either prints an estimate or opens the scan folder, runs the cells that are left and
 * writes the reports. The map of finished cells ties the steps together: the journal fills it, the
 * run and the checks add to it, and the summary and the exit status are read from it. The journal
 * has to be validated against the Plan before the first new line is appended.
 */
#include "scan/scan_program.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "interval/searching_area.h"
#include "proof/build_info.h"
#include "proof/interrupt.h"
#include "proof/statement_groups.h"
#include "scan/atomic_file.h"
#include "scan/cell_checks.h"
#include "scan/cell_store.h"
#include "scan/exact_number.h"
#include "scan/journal_repair.h"
#include "scan/scan_display.h"
#include "scan/scan_estimate.h"
#include "scan/scan_region.h"
#include "scan/scan_report.h"
#include "scan/scan_summary.h"

namespace fs = std::filesystem;

namespace {

// The grid of the deepest level is held as booleans for the largest rectangle.
constexpr long kMaxFineCells = 1L << 26;
// Even a 4096x4096 grid leaves room for one halving: 8192 x 8192 fine cells are exactly 2^26,
// which the limit still admits.
constexpr long kMaxGridSide = 4096;
const char kJournal[] = "journal";

struct Plan {
  ScanSettingsText settings;
  std::vector<std::string> chosen;
  ExactInterval damping, forcing;
  int deepest = 0;
};

// Splits at the first x, so "8x8x8" fails on the second part, which is no longer all digits. Five
// digits at most keep std::stoi in range. A 0 passes here and is refused by MakePlan; n and m are
// left alone when the text is refused.
bool ReadGridText(const std::string& text, int* n, int* m) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
  const std::string a = text.substr(0, x), b = text.substr(x + 1);
  for (const std::string& part : {a, b}) {
    // Plain decimal counts, as --jobs: "08" is refused.
    if (part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    if (part.size() > 1 && part[0] == '0') return false;
  }
  *n = std::stoi(a);
  *m = std::stoi(b);
  return true;
}

// Returns false so that a check can report and fail in a single return statement.
bool Bad(std::ostream& err, const std::string& message) {
  err << "pendulum_scan: " << message << "\n";
  return false;
}

// A window as the command line gives it (decimals, checked by the grammar) or
// as a journal of an earlier version holds it (decimals or fractions).
bool ReadWindow(const std::string& option, const std::string& text, ExactInterval* window, std::ostream& err) {
  // A text without a colon gives both ends the same number, and the comparison below then refuses
  // it as an empty window.
  const std::size_t colon = text.find(':');
  const std::string lo = text.substr(0, colon), hi = colon == std::string::npos ? text : text.substr(colon + 1);
  if (!ReadExactNumber(lo, &window->lo) || !ReadExactNumber(hi, &window->hi)) {
    return Bad(err, option + " " + text + ": not LO:HI with two numbers (e.g. 0.08:0.12)");
  }
  // Compares exact rationals, so two bounds that would round to the same double still make a
  // window.
  if (window->lo >= window->hi) {
    return Bad(err, option + " " + text + ": the window is empty or reversed (LO must be below HI)");
  }
  if (abs(window->lo) > 1000 || abs(window->hi) > 1000) return Bad(err, option + " " + text + ": out of range");
  return true;
}

// Turns the option texts into a Plan and stops at the first one that is wrong. The grid is checked
// before the smallest cell, because DeepestLevel needs N and M of at least 1.
bool MakePlan(const ScanOptions& o, Plan* plan, std::ostream& err) {
  if (!ReadWindow("--damping", o.damping, &plan->damping, err) ||
      !ReadWindow("--forcing", o.forcing, &plan->forcing, err)) {
    return false;
  }
  ScanSettingsText& s = plan->settings;
  if (!ReadGridText(o.grid, &s.n, &s.m)) return Bad(err, "--grid " + o.grid + ": not NxM (e.g. 8x8)");
  if (s.n < 1 || s.m < 1 || s.n > kMaxGridSide || s.m > kMaxGridSide) {
    return Bad(err, "--grid " + o.grid + ": N and M must be 1 to " + std::to_string(kMaxGridSide));
  }
  mpq_class min_cell;
  if (!ReadExactNumber(o.min_cell, &min_cell) || min_cell <= 0) {
    return Bad(err, "--min-cell " + o.min_cell + ": not a positive fraction (e.g. 1/64 or 0.015625)");
  }
  // For an 8x8 grid and 1/64 this gives level 3, since 8 * 2^3 / 64 is exactly 1. The fine grid
  // then has 64 x 64 cells.
  plan->deepest = DeepestLevel(min_cell, s.n, s.m);
  if (plan->deepest < 0) {
    return Bad(err, "--min-cell " + o.min_cell + " is larger than the cells of the grid " + o.grid);
  }
  if ((static_cast<long>(s.n) << plan->deepest) * (static_cast<long>(s.m) << plan->deepest) > kMaxFineCells) {
    return Bad(err, "--min-cell " + o.min_cell + " is too small for the grid " + o.grid);
  }
  // The texts are kept as they were written, since they go into the journal's header and into
  // messages.
  s.damping = o.damping;
  s.forcing = o.forcing;
  s.min_cell = o.min_cell;
  s.every_statement = o.every_statement;
  // The chosen statements follow the order of the groups and not that of --only, and a name given
  // twice is taken once. LoadCells compares statements position by position and relies on this
  // fixed order.
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& st : group.statements) {
      bool wanted = o.only.empty();
      for (const std::string& name : o.only) wanted = wanted || name == st.name;
      if (wanted) plan->chosen.push_back(st.name);
    }
  }
  // Left empty when all statements are wanted; Describe then prints no --only.
  if (!o.only.empty()) s.only = plan->chosen;
  return true;
}

// Writes the settings as command-line options, so that a message about an existing scan shows what
// to type to get the same one.
std::string Describe(const ScanSettingsText& s) {
  std::string only;
  for (const std::string& name : s.only) only += (only.empty() ? "" : ",") + name;
  return "--damping " + s.damping + " --forcing " + s.forcing + " --grid " + std::to_string(s.n) + "x" +
         std::to_string(s.m) + " --min-cell " + s.min_cell + (only.empty() ? "" : " --only " + only) +
         (s.every_statement ? " --every-statement" : "");
}

// With --resume, the settings the command line does not name are the
// journal's. A journal that cannot be read changes nothing here: opening the
// folder says what is wrong with it.
ScanOptions WithJournalSettings(ScanOptions o) {
  // Has to come before MakePlan, which reads the completed options.
  if (!o.resume) return o;
  JournalContents contents;
  std::string why;
  if (!ReadJournal((fs::path(o.out) / kJournal).string(), &contents, &why)) return o;
  const ScanSettingsText& s = contents.settings;
  // An option that was named keeps its value even where the journal differs; OpenScanFolder then
  // finds the difference with SameScan and refuses the folder.
  if (o.given.count("--damping") == 0) o.damping = s.damping;
  if (o.given.count("--forcing") == 0) o.forcing = s.forcing;
  if (o.given.count("--grid") == 0) o.grid = std::to_string(s.n) + "x" + std::to_string(s.m);
  if (o.given.count("--min-cell") == 0) o.min_cell = s.min_cell;
  if (o.given.count("--only") == 0) o.only = s.only;
  if (o.given.count("--every-statement") == 0) o.every_statement = s.every_statement;
  return o;
}

// The journal's cells, each checked against the scan: a cell of the scan,
// once only, reached through its failed parents, its box the one the scan
// computes, its statements the chosen ones, and for a proved cell every
// certificate (a refuted cell its refutation) present, unless reprove
// (--reprove-missing) is given: a cell with a file missing is then left out
// and put into reprove.
bool LoadCells(const std::string& out, const ScanGeometry& g, const Plan& plan, const JournalContents& journal,
               ScanCells* cells, std::set<CellId>* reprove, std::ostream& err) {
  const std::string where = (fs::path(out) / kJournal).string();
  for (std::size_t k = 0; k < journal.cells.size(); ++k) {
    const CellRecord& r = journal.cells[k];
    const std::string line = where + " line " + std::to_string(k + 2) + ": cell " + CellName(r.id);
    // The indices are checked first, because the bounds below are computed from them.
    if (!g.Contains(r.id)) return Bad(err, line + " is not a cell of this scan");
    if (cells->count(r.id) != 0) return Bad(err, line + " is finished twice");
    const DoubleBounds c = g.Damping(r.id), a = g.Forcing(r.id);
    // Exact comparison of doubles is right here: the bounds are rounded from exact rationals, so
    // the same window and grid give the same bits each time.
    if (c.lo != r.damping.lo || c.hi != r.damping.hi || a.lo != r.forcing.lo || a.hi != r.forcing.hi) {
      return Bad(err, line + " has bounds that are not the cell's");
    }
    bool same = r.statements.size() == plan.chosen.size();
    // The size test before the loop and the flag in its condition keep the index inside both
    // lists.
    for (std::size_t s = 0; same && s < plan.chosen.size(); ++s) same = r.statements[s].name == plan.chosen[s];
    if (!same) return Bad(err, line + " has other statements than the scan");
    std::vector<std::string> files;
    // An undecided cell needs no file: its list stays empty and it is accepted as it stands.
    if (r.proved) {
      for (const std::string& name : plan.chosen) files.push_back(name + ".cert.gz");
    } else if (!r.refuted.empty()) {
      files.push_back(r.refuted + ".refutation.gz");
    }
    std::string missing;
    for (const std::string& file : files) {
      const fs::path path = fs::path(CellFolder(out, r.id)) / file;
      std::error_code error;
      // Only the first missing file is remembered, which is enough for the message. A path whose
      // state cannot be read counts as missing.
      if (missing.empty() && !fs::is_regular_file(path, error)) missing = path.string();
    }
    if (!missing.empty() && reprove == nullptr) {
      return Bad(err, line + " is " + (r.proved ? "proved" : "refuted") + " but " + missing +
                          " is missing (--resume --reprove-missing proves such cells again)");
    }
    if (!missing.empty()) {
      err << "pendulum_scan: " << missing << " is missing; cell " << CellName(r.id) << " is proved again\n";
      reprove->insert(r.id);
      // Left out of the map, the cell counts as unfinished and the run takes it up again; its old
      // journal line is dropped later in OpenScanFolder.
      continue;
    }
    (*cells)[r.id] = r;
  }
  // Checks are matched after all cells are loaded, so their place in the journal does not matter,
  // and of two checks of one cell the later one counts. The check of a cell that is to be proved
  // again is passed over, since it judged the earlier files.
  for (const CheckRecord& check : journal.checks) {
    const auto cell = cells->find(check.id);
    if (cell == cells->end() || !cell->second.proved) {
      if (reprove != nullptr && reprove->count(check.id) != 0) continue;
      return Bad(err, where + ": a check of cell " + CellName(check.id) + ", which is not a proved cell of the journal");
    }
    cell->second.check = check.verified ? "verified" : "rejected";
  }
  // Parents are looked for only once the map is complete, so a child may stand before its parent
  // in the journal.
  const std::set<CellId> known = KnownCells(g, *cells);
  for (const auto& entry : *cells) {
    if (known.count(entry.first) == 0) {
      return Bad(err, where + ": cell " + CellName(entry.first) + " has no failed parent in the journal");
    }
  }
  return true;
}

// True when the file at path holds a line end.
bool HasCompleteLine(const std::string& path) {
  // Stops at the first line end, so a long journal costs no more than reading its header.
  std::ifstream in(path, std::ios::binary);
  for (char c; in.get(c);)
    if (c == '\n') return true;
  return false;
}

// True when the folder holds only what a scan that never finished its header
// leaves: the journal and an empty cells/ folder.
bool FolderHoldsNoCell(const std::string& out) {
  // A folder that does not exist holds no cell.
  std::error_code error;
  if (!fs::exists(out, error)) return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(out, error)) {
    const std::string name = entry.path().filename().string();
    if (name == kJournal) continue;
    if (name == "cells" && entry.is_directory(error) && fs::is_empty(entry.path(), error)) continue;
    return false;
  }
  // A listing that failed does not count as empty, so the caller will not take the folder for a
  // scan that never began.
  return !error;
}

// Checks the folder against the options and opens the journal; nothing is
// written before every check passed.
bool OpenScanFolder(const ScanOptions& o, const ScanGeometry& g, Plan* plan, ScanCells* cells,
                    JournalWriter* writer, std::ostream& err) {
  // Tells apart a folder with a journal to resume, a scan that never began, and a new or empty
  // folder; anything else is refused. On success cells holds the finished cells and writer is open
  // for appending.
  const fs::path journal = fs::path(o.out) / kJournal;
  std::error_code error;
  const bool folder_exists = fs::exists(o.out, error);
  if (folder_exists && !fs::is_directory(o.out, error)) {
    return Bad(err, "--out " + o.out + " is a file, not a folder; choose another --out");
  }
  // A scan killed while it wrote its header has no complete line: it never
  // began, and a new scan (or --resume) starts it again from the header.
  const bool never_began =
      fs::exists(journal, error) && !HasCompleteLine(journal.string()) && FolderHoldsNoCell(o.out);
  // With the broken header gone, the code below takes the path of a new scan. never_began then
  // excuses the leftover cells folder, and also a --resume that finds no journal.
  if (never_began) {
    fs::remove(journal, error);
    if (error) return Bad(err, "cannot remove " + journal.string() + ": " + error.message());
  }
  const bool journal_exists = fs::exists(journal, error);
  std::string why;
  if (journal_exists) {
    JournalContents contents;
    if (!ReadJournal(journal.string(), &contents, &why)) {
      return Bad(err, journal.string() + ": " + why + "; the scan folder is left as it is");
    }
    if (!o.resume) {
      return Bad(err, o.out + " holds a scan already (" + Describe(contents.settings) +
                          "): finish it with --resume, or choose another --out");
    }
    if (!SameScan(contents.settings, plan->settings)) {
      return Bad(err, o.out + " holds a scan of other settings (" + Describe(contents.settings) +
                          "); --resume needs the same window, grid, smallest cell and statements");
    }
    std::set<CellId> reprove;
    if (!LoadCells(o.out, g, *plan, contents, cells, o.reprove_missing ? &reprove : nullptr, err)) return false;
    // The same values in other words: the scan keeps the journal's.
    plan->settings = contents.settings;
    // The upgrade comes after LoadCells, so a journal that does not fit the scan is refused before
    // it is rewritten.
    if (contents.version != kJournalVersion && !UpgradeJournal(journal.string(), contents.settings, &contents, &why)) {
      return Bad(err, why);
    }
    // Read only after the upgrade, which is handed contents by pointer and can change the byte
    // count.
    long keep = contents.complete_bytes;
    // keep goes in as the length of the journal and comes back as its length without the dropped
    // lines, the length that Open needs.
    if (!reprove.empty() && !DropJournalLinesOfCells(journal.string(), keep, reprove, &keep, &why)) {
      return Bad(err, why);
    }
    return writer->Open(journal.string(), keep, &why) || Bad(err, why);
  }
  if (o.resume && !never_began) return Bad(err, "--resume: there is no scan journal in " + o.out);
  if (folder_exists && !never_began && !fs::is_empty(o.out, error)) {
    return Bad(err, o.out + " exists and is not a scan folder (no journal); choose another --out");
  }
  // Creating the inner folder creates the scan folder above it too.
  fs::create_directories(fs::path(o.out) / "cells", error);
  if (error) return Bad(err, "cannot create " + o.out + ": " + error.message());
  // The header is flushed before any cell runs. The chain stops at the first step that fails, and
  // why then holds the reason of that step.
  return (writer->Open(journal.string(), 0, &why) && writer->Append(JournalHeaderLine(plan->settings), &why) &&
          writer->Flush(&why)) ||
         Bad(err, why);
}

std::string SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

// All three texts are built in memory before the first file is touched, so only the writing itself
// can fail halfway. The files are replaced one after the other, and the first failure ends the
// series.
bool WriteReports(const ScanOptions& o, const ScanSummary& summary, const ScanFacts& facts, std::ostream& err) {
  std::ostringstream json, csv, region;
  WriteScanJson(json, summary, facts);
  WriteCellsCsv(csv, summary);
  WriteRegionJson(region, summary);
  std::string why;
  if (!WriteFileAtomically((fs::path(o.out) / "scan.json").string(), json.str(), &why) ||
      !WriteFileAtomically((fs::path(o.out) / "cells.csv").string(), csv.str(), &why) ||
      !WriteFileAtomically((fs::path(o.out) / "region.json").string(), region.str(), &why)) {
    return Bad(err, why);
  }
  return true;
}

// Shared by the estimate and the real run, so the sample cells are proved under the same settings
// as the scan. No observer is set here; RunScanProgram adds its own.
ScanRunSettings RunSettingsOf(const ScanOptions& options, const Plan& plan, const CellProverSetup& prover) {
  ScanRunSettings settings;
  settings.out_dir = options.out;
  settings.chosen = plan.chosen;
  settings.only.insert(plan.settings.only.begin(), plan.settings.only.end());
  settings.prover = prover.prove;
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
  // of 1.
  const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A prover that is not reentrant gets one cell at a time. With --jobs 8 a reentrant one has 8
  // cell workers, any other has 1, and both receive 8 as prover_jobs.
  settings.cell_workers = prover.reentrant ? jobs : 1;
  settings.prover_jobs = options.jobs;
  settings.every_statement = plan.settings.every_statement;
  settings.refute = !options.no_refute;
  return settings;
}

// An upper limit: MeasureSampleCells takes no more than the longer side of the grid, so a 1x1 grid
// is sampled once.
constexpr int kSampleCells = 4;

// --estimate: from the journal in --out when there is one, otherwise from a
// few sample cells proved in a temporary folder. Writes nothing into --out.
int RunEstimate(const ScanOptions& options, const Plan& plan, const ScanGeometry& geometry,
                const CellProverSetup& prover, std::ostream& out, std::ostream& err) {
  const ScanRunSettings settings = RunSettingsOf(options, plan, prover);
  EstimateInput input;
  std::string basis, why;
  JournalContents contents;
  // A journal that cannot be read or has no finished cell is no error here; the samples take its
  // place.
  if (ReadJournal((fs::path(options.out) / kJournal).string(), &contents, &why) && !contents.cells.empty()) {
    ScanCells cells;
    for (const CellRecord& r : contents.cells) cells[r.id] = r;
    input = InputFromCells(geometry, cells);
    basis = "the journal in " + options.out;
  } else {
    // With the handlers in place an interrupt ends the sampling through its normal return, so the
    // temporary folder is still removed.
    InstallInterruptHandlers();
    if (!MeasureSampleCells(geometry, settings, kSampleCells, &input, &why)) {
      // The signal is asked for first, so that an interrupted estimate does not end with the
      // status of bad input.
      if (InterruptSignal() != 0) return kScanSignalBase + InterruptSignal();
      Bad(err, why);
      return kScanBadInput;
    }
    basis = "sample cells of the starting grid";
  }
  // Uses the worker count of the real run, so a prover that is not reentrant is estimated at one
  // cell at a time.
  WriteEstimate(out, geometry, input, Estimate(geometry, input, settings.cell_workers), basis);
  return 0;
}

}  // namespace

// Carries a scan through its stages in a fixed order: plan, folder, cells, checks, reports,
// status. Each stage that fails returns its own status, and once the folder is open the finished
// cells stay in the journal for --resume.
int RunScanProgram(const ScanOptions& given, const CellProverSetup& prover, std::ostream& out, std::ostream& err,
                   bool live) {
  const auto start = std::chrono::steady_clock::now();
  const ScanOptions options = WithJournalSettings(given);
  Plan plan;
  if (!MakePlan(options, &plan, err)) return kScanBadInput;
  const ScanGeometry geometry(plan.damping, plan.forcing, plan.settings.n, plan.settings.m, plan.deepest);
  // Returns before OpenScanFolder, so an estimate neither creates the folder nor needs --resume
  // for an existing one.
  if (options.estimate) return RunEstimate(options, plan, geometry, prover, out, err);
  CheckSettings check;
  // The checker is looked for before the folder is opened, so a scan that could not be checked
  // does not start.
  if (options.check) {
    std::string why;
    check.checker = FindChecker(&why);
    if (check.checker.empty()) {
      Bad(err, why);
      return kScanBadInput;
    }
  }
  ScanCells cells;
  JournalWriter journal;
  if (!OpenScanFolder(options, geometry, &plan, &cells, &journal, err)) return kScanBadInput;

  InstallInterruptHandlers();
  // The live line goes to err and the plain lines go to out, where they can be redirected.
  ScanDisplay display(live ? err : out, live, geometry, SteadySeconds, live ? TerminalColumns() : 0);
  display.Begin(static_cast<long>(cells.size()), static_cast<long>(KnownCells(geometry, cells).size()),
                ProvedShare(geometry, cells));
  ScanRunSettings settings = RunSettingsOf(options, plan, prover);
  settings.observer = &display;
  // The checkers: a quarter of the jobs as processes, each with threads for
  // all of them, so that the last checks (once the scan has ended) still use
  // every core; while the scan runs, their lower priority leaves the cores to it.
  check.out_dir = options.out;
  // 16 workers give 4 processes of 16 threads each; with 3 workers the division yields 0 and is
  // raised to 1.
  check.processes = std::max(1, settings.cell_workers / 4);
  check.threads = std::max(1, settings.cell_workers);
  std::unique_ptr<CellChecks> checks;
  if (options.check) checks = std::make_unique<CellChecks>(check, journal, err);
  // Built even without --check, then around a null pointer, but made the observer only when there
  // are checks.
  CheckingObserver checking(&display, checks.get());
  if (checks != nullptr) {
    settings.observer = &checking;
    // Cells proved in an earlier run are queued as well, unless the journal already holds a
    // verdict on them.
    for (const auto& entry : cells) {
      if (entry.second.proved && entry.second.check.empty()) checks->Add(entry.second);
    }
  }
  std::string why;
  // A prover may bring its own way to run the cells; either way the results arrive in the same map
  // and journal.
  ScanEnd end = prover.run_cells ? prover.run_cells(geometry, settings, journal, cells, &why)
                                 : RunScanCells(geometry, settings, journal, cells, &why);
  // Flushes only after a full run, so that an earlier interruption or write error keeps its own
  // outcome and reason.
  if (end == ScanEnd::kDecided && !journal.Flush(&why)) end = ScanEnd::kWriteFailed;
  if (end == ScanEnd::kDecided && checks != nullptr) {
    // Wait fails for an interrupt as well as for a write error, and the recorded signal tells
    // which it was.
    if (!checks->Wait(&why)) end = InterruptSignal() != 0 ? ScanEnd::kInterrupted : ScanEnd::kWriteFailed;
    // Uses the same two words as LoadCells, so a verdict from this run and one from the journal
    // look alike to the summary.
    for (const auto& result : checks->Results()) cells[result.first].check = result.second.verified ? "verified" : "rejected";
    // The checks write to the same journal, so their lines need a flush of their own after the
    // last one is done.
    if (end == ScanEnd::kDecided && !journal.Flush(&why)) end = ScanEnd::kWriteFailed;
  }
  // The checks end before the display closes and the work folder is tidied, on the interrupted and
  // failed paths as well.
  checks.reset();
  display.Close();
  RemoveEmptyWorkRoot(options.out);
  if (end == ScanEnd::kInterrupted) {
    const int signal = InterruptSignal();
    err << "pendulum_scan: interrupted by " << SignalName(signal) << "; " << cells.size()
        << " cells are finished in " << options.out << "/journal; --resume finishes the scan.\n";
    // Without a recorded signal the status is that of SIGINT.
    return kScanSignalBase + (signal == 0 ? SIGINT : signal);
  }
  if (end == ScanEnd::kWriteFailed) {
    err << "pendulum_scan: " << why << "; the finished cells are in " << options.out
        << "/journal, --resume finishes the scan once the problem is solved.\n";
    return kScanBadInput;
  }

  // The summary only points to geometry and counted, so both must stay alive and unchanged until
  // the reports are written.
  ScanSummary summary;
  summary.settings = plan.settings;
  summary.chosen = plan.chosen;
  summary.geometry = &geometry;
  // From here on the theorem, the reports and the status are all taken from counted and no longer
  // from cells, so that they agree with each other.
  const ScanCells counted = CountedCells(cells);
  summary.cells = &counted;
  summary.theorem = FindTheorem(geometry, counted);
  summary.theorem_text = TheoremText(summary.theorem, plan.chosen);
  // The same search as for the theorem, run over the refuted cells.
  summary.refuted = FindTheorem(geometry, counted, IsRefuted);
  summary.refuted_text = RefutedText(summary.refuted, geometry, counted);
  summary.verified = EveryProvedCellVerified(counted);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ScanFacts facts{BuildVersion(), BuildCompiler(), BuildFlags(), SearchingAreaEps, options.jobs, std::time(nullptr),
                  wall, true};
  // The closing text is printed only once all three report files are in place.
  if (!WriteReports(options, summary, facts, err)) return kScanBadInput;
  WriteSummaryText(err, options.out, summary, wall);
  err << (summary.verified ? "Independently verified: pendulum_check verified the certificates of every proved cell.\n"
                           : "Not independently verified (pendulum_scan --resume --check, or pendulum_check --scan, "
                             "verifies it).\n");
  // Every cell is proved or was split into cells that are counted themselves.
  bool all_proved = true;
  // An undecided cell above the deepest level passes, because its four halves are judged in its
  // stead. With a deepest level of 3, an undecided level-2 cell does no harm but an undecided
  // level-3 cell does, as does a refuted cell at any level.
  for (const auto& entry : counted) {
    const CellRecord& r = entry.second;
    const bool split = !r.Decided() && geometry.CanSplit(entry.first) && r.check != "rejected";
    all_proved = all_proved && (r.proved || split);
  }
  return all_proved ? kScanAllProved : kScanSomeNotProved;
}

// For callers with a single stream: the estimate and the plain lines go to err too.
int RunScanProgram(const ScanOptions& options, const CellProverSetup& prover, std::ostream& err, bool live) {
  return RunScanProgram(options, prover, err, err, live);
}

int ScanMain(int argc, const char* const* argv, const CellProverSetup& prover) {
  const ParsedScanCommandLine parsed = ParseScanCommandLine(argc, argv, std::cout, std::cerr);
  if (!parsed.run) return parsed.status;
  // Whether to show the live line depends on standard error, where that line is drawn; redirecting
  // standard output leaves it on.
  return RunScanProgram(parsed.options, prover, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
