// The one-period time map of the pendulum for a box of parameters: it carries
// the parameters (c, A) and owns the solvers it needs.
//
// Thin parameters enter the right-hand side as tape constants and go through
// the three-dimensional solver (for the default parameters the tape is
// exactly that of PendulumTemplate, so the images are those of Map). Wider
// ones become state components of zero derivative and go through the
// five-dimensional solver, whose Lohner set keeps their linear effect on the
// image in its matrix C instead of wrapping it into the remainder.
#pragma once

#include <array>
#include <memory>

#include "flow/linear_image.h"
#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"

template <std::size_t N>
class VodeSolverN;
class Pendulum;

class PeriodMap {
 public:
  // kAuto: the three-dimensional solver when both parameters are thin, else
  // the five-dimensional one; kParametersAsState: always the latter (for
  // comparing the two on thin parameters).
  enum class Mode { kAuto, kParametersAsState };

  explicit PeriodMap(const PendulumParameters& p);
  PeriodMap(const PendulumParameters& p, Mode mode);
  ~PeriodMap();
  PeriodMap(const PeriodMap&) = delete;
  PeriodMap& operator=(const PeriodMap&) = delete;

  // Reuses the solver objects where it can: the solvers of either kind are
  // built once, and the constants of the three-dimensional one's tapes are
  // recorded anew only when thin parameters change.
  void SetParameters(const PendulumParameters& p);
  const PendulumParameters& Parameters() const { return params_; }

  // Encloses the state after one forcing period (param 1) from every state
  // of the 2-dim box and every parameter of the box; returns an empty
  // SearchingArea (Dimension 0) and writes "Eroor" when the integration stops
  // short, as Map does. Fills the calling thread's step list Solutions with
  // records of the three components (t, x, v), like Map; display as for Map.
  SearchingArea Map(const SearchingArea& state_box, int param, int display);

  // After a successful Map: for the input components k = 0..3 (angle,
  // velocity, damping, forcing) how much each widens the image, max over the
  // two image components i of |d phi_i / d z_k| Diam(z_k), from the final
  // set's matrix C (the linearised flow of the initial box). Parameters that
  // entered as constants widen 0. After a failed Map every entry is infinite.
  std::array<double, 4> Widening() const { return widening_; }

  // After a successful Map, and before anything empties Solutions: the final
  // set as an enclosure of the images of the sub-boxes of the mapped box
  // (state and parameters), with the map's step records. Made only when
  // asked for, so that a map whose parts are not judged pays nothing.
  LinearImage Linear() const;

  // The three-dimensional problem and solver (built on first use), which the
  // per-thread interface of flow_map.h exposes.
  Pendulum* PointProblem();
  VodeSolverN<3>* PointSolver();

 private:
  struct Parts;
  struct PointPath;
  struct BoxPath;

  bool UsesBoxPath() const;
  PointPath& Point();
  BoxPath& Box();

  PendulumParameters params_;
  Mode mode_;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<PointPath> point_;
  std::unique_ptr<BoxPath> box_;
  std::array<double, 4> widening_{};
  bool last_on_box_path_ = false;  // the solver of the latest Map
  std::array<INTERVAL, 2> last_hull_{};  // the image of the latest successful Map
};
