// The parts a VODE_SOLVER is assembled from: order control, step control,
// a priori (high-order) enclosure method, tight (interval
// Hermite-Obreschkoff) method, flags and statistics.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "flow/step_stages.h"
#include "flow/taylor_ctrl.h"
#include "interval/interval.h"

class CONST_ORDER {
 public:
  explicit CONST_ORDER(int order);
  int GetOrder() const { return order_; }
  int GetMaxOrder() const { return max_order_; }
  const std::string& GetName() const { return name_; }

 private:
  std::string name_ = "Constant Order";
  int order_;
  int max_order_;
};

// Variable step size. The bounds keep the effort of one integration small
// whatever the box: a step that cannot be validated above kMinStep, a set
// wider than kMaxSetWidth, or an integration that needs more than kMaxSteps
// accepted steps, stops it.
class VAR_STEP_CTRL {
 public:
  static constexpr double kSafety = 1.0;      // trial step from the point series scaled by this factor
  static constexpr double kMinStep = 1e-4;    // step floor (scaled time; the period is 2)
  static constexpr int kMaxSteps = 600;       // accepted steps per integration
  static constexpr int kMaxShrinks = 20;      // halvings of one trial step
  // A set wider than this in some component cannot give a useful image (the
  // angle would span more than a turn), so the integration stops there.
  static constexpr double kMaxSetWidth = 8.0;
  // On narrow sets the truncation error only has to stay small against the
  // width itself: below kNarrowWidth the local-error target of the trial step
  // is kRelativeError times the width (never below atol).
  static constexpr double kNarrowWidth = 3e-4;
  static constexpr double kRelativeError = 1e-7;
  // The truncation error the step actually gets (its interval, evaluated over
  // the a priori enclosure) may be at most kErrorShare times the width of the
  // set (never below atol); a step above that is redone shorter, at most
  // kMaxRedos times, aiming at kRedoAim times the share. The next trial step is
  // at most kMaxGrowth times the last one.
  static constexpr double kErrorShare = 1e-7;
  static constexpr int kMaxRedos = 2;
  static constexpr double kRedoAim = 0.9;
  static constexpr double kMaxGrowth = 2.0;
  const std::string& GetName() const { return name_; }

  // Trial step from the point series at the set's centre: local error near
  // atol, or the relative target on narrow sets (see TrialStepSize), and at
  // most limit. The width of the set does not limit it otherwise: the terms
  // quadratic in the width go by a Taylor form of order two (IHO), whose
  // overestimation stays small on long steps. Not part of any enclosure: a
  // step that is too long fails its a priori enclosure.
  template <std::size_t N>
  double TrialStep(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant,
                   const IVec<N>& set_box, double limit) const;
  // Factor for the length h of a step whose truncation error has width
  // error_width (an error of order `order` in h) to meet the target above:
  // below 1 when the step must be redone. Infinite when the error is zero.
  static double ErrorFit(double error_width, double set_width, double atol, int order);
  // Fits h into what remains up to tend: a step that would pass tend ends
  // there, one that would leave less than itself is cut to half the rest.
  // Returns the step's end time.
  static double FitToEnd(double tcur, double tend, double* h);
  // Halves a rejected step; false once it falls below kMinStep or has been
  // halved kMaxShrinks times.
  static bool Shrink(double* h, int shrinks);

 private:
  std::string name_ = "Variable Step Size";
};

// A priori enclosure over a step by a Taylor series of order k with its
// remainder over the enclosure itself. The order only decides which steps
// validate and how much margin the enclosure carries; the series the tight
// method needs over the step are evaluated over the validated enclosure
// afterwards, to whatever order they need.
class HOE {
 public:
  // Order used when none is given: well below the method order, since the
  // remainder of the a priori series only has to fit inside the enclosure,
  // not be small.
  static constexpr int kDefaultOrder = 9;
  explicit HOE(int max_order, int order = kDefaultOrder);
  int GetMaxOrder() const { return max_order_; }
  int GetOrder() const { return order_; }
  const std::string& GetName() const { return name_; }
  // The a priori enclosure B over the step H from the series over the start
  // box to GetOrder() (see HighOrderEnclosure); the remainder generator is
  // left holding the series to series_order over a box that holds every
  // solution over the step.
  template <std::size_t N>
  bool Enclose(const IVec<N>* at_box, TAYLOR_ODE_TAD* remainder_gen, const INTERVAL& H, int series_order,
               IVec<N>* B) const {
    IVec<N> remainder;
    return HighOrderEnclosure(at_box, remainder_gen, H, order_, B, &remainder, series_order);
  }

 private:
  std::string name_ = "HOE Method";
  int max_order_;
  int order_;
};

// Interval Hermite-Obreschkoff method with orders p and q:
//   sum_{i=0..q} (-1)^i c(q,p,i) h^i (y)_i(y1) = sum_{i=0..p} c(p,q,i) h^i (y)_i(y0) + e,
//   c(p,q,i) = p! (p+q-i)! / ((p+q)! (p-i)!),
//   e in (-1)^q q! p! / (p+q)! h^(p+q+1) (y)_(p+q+1)(over the step).
class IHO {
 public:
  // Terms of F+ and F- up to this order go by a Taylor form of order two.
  static constexpr int kDefaultHessOrder = 2;
  IHO(int p, int q, int hess_order = kDefaultHessOrder);
  int GetP() const { return p_; }
  int GetHessOrder() const { return hess_order_; }
  int GetQ() const { return q_; }
  int GetMethodOrder() const { return p_ + q_ + 1; }
  const std::string& GetName() const { return name_; }
  // c(p,q,i), i = 0..p.
  const INTERVAL& Plus(int i) const { return plus_[i]; }
  // (-1)^i c(q,p,i), i = 0..q.
  const INTERVAL& Minus(int i) const { return minus_[i]; }
  // (-1)^q q! p! / (p+q)!.
  const INTERVAL& ErrorFactor() const { return error_; }
  // q! p! / (p+q)! as a double (for the step-size estimate only).
  double ErrorConstant() const { return std::fabs(Mid(error_)); }

  // Orders of a series through a single point: values for F+ and F-,
  // Jacobians for their terms to GetHessOrder().
  int PointValueOrder() const { return std::max(p_, q_); }

  // The terms of the tight enclosure at the step end (see
  // HermiteObreschkoffEnclosure). On entry at_point holds the series through
  // the centre u (values to PointValueOrder(), Jacobians to GetHessOrder())
  // and var the series over start_box, a box holding the start set and u
  // (Jacobians to p, Hessians to GetHessOrder()). For every y in the set,
  //   F+(y) - F+(u) in S+ (y - u) + (1/2) (y - u)^T H+ (y - u):
  // the terms to GetHessOrder() by their Taylor form of order two (Jacobians
  // at u, Hessians over start_box), the higher ones by the mean-value form
  // (Jacobians over start_box, no Hessian part). Then at_point is regenerated
  // at the predictor u1 and var over z_box, a box holding z and u1 (values to
  // value_order, Jacobians to max(p, q), Hessians to GetHessOrder(), so that
  // the next step may use both), for F- and S- in the same way. The two
  // quadratic terms join the truncation error ErrorFactor h^(p+q+1)
  // (y)_(p+q+1) over the a priori enclosure (remainder). False when mid(S-)
  // is singular.
  template <std::size_t N>
  bool Enclose(TaylorVarTadN<N>* at_point, TaylorVarTadN<N>* var, const INTERVAL* h_powers,
               const IVec<N>& remainder, const Vec<N>& u, const IVec<N>& start_box, const IVec<N>& z_box,
               const IVec<N>& z, const Vec<N>& u1, int value_order, HermiteObreschkoffTermsN<N>* terms) const;

 private:
  std::string name_ = "IHO Method";
  int p_, q_;
  int hess_order_;
  INTERVAL plus_[kTaylorCapacity + 1];
  INTERVAL minus_[kTaylorCapacity + 1];
  INTERVAL error_;
};

// Enclosure of c(p,q,i) = [p (p-1) ... (p-i+1)] / [(p+q) (p+q-1) ... (p+q-i+1)]:
// one outward division when both products are exact in double, else the
// outward product of the enclosed factors.
INTERVAL HermiteObreschkoffCoefficient(int p, int q, int i);

struct SOLVER_FLAGS {
  bool VerboseOutput = true;
  bool ContinueOutput = false;
  bool GraphOutput = false;
  bool AcceptedStep = false;
  bool FirstStep = true;
  bool ContinueIntegration = false;
  void Reset() { *this = SOLVER_FLAGS(); }
};

struct SOLVER_STATS {
  int AcceptedSteps = 0;
  int RejectedSteps = 0;
  double UserTime = 0.0;  // processor seconds of the latest integration
  void Reset() { *this = SOLVER_STATS(); }
};
