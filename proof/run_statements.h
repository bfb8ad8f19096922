// The program's run: every group of statements in turn, a message for each
// failed group, the final verdict when all hold, and a pause after each message.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "proof/statement_groups.h"

using ProofFunction = bool (*)(SearchingArea (*)(), bool (*)(SearchingArea), bool (*)(SearchingArea), char*, int);

// What a run proves and how it waits.
struct RunChoice {
  std::set<std::string> only;  // the statements to prove; empty: all of them
  bool pause = true;           // wait for Enter after every message
  bool pause_hint = false;     // say so on standard error before waiting
};

enum class RunEnd { kAllProved, kSomeFailed, kInterrupted };

// Waits for the user: reads one line of in and discards it. Returns at once at
// end of input.
void Pause(std::istream& in);

// Proves the chosen statements of every group with proof, starting from
// PendulumStartingArea with display flag 0. The first failure in a group ends
// that group and its message goes to out, followed by a pause; the next group
// runs regardless. A group with no chosen statement is passed over. When every
// group holds, "All conditions are SUCCESSFUL!" (with a choice: "All selected
// conditions are SUCCESSFUL!") and a pause follow the last group. An interrupt
// (InterruptSignal) ends the run after the statement in progress, with no
// message; during the final pause it only ends the pause.
RunEnd RunStatements(const std::vector<StatementGroup>& groups, ProofFunction proof, std::istream& in,
                     std::ostream& out, const RunChoice& choice = {});

// The whole program after Init: the four groups, each statement with Proof.
RunEnd RunAllStatements(std::istream& in, std::ostream& out, const RunChoice& choice = {});
