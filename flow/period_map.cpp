#include "flow/period_map.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "flow/flow_streams.h"
#include "flow/pendulum.h"
#include "flow/solution.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"

namespace {

// Orders of the Hermite-Obreschkoff method; the constant series order is the
// method's order p + q + 1.
constexpr int kHermiteObreschkoffP = 8;
constexpr int kHermiteObreschkoffQ = 8;
constexpr int kSeriesOrder = kHermiteObreschkoffP + kHermiteObreschkoffQ + 1;

bool SameBits(const PendulumParameters& a, const PendulumParameters& b) {
  return std::memcmp(&a.damping, &b.damping, sizeof(INTERVAL)) == 0 &&
         std::memcmp(&a.forcing, &b.forcing, sizeof(INTERVAL)) == 0;
}

// The tape constants of the three-dimensional right-hand side.
void RecordConstants(TaylorDataReprN<kStateDim>* data, const PendulumParameters& p) {
  data->Record(kStateDim, [&p](auto* yp, const auto* y) { PendulumConstantsTemplate(yp, y, p); });
}

template <std::size_t N>
void SetDisplay(VodeSolverN<N>* solver, int display) {
  SOLVER_FLAGS& flags = solver->GetFlags();
  if (display != 0) {
    flags.VerboseOutput = true;
    flags.GraphOutput = true;
  } else {
    flags.VerboseOutput = false;
  }
}

// Integrates the loaded problem to its end time; the image box (angle,
// velocity), or an empty one after "Eroor" when the end was not reached.
template <std::size_t N>
SearchingArea Integrate(ODE_NUMERIC* ode, VodeSolverN<N>* solver, int display) {
  SetDisplay(solver, display);
  Solutions.clear();
  solver->IntegrateTo(ode->GetTend(), false);
  if (display != 0) {
    solver->DisplayStepSize();
    for (int i = 1; i <= kStateDim; ++i) solver->DisplaySolution(i);
    solver->DisplayPhase(2, 3);
    solver->DisplayPhase(2, 3, "Pendulum.eps");
  }
  // Only the end of one forward period counts as reached.
  const INTERVAL reached = ode->GetSolution()->GetTcur();
  if (!(reached.inf == 2.0 && reached.sup == 2.0)) {
    FlowReportStream() << "Eroor\n";
    return SearchingArea();
  }
  const INTERVAL_VECTOR y = ode->GetSolution()->GetTightEncl();
  return SearchingArea(y(2), y(3));
}

// max over the image components (angle 1, velocity 2) of |C_ik| Diam(r0_k)
// for the state components k = 1.. of the final set (u + C r0 + A r, r0 the
// initial box minus its centre): C_ik is the point matrix of the linearised
// flow, d phi_i / d z_k at the centre up to roundings. A guide for cutting,
// no enclosure.
template <std::size_t N>
std::array<double, 4> LinearWidening(const LohnerSetN<N>& s) {
  std::array<double, 4> w{};
  for (std::size_t k = 1; k < N; ++k) {
    double m = 0.0;
    for (int i = 1; i <= 2; ++i) m = std::max(m, std::fabs(s.C[i][k]) * Diam(s.r0[k]));
    w[k - 1] = m;
  }
  return w;
}

std::array<double, 4> FailedWidening() { return {INFINITY, INFINITY, INFINITY, INFINITY}; }

// The final set as the affine enclosure of the images of sub-boxes: rows 1, 2
// (angle, velocity) of u, of C for the inputs 1.. (angle, velocity and, with
// N = 5, damping and forcing) and of A r; the initial centre is Mid of the
// initial box, as the set was made.
template <std::size_t N>
void MakeLinearImage(const LohnerSetN<N>& s, const IVec<N>& initial, const SearchingArea& image, LinearImage* f) {
  for (std::size_t k = 1; k < N; ++k) f->centre[k - 1] = Mid(initial[k]);
  for (std::size_t k = N; k < 5; ++k) f->centre[k - 1] = 0.0;
  for (int i = 0; i < 2; ++i) {
    const std::size_t row = static_cast<std::size_t>(i) + 1;
    f->u[i] = s.u[row];
    for (std::size_t k = 1; k < 5; ++k) f->M[i][k - 1] = k < N ? s.C[row][k] : 0.0;
    INTERVAL ar(0.0);
    for (std::size_t j = 0; j < N; ++j) ar = ar + INTERVAL(s.A[row][j]) * s.r[j];
    f->R[i] = ar;
    f->hull[i] = image(i + 1);
  }
  f->steps = Solutions;
}

}  // namespace

// The problem's initial box as the solver loads it.
template <std::size_t N>
IVec<N> InitialBox(const ODE_NUMERIC& ode) {
  IVec<N> box;
  const INTERVAL_VECTOR& y0 = ode.GetInitCond();
  for (std::size_t c = 0; c < N; ++c) box[c] = y0(static_cast<int>(c) + 1);
  return box;
}

// The parts both solvers are assembled from (they keep no state of an
// integration, so the two share them).
struct PeriodMap::Parts {
  CONST_ORDER order{kSeriesOrder};
  VAR_STEP_CTRL step;
  HOE hoe{TAYLOR_CTRL::GetMaxOrder()};
  IHO iho{kHermiteObreschkoffP, kHermiteObreschkoffQ};
};

// The problem's own right-hand side over plain intervals is the default one;
// the solver takes the system from the tapes only, which hold the constants.
struct PeriodMap::PointPath {
  PointPath(const PendulumParameters& p, Parts* parts)
      : data(kStateDim, [&p](auto* yp, const auto* y) { PendulumConstantsTemplate(yp, y, p); }),
        solver(&ode, &data, &parts->order, &parts->step, &parts->hoe, &parts->iho),
        recorded(p) {}
  Pendulum ode;
  TaylorDataReprN<kStateDim> data;
  VodeSolverN<kStateDim> solver;
  PendulumParameters recorded;  // the constants on the tapes
};

struct PeriodMap::BoxPath {
  explicit BoxPath(Parts* parts)
      : data(kParamStateDim, [](auto* yp, const auto* y) { PendulumParameterStateTemplate(yp, y); }),
        solver(&ode, &data, &parts->order, &parts->step, &parts->hoe, &parts->iho) {}
  PendulumParameterState ode;
  TaylorDataReprN<kParamStateDim> data;
  VodeSolverN<kParamStateDim> solver;
};

PeriodMap::PeriodMap(const PendulumParameters& p) : PeriodMap(p, Mode::kAuto) {}

PeriodMap::PeriodMap(const PendulumParameters& p, Mode mode) : params_(p), mode_(mode) {
  VnodeInit();  // the maximum Taylor order, before the parts ask for it
  parts_ = std::make_unique<Parts>();
}

PeriodMap::~PeriodMap() = default;

void PeriodMap::SetParameters(const PendulumParameters& p) { params_ = p; }

bool PeriodMap::UsesBoxPath() const {
  return mode_ == Mode::kParametersAsState || !IsThin(params_.damping) || !IsThin(params_.forcing);
}

PeriodMap::PointPath& PeriodMap::Point() {
  if (point_ == nullptr) {
    point_ = std::make_unique<PointPath>(params_, parts_.get());
    point_->solver.GetFlags().Reset();
  }
  return *point_;
}

PeriodMap::BoxPath& PeriodMap::Box() {
  if (box_ == nullptr) {
    box_ = std::make_unique<BoxPath>(parts_.get());
    box_->solver.GetFlags().Reset();
  }
  return *box_;
}

Pendulum* PeriodMap::PointProblem() { return &Point().ode; }
VodeSolverN<3>* PeriodMap::PointSolver() { return &Point().solver; }

SearchingArea PeriodMap::Map(const SearchingArea& state_box, int param, int display) {
  SearchingArea image;
  if (UsesBoxPath()) {
    BoxPath& b = Box();
    b.ode.LoadStart(state_box(1), state_box(2), params_, param);
    image = Integrate(&b.ode, &b.solver, display);
    widening_ = LinearWidening(b.solver.GetSet());
  } else {
    PointPath& t = Point();
    if (!SameBits(t.recorded, params_)) {
      RecordConstants(&t.data, params_);
      t.recorded = params_;
    }
    t.ode.LoadStart(state_box(1), state_box(2), param);
    image = Integrate(&t.ode, &t.solver, display);
    widening_ = LinearWidening(t.solver.GetSet());
  }
  if (Dimension(image) == 0) widening_ = FailedWidening();
  last_on_box_path_ = UsesBoxPath();
  if (Dimension(image) == 2) last_hull_ = {image(1), image(2)};
  return image;
}

LinearImage PeriodMap::Linear() const {
  LinearImage f;
  const SearchingArea last_image(last_hull_[0], last_hull_[1]);
  if (last_on_box_path_) {
    MakeLinearImage(box_->solver.GetSet(), InitialBox<kParamStateDim>(box_->ode), last_image, &f);
  } else {
    MakeLinearImage(point_->solver.GetSet(), InitialBox<kStateDim>(point_->ode), last_image, &f);
  }
  return f;
}
