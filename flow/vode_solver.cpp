#include "flow/vode_solver.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>

#include "flow/eps_plot.h"
#include "flow/flow_streams.h"
#include "flow/solution.h"

VODE_SOLVER::VODE_SOLVER(ODE_NUMERIC* ode, TAYLOR_DATA_REPR* data, CONST_ORDER* order, VAR_STEP_CTRL* step,
                         HOE* hoe, IHO* iho)
    : ode_(ode), data_(data), order_(order), step_(step), hoe_(hoe), iho_(iho) {
  const int m = iho_->GetMethodOrder();
  if (m > hoe_->GetMaxOrder() || m > TAYLOR_CTRL::GetMaxOrder() || order_->GetOrder() > TAYLOR_CTRL::GetMaxOrder())
    FlowFatalError("VODE_SOLVER: method order above the maximum Taylor order");
  flags_.Reset();
  stats_.Reset();
  Solutions.reserve(VAR_STEP_CTRL::kMaxSteps);
}

VODE_SOLVER::~VODE_SOLVER() = default;

void VODE_SOLVER::InitSolver() {
  stats_.Reset();
  flags_.FirstStep = true;
  t0_ = ode_->GetT0();
  tcur_ = t0_;
  const INTERVAL_VECTOR& y0 = ode_->GetInitCond();
  for (int c = 0; c < kN; ++c) init_box_[c] = y0(c + 1);
  set_ = MakeLohnerSet(init_box_);
}

bool VODE_SOLVER::Step(double tend, double trial_step) {
  TAYLOR_ODE_TAD& point = data_->PointSolution();
  TAYLOR_ODE_TAD& rem_gen = data_->Remainder();
  TAYLOR_ODE_TAD& at_u1 = data_->IntervalSolution();
  TAYLOR_VAR_TAD& var = data_->Variational();
  failure_ = StepFailure::kNone;
  const int m = iho_->GetMethodOrder();
  const int p = iho_->GetP(), q = iho_->GetQ();
  const int k = order_->GetOrder() > m ? order_->GetOrder() : m;
  const double dir = tend >= tcur_ ? 1.0 : -1.0;
  const double remaining = std::fabs(tend - tcur_);

  // Trial step from the point series at u.
  const IVec3 u = ToInterval(set_.u);
  point.Generate(u.data(), k);
  double h = trial_step > 0.0 ? trial_step
                              : TrialStepSize(point, k, ode_->atol, iho_->ErrorConstant(), VAR_STEP_CTRL::kSafety);
  if (trial_step <= 0.0) h = std::min(h, VAR_STEP_CTRL::WrappingLimit(MaxDiam(set_.box)));
  if (!(h > 0.0)) h = VAR_STEP_CTRL::kMinStep;

  // Series over a box holding the start box and u: its values (to order m)
  // give the polynomial part of the a priori enclosure, its Jacobians (to
  // order p) S+ and the mean-value form.
  var.Generate(Hull(set_.box, set_.u).data(), m, p);
  IVec3 at_box[kTaylorCapacity + 1];
  ValueTerms(var, m, at_box);

  // A priori enclosure; halve the step until it validates.
  IVec3 B, rem;
  INTERVAL H;
  double t_next = tcur_;
  for (int shrink = 0;; ++shrink) {
    if (h >= remaining) {
      h = remaining;
      t_next = tend;
    } else {
      if (2.0 * h > remaining) h = 0.5 * remaining;
      t_next = tcur_ + dir * h;
    }
    H = INTERVAL(t_next) - INTERVAL(tcur_);
    if (t_next != tcur_ && HighOrderEnclosure(at_box, &rem_gen, H, m, &B, &rem)) break;
    ++stats_.RejectedSteps;
    h *= 0.5;
    if (h < VAR_STEP_CTRL::kMinStep || shrink >= VAR_STEP_CTRL::kMaxShrinks) {
      failure_ = StepFailure::kAPrioriEnclosure;
      return false;
    }
  }

  INTERVAL hp[kTaylorCapacity + 2];
  Powers(H, m, hp);

  // First enclosure z at the step end (mean-value Taylor form), and the
  // forward Hermite-Obreschkoff half F+ with its Jacobian S+ over the start.
  const Vec3 u1 = PointPredictor(point, Mid(H), k);
  // z only bounds the residual term (I - G S-)(z - u1) and the box of S-, so a
  // mean-value form of order p serves: its remainder (y)_(p+1) comes from the
  // remainder series over the validated candidate, which holds every solution
  // over the step, and it needs Jacobians only to order p, as F+ does.
  IVec3 rem_z;
  for (int c = 0; c < kN; ++c) rem_z[c] = rem_gen.Term(p + 1, c);
  const IVec3 z = MeanValueEnclosure(point, var, rem_z, hp, p, set_);
  INTERVAL w[kTaylorCapacity + 1];
  for (int i = 0; i <= p; ++i) w[i] = iho_->Plus(i) * hp[i];
  const IVec3 f_plus = WeightedTermSum(point, w, p);
  const IMat3 s_plus = WeightedJacobianSum(var, w, p);

  // Backward half F- at u1 and its Jacobian S- over z.
  const IVec3 u1i = ToInterval(u1);
  at_u1.Generate(u1i.data(), q);
  var.Generate(Hull(z, u1).data(), q);
  for (int i = 0; i <= q; ++i) w[i] = iho_->Minus(i) * hp[i];
  const IVec3 f_minus = WeightedTermSum(at_u1, w, q);
  const IMat3 s_minus = WeightedJacobianSum(var, w, q);
  IVec3 err;
  const INTERVAL err_factor = iho_->ErrorFactor() * hp[m];
  for (int c = 0; c < kN; ++c) err[c] = err_factor * rem[c];

  HermiteObreschkoffTerms terms;
  if (!HermiteObreschkoffEnclosure(f_plus, s_plus, f_minus, s_minus, err, z, u1, &terms)) {
    failure_ = StepFailure::kSingularJacobian;
    return false;
  }
  LohnerSet next;
  // B holds the solutions at the step end too, so the end box may be cut to it
  // (it is the tighter one for the phase, which B gets directly as s pi).
  if (!QrRebasis(u1, terms, set_, z, &next) || !IntersectInto(B, &next.box) || !AllFinite(next.box)) {
    failure_ = StepFailure::kInconsistent;
    return false;
  }

  Solutions.emplace_back(INTERVAL(tcur_), INTERVAL(t_next), next.box, B);
  set_ = next;
  tcur_ = t_next;
  ++stats_.AcceptedSteps;
  flags_.FirstStep = false;
  flags_.AcceptedStep = true;
  return true;
}

namespace {

// Processor seconds of the calling thread, so that a worker's report shows the
// time of its own integration however many threads run.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace

void VODE_SOLVER::IntegrateTo(double t, bool cont) {
  const double start = ThreadCpuSeconds();
  if (!cont) InitSolver();
  const size_t first_record = Solutions.size();
  enum class Stop { kReached, kStepFailed, kBudget } stop = Stop::kReached;
  {
    rounding::RoundUpward up;
    while (tcur_ != t) {
      if (stats_.AcceptedSteps >= VAR_STEP_CTRL::kMaxSteps) {
        stop = Stop::kBudget;
        break;
      }
      if (!Step(t)) {
        stop = Stop::kStepFailed;
        break;
      }
    }
  }
  ode_->SetSolution(SOLUTION(INTERVAL(t0_), INTERVAL(tcur_), set_.box, set_.box));
  stats_.UserTime = ThreadCpuSeconds() - start;
  if (stop == Stop::kStepFailed) {
    static const char* const kWhy[] = {"", "no a priori enclosure above the step floor",
                                       "singular Jacobian of the implicit formula", "inconsistent enclosures"};
    FlowMessageStream() << "VODE_SOLVER: cannot validate a step at t = " << tcur_ << " ("
              << kWhy[static_cast<int>(failure_)] << "); integration stopped\n";
  }
  if (stop == Stop::kBudget)
    FlowMessageStream() << "VODE_SOLVER: step budget of " << VAR_STEP_CTRL::kMaxSteps << " spent at t = " << tcur_
              << "; integration stopped\n";
  if (flags_.VerboseOutput) WriteSteps(first_record);
  WriteReport();
}

void VODE_SOLVER::WriteSteps(size_t first) const {
  std::ostream& out = FlowReportStream();
  for (size_t i = first; i < Solutions.size(); ++i) {
    const SOLUTION& s = Solutions[i];
    out << " step " << (i - first + 1) << ": t = " << s.GetTcur().sup
              << ", h = " << (s.GetTcur().sup - s.GetTprev().sup) << ", enclosure " << s.GetTightEncl() << "\n";
  }
}

void VODE_SOLVER::WriteReport() const {
  std::ostream& out = FlowReportStream();
  const std::ios_base::fmtflags saved_flags = out.flags();
  const std::streamsize saved_precision = out.precision();
  out.setf(std::ios_base::scientific, std::ios_base::floatfield);
  out.precision(2);
  const SOLUTION* s = ode_->GetSolution();
  out << "\n";
  out << " *** Integrated from " << INTERVAL(t0_) << " to " << s->GetTcur() << "\n";
  out << " *** Global Error    " << MaxDiam(set_.box) << "\n";
  out << " *** User Time       " << stats_.UserTime << "(sec) ";
  if (stats_.UserTime > 60.0) out << ", " << stats_.UserTime / 60.0 << " (min) ";
  out << "\n";
  out << " *** Accepted Steps  " << stats_.AcceptedSteps << "\n";
  out << " *** Rejected Steps  " << stats_.RejectedSteps << "\n";
  out.flags(saved_flags);
  out.precision(saved_precision);
}

namespace {

bool WritePlot(const char* file, const PlotData& data) {
  if (file == nullptr) return true;  // on-screen plot: no plotting program here
  if (WriteEpsPlot(file, data)) return true;
  FlowReportStream() << "Hiba\n";
  return false;
}

}  // namespace

void VODE_SOLVER::DisplayStepSize(const char* file) const {
  PlotData d;
  d.xlabel = "t";
  d.ylabel = "step size";
  for (const SOLUTION& s : Solutions) d.line.emplace_back(s.GetTcur().sup, s.GetTcur().sup - s.GetTprev().sup);
  WritePlot(file, d);
}

void VODE_SOLVER::DisplaySolution(int component, const char* file) const {
  if (component < 1 || component > kN) return;
  PlotData d;
  d.xlabel = "t";
  d.ylabel = "y" + std::to_string(component);
  d.line.emplace_back(t0_, Mid(init_box_[component - 1]));
  for (const SOLUTION& s : Solutions) {
    const INTERVAL a = s.InitEncl(component);
    d.rects.push_back({s.GetTprev().inf, s.GetTcur().sup, a.inf, a.sup});
    d.line.emplace_back(s.GetTcur().sup, Mid(s.TightEncl(component)));
  }
  WritePlot(file, d);
}

void VODE_SOLVER::DisplayPhase(int cx, int cy, const char* file) const {
  if (cx < 1 || cx > kN || cy < 1 || cy > kN) return;
  PlotData d;
  d.xlabel = "y" + std::to_string(cx);
  d.ylabel = "y" + std::to_string(cy);
  d.line.emplace_back(Mid(init_box_[cx - 1]), Mid(init_box_[cy - 1]));
  for (const SOLUTION& s : Solutions) {
    const INTERVAL a = s.InitEncl(cx), b = s.InitEncl(cy);
    d.rects.push_back({a.inf, a.sup, b.inf, b.sup});
    d.line.emplace_back(Mid(s.TightEncl(cx)), Mid(s.TightEncl(cy)));
  }
  WritePlot(file, d);
}
