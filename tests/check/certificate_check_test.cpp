// Whole certificates through the checker with stand-in period maps: valid
// proofs pass, and every kind of damage to one is caught at its line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/certificate_check.h"

namespace check {
namespace {

using check_test::Built;
using check_test::Hex;
using check_test::Join;
using check_test::Lines;

// Cond12 holds for an image near (-0.45, -2.95) of half-width up to about 1.4.
const PeriodMapFunction kWidening = check_test::WideningMap(-0.45, -2.95);

CertificateOutcome Check(const std::string& text, const PeriodMapFunction& map, int split_depth = 0) {
  CheckSettings settings;
  settings.leaf.max_split_depth = split_depth;
  return CheckCertificate(text, map, settings);
}

class DamagedCertificate : public ::testing::Test {
 protected:
  void SetUp() override {
    valid_ = check_test::ProverLikeCertificate(Statement::Cond12, 6);
    lines_ = Lines(valid_.text);
    const CertificateOutcome o = Check(valid_.text, kWidening);
    ASSERT_EQ(o.outcome, Outcome::Verified) << o.line << ": " << o.why;
    ASSERT_GT(o.by_condition, 0);
    ASSERT_GT(o.by_consequence, 0);
  }
  // The 0-based index of the first line equal to `text` at or after `from`.
  size_t Find(const std::string& text, size_t from = 3) const {
    for (size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i] == text) return i;
    }
    ADD_FAILURE() << "no line " << text;
    return 0;
  }
  std::string WithCount(std::vector<std::string> lines, long long count) const {
    lines.back() = "end " + std::to_string(count);
    return Join(lines);
  }
  Built valid_;
  std::vector<std::string> lines_;
};

TEST_F(DamagedCertificate, LeafRemoved) {
  std::vector<std::string> lines = lines_;
  lines.erase(lines.begin() + static_cast<long>(Find("leaf condition")));
  EXPECT_EQ(Check(Join(lines), kWidening).outcome, Outcome::Rejected);  // count no longer matches
  const CertificateOutcome o = Check(WithCount(lines, valid_.records - 1), kWidening);
  EXPECT_EQ(o.outcome, Outcome::Rejected);  // the tree is incomplete
}

TEST_F(DamagedCertificate, SplitValueMovedOutsideItsBox) {
  // The root's cut at 3.14 moved to the root's edge, and a deeper cut moved
  // beyond its box's edge by one ulp.
  std::vector<std::string> lines = lines_;
  lines[3] = "cut 1 " + Hex(6.28);
  const CertificateOutcome root_cut = Check(Join(lines), kWidening);
  EXPECT_EQ(root_cut.outcome, Outcome::Rejected);
  EXPECT_EQ(root_cut.line, 4);
  // The root's upper half misses side AD of M (line 5); its lower half
  // [0, 3.14] x [-2, 2] is cut at velocity 0 (line 6).
  ASSERT_EQ(lines_[4], "leaf condition");
  ASSERT_EQ(lines_[5], "cut 2 " + Hex(0.0));
  lines = lines_;
  lines[5] = "cut 2 " + Hex(std::nextafter(2.0, 3.0));
  const CertificateOutcome deep = Check(Join(lines), kWidening);
  EXPECT_EQ(deep.outcome, Outcome::Rejected);
  EXPECT_EQ(deep.line, 6);
}

TEST_F(DamagedCertificate, TwoRecordsSwapped) {
  // A leaf condition and a leaf consequence trade places: the former then
  // claims a box on which the Condition holds.
  std::vector<std::string> lines = lines_;
  const size_t consequence = Find("leaf consequence");
  const size_t condition = Find("leaf condition");
  std::swap(lines[consequence], lines[condition]);
  EXPECT_EQ(Check(Join(lines), kWidening).outcome, Outcome::Rejected);
  // A cut and the leaf after it trade places.
  lines = lines_;
  std::swap(lines[3], lines[4]);
  EXPECT_NE(Check(Join(lines), kWidening).outcome, Outcome::Verified);
}

TEST_F(DamagedCertificate, SettlingReasonFlipped) {
  std::vector<std::string> lines = lines_;
  const size_t at = Find("leaf consequence");
  lines[at] = "leaf condition";
  const CertificateOutcome o = Check(Join(lines), kWidening);
  EXPECT_EQ(o.outcome, Outcome::Rejected);
  EXPECT_EQ(o.line, static_cast<int>(at) + 1);
  EXPECT_NE(o.why.find("leaf condition"), std::string::npos) << o.why;
  // The other way round the proof stays valid: the Condition holds nowhere
  // on that box, so its image is never needed.
  lines = lines_;
  lines[Find("leaf condition")] = "leaf consequence";
  EXPECT_EQ(Check(Join(lines), check_test::FailingMap()).outcome, Outcome::Rejected);  // other leaves need images
  EXPECT_EQ(Check(Join(lines), kWidening).outcome, Outcome::Verified);
}

TEST_F(DamagedCertificate, RootChanged) {
  std::vector<std::string> lines = lines_;
  lines[2] = "root 0x0p+0 " + Hex(std::nextafter(6.28, 7.0)) + " -0x1p+1 0x1p+1";
  const CertificateOutcome o = Check(Join(lines), kWidening);
  EXPECT_EQ(o.outcome, Outcome::Rejected);
  EXPECT_EQ(o.line, 3);
}

TEST_F(DamagedCertificate, UnreadableText) {
  EXPECT_EQ(Check(valid_.text.substr(0, valid_.text.size() / 2), kWidening).outcome, Outcome::Unreadable);
  EXPECT_EQ(Check(valid_.text.substr(0, valid_.text.size() - 1), kWidening).outcome, Outcome::Unreadable);
  EXPECT_EQ(Check("", kWidening).outcome, Outcome::Unreadable);
  EXPECT_EQ(Check("%!PS-Adobe-3.0\n0 0 moveto\n", kWidening).outcome, Outcome::Unreadable);
  const CertificateOutcome o = Check(valid_.text + "leaf condition\n", kWidening);
  EXPECT_EQ(o.outcome, Outcome::Unreadable);
  EXPECT_EQ(o.line, valid_.records + 5);
}

TEST(CertificateCheck, LeafConditionTouchingTheFigureIsRejected) {
  // Cond31 (the box meets L). The right end of L is its corner D2 at angle
  // 2.266: the root cut one ulp above it leaves an upper half that misses L;
  // cut exactly at 2.266 (a valid tiling still) the upper half touches D2.
  const PeriodMapFunction map = check_test::FixedMap({-6.79, -6.68}, {-3.0, -2.9});
  const auto certificate = [](double cut) {
    return check_test::Header("Cond31") + "cut 1 " + Hex(cut) + "\nleaf condition\nleaf consequence\nend 3\n";
  };
  const CertificateOutcome clear = Check(certificate(std::nextafter(2.266, 3.0)), map);
  EXPECT_EQ(clear.outcome, Outcome::Verified) << clear.why;
  const CertificateOutcome touching = Check(certificate(2.266), map);
  EXPECT_EQ(touching.outcome, Outcome::Rejected);
  EXPECT_EQ(touching.line, 5);
  EXPECT_NE(touching.why.find("meets L"), std::string::npos) << touching.why;
  EXPECT_TRUE(touching.has_box);
  EXPECT_EQ(touching.box.x_lo, 2.266);
}

TEST(CertificateCheck, FalseStatementIsRejected) {
  // A well-formed tree whose consequence leaves have images inside L.
  const Built built = check_test::ProverLikeCertificate(Statement::Cond12, 4);
  const CertificateOutcome o = Check(built.text, check_test::FixedMap({1.5, 1.51}, {-0.8, -0.79}), 3);
  EXPECT_EQ(o.outcome, Outcome::Rejected);
  EXPECT_NE(o.why.find("may meet L"), std::string::npos) << o.why;
  // A map that gives no image proves nothing either.
  const CertificateOutcome none = Check(built.text, check_test::FailingMap(), 2);
  EXPECT_EQ(none.outcome, Outcome::Rejected);
  EXPECT_NE(none.why.find("stand-in map refuses"), std::string::npos) << none.why;
}

TEST(CertificateCheck, MalformedImagesProveNothing) {
  const Built built = check_test::ProverLikeCertificate(Statement::Cond12, 4);
  EXPECT_EQ(Check(built.text, check_test::FixedMap({-0.4, -0.5}, {-3.0, -2.9})).outcome, Outcome::Rejected);
  EXPECT_EQ(Check(built.text, check_test::FixedMap({-0.5, NAN}, {-3.0, -2.9})).outcome, Outcome::Rejected);
  EXPECT_EQ(Check(built.text, check_test::FixedMap({-0.5, -0.4}, {-INFINITY, -2.9})).outcome, Outcome::Rejected);
}

TEST(CertificateCheck, WideLeavesAreSplitFurther) {
  // The root as one leaf: its stand-in image is far too wide, its quarters'
  // are still too wide, but pieces of width 2 or less are fine.
  const std::string single = check_test::Header("Cond12") + "leaf consequence\nend 1\n";
  EXPECT_EQ(Check(single, kWidening, 0).outcome, Outcome::Rejected);
  EXPECT_EQ(Check(single, kWidening, 1).outcome, Outcome::Rejected);
  const CertificateOutcome o = Check(single, kWidening, 12);
  ASSERT_EQ(o.outcome, Outcome::Verified) << o.why;
  EXPECT_EQ(o.leaves, 1);
  EXPECT_EQ(o.split_leaves, 1);
  EXPECT_GE(o.extra_pieces, 4);
  EXPECT_LE(o.extra_pieces, 2 * 16);
}

TEST(CertificateCheck, StatementFourReadsTheTrajectory) {
  const Built built = check_test::ProverLikeCertificate(Statement::Cond4, 4);
  const double past = 6.283185307179587;
  const PeriodMapFunction in_m_clear =
      check_test::FixedMap({2.61, 2.62}, {0.03, 0.04}, {{{0, past}, {1.0, 1.2}, {0.5, 0.6}}});
  const PeriodMapFunction in_m_crossing =
      check_test::FixedMap({2.61, 2.62}, {0.03, 0.04}, {{{0, past}, {-0.1, 0.1}, {0.5, 0.6}}});
  const PeriodMapFunction in_m_short =
      check_test::FixedMap({2.61, 2.62}, {0.03, 0.04}, {{{0, 6.0}, {1.0, 1.2}, {0.5, 0.6}}});
  EXPECT_EQ(Check(built.text, in_m_clear).outcome, Outcome::Verified);
  EXPECT_EQ(Check(built.text, in_m_crossing).outcome, Outcome::Rejected);
  EXPECT_EQ(Check(built.text, in_m_short).outcome, Outcome::Rejected);
}

TEST(CertificateCheck, FirstOffendingLeafIsReportedWhateverTheSchedule) {
  // Every consequence leaf fails; the report names the first one in the file.
  const Built built = check_test::ProverLikeCertificate(Statement::Cond32, 7);
  const std::vector<std::string> lines = Lines(built.text);
  int first = 0;
  for (size_t i = 3; i < lines.size() && first == 0; ++i) {
    if (lines[i] == "leaf consequence") first = static_cast<int>(i) + 1;
  }
  ASSERT_GT(first, 0);
  for (int run = 0; run < 5; ++run) {
    const CertificateOutcome o = Check(built.text, check_test::FailingMap());
    EXPECT_EQ(o.outcome, Outcome::Rejected);
    EXPECT_EQ(o.line, first);
  }
}

}  // namespace
}  // namespace check
