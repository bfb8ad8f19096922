#include "check/certificate_check.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_pipeline.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "check/bisection_tree.h"
#include "check/certificate.h"
#include "check/conditions.h"
#include "check/decimal_text.h"
#include "check/leaf_batches.h"

namespace check {

namespace {

// The first offence of a reading: where, why, and the box it concerns.
struct Offence {
  Outcome outcome = Outcome::Verified;  // Verified: none
  int line = 0;
  std::string why;
  bool has_box = false;
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;
};

Offence FromReader(const CertificateReader& reader) {
  Offence o;
  o.outcome = Outcome::Unreadable;
  o.line = reader.error_line();
  o.why = reader.error();
  return o;
}

Offence FromWalker(const TreeWalker& walker) {
  Offence o;
  o.outcome = Outcome::Rejected;
  o.line = walker.error_line;
  o.why = walker.error;
  o.has_box = walker.has_box;
  o.box = walker.box;
  o.parameters = walker.parameters;
  return o;
}

// One reading of the certificate that keeps nothing: the header (then
// `go_on` may stop the reading), every record with its box, the end line and
// the tree's completeness. Stops at the first offence.
template <typename GoOn>
Offence ReadTree(LineSource& lines, Certificate* header, GoOn&& go_on) {
  CertificateReader reader(lines);
  if (!reader.ReadHeader(header)) return FromReader(reader);
  if (!go_on()) return Offence{};
  TreeWalker walker(*header);
  if (!walker.Start()) return FromWalker(walker);
  Record record;
  WalkedNode node;
  while (true) {
    const CertificateReader::Step step = reader.Next(header, &record);
    if (step == CertificateReader::Step::Error) return FromReader(reader);
    if (step == CertificateReader::Step::End) break;
    if (!walker.Add(record, &node)) return FromWalker(walker);
  }
  if (!walker.Finish(*header)) return FromWalker(walker);
  return Offence{};
}

// A batch of leaves on its way through the verification.
struct Work {
  LeafBatch batch;
  std::vector<LeafOutcome> results;
  size_t failed = std::numeric_limits<size_t>::max();  // the first failing leaf of the batch
  long long ancestor_maps = 0;
};

// Whether the leaf's claim asks for its image: a Consequence claim on a box the Condition may meet.
bool NeedsImage(const Leaf& leaf, bool condition) { return leaf.claim == Claim::Consequence && condition; }

// Maps the ancestors that at least two leaves needing an image share, then
// verifies every leaf, first on its ancestor's image where there is one. A
// leaf after one already known to fail is skipped, so the first failing leaf
// in file order is found whatever the schedule.
void VerifyBatch(Statement statement, const PeriodMapFunction& map, const CheckSettings& settings, Work* work) {
  const LeafBatch& b = work->batch;
  const size_t n = b.leaves.size();
  std::unique_ptr<bool[]> condition(new bool[n]);
  tbb::parallel_for(size_t{0}, n, [&](size_t i) {
    const DoubleBox& box = b.leaves[i].box;
    condition[i] = ConditionMayHold(statement, ExactBoxOf(box.x_lo, box.x_hi, box.y_lo, box.y_hi));
  });
  std::vector<int> needing(b.ancestors.size(), 0);
  for (size_t i = 0; i < n; ++i) {
    if (b.ancestor_of[i] >= 0 && NeedsImage(b.leaves[i], condition[i])) ++needing[static_cast<size_t>(b.ancestor_of[i])];
  }
  std::vector<MapImage> images(b.ancestors.size());
  tbb::parallel_for(size_t{0}, b.ancestors.size(), [&](size_t a) {
    if (needing[a] < 2) return;
    const Subtree& s = b.ancestors[a];
    images[a] = map(Bounds{s.box.x_lo, s.box.x_hi}, Bounds{s.box.y_lo, s.box.y_hi}, s.parameters,
                    statement == Statement::Cond4);
  });
  for (int count : needing) work->ancestor_maps += count >= 2;
  work->results.resize(n);
  std::atomic<size_t> first_failure{std::numeric_limits<size_t>::max()};
  tbb::parallel_for(size_t{0}, n, [&](size_t i) {
    if (i > first_failure.load()) return;
    const int a = b.ancestor_of[i];
    const MapImage* ancestor = a >= 0 && images[static_cast<size_t>(a)].ok ? &images[static_cast<size_t>(a)] : nullptr;
    LeafOutcome& r = work->results[i];
    r = VerifyLeaf(statement, b.leaves[i], map, settings.leaf, ancestor, &condition[i]);
    if (!r.ok) {
      size_t seen = first_failure.load();
      while (i < seen && !first_failure.compare_exchange_weak(seen, i)) {
      }
    }
  });
  work->failed = first_failure.load();
}

// Adds the batch's counts to the outcome; false (with the offence set) at a failing leaf.
bool Count(const Work& work, CertificateOutcome* out, Offence* offence) {
  const LeafBatch& b = work.batch;
  out->maps += work.ancestor_maps;
  if (work.failed < b.leaves.size()) {
    const Leaf& leaf = b.leaves[work.failed];
    offence->outcome = Outcome::Rejected;
    offence->line = leaf.line;
    offence->why = work.results[work.failed].why;
    offence->has_box = true;
    offence->box = leaf.box;
    offence->parameters = leaf.parameters;
    return false;
  }
  for (size_t i = 0; i < b.leaves.size(); ++i) {
    const LeafOutcome& r = work.results[i];
    const Leaf& leaf = b.leaves[i];
    if (r.explained) {
      out->explained.push_back(ExplainedLeaf{leaf.line, leaf.box, leaf.parameters, r.extra_pieces, r.whole_leaf});
    }
    ++out->leaves;
    ++(r.condition_missed ? out->by_condition : out->by_consequence);
    out->affine += leaf.affine;
    out->on_ancestor += r.on_ancestor;
    out->split_leaves += r.extra_pieces > 0;
    out->extra_pieces += r.extra_pieces;
    out->parameter_pieces += r.parameter_pieces;
    out->maps += r.maps;
  }
  return true;
}

// The second reading: batches of leaves through a bounded pipeline (read in
// order, verify in parallel, count in order). Stops reading at the first
// failing leaf; an offence of the text (a file changed since the first
// reading) counts only when no leaf before it failed.
Offence VerifyLeaves(LineSource& lines, const PeriodMapFunction& map, const CheckSettings& settings,
                     CertificateOutcome* out) {
  Certificate header;
  BatchRules rules;
  rules.ancestor_leaves = static_cast<size_t>(std::max(1, settings.leaf.ancestor_leaves));
  rules.batch_leaves = std::max<size_t>(1, settings.batch_leaves);
  Offence reading, leaf_failure;
  std::atomic<bool> stop{false};
  std::unique_ptr<BatchBuilder> builder;
  CertificateReader reader(lines);
  std::unique_ptr<TreeWalker> walker;
  bool started = false, done = false;
  // Reads up to one full batch; false at the end of the records.
  const auto read_batch = [&](LeafBatch* batch) {
    if (done) return false;
    if (!started) {
      started = true;
      if (!reader.ReadHeader(&header)) {
        reading = FromReader(reader);
        done = true;
        return false;
      }
      rules.use_hints = settings.use_hints && header.version >= 3;
      builder = std::make_unique<BatchBuilder>(rules);
      walker = std::make_unique<TreeWalker>(header);
      if (!walker->Start()) {
        reading = FromWalker(*walker);
        done = true;
        return false;
      }
    }
    Record record;
    WalkedNode node;
    while (!done) {
      const CertificateReader::Step step = reader.Next(&header, &record);
      if (step == CertificateReader::Step::Error) {
        reading = FromReader(reader);
        done = true;
      } else if (step == CertificateReader::Step::End) {
        if (!walker->Finish(header)) reading = FromWalker(*walker);
        done = true;
      } else if (!walker->Add(record, &node)) {
        reading = FromWalker(*walker);
        done = true;
      } else {
        out->mapped_hints += record.mapped;
        if (builder->Add(record, node)) break;
      }
    }
    if (builder->empty()) return false;
    *batch = builder->Take();
    return true;
  };
  const Statement statement = out->statement.value_or(Statement::Cond11);
  // Batches in flight: enough to keep every thread busy while the reader and
  // the in-order count wait, few enough to bound the memory.
  const size_t threads = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
  const size_t tokens = 2 * threads + 2;
  tbb::parallel_pipeline(
      tokens,
      tbb::make_filter<void, std::shared_ptr<Work>>(tbb::filter_mode::serial_in_order,
                                                    [&](tbb::flow_control& fc) -> std::shared_ptr<Work> {
                                                      auto work = std::make_shared<Work>();
                                                      if (stop.load() || !read_batch(&work->batch)) {
                                                        fc.stop();
                                                        return nullptr;
                                                      }
                                                      return work;
                                                    }) &
          tbb::make_filter<std::shared_ptr<Work>, std::shared_ptr<Work>>(
              tbb::filter_mode::parallel,
              [&](std::shared_ptr<Work> work) {
                if (!stop.load()) VerifyBatch(statement, map, settings, work.get());
                return work;
              }) &
          tbb::make_filter<std::shared_ptr<Work>, void>(tbb::filter_mode::serial_in_order,
                                                        [&](std::shared_ptr<Work> work) {
                                                          if (leaf_failure.outcome != Outcome::Verified) return;
                                                          if (!Count(*work, out, &leaf_failure)) stop.store(true);
                                                        }));
  return leaf_failure.outcome != Outcome::Verified ? leaf_failure : reading;
}

std::string ParametersText(const ParameterBox& p) {
  return "c in " + InwardDecimals(p.damping) + ", A in " + InwardDecimals(p.forcing);
}

// Why the certificate does not answer the question for the box asked for;
// empty when it does. A version 1 certificate holds for the default box only.
std::string Mismatch(const Certificate& c, const std::optional<ParameterBox>& asked) {
  if (!asked || SameParameters(c.parameters, *asked)) return "";
  const std::string holds = c.version == 1 ? "c = 1/10, A = 1 (a version 1 certificate)" : ParametersText(c.parameters);
  return "a certificate for another box than the one asked for (" + ParametersText(*asked) + "): it holds " + holds +
         "; ask for its box with --damping " + OptionValueOf(c.parameters.damping) + " --forcing " +
         OptionValueOf(c.parameters.forcing) + ", or give neither option";
}

void Report(const Offence& o, CertificateOutcome* out) {
  out->outcome = o.outcome;
  out->line = o.line;
  out->why = o.why;
  out->has_box = o.has_box;
  out->box = o.box;
  out->box_parameters = o.parameters;
}

}  // namespace

CertificateOutcome CheckCertificate(const LineSourceOpener& open, const PeriodMapFunction& map,
                                    const CheckSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  CertificateOutcome out;
  Certificate header;
  // The first reading checks the text and the tree and keeps nothing; the
  // parameters are compared with the box asked for before either.
  std::unique_ptr<LineSource> lines = open ? open() : nullptr;
  Offence offence;
  if (!lines) {
    offence.outcome = Outcome::Unreadable;
    offence.why = "cannot read the file";
  } else {
    bool asked_other = false;
    offence = ReadTree(*lines, &header, [&] {
      asked_other = !Mismatch(header, settings.parameters).empty();
      return !asked_other;
    });
    if (offence.outcome != Outcome::Unreadable) {
      out.statement = header.statement;
      out.version = header.version;
      out.program = header.program;
      out.parameters = header.parameters;
    }
    if (offence.outcome == Outcome::Verified && asked_other) {
      offence.outcome = Outcome::Mismatch;
      offence.line = header.version == 1 ? 1 : header.parameters_line;
      offence.why = Mismatch(header, settings.parameters);
    }
  }
  if (offence.outcome == Outcome::Verified) {
    lines = open();
    if (!lines) {
      offence.outcome = Outcome::Unreadable;
      offence.why = "cannot read the file";
    } else {
      offence = VerifyLeaves(*lines, map, settings, &out);
    }
  }
  if (offence.outcome != Outcome::Verified) {
    Report(offence, &out);
    if (offence.outcome != Outcome::Mismatch) out.explained.clear();
  } else {
    out.outcome = Outcome::Verified;
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

CertificateOutcome CheckCertificate(const std::string& text, const PeriodMapFunction& map,
                                    const CheckSettings& settings) {
  return CheckCertificate(TextOpener(text), map, settings);
}

}  // namespace check
