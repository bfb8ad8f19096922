// The program's run: every group of statements in turn, a message for each
// failed group, the final verdict when all hold, and a pause after each message.
#pragma once

#include <iosfwd>
#include <vector>

#include "proof/statement_groups.h"

using ProofFunction = bool (*)(SearchingArea (*)(), bool (*)(SearchingArea), bool (*)(SearchingArea), char*, int);

// Waits for the user: reads one line of in and discards it. Returns at once at
// end of input.
void Pause(std::istream& in);

// Proves the statements of every group with proof, starting from
// PendulumStartingArea with display flag 0. The first failure in a group ends
// that group and its message goes to out, followed by a pause; the next group
// runs regardless. When every group holds, "All conditions are SUCCESSFUL!"
// and a pause follow the last group.
void RunStatements(const std::vector<StatementGroup>& groups, ProofFunction proof, std::istream& in,
                   std::ostream& out);

// The whole program after Init: the four groups, each statement with Proof.
void RunAllStatements(std::istream& in, std::ostream& out);
