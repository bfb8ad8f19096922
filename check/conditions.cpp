/*
 * Decides for each statement whether a closed box of initial states meets the figure named in its
 * Condition, and gives that test in words. Statements Cond11 to Cond23 test one segment, Cond31 to
 * Cond33 one quadrilateral, and Cond4 tests L, M and R in turn. A false answer rules out the whole
 * box.
 */
#include "check/conditions.h"

#include "check/figures.h"

namespace check {

bool ConditionMayHold(Statement statement, const ExactBox& box) {
  const Figures& f = TheFigures();
  switch (statement) {
    case Statement::Cond11: return BoxMeetsSegment(box, f.d2, f.a2);  // side BC of L
    case Statement::Cond12: return BoxMeetsSegment(box, f.a3, f.d3);  // side AD of M
    case Statement::Cond13: return BoxMeetsSegment(box, f.b2, f.c2);  // side AD of R
    case Statement::Cond21: return BoxMeetsSegment(box, f.a, f.d);    // side AD of L
    case Statement::Cond22: return BoxMeetsSegment(box, f.c3, f.b3);  // side BC of M
    case Statement::Cond23: return BoxMeetsSegment(box, f.c, f.b);    // side BC of R
    case Statement::Cond31: return BoxMeetsConvexPolygon(box, QuadL().Corners());
    case Statement::Cond32: return BoxMeetsConvexPolygon(box, QuadM().Corners());
    case Statement::Cond33: return BoxMeetsConvexPolygon(box, QuadR().Corners());
    case Statement::Cond4:
      return BoxMeetsConvexPolygon(box, QuadL().Corners()) ||
             BoxMeetsConvexPolygon(box, QuadM().Corners()) ||
             BoxMeetsConvexPolygon(box, QuadR().Corners());
  }
  // Reached only for a value outside the cases above. True is the cautious answer, since false
  // would dismiss the box.
  return true;
}

// The cases must stay in step with ConditionMayHold, or reports would describe a different figure
// from the one tested.
std::string ConditionText(Statement statement) {
  switch (statement) {
    case Statement::Cond11: return "the box meets side BC of L (A2 to D2)";
    case Statement::Cond12: return "the box meets side AD of M (A3 to D3)";
    case Statement::Cond13: return "the box meets side AD of R (B2 to C2)";
    case Statement::Cond21: return "the box meets side AD of L (A to D)";
    case Statement::Cond22: return "the box meets side BC of M (B3 to C3)";
    case Statement::Cond23: return "the box meets side BC of R (B to C)";
    case Statement::Cond31: return "the box meets L";
    case Statement::Cond32: return "the box meets M";
    case Statement::Cond33: return "the box meets R";
    case Statement::Cond4: return "the box meets L, M or R";
  }
  return "?";
}

}  // namespace check
