#include "proof/proof.h"

#include "flow/flow_map.h"
#include "proof/prove_statement.h"
#include "proof/run_settings.h"

bool Proof(SearchingArea (*starting_area)(), bool (*condition)(SearchingArea), bool (*consequence)(SearchingArea),
           char* name, int display) {
  // A proof over a parameter box maps boxes of four components; its cuts follow
  // how each component widens the image.
  const BoxMap map = IsDefault(CurrentRunSettings().parameters) ? BoxMap(Map) : BoxMap(MapWithParameters, LatestWidening, LatestLinearImage);
  return ProveStatement(map, starting_area, condition, consequence, name, display);
}
