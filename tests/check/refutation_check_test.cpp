// Refutation certificates in the checker, with stand-in period maps: the
// strict reader, the exact witness and violation tests, and tampered
// witnesses rejected.
#include "check/refutation_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/certificate.h"

namespace check {
namespace {

using S = Statement;

// Damping from about 0.08 to 0.080625 and forcing from about 0.99 to 0.99125. Hex literals fix the
// exact doubles, which matters because tests below search the written text for these same
// spellings and compare the bounds without a tolerance.
const ParameterBox kBox{{0x1.47ae147ae147ap-4, 0x1.4a3d70a3d70a4p-4}, {0x1.fae147ae147aep-1, 0x1.fb851eb851eb9p-1}};

// A state on side BC of R (B to C), enclosed in a thin box.
const Bounds kOnSideX{0x1.ee6defc57dd6ap+1, 0x1.ee6defc9c959ap+1};
const Bounds kOnSideV{0x1.40941c7dcb431p+0, 0x1.40941c8662491p+0};

// Writes its arguments as they come, with no check of order or range, so a test can produce a
// reversed interval in otherwise well-formed text.
std::string Text(const std::string& name, const ParameterBox& p, Bounds x, Bounds v) {
  return "pendulum-refutation 1\nstatement " + name + "\nparameters " + HexOf(p.damping.lo) + " " +
         HexOf(p.damping.hi) + " " + HexOf(p.forcing.lo) + " " + HexOf(p.forcing.hi) + "\nwitness " + HexOf(x.lo) +
         " " + HexOf(x.hi) + " " + HexOf(v.lo) + " " + HexOf(v.hi) + "\nend\n";
}

const std::string kGood = Text("Cond23", kBox, kOnSideX, kOnSideV);

// The image inside L: it violates every Consequence of statements 1 and 2.
const PeriodMapFunction kInsideL = check_test::FixedMap({1.5, 1.51}, {-0.8, -0.79});

TEST(RefutationReader, ReadsTheFiveLines) {
  const RefutationRead r = ReadRefutation(kGood);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.certificate.statement, S::Cond23);
  // Equality is exact here and below: a double written in hex loses no digits, so reading it back
  // must give the same bits.
  EXPECT_TRUE(SameParameters(r.certificate.parameters, kBox));
  EXPECT_EQ(r.certificate.angle.lo, kOnSideX.lo);
  EXPECT_EQ(r.certificate.velocity.hi, kOnSideV.hi);
}

TEST(RefutationReader, RefusesEveryDeparture) {
  struct Case {
    const char* name;
    std::string text;
    // Number of the line, counted from 1, that the reader must blame.
    int line;
  };
  // Changes the first match in a copy, so kGood stays intact. The searched text must occur: a
  // failed find returns npos, and replace then throws std::out_of_range.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::vector<Case> cases = {
      {"empty", "", 1},
      {"no final line end", kGood.substr(0, kGood.size() - 1), 1},
      {"other version", replaced(kGood, "refutation 1", "refutation 2"), 1},
      {"unknown statement", replaced(kGood, "Cond23", "Cond24"), 2},
      {"a bound not in %a form", replaced(kGood, "0x1.47ae147ae147ap-4", "0.08"), 3},
      {"a non-canonical hex spelling", replaced(kGood, "0x1.47ae147ae147ap-4", "0x1.47ae147ae147a0p-4"), 3},
      {"two spaces", replaced(kGood, "parameters 0x", "parameters  0x"), 3},
      {"a reversed parameter interval", Text("Cond23", ParameterBox{{0.2, 0.1}, {1, 1}}, kOnSideX, kOnSideV), 3},
      {"three witness bounds", replaced(kGood, " 0x1.40941c8662491p+0\n", "\n"), 4},
      {"a reversed witness interval", Text("Cond23", kBox, {kOnSideX.hi, kOnSideX.lo}, kOnSideV), 4},
      {"no end line", replaced(kGood, "end\n", ""), 5},
      {"text after the end", kGood + "\n", 6},
  };
  for (const Case& c : cases) {
    const RefutationRead r = ReadRefutation(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error_line, c.line) << c.name << ": " << r.error;
  }
}

TEST(RefutationCheck, VerifiesAWitnessThatHolds) {
  const RefutationOutcome o = CheckRefutation(kGood, kBox, kInsideL);
  EXPECT_EQ(o.outcome, Outcome::Verified) << o.why;
}

// Each tampering alone makes the certificate fail.
TEST(RefutationCheck, RejectsTamperedWitnesses) {
  // A case fixes the three inputs of one check: the certificate text, the box asked for and the
  // period map.
  struct Case {
    const char* name;
    std::string text;
    ParameterBox asked;
    PeriodMapFunction map;
  };
  // The angle box is about 2e-9 wide, so a shift of 1e-6 moves it wholly clear of the original
  // while the velocity stays the same.
  const Bounds off_side{kOnSideX.lo + 1e-6, kOnSideX.hi + 1e-6};
  ParameterBox wider = kBox;
  wider.damping.hi = 0.09;
  // The box asked for equals the one in the text throughout, so a rejection can't be confused with
  // the Mismatch tested after the loop. The image from 1.5 to 11.38 contains both a violating
  // image and the target: a violation that is possible but not sure must not count.
  const std::vector<Case> cases = {
      {"the witness moved off the side", Text("Cond23", kBox, off_side, kOnSideV), kBox, kInsideL},
      {"another statement whose side the witness misses", Text("Cond22", kBox, kOnSideX, kOnSideV), kBox, kInsideL},
      {"an image in the target region", kGood, kBox, check_test::FixedMap({11.28, 11.38}, {3.0, 3.1})},
      {"an image reaching into the target region", kGood, kBox, check_test::FixedMap({1.5, 11.38}, {-0.8, 3.1})},
      {"a map that cannot enclose the image", kGood, kBox, check_test::FailingMap()},
      {"statement 3, which has no refutation of this form",
       Text("Cond32", kBox, {2.61, 2.62}, {0.03, 0.04}), kBox, kInsideL},
  };
  for (const Case& c : cases) {
    const RefutationOutcome o = CheckRefutation(c.text, c.asked, c.map);
    EXPECT_EQ(o.outcome, Outcome::Rejected) << c.name;
  }
  // A refutation of another box than the one asked for is not checked; asked
  // for nothing, it is verified for the box it holds.
  EXPECT_EQ(CheckRefutation(kGood, wider, kInsideL).outcome, Outcome::Mismatch);
  EXPECT_EQ(CheckRefutation(kGood, std::nullopt, kInsideL).outcome, Outcome::Verified);
}

// A stand-in map whose image lies inside L only for narrow parameter boxes
// (damping narrower than `narrow`) whose damping stays below `upto`, and
// reaches into the target region otherwise.
PeriodMapFunction NarrowingMap(double narrow, double upto) {
  // Captures by value, since the returned function outlives the two arguments.
  return [narrow, upto](Bounds, Bounds, const ParameterBox& p, bool) {
    MapImage m;
    m.ok = true;
    // Both comparisons include equality, so a box exactly `narrow` wide, or ending exactly at
    // `upto`, still gets the violating image.
    const bool inside = p.damping.hi - p.damping.lo <= narrow && p.damping.hi <= upto;
    // The wide image contains the narrow one, as an enclosure over a larger box would, so it
    // leaves the violation undecided rather than disproved.
    m.angle = inside ? Bounds{1.5, 1.51} : Bounds{1.5, 11.38};
    m.velocity = inside ? Bounds{-0.8, -0.79} : Bounds{-0.8, 3.1};
    return m;
  };
}

TEST(RefutationCheck, AWideImageIsTriedOnHalvesOfTheBox) {
  const double width = kBox.damping.hi - kBox.damping.lo;
  // A half of the box is width/2, still wider than width/3; a quarter is width/4 and passes. The
  // damping must therefore be halved twice, and the limit of 1.0 never interferes.
  EXPECT_EQ(CheckRefutation(kGood, kBox, NarrowingMap(width / 3, 1.0)).outcome, Outcome::Verified)
      << "verified on quarters";
  // Nine halvings give width/512, still too wide; the tenth gives width/1024. The check must give
  // up before that depth.
  EXPECT_EQ(CheckRefutation(kGood, kBox, NarrowingMap(width / 1000, 1.0)).outcome, Outcome::Rejected)
      << "more halvings than allowed";
  // Pieces up to the midpoint can pass after two halvings, but those above it end beyond `upto`
  // and fail at any width.
  EXPECT_EQ(CheckRefutation(kGood, kBox, NarrowingMap(width / 3, kBox.damping.lo + width / 2)).outcome,
            Outcome::Rejected)
      << "only the lower half violates";
  // One damping value just above the midpoint keeps the Consequence: every
  // piece that holds it fails, however deep the halving goes.
  const double keeps = kBox.damping.lo + width * 0.55;
  const PeriodMapFunction one_value_keeps = [keeps](Bounds, Bounds, const ParameterBox& p, bool) {
    MapImage m;
    m.ok = true;
    // At 0.55 of the width, the value falls in the third quarter (0.5 to 0.75), then in 0.5 to
    // 0.625, and so on, so one piece at each depth still contains it while its neighbours violate.
    // Accepting the box because some pieces pass would make this test fail.
    const bool holds_it = p.damping.lo <= keeps && keeps <= p.damping.hi;
    m.angle = holds_it ? Bounds{11.28, 11.38} : Bounds{1.5, 1.51};
    m.velocity = holds_it ? Bounds{3.0, 3.1} : Bounds{-0.8, -0.79};
    return m;
  };
  EXPECT_EQ(CheckRefutation(kGood, kBox, one_value_keeps).outcome, Outcome::Rejected)
      << "the pieces must cover the whole box";
}

TEST(RefutationCheck, StatementFourNeedsAForbiddenPieceWithinThePeriod) {
  const std::string text = Text("Cond4", kBox, {2.61, 2.62}, {0.03, 0.04});  // inside M
  struct Case {
    const char* name;
    TrajectoryPiece piece;
    bool verified;
  };
  // A piece holds ranges of time, angle and velocity, in that order. The angle limit is strict,
  // since touching -6.28 is not enough, while a velocity of exactly 0 in the band still counts.
  // The last case repeats the angles of the first but starts at time 6.3, just past one period of
  // 2 pi, about 6.2832.
  const std::vector<Case> cases = {
      {"wholly below -6.28", {{1.0, 1.5}, {-7.0, -6.3}, {-0.5, 0.5}}, true},
      {"reaching -6.28", {{1.0, 1.5}, {-7.0, -6.28}, {-0.5, 0.5}}, false},
      {"wholly above 12.56", {{1.0, 1.5}, {12.6, 13.0}, {-0.5, 0.5}}, true},
      {"in the band with velocity <= 0", {{1.0, 1.5}, {6.281, 6.289}, {-0.5, 0.0}}, true},
      {"in the band, velocity above 0", {{1.0, 1.5}, {6.281, 6.289}, {-0.5, 0.01}}, false},
      {"after the period", {{6.3, 6.4}, {-7.0, -6.3}, {-0.5, 0.5}}, false},
  };
  for (const Case& c : cases) {
    // The image equals the witness box, so the outcome depends on the trajectory piece alone.
    const RefutationOutcome o = CheckRefutation(text, kBox, check_test::FixedMap({2.61, 2.62}, {0.03, 0.04}, {c.piece}));
    EXPECT_EQ(o.outcome == Outcome::Verified, c.verified) << c.name << ": " << o.why;
    // Repeats the case with an image elsewhere: even a forbidden piece must not verify the
    // refutation then, so both conditions are needed.
    const RefutationOutcome away =
        CheckRefutation(text, kBox, check_test::FixedMap({2.2, 2.21}, {-0.2, -0.19}, {c.piece}));
    EXPECT_EQ(away.outcome, Outcome::Rejected) << c.name << ": the image in C1 is not in L, M or R";
  }
}

// A false `fails` means that failure is not certain, not that the Consequence holds: a box
// straddling a line is such a case. In the table, one turn is 6.2832 or about 6.28, so the target
// of Cond22 at 5.0 lies near 11.28 for Cond23 and near -1.28 for Cond21.
struct FailCase {
  const char* name;
  Statement statement;
  double x_lo, x_hi, y_lo, y_hi;
  bool fails;
};

// Each way a Consequence of statements 1 and 2 surely fails, decided exactly.
const FailCase kFailCases[] = {
    {"12: inside L", S::Cond12, 1.5, 1.51, -0.8, -0.79, true},
    {"12: inside M one turn right", S::Cond12, 2.61 + 6.2832, 2.62 + 6.2832, 0.03, 0.04, true},
    {"12: inside R one turn left", S::Cond12, 3.6 - 6.2832, 3.61 - 6.2832, 0.9, 0.91, true},
    {"12: right of D2", S::Cond12, 2.3, 2.4, -3.0, -2.9, true},
    {"12: in the target region", S::Cond12, -0.5, -0.4, -3.0, -2.9, false},
    {"12: left of P one turn on", S::Cond12, -4.5, -4.4, -3.0, -2.9, true},
    {"12: above P-V, left of V one turn on", S::Cond12, 1.0, 1.1, 5.0, 5.1, true},
    {"12: above P-V, right of V one turn on", S::Cond12, 1.3, 1.4, 5.0, 5.1, false},
    {"12: straddling the line through D2", S::Cond12, 2.2, 2.3, -3.0, -2.9, false},
    {"11: left of D2 but not two turns on", S::Cond11, -6.79, -6.68, 2.0, 2.1, true},
    {"22: right of V and of P", S::Cond22, 8.0, 8.1, 5.0, 5.1, true},
    {"22: below V-P, left of V", S::Cond22, 5.0, 5.1, -3.0, -2.9, true},
    {"22: in the target region", S::Cond22, 5.0, 5.1, 3.0, 3.1, false},
    {"23: the target one turn right", S::Cond23, 11.28, 11.38, 3.0, 3.1, false},
    {"21: the target one turn left", S::Cond21, -1.29, -1.18, 3.0, 3.1, false},
    {"13: the target one turn right", S::Cond13, 5.78, 5.88, -3.0, -2.9, false},
};

TEST(RefutationCheck, ConsequenceSurelyFailsEachWayAlone) {
  for (const FailCase& c : kFailCases) {
    const ImageRegion r = RegionOfBox(ExactBoxOf(c.x_lo, c.x_hi, c.y_lo, c.y_hi));
    EXPECT_EQ(ConsequenceSurelyFails(c.statement, r, {}), c.fails) << c.name;
  }
}

TEST(RefutationCheck, WitnessConditions) {
  // The thin box around a side point satisfies Cond23, while Cond4 takes a box lying wholly
  // inside. The box at 3.6 is accepted for Cond4 and refused for Cond33, so the answer depends on
  // the statement as well as the box.
  EXPECT_TRUE(WitnessConditionHolds(S::Cond23, ExactBoxOf(kOnSideX.lo, kOnSideX.hi, kOnSideV.lo, kOnSideV.hi)));
  EXPECT_FALSE(WitnessConditionHolds(S::Cond23, ExactBoxOf(4.1, 4.2, 1.0, 1.1))) << "inside R, off its side";
  EXPECT_TRUE(WitnessConditionHolds(S::Cond4, ExactBoxOf(3.6, 3.61, 0.9, 0.91))) << "inside R";
  EXPECT_FALSE(WitnessConditionHolds(S::Cond4, ExactBoxOf(2.03, 2.1, -0.4, -0.3))) << "across side BC of L";
  EXPECT_FALSE(WitnessConditionHolds(S::Cond33, ExactBoxOf(3.6, 3.61, 0.9, 0.91))) << "statement 3";
}

}  // namespace
}  // namespace check
