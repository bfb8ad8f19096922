// Non-finite bounds are never evidence: with a NaN or infinite bound in the
// box or in the figure, every Sure member of every class answers false and
// every May member true, in all three argument forms. Each figure is paired
// with a finite box on which its Sure members do decide, so the non-finite
// variants of that box show the guard rather than an undecided test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/half_line.h"
#include "geometry/half_line2.h"
#include "geometry/half_plane.h"
#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "tests/geometry/forms.h"

namespace {

const double kInf = HUGE_VAL;
const double kNan = std::nan("");

INTERVAL P(double v) { return INTERVAL(v); }
INTERVAL B(double lo, double hi) { return INTERVAL::FromBounds(lo, hi); }

// The answers of one figure on a box: each Sure member (true only on proof)
// and each May member (false only on proof), by name.
struct Answers {
  // A name goes into the list whose safe answer it shares: false for sure, true for may.
  // MayNotIntersected therefore sits in may although it is the complement of a Sure member.
  // ExpectUndecided relies on this split alone and never looks at the names, so a member put in
  // the wrong list would be held to the opposite answer.
  std::vector<std::pair<std::string, bool>> sure, may;
};

using Probe = std::function<Answers(INTERVAL, INTERVAL)>;

// Works for LineSegment, HalfLine and HalfLine2, which share the same four member names.
// GoogleTest allows one stdout capture at a time, so nothing called between the two capture lines
// may start another, and the second line must run to give stdout back. The captured text is
// dropped here.
template <class Figure>
Answers IntersectionAnswers(const Figure& f, INTERVAL X, INTERVAL Y) {
  ::testing::internal::CaptureStdout();  // HalfLine2::SureIntersected writes "Error"
  // Each generic lambda takes whatever InAllForms passes, two intervals, one vector or one box,
  // and overload resolution then picks the matching form of the member. A plain member pointer
  // could name only one of those overloads.
  Answers r{{{"SureIntersected", InAllForms([&](auto... a) { return f.SureIntersected(a...); }, X, Y)}, {"SureNotIntersected", InAllForms([&](auto... a) { return f.SureNotIntersected(a...); }, X, Y)}},
            {{"MayIntersected", InAllForms([&](auto... a) { return f.MayIntersected(a...); }, X, Y)}, {"MayNotIntersected", InAllForms([&](auto... a) { return f.MayNotIntersected(a...); }, X, Y)}}};
  ::testing::internal::GetCapturedStdout();
  return r;
}

// The counterpart of IntersectionAnswers for figures that have an inside. No capture is needed,
// since nothing here is expected to print.
template <class Figure>
Answers RegionAnswers(const Figure& f, INTERVAL X, INTERVAL Y) {
  return {{{"SureIn", InAllForms([&](auto... a) { return f.SureIn(a...); }, X, Y)}, {"SureNotIn", InAllForms([&](auto... a) { return f.SureNotIn(a...); }, X, Y)}},
          {{"MayIn", InAllForms([&](auto... a) { return f.MayIn(a...); }, X, Y)}, {"MayNotIn", InAllForms([&](auto... a) { return f.MayNotIn(a...); }, X, Y)}}};
}

Answers QuadrilateralAnswers(const Parallelogram& q, INTERVAL X, INTERVAL Y) {
  // Membership answers come first and the side groups are appended, giving ten entries in each
  // list: two from RegionAnswers and eight from the four groups AD, BC, ABCD and ADBC.
  Answers r = RegionAnswers(q, X, Y);
  r.sure.insert(r.sure.end(), {{"SureIntersectedAD", InAllForms([&](auto... a) { return q.SureIntersectedAD(a...); }, X, Y)},
                               {"SureIntersectedBC", InAllForms([&](auto... a) { return q.SureIntersectedBC(a...); }, X, Y)},
                               {"SureIntersectedABCD", InAllForms([&](auto... a) { return q.SureIntersectedABCD(a...); }, X, Y)},
                               {"SureIntersectedADBC", InAllForms([&](auto... a) { return q.SureIntersectedADBC(a...); }, X, Y)},
                               {"SureNotIntersectedAD", InAllForms([&](auto... a) { return q.SureNotIntersectedAD(a...); }, X, Y)},
                               {"SureNotIntersectedBC", InAllForms([&](auto... a) { return q.SureNotIntersectedBC(a...); }, X, Y)},
                               {"SureNotIntersectedABCD", InAllForms([&](auto... a) { return q.SureNotIntersectedABCD(a...); }, X, Y)},
                               {"SureNotIntersectedADBC", InAllForms([&](auto... a) { return q.SureNotIntersectedADBC(a...); }, X, Y)}});
  r.may.insert(r.may.end(), {{"MayIntersectedAD", InAllForms([&](auto... a) { return q.MayIntersectedAD(a...); }, X, Y)},
                             {"MayIntersectedBC", InAllForms([&](auto... a) { return q.MayIntersectedBC(a...); }, X, Y)},
                             {"MayIntersectedABCD", InAllForms([&](auto... a) { return q.MayIntersectedABCD(a...); }, X, Y)},
                             {"MayIntersectedADBC", InAllForms([&](auto... a) { return q.MayIntersectedADBC(a...); }, X, Y)},
                             {"MayNotIntersectedAD", InAllForms([&](auto... a) { return q.MayNotIntersectedAD(a...); }, X, Y)},
                             {"MayNotIntersectedBC", InAllForms([&](auto... a) { return q.MayNotIntersectedBC(a...); }, X, Y)},
                             {"MayNotIntersectedABCD", InAllForms([&](auto... a) { return q.MayNotIntersectedABCD(a...); }, X, Y)},
                             {"MayNotIntersectedADBC", InAllForms([&](auto... a) { return q.MayNotIntersectedADBC(a...); }, X, Y)}});
  return r;
}

// The two functions hide the figure's type, so one table can hold all five classes. They take the
// box as arguments because the test runs probe both on X, Y and on the damaged copies of it.
struct FigureCase {
  std::string name;
  Probe probe;       // the figure as given
  Probe spoiled;     // the same figure with one coordinate made non-finite
  INTERVAL X, Y;     // a finite box on which some Sure member is true
};

// Corners run clockwise from the top left: A (0,1), B (1,1), C (1,0), D (0,0). The order matters,
// because the membership table in predicate_tables_test.cpp expects a counterclockwise square to
// miss even a box inside it.
const Parallelogram kSquare{P(0), P(1), P(1), P(1), P(1), P(0), P(0), P(0)};

// Changes a copy, so kSquare stays finite for the other rows. C is no end of side AD, yet the test
// still expects the AD members to be undecided: one bad coordinate has to silence the whole
// figure.
Parallelogram SquareWithCx(INTERVAL cx) {
  Parallelogram q = kSquare;
  q.Cx = cx;
  return q;
}

// The rows alternate between boxes that prove a miss and boxes that prove a hit, so both kinds of
// Sure member get exercised. In the first row the segment from (0,0) to (2,2) surely misses x
// 5..6, y -6..-5. Many spoiled figures keep one finite bound, as in B(2, kInf), so checking a
// single end of an interval would not be enough. The table reads kSquare, kInf and kNan while it
// is being initialized, so they must stay above it in this file.
const std::vector<FigureCase> kFigureCases = {
    {"segment, box far off", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(LineSegment{P(0), P(2), P(0), P(2)}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(LineSegment{P(0), B(2, kInf), P(0), P(2)}, X, Y); },
     B(5, 6), B(-6, -5)},
    {"segment, box around it", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(LineSegment{P(0), P(2), P(0), P(2)}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(LineSegment{P(0), P(2), B(kNan, kNan), P(2)}, X, Y); },
     B(-1, 3), B(-1, 3)},
    {"ray, box below the line", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine{P(0), P(0), P(1), HalfLine::kRight, HalfLine::kUp}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine{P(0), P(0), B(1, kNan), HalfLine::kRight, HalfLine::kUp}, X, Y); },
     B(2, 3), B(0, 1)},
    {"ray, box around the start", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine{P(0), P(0), P(1), HalfLine::kRight, HalfLine::kUp}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine{B(-kInf, 0), P(0), P(1), HalfLine::kRight, HalfLine::kUp}, X, Y); },
     B(-1, 1), B(-1, 1)},
    {"vertical ray, box right of it", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine2(P(1), P(0), 0), X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine2(B(1, kNan), P(0), 0), X, Y); },
     B(1.5, 2), B(0, 5)},
    {"vertical ray, box below its start", [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine2(P(1), P(0), 0), X, Y); },
     [](INTERVAL X, INTERVAL Y) { return IntersectionAnswers(HalfLine2(P(1), B(0, kInf), 0), X, Y); },
     B(0, 2), B(-2, -1)},
    {"half-plane x > 0, box inside", [](INTERVAL X, INTERVAL Y) { return RegionAnswers(HalfPlane{P(0), P(0), P(0), P(1)}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return RegionAnswers(HalfPlane{P(0), P(0), P(0), B(1, kInf)}, X, Y); },
     B(1, 2), B(-5, 5)},
    {"half-plane x > 0, box outside", [](INTERVAL X, INTERVAL Y) { return RegionAnswers(HalfPlane{P(0), P(0), P(0), P(1)}, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return RegionAnswers(HalfPlane{B(kNan, 0), P(0), P(0), P(1)}, X, Y); },
     B(-2, -1), B(0, 1)},
    {"square, box inside", [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(kSquare, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(SquareWithCx(B(1, kInf)), X, Y); },
     B(0.4, 0.6), B(0.4, 0.6)},
    {"square, box far off", [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(kSquare, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(SquareWithCx(B(kNan, kNan)), X, Y); },
     B(5, 6), B(5, 6)},
    {"square, box around it", [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(kSquare, X, Y); },
     [](INTERVAL X, INTERVAL Y) { return QuadrilateralAnswers(SquareWithCx(B(-kInf, 1)), X, Y); },
     B(-1, 2), B(-1, 2)},
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it the
// failure message would show the raw bytes of the struct.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// The box with one bound replaced: each bound by NaN, the upper ones by +inf
// and the lower ones by -inf.
std::vector<std::pair<std::string, std::pair<INTERVAL, INTERVAL>>> Spoiled(const INTERVAL& X, const INTERVAL& Y) {
  // The untouched interval is passed through, so a wrong answer points to the one named change;
  // only "X all NaN" replaces two bounds. The infinite variants demand more than geometry does: X
  // = [5, 6] becomes [5, +inf], which still lies right of a segment ending at x = 2, yet
  // SureNotIntersected must be false.
  return {{"X.inf NaN", {B(kNan, X.sup), Y}}, {"X.sup NaN", {B(X.inf, kNan), Y}},
          {"Y.inf NaN", {X, B(kNan, Y.sup)}}, {"Y.sup NaN", {X, B(Y.inf, kNan)}},
          {"X all NaN", {B(kNan, kNan), Y}},  {"X.inf -inf", {B(-kInf, X.sup), Y}},
          {"X.sup +inf", {B(X.inf, kInf), Y}}, {"Y.inf -inf", {X, B(-kInf, Y.sup)}},
          {"Y.sup +inf", {X, B(Y.inf, kInf)}}};
}

// Uses EXPECT rather than ASSERT, so one run lists each member that decided wrongly, together with
// the variant it happened on.
void ExpectUndecided(const Answers& a, const std::string& where) {
  for (const auto& [name, v] : a.sure) EXPECT_FALSE(v) << name << " on " << where;
  for (const auto& [name, v] : a.may) EXPECT_TRUE(v) << name << " on " << where;
}

class NonFiniteBounds : public ::testing::TestWithParam<FigureCase> {};

TEST_P(NonFiniteBounds, SureIsFalseAndMayIsTrue) {
  const FigureCase& c = GetParam();
  bool decided = false;
  // The loop reads a data member directly from the temporary Answers, which keeps the whole
  // temporary alive until the loop ends. Fetching the list through an accessor that returns a
  // reference would not extend its life before C++23.
  for (const auto& [name, v] : c.probe(c.X, c.Y).sure) decided = decided || v;
  // Must come before the non-finite checks. A figure that answers false on the finite box too
  // would pass them all without its guard ever being reached, so the test stops here instead.
  ASSERT_TRUE(decided) << "the finite box decides nothing, so the case shows nothing";
  for (const auto& [what, box] : Spoiled(c.X, c.Y)) ExpectUndecided(c.probe(box.first, box.second), what);
  // The box is finite again here, so only the figure's own bad coordinate can force the undecided
  // answers.
  ExpectUndecided(c.spoiled(c.X, c.Y), "the figure with a non-finite coordinate");
}

// Test name suffixes may hold only letters, digits and underscores, and the row names contain
// spaces and commas, so the index is used. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, NonFiniteBounds, ::testing::ValuesIn(kFigureCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
