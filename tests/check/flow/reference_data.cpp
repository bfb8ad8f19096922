/*
 * Reads tab-separated tables from CHECK_REFERENCE_DIR and turns their decimals into arb balls.
 * Both loaders pick columns by fixed position, convert start values to double and keep the results
 * as text, which a caller parses with ReferenceBall at its own precision. A missing file or a bad
 * number throws.
 */
#include "reference_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace check::flow::testing {
namespace {

// The first line that is neither empty nor starts with # counts as the header, wherever it stands.
std::vector<std::vector<std::string>> ReadRows(const std::string& name) {
  std::ifstream in(std::string(CHECK_REFERENCE_DIR) + "/" + name);
  if (!in) throw std::runtime_error("cannot open reference table " + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header_seen = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!header_seen) {  // column names
      header_seen = true;
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream fs(line);
    std::string f;
    while (std::getline(fs, f, '\t')) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace

std::vector<EndState> LoadEndStates() {
  std::vector<EndState> out;
  // idx a_dec w_dec a_double w_double x_2pi v_2pi
  for (const auto& r : ReadRows("period_map_points.tsv")) {
    out.push_back({std::stoi(r.at(0)), std::stod(r.at(1)), std::stod(r.at(2)), r.at(5), r.at(6)});
  }
  return out;
}

std::vector<ScaledCoefficient> LoadScaledCoefficients() {
  std::vector<ScaledCoefficient> out;
  // y1 y2 y3 i (y1)_i (y2)_i (y3)_i
  for (const auto& r : ReadRows("taylor_coefficients.tsv")) {
    // Column 4 is skipped; at() throws on a short row.
    out.push_back({std::stod(r.at(0)), std::stod(r.at(1)), std::stod(r.at(2)), std::stoi(r.at(3)),
                   r.at(5), r.at(6)});
  }
  return out;
}

void ReferenceBall(arb_t out, const std::string& decimal, slong prec) {
  if (arb_set_str(out, decimal.c_str(), prec) != 0) {
    throw std::runtime_error("bad reference decimal " + decimal);
  }
  arb_t err;
  arb_init(err);
  arb_set_str(err, "1e-29", prec);
  arb_mul(err, err, out, prec);
  arb_add_error(out, err);
  // 2^-133 is about 9.2e-41. For a value of 0 the relative term vanishes and this is the whole
  // radius.
  arb_add_error_2exp_si(out, -133);
  arb_clear(err);
}

}  // namespace check::flow::testing
