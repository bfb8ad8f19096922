// A stand-in for ProveCell that is cheap and deterministic: a statement holds
// for a cell when the cell's four corners lie inside the statement's ellipse
// around (c, A) = (0.1, 1), whose size depends on the statement, so that the
// default window has proved cells, cells that fail and are split, and
// different first failures. Writes a small certificate per proved statement
// with the version-2 header lines naming the cell's box (and no tree). delay_ms: the time one cell takes (polling the
// interrupt), to let tests stop a scan in the middle of a cell. With refutes,
// a failing statement is refuted (when the request allows it) where the
// whole cell lies outside 1.2 times its ellipse, with a fixed witness
// box and a small NAME.refutation file.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "proof/cell_proof.h"
#include "proof/interrupt.h"
#include "proof/statement_groups.h"

namespace fake {

// Semi-axes in c and A of the ellipse where statement k (0..9) holds.
inline bool Holds(int k, double c, double a) {
  const double scale = k == 1 ? 0.6 : k == 4 ? 0.8 : 1.0;
  const double dc = (c - 0.1) / (0.018 * scale), da = (a - 1.0) / (0.035 * scale);
  return dc * dc + da * da < 1.0;
}

inline bool SurelyFails(int k, double c, double a) {
  const double scale = 1.2 * (k == 1 ? 0.6 : k == 4 ? 0.8 : 1.0);
  const double dc = (c - 0.1) / (0.018 * scale), da = (a - 1.0) / (0.035 * scale);
  return dc * dc + da * da > 1.0;
}

inline std::string Hex(double x) {
  char text[40];
  std::snprintf(text, sizeof(text), "%a", x);
  return text;
}

inline CellOutcome ProveCell(const CellRequest& request, int delay_ms = 0, bool refutes = false) {
  CellOutcome outcome;
  for (int waited = 0; waited < delay_ms; ++waited) {
    if (InterruptSignal() != 0) {
      outcome.interrupted = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const INTERVAL c = request.parameters.damping, a = request.parameters.forcing;
  int k = -1;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      ++k;
      if (!request.only.empty() && request.only.count(statement.name) == 0) continue;
      StatementOutcome s;
      s.name = statement.name;
      s.examined = 10 + k;
      s.cpu_seconds = 0.001;
      const bool holds = Holds(k, Inf(c), Inf(a)) && Holds(k, Inf(c), Sup(a)) && Holds(k, Sup(c), Inf(a)) &&
                         Holds(k, Sup(c), Sup(a));
      s.verdict = holds ? StatementVerdict::kProved : StatementVerdict::kFailed;
      outcome.statements.push_back(s);
      if (holds) {
        std::ofstream out(request.result_dir + "/" + statement.name + ".cert");
        out << "pendulum-certificate 2\nstatement " << statement.name << "\nparameters " << Hex(Inf(c)) << " "
            << Hex(Sup(c)) << " " << Hex(Inf(a)) << " " << Hex(Sup(a)) << "\nfake\n";
      } else if (outcome.first_failed.empty()) {
        outcome.first_failed = statement.name;
        INTERVAL_VECTOR box(4);
        box(1) = INTERVAL(1.0, 1.0 + 1.0 / 128);
        box(2) = INTERVAL(-0.5, -0.5 + 1.0 / 256);
        box(3) = c;
        box(4) = a;
        outcome.failed_box = SearchingArea(box);
        // The cell's point nearest to the ellipses' centre decides.
        const double near_c = std::min(std::max(0.1, Inf(c)), Sup(c)), near_a = std::min(std::max(1.0, Inf(a)), Sup(a));
        const bool refuted = refutes && request.refute && SurelyFails(k, near_c, near_a);
        if (refuted) {
          INTERVAL_VECTOR witness(2);
          witness(1) = INTERVAL(0.5, 0.515625);
          witness(2) = INTERVAL(0.25, 0.2578125);
          outcome.refuted = statement.name;
          outcome.witness = SearchingArea(witness);
          std::ofstream out(request.result_dir + "/" + statement.name + ".refutation");
          out << "pendulum-refutation\nstatement " << statement.name << "\nparameters " << Hex(Inf(c)) << " "
              << Hex(Sup(c)) << " " << Hex(Inf(a)) << " " << Hex(Sup(a)) << "\n";
        }
        if (request.stop_at_failure) return outcome;
      }
    }
  }
  return outcome;
}

}  // namespace fake
