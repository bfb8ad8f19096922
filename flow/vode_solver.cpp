#include "flow/vode_solver.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>

#include "flow/eps_plot.h"
#include "flow/flow_streams.h"
#include "flow/solution.h"

template <std::size_t N>
VodeSolverN<N>::VodeSolverN(ODE_NUMERIC* ode, TaylorDataReprN<N>* data, CONST_ORDER* order, VAR_STEP_CTRL* step,
                            HOE* hoe, IHO* iho)
    : ode_(ode), data_(data), order_(order), step_(step), hoe_(hoe), iho_(iho) {
  if (ode_->GetSize() != static_cast<int>(N)) FlowFatalError("VODE_SOLVER: problem of another dimension");
  const int m = iho_->GetMethodOrder();
  if (m > hoe_->GetMaxOrder() || m > TAYLOR_CTRL::GetMaxOrder() || order_->GetOrder() > TAYLOR_CTRL::GetMaxOrder())
    FlowFatalError("VODE_SOLVER: method order above the maximum Taylor order");
  flags_.Reset();
  stats_.Reset();
  Solutions.reserve(VAR_STEP_CTRL::kMaxSteps);
}

template <std::size_t N>
VodeSolverN<N>::~VodeSolverN() = default;

template <std::size_t N>
void VodeSolverN<N>::InitSolver() {
  stats_.Reset();
  var_over_ = false;
  at_u_held_ = false;
  step_limit_ = INFINITY;
  flags_.FirstStep = true;
  t0_ = ode_->GetT0();
  tcur_ = t0_;
  const INTERVAL_VECTOR& y0 = ode_->GetInitCond();
  for (std::size_t c = 0; c < N; ++c) init_box_[c] = y0(static_cast<int>(c) + 1);
  set_ = MakeLohnerSet(init_box_);
}

namespace {

template <std::size_t N>
IVec<N> TermsAt(const TAYLOR_ODE_TAD& gen, int i) {
  IVec<N> t;
  for (std::size_t c = 0; c < N; ++c) t[c] = gen.Term(i, static_cast<int>(c));
  return t;
}

// The step record's part of a state: phase, angle and velocity.
template <std::size_t N>
SOLUTION::State RecordedPart(const IVec<N>& x) {
  static_assert(N >= kStateDim, "the records hold the first three components");
  SOLUTION::State s;
  for (int c = 0; c < kStateDim; ++c) s[c] = x[c];
  return s;
}

}  // namespace

// One step: the series at the centre and over the start set, the trial step,
// the a priori enclosure B with the truncation error it gives (shortening the
// step until both are acceptable), predictor u1 and first enclosure z, the
// Hermite-Obreschkoff enclosure, the new Lohner set. Every enclosure holds
// because each of its parts does; the step's length enters them as the
// interval H.
template <std::size_t N>
bool VodeSolverN<N>::Step(double tend, double trial_step) {
  const int p = iho_->GetP(), k = SeriesOrder();
  StartSeries();
  TAYLOR_ODE_TAD& point = data_->PointSolution();
  const double h = trial_step > 0.0 ? trial_step
                                    : step_->TrialStep(point, k, ode_->atol, iho_->ErrorConstant(), set_.box,
                                                       step_limit_);
  StepSpan span;
  if (!ValidatedSpan(tend, h, trial_step > 0.0, &span)) return Fail(StepFailure::kAPrioriEnclosure);

  const Vec<N> u1 = PointPredictor<N>(point, Mid(span.H), k);
  TaylorVarTadN<N>& at_u = data_->PointVariational();
  TaylorVarTadN<N>& var = data_->Variational();
  // z only bounds the residual of the implicit formula and the box of S- and
  // of its Hessians, so a mean-value form of order p serves.
  IVec<N> z = MeanValueEnclosure(at_u, var, TermsAt<N>(data_->Remainder(), p + 1), span.hp, p, set_);
  const bool z_wider_than_b = MaxDiam(z) > MaxDiam(span.B) || !AllFinite(z);
  // B holds every solution at the step end as well, so z is cut to it; on
  // wide sets B is the tighter of the two in some components.
  if (!IntersectInto(span.B, &z)) return Fail(StepFailure::kInconsistent);

  HermiteObreschkoffTermsN<N> terms;
  const IVec<N> z_box = Hull(z, u1);
  if (!iho_->Enclose(&at_u, &var, span.hp, span.rem, set_.u, Hull(set_.box, set_.u), z_box, z, u1, VarValueOrder(),
                     &terms))
    return Fail(z_wider_than_b ? StepFailure::kFirstEnclosureTooWide : StepFailure::kSingularJacobian);
  LohnerSetN<N> next;
  // B holds the solutions at the step end too, so the end box is cut to it
  // (it is the tighter one for the phase, which B gets directly as s pi).
  if (!QrRebasis(u1, terms, set_, z, &next) || !IntersectInto(span.B, &next.box) || !AllFinite(next.box))
    return Fail(StepFailure::kInconsistent);
  Accept(next, span.t_next, span.B);
  var_over_ = true;
  var_box_ = z_box;
  at_u_held_ = true;  // at u1, the new centre
  return true;
}

template <std::size_t N>
void VodeSolverN<N>::StartSeries() {
  // Through u: rigorous (values for F+ and the mean-value form, Jacobians for
  // the second-order terms), left at u by the previous step, whose predictor
  // is this step's centre; and approximate (the trial step and the predictor
  // only).
  if (!at_u_held_) {
    const IVec<N> u = ToInterval(set_.u);
    data_->PointVariational().Generate(u.data(), iho_->PointValueOrder(), iho_->GetHessOrder());
  }
  at_u_held_ = false;
  data_->PointSolution().GenerateApprox(set_.u.data(), SeriesOrder());
  // Over a box holding the start set and u: values to the a priori order for
  // B, Jacobians to order p for the mean-value form and S+, Hessians for the
  // second-order terms. The series the previous step left over its first
  // enclosure serves when that box holds the start set and u (the start box
  // was cut to it); otherwise it is evaluated afresh.
  if (!var_over_ || !HoldsSet(var_box_, set_))
    data_->Variational().Generate(Hull(set_.box, set_.u).data(), VarValueOrder(), VarDerivOrder(),
                                  iho_->GetHessOrder());
  var_over_ = false;
}

template <std::size_t N>
bool VodeSolverN<N>::ValidatedSpan(double tend, double h, bool imposed, StepSpan* span) {
  IVec<N> at_box[kTaylorCapacity + 1];
  ValueTerms(data_->Variational(), hoe_->GetOrder(), at_box);
  const int m = iho_->GetMethodOrder();
  // The remainder generator holds the series over a box holding every
  // solution over the step; it bounds the remainders: (y)_(p+1) for z, (y)_m
  // for the truncation error. A step whose truncation error is too wide for
  // the set is redone shorter (an imposed step is taken as it is).
  for (int redo = 0;; ++redo) {
    if (!APrioriEnclosure(tend, h, at_box, span)) return false;
    Powers(span->H, m, span->hp);
    span->rem = TermsAt<N>(data_->Remainder(), m);
    const double fit = TruncationFit(span->hp[m], span->rem);
    h = std::fabs(Mid(span->H)) * VAR_STEP_CTRL::kRedoAim * fit;
    step_limit_ = std::min(h, VAR_STEP_CTRL::kMaxGrowth * std::fabs(Mid(span->H)));
    if (imposed || !(fit < 1.0) || redo >= VAR_STEP_CTRL::kMaxRedos) return true;
    ++stats_.RejectedSteps;
  }
}

template <std::size_t N>
bool VodeSolverN<N>::APrioriEnclosure(double tend, double h, const IVec<N>* at_box, StepSpan* span) {
  for (int shrink = 0;; ++shrink) {
    span->t_next = VAR_STEP_CTRL::FitToEnd(tcur_, tend, &h);
    span->H = INTERVAL(span->t_next) - INTERVAL(tcur_);
    if (span->t_next != tcur_ && hoe_->Enclose(at_box, &data_->Remainder(), span->H, iho_->GetMethodOrder(), &span->B))
      return true;
    ++stats_.RejectedSteps;
    if (!VAR_STEP_CTRL::Shrink(&h, shrink)) return false;
  }
}

template <std::size_t N>
double VodeSolverN<N>::TruncationFit(const INTERVAL& h_to_m, const IVec<N>& rem) const {
  const INTERVAL factor = iho_->ErrorFactor() * h_to_m;
  double width = 0.0;
  for (std::size_t c = 0; c < N; ++c) width = std::max(width, Diam(factor * rem[c]));
  return VAR_STEP_CTRL::ErrorFit(width, MaxDiam(set_.box), ode_->atol, iho_->GetMethodOrder());
}

template <std::size_t N>
bool VodeSolverN<N>::Fail(StepFailure why) {
  failure_ = why;
  return false;
}

template <std::size_t N>
void VodeSolverN<N>::Accept(const LohnerSetN<N>& next, double t_next, const IVec<N>& B) {
  Solutions.emplace_back(INTERVAL(tcur_), INTERVAL(t_next), RecordedPart(next.box), RecordedPart(B));
  set_ = next;
  tcur_ = t_next;
  failure_ = StepFailure::kNone;
  ++stats_.AcceptedSteps;
  flags_.FirstStep = false;
  flags_.AcceptedStep = true;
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

template <std::size_t N>
const char* VodeSolverN<N>::FailureText(StepFailure why) {
  switch (why) {
    case StepFailure::kNone:
      return "no failure";
    case StepFailure::kAPrioriEnclosure:
      return "no a priori enclosure above the step floor";
    case StepFailure::kFirstEnclosureTooWide:
      return "first enclosure too wide";
    case StepFailure::kSingularJacobian:
      return "singular Jacobian of the implicit formula";
    case StepFailure::kInconsistent:
      return "inconsistent enclosures";
  }
  return "unknown";
}

template <std::size_t N>
void VodeSolverN<N>::IntegrateTo(double t, bool cont) {
  const double start = ThreadCpuSeconds();
  if (!cont) InitSolver();
  const size_t first_record = Solutions.size();
  enum class Stop { kReached, kStepFailed, kBudget, kTooWide } stop = Stop::kReached;
  {
    rounding::RoundUpward up;
    while (tcur_ != t) {
      if (stats_.AcceptedSteps >= VAR_STEP_CTRL::kMaxSteps) {
        stop = Stop::kBudget;
        break;
      }
      if (MaxDiam(set_.box) > VAR_STEP_CTRL::kMaxSetWidth) {
        stop = Stop::kTooWide;
        break;
      }
      if (!Step(t)) {
        stop = Stop::kStepFailed;
        break;
      }
    }
  }
  ode_->SetSolution(SOLUTION(INTERVAL(t0_), INTERVAL(tcur_), RecordedPart(set_.box), RecordedPart(set_.box)));
  stats_.UserTime = ThreadCpuSeconds() - start;
  if (stop == Stop::kStepFailed) {
    FlowMessageStream() << "VODE_SOLVER: cannot validate a step at t = " << tcur_ << " (" << FailureText(failure_)
                        << "); integration stopped\n";
  }
  if (stop == Stop::kTooWide)
    FlowMessageStream() << "VODE_SOLVER: set wider than " << VAR_STEP_CTRL::kMaxSetWidth << " at t = " << tcur_
                        << "; integration stopped\n";
  if (stop == Stop::kBudget)
    FlowMessageStream() << "VODE_SOLVER: step budget of " << VAR_STEP_CTRL::kMaxSteps << " spent at t = " << tcur_
              << "; integration stopped\n";
  if (flags_.VerboseOutput) WriteSteps(first_record);
  WriteReport();
}

template <std::size_t N>
void VodeSolverN<N>::WriteSteps(size_t first) const {
  std::ostream& out = FlowReportStream();
  for (size_t i = first; i < Solutions.size(); ++i) {
    const SOLUTION& s = Solutions[i];
    out << " step " << (i - first + 1) << ": t = " << s.GetTcur().sup
              << ", h = " << (s.GetTcur().sup - s.GetTprev().sup) << ", enclosure " << s.GetTightEncl() << "\n";
  }
}

template <std::size_t N>
void VodeSolverN<N>::WriteReport() const {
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

template <std::size_t N>
void VodeSolverN<N>::DisplayStepSize(const char* file) const {
  PlotData d;
  d.xlabel = "t";
  d.ylabel = "step size";
  for (const SOLUTION& s : Solutions) d.line.emplace_back(s.GetTcur().sup, s.GetTcur().sup - s.GetTprev().sup);
  WritePlot(file, d);
}

template <std::size_t N>
void VodeSolverN<N>::DisplaySolution(int component, const char* file) const {
  if (component < 1 || component > kStateDim) return;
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

template <std::size_t N>
void VodeSolverN<N>::DisplayPhase(int cx, int cy, const char* file) const {
  if (cx < 1 || cx > kStateDim || cy < 1 || cy > kStateDim) return;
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

template class VodeSolverN<kStateDim>;
template class VodeSolverN<kParamStateDim>;
