// The parameter box: the values of --damping and --forcing, the box a
// certificate must prove its statement for, and the splitting of a leaf in
// its parameter components.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/certificate_check.h"
#include "check/checker_cli.h"
#include "check/parameter_option.h"
#include "tests/support/scratch_dir.h"

namespace check {
namespace {

using check_test::Hex;

// The exact rational a plain decimal spells ("-1.25e-3" and the like).
mpq_class DecimalValue(const std::string& text) {
  std::string digits;
  long exponent = 0;
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++i;
  bool after_point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      after_point = true;
      continue;
    }
    digits += text[i];
    if (after_point) --exponent;
  }
  if (i < text.size()) exponent += std::stol(text.substr(i + 1));
  mpq_class value(mpz_class(digits.empty() ? "0" : digits, 10));
  mpz_class ten = 10, power;
  mpz_pow_ui(power.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(std::labs(exponent)));
  if (exponent >= 0) {
    value *= power;
  } else {
    value /= power;
  }
  value.canonicalize();
  return negative ? mpq_class(-value) : value;
}

// [lo, hi] is the tightest interval of doubles holding [d_lo, d_hi].
void ExpectTightEnclosure(const Bounds& b, const std::string& d_lo, const std::string& d_hi) {
  const mpq_class lo = DecimalValue(d_lo), hi = DecimalValue(d_hi);
  EXPECT_LE(mpq_class(b.lo), lo) << d_lo;
  EXPECT_GT(mpq_class(std::nextafter(b.lo, INFINITY)), lo) << d_lo;
  EXPECT_GE(mpq_class(b.hi), hi) << d_hi;
  EXPECT_LT(mpq_class(std::nextafter(b.hi, -INFINITY)), hi) << d_hi;
}

TEST(ParameterOption, EnclosesTheDecimalsOutward) {
  struct Case {
    std::string text, lo, hi;
  };
  const std::vector<Case> cases = {
      {"0.1", "0.1", "0.1"},
      {"1", "1", "1"},
      {"0.099:0.101", "0.099", "0.101"},
      {"0.99:1.01", "0.99", "1.01"},
      {"-0.5:0.25", "-0.5", "0.25"},
      {"1e-4:2.5E-4", "1e-4", "2.5E-4"},
      {"0.1:0.1", "0.1", "0.1"},
      {"+0.3", "0.3", "0.3"},
      {"1e-310", "1e-310", "1e-310"},  // subnormal
  };
  for (const Case& c : cases) {
    Bounds b{0, 0};
    std::string why;
    ASSERT_TRUE(ParseParameterOption("--damping", c.text, &b, &why)) << c.text << ": " << why;
    ExpectTightEnclosure(b, c.lo, c.hi);
  }
  Bounds tenth{0, 0}, one{0, 0};
  std::string why;
  ASSERT_TRUE(ParseParameterOption("--damping", "0.1", &tenth, &why));
  ASSERT_TRUE(ParseParameterOption("--forcing", "1", &one, &why));
  EXPECT_TRUE(SameParameters(ParameterBox{tenth, one}, DefaultParameters()));
  // Exact doubles are thin.
  EXPECT_EQ(one.lo, one.hi);
  ASSERT_TRUE(ParseParameterOption("--forcing", "0.25:0.5", &one, &why));
  EXPECT_EQ(one.lo, 0.25);
  EXPECT_EQ(one.hi, 0.5);
}

TEST(ParameterOption, RefusesWhatIsNotAFiniteInterval) {
  for (const char* bad : {"", "abc", "nan", "NaN", "inf", "-inf", "infinity", "0x1p-4", " 0.1", "0.1 ", "0.1x",
                          "0.101:0.099", "1:2:3", ":1", "1:", ":", "1e999", "-1e999:0", "0.1,0.2", ".", "e5",
                          "1..2", "--1"}) {
    Bounds b{7, 7};
    std::string why;
    EXPECT_FALSE(ParseParameterOption("--forcing", bad, &b, &why)) << "'" << bad << "'";
    EXPECT_NE(why.find("--forcing"), std::string::npos) << why;
    EXPECT_NE(why.find("\"" + std::string(bad) + "\""), std::string::npos) << why;
    EXPECT_EQ(b.lo, 7);
  }
  std::string why;
  Bounds b{0, 0};
  ASSERT_FALSE(ParseParameterOption("--damping", "0.101:0.099", &b, &why));
  EXPECT_NE(why.find("empty"), std::string::npos) << why;
}

// The box of the damping 0.0999:0.1001 and forcing 1, as the options give it.
ParameterBox AskedBox() {
  ParameterBox p;
  std::string why;
  EXPECT_TRUE(ParseParameterOption("--damping", "0.0999:0.1001", &p.damping, &why));
  EXPECT_TRUE(ParseParameterOption("--forcing", "1", &p.forcing, &why));
  return p;
}

// Cond12 holds for a stand-in image near (-0.45, -2.95) of half-width up to
// about 1.4. This one's half-width grows with the state box and with the
// damping interval (strongly), and it reports the shares of both.
MapImage ParameterSensitiveImage(Bounds a, Bounds v, const ParameterBox& p, bool with_shares) {
  const double state = 0.5 * std::fmax(a.hi - a.lo, v.hi - v.lo);
  const double damping = 8000 * (p.damping.hi - p.damping.lo);
  const double r = 0.05 + state + damping;
  MapImage m;
  m.ok = true;
  m.angle = Bounds{-0.45 - r, -0.45 + r};
  m.velocity = Bounds{-2.95 - r, -2.95 + r};
  m.has_shares = with_shares;
  m.shares = {0.5 * (a.hi - a.lo), 0.5 * (v.hi - v.lo), damping, 0.0};
  return m;
}

CertificateOutcome CheckFor(const std::string& text, const ParameterBox& asked, const PeriodMapFunction& map,
                            int split_depth = 0) {
  CheckSettings settings;
  settings.parameters = asked;
  settings.leaf.max_split_depth = split_depth;
  return CheckCertificate(text, map, settings);
}

// A Cond12 proof for the box p, cut in the state only.
std::string Cond12For(const ParameterBox& p) {
  return check_test::BuildCertificate2(
             "Cond12", p,
             [](const check_test::Box4& b, int depth) -> check_test::Decision {
               const DoubleBox& s = b.state;
               if (!ConditionMayHold(Statement::Cond12, ExactBoxOf(s.x_lo, s.x_hi, s.y_lo, s.y_hi))) {
                 return {Claim::Condition, 0};
               }
               if (depth >= 5) return {Claim::Consequence, 0};
               return {std::nullopt, s.x_hi - s.x_lo >= s.y_hi - s.y_lo ? 1 : 2};
             })
      .text;
}

TEST(ParameterBox, CertificateMustBeForTheBoxAskedFor) {
  const ParameterBox asked = AskedBox();
  const PeriodMapFunction map = check_test::WideningMap(-0.45, -2.95);
  const std::string proof = Cond12For(asked);
  const CertificateOutcome ok = CheckFor(proof, asked, map);
  ASSERT_EQ(ok.outcome, Outcome::Verified) << ok.line << ": " << ok.why;
  EXPECT_EQ(ok.version, 2);
  EXPECT_TRUE(SameParameters(ok.parameters, asked));

  struct Case {
    const char* what;
    ParameterBox in_file;
  };
  const double c_lo = asked.damping.lo, c_hi = asked.damping.hi;
  const std::vector<Case> cases = {
      {"damping widened", {{std::nextafter(c_lo, 0.0), c_hi}, asked.forcing}},
      {"damping narrowed", {{c_lo, std::nextafter(c_hi, 0.0)}, asked.forcing}},
      {"damping shifted", {{std::nextafter(c_lo, 1.0), std::nextafter(c_hi, 1.0)}, asked.forcing}},
      {"forcing widened", {asked.damping, {1.0, std::nextafter(1.0, 2.0)}}},
      {"forcing narrowed to another point", {asked.damping, {0.99, 0.99}}},
      {"the default box", DefaultParameters()},
  };
  for (const Case& c : cases) {
    // The same tree under another parameters line: asked for the original box,
    // a question not asked of it (not a rejection), naming the box it holds.
    std::string text = proof;
    const size_t at = text.find("parameters ");
    const size_t end = text.find('\n', at);
    text.replace(at, end - at,
                 "parameters " + Hex(c.in_file.damping.lo) + " " + Hex(c.in_file.damping.hi) + " " +
                     Hex(c.in_file.forcing.lo) + " " + Hex(c.in_file.forcing.hi));
    const CertificateOutcome o = CheckFor(text, asked, map);
    EXPECT_EQ(o.outcome, Outcome::Mismatch) << c.what;
    EXPECT_EQ(o.line, 3) << c.what;
    EXPECT_NE(o.why.find("another box than the one asked for"), std::string::npos) << c.what << ": " << o.why;
    // The option values it suggests ask for exactly the box it holds.
    const size_t d = o.why.find("--damping "), f = o.why.find(" --forcing "), e = o.why.find(", or give");
    ASSERT_TRUE(d != std::string::npos && f != std::string::npos && e != std::string::npos) << o.why;
    ParameterBox suggested;
    std::string why;
    ASSERT_TRUE(ParseParameterOption("--damping", o.why.substr(d + 10, f - d - 10), &suggested.damping, &why)) << why;
    ASSERT_TRUE(ParseParameterOption("--forcing", o.why.substr(f + 11, e - f - 11), &suggested.forcing, &why)) << why;
    EXPECT_TRUE(SameParameters(suggested, c.in_file)) << c.what << ": " << o.why;
    // Asked for the box of its own parameters line, the same text passes.
    EXPECT_EQ(CheckFor(text, c.in_file, map).outcome, Outcome::Verified) << c.what;
  }
  // A version 1 proof holds for the default box only.
  const std::string v1 = check_test::ProverLikeCertificate(Statement::Cond12, 5).text;
  EXPECT_EQ(CheckFor(v1, DefaultParameters(), map).outcome, Outcome::Verified);
  const CertificateOutcome o = CheckFor(v1, asked, map);
  EXPECT_EQ(o.outcome, Outcome::Mismatch);
  EXPECT_EQ(o.line, 1);
  EXPECT_NE(o.why.find("version 1"), std::string::npos) << o.why;
}

TEST(ParameterBox, LeavesAreCheckedForTheirOwnParameterBox) {
  // Cut the damping twice: the map must see each leaf's quarter of it.
  const ParameterBox asked = AskedBox();
  const std::string text = check_test::BuildCertificate2(
                               "Cond12", asked,
                               [](const check_test::Box4&, int depth) -> check_test::Decision {
                                 if (depth >= 2) return {Claim::Consequence, 0};
                                 return {std::nullopt, 3};
                               })
                               .text;
  std::mutex lock;
  std::vector<ParameterBox> seen;
  const PeriodMapFunction map = [&](Bounds, Bounds, const ParameterBox& p, bool) {
    {
      std::lock_guard<std::mutex> guard(lock);
      seen.push_back(p);
    }
    MapImage m;
    m.ok = true;
    m.angle = Bounds{-0.5, -0.4};
    m.velocity = Bounds{-3.0, -2.9};
    return m;
  };
  const CertificateOutcome o = CheckFor(text, asked, map);
  ASSERT_EQ(o.outcome, Outcome::Verified) << o.why;
  // Besides the four leaves, the root is mapped once as their ancestor (this
  // stand-in gives no restriction, so each leaf is then mapped itself).
  ASSERT_EQ(seen.size(), 5u);
  const double width = asked.damping.hi - asked.damping.lo;
  int quarters = 0;
  for (const ParameterBox& p : seen) {
    EXPECT_LE(asked.damping.lo, p.damping.lo);
    EXPECT_LE(p.damping.hi, asked.damping.hi);
    EXPECT_TRUE(p.forcing.lo == 1.0 && p.forcing.hi == 1.0);
    if (std::fabs(p.damping.hi - p.damping.lo - width / 4) < 1e-15) {
      ++quarters;
    } else {
      EXPECT_TRUE(SameParameters(p, asked));
    }
  }
  EXPECT_EQ(quarters, 4);
}

TEST(ParameterBox, WideLeavesAreSplitInTheParameterThatWidensTheImage) {
  // One leaf over the whole root: the damping makes the image 1.6 wider, so
  // it must be halved (twice) in the damping; the state box, once halved
  // enough, is no longer what fails.
  const ParameterBox asked = AskedBox();
  const std::string text = check_test::Header2("Cond12", asked) + "leaf consequence\nend 1\n";
  std::atomic<int> calls{0};
  std::atomic<bool> beyond{false};
  const auto map_with = [&](bool with_shares) -> PeriodMapFunction {
    return [&, with_shares](Bounds a, Bounds v, const ParameterBox& p, bool) {
      ++calls;
      if (p.damping.lo < asked.damping.lo || p.damping.hi > asked.damping.hi) beyond = true;
      return ParameterSensitiveImage(a, v, p, with_shares);
    };
  };
  const CertificateOutcome o = CheckFor(text, asked, map_with(true), 12);
  EXPECT_EQ(o.outcome, Outcome::Verified) << o.why;
  EXPECT_GT(o.parameter_pieces, 0);
  EXPECT_GT(o.extra_pieces, o.parameter_pieces);  // the state box is halved too
  EXPECT_FALSE(beyond.load());
  // Halving the state only cannot settle it.
  const CertificateOutcome state_only = CheckFor(text, asked, map_with(false), 12);
  EXPECT_EQ(state_only.outcome, Outcome::Rejected);
  EXPECT_NE(state_only.why.find("after splitting the leaf further"), std::string::npos) << state_only.why;
}

class ParameterOptions : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    std::filesystem::create_directory("Result");
  }
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunChecker(args, check_test::WideningMap(-0.45, -2.95), out_, err_);
  }
  static void Write(const std::string& text) { std::ofstream("Result/Cond12.cert", std::ios::binary) << text; }
  std::ostringstream out_, err_;
};

TEST_F(ParameterOptions, BadValuesNameTheOptionAndExitTwo) {
  Write(Cond12For(AskedBox()));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--damping", "0.101:0.099"}, {"--forcing", "nan"}, {"--damping", "inf"}, {"--forcing", "1x"},
           {"--damping", "abc"}, {"--damping"}, {"--forcing", ""}}) {
    EXPECT_EQ(Run(args), kExitBadInput) << args[0];
    EXPECT_NE(err_.str().find(args[0]), std::string::npos) << err_.str();
    if (args.size() > 1) {
      EXPECT_NE(err_.str().find("\"" + args[1] + "\""), std::string::npos) << err_.str();
    }
  }
}

TEST_F(ParameterOptions, TheReportNamesTheParameterBox) {
  Write(Cond12For(AskedBox()));
  EXPECT_EQ(Run({"--damping", "0.0999:0.1001"}), kExitVerified) << out_.str();
  // The box in the decimals it was asked with, and the theorem in one sentence.
  EXPECT_NE(out_.str().find("Cond12: verified for c in [0.0999, 0.1001], A in [1, 1]: "), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("Verified: Cond12 for every c in [0.0999, 0.1001] and A in [1, 1].\n"), std::string::npos)
      << out_.str();
  // Without the options the box is taken from the certificate, and named.
  EXPECT_EQ(Run({}), kExitVerified) << out_.str();
  EXPECT_NE(out_.str().find("Cond12: verified for c in [0.0999, 0.1001], A in [1, 1]: "), std::string::npos)
      << out_.str();
  // Asked for another box: not checked, with its own exit status and count.
  EXPECT_EQ(Run({"--damping", "0.1"}), kExitOtherBox) << out_.str();
  EXPECT_NE(out_.str().find("Cond12: not checked, a certificate for another box than the one asked for (c in [0.1, "
                            "0.1], A in [1, 1]): it holds c in [0.0999, 0.1001], A in [1, 1]; ask for its box with "
                            "--damping 0.0999:0.1001 --forcing 1"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("0 verified, 0 rejected, 0 unreadable, 1 for another box"), std::string::npos)
      << out_.str();
  // A version 1 certificate names the default box, and is not checked for another.
  Write(check_test::ProverLikeCertificate(Statement::Cond12, 5).text);
  EXPECT_EQ(Run({}), kExitVerified);
  EXPECT_NE(out_.str().find("Cond12: verified for c in [0.1, 0.1], A in [1, 1]: "), std::string::npos)
      << out_.str();
  EXPECT_EQ(Run({"--forcing", "0.99:1.01"}), kExitOtherBox);
  EXPECT_NE(out_.str().find("version 1"), std::string::npos) << out_.str();
}

TEST_F(ParameterOptions, RejectionsAndExplanationsShowTheParameterComponents) {
  // The root as one leaf: the stand-in image of the whole box is too wide.
  const ParameterBox asked = AskedBox();
  Write(check_test::Header2("Cond12", asked) + "leaf consequence\nend 1\n");
  EXPECT_EQ(Run({"--damping", "0.0999:0.1001", "--split-depth", "1"}), kExitRejected);
  const std::string damping = "damping [" + Hex(asked.damping.lo) + ", " + Hex(asked.damping.hi) + "] = [";
  EXPECT_NE(out_.str().find("  box: angle ["), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(damping), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("forcing [0x1p+0, 0x1p+0] = [1, 1]"), std::string::npos) << out_.str();
  EXPECT_EQ(Run({"--damping", "0.0999:0.1001", "--explain"}), kExitVerified) << out_.str();
  const size_t leaf = out_.str().find("\n  line 5 (");
  ASSERT_NE(leaf, std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(damping, leaf), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace check
