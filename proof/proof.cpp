#include "proof/proof.h"

#include "flow/flow_map.h"
#include "proof/prove_statement.h"

bool Proof(SearchingArea (*starting_area)(), bool (*condition)(SearchingArea), bool (*consequence)(SearchingArea),
           char* name, int display) {
  return ProveStatement(Map, starting_area, condition, consequence, name, display);
}
