// The bisection behind Proof, with the time map and the run's settings as
// arguments so that a caller can observe or replace them.
#pragma once

#include "interval/searching_area.h"
#include "proof/bisection.h"
#include "proof/run_settings.h"
#include "proof/statement_outcome.h"

// Proves one statement as Proof does, mapping every box with map(box, 1,
// display), and writes its files into settings.result_dir: the statistics
// file, the four drawings and, when it is proved, its certificate NAME.cert.
// A box whose map returns no image (an empty box) is never settled while its
// Condition holds: it is cut, or the statement fails when it is small. An
// interrupt (InterruptSignal) abandons the statement and leaves none of its
// files. With parameters other than the default in settings, the boxes carry
// the two parameter components (the root: the starting box times the
// parameter box), the statistics file names the box, the certificate is of
// version 2, the drawings hold each state box once (StatementDrawings) and,
// with reports on, standard output gets one line counting the integrations
// instead of their reports. Without drawings in settings, no drawing is
// written.
StatementOutcome ProveStatement(BoxMap map, SearchingArea (*starting_area)(),
                                StatementPredicates predicates, const char* name, int display,
                                const RunSettings& settings);

// The same with the settings in force; true when the statement was proved.
bool ProveStatement(BoxMap map, SearchingArea (*starting_area)(), bool (*condition)(SearchingArea),
                    bool (*consequence)(SearchingArea), const char* name, int display);
