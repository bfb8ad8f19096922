// The strict reader: the format's example, and every kind of departure from
// the format with the line it is reported on.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "check/certificate.h"

namespace check {
namespace {

const std::string kExample =
    "pendulum-certificate 1\n"
    "statement Cond11\n"
    "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n"
    "cut 1 0x1.91eb851eb851fp+1\n"
    "leaf consequence\n"
    "cut 2 0x0p+0\n"
    "leaf condition\n"
    "leaf condition\n"
    "end 5\n";

TEST(CertificateReader, ReadsTheExample) {
  const ReadResult r = ReadCertificate(kExample);
  ASSERT_TRUE(r.ok) << r.error_line << ": " << r.error;
  const Certificate& c = r.certificate;
  EXPECT_EQ(c.statement, Statement::Cond11);
  EXPECT_EQ(c.root.x_lo, 0.0);
  EXPECT_EQ(c.root.x_hi, 6.28);
  EXPECT_EQ(c.root.y_lo, -2.0);
  EXPECT_EQ(c.root.y_hi, 2.0);
  ASSERT_EQ(c.records.size(), 5u);
  EXPECT_TRUE(c.records[0].cut);
  EXPECT_EQ(c.records[0].dim, 1);
  EXPECT_EQ(c.records[0].value, 3.14);
  EXPECT_EQ(c.records[0].line, 4);
  EXPECT_FALSE(c.records[1].cut);
  EXPECT_EQ(c.records[1].claim, Claim::Consequence);
  EXPECT_EQ(c.records[2].dim, 2);
  EXPECT_EQ(c.records[2].value, 0.0);
  EXPECT_EQ(c.records[3].claim, Claim::Condition);
  EXPECT_EQ(c.declared_count, 5);
  EXPECT_EQ(c.end_line, 9);
}

TEST(CertificateReader, EveryStatementNameIsRead) {
  for (Statement s : kAllStatements) {
    std::string text = kExample;
    text.replace(text.find("Cond11"), 6, NameOf(s));
    const ReadResult r = ReadCertificate(text);
    ASSERT_TRUE(r.ok) << NameOf(s);
    EXPECT_EQ(r.certificate.statement, s);
  }
}

// Replaces the first occurrence of `from` in the example by `to`.
std::string Edit(const std::string& from, const std::string& to) {
  std::string text = kExample;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(CertificateReader, RefusesDeparturesFromTheFormat) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"empty file", "", 1},
      {"garbage", "\x7f" "ELF\x02\x01\x01", 1},
      {"text without line end", "pendulum-certificate 1", 1},
      {"wrong version", Edit("certificate 1", "certificate 2"), 1},
      {"version with trailing space", Edit("certificate 1\n", "certificate 1 \n"), 1},
      {"only the version line", "pendulum-certificate 1\n", 2},
      {"unknown statement", Edit("Cond11", "Cond14"), 2},
      {"statement in lower case", Edit("Cond11", "cond11"), 2},
      {"double space", Edit("statement Cond11", "statement  Cond11"), 2},
      {"root with three bounds", Edit(" -0x1p+1 0x1p+1", " -0x1p+1"), 3},
      {"root in decimal", Edit("root 0x0p+0", "root 0"), 3},
      {"upper-case hex", Edit("0x1.91eb851eb851fp+2", "0X1.91EB851EB851FP+2"), 3},
      {"non-canonical hex", Edit("-0x1p+1", "-0x2p+0"), 3},
      {"hex with trailing zero", Edit("-0x1p+1", "-0x1.0p+1"), 3},
      {"hex without exponent", Edit("-0x1p+1", "-0x1"), 3},
      {"infinity", Edit("-0x1p+1", "-inf"), 3},
      {"not a number", Edit("-0x1p+1", "nan"), 3},
      {"overflowing exponent", Edit("-0x1p+1", "-0x1p+9999"), 3},
      {"trailing space on a record", Edit("leaf consequence\n", "leaf consequence \n"), 5},
      {"carriage return", Edit("leaf consequence\n", "leaf consequence\r\n"), 5},
      {"byte outside ASCII", Edit("leaf consequence", "leaf cons\xc3\xa9quence"), 5},
      {"unknown claim", Edit("leaf consequence", "leaf maybe"), 5},
      {"cut on a third component", Edit("cut 2", "cut 3"), 6},
      {"cut without a value", Edit("cut 2 0x0p+0", "cut 2"), 6},
      {"cut with decimal value", Edit("cut 2 0x0p+0", "cut 2 0.0"), 6},
      {"unknown record", Edit("leaf condition\nleaf", "split 1 0x1p+0\nleaf"), 7},
      {"empty line", Edit("leaf condition\nleaf", "\nleaf"), 7},
      {"count with leading zero", Edit("end 5", "end 05"), 9},
      {"negative count", Edit("end 5", "end -5"), 9},
      {"count too long", Edit("end 5", "end 1234567890123456789"), 9},
      {"count with extra field", Edit("end 5", "end 5 5"), 9},
      {"text after the end line", kExample + "leaf condition\n", 10},
      {"empty line after the end line", kExample + "\n", 10},
      {"missing end line", kExample.substr(0, kExample.find("end 5")), 9},
      {"truncated inside a line", kExample.substr(0, kExample.size() - 3), 9},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadCertificate(c.text);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error_line, c.line) << c.what << ": " << r.error;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST(CertificateReader, HexDoublesRoundTrip) {
  const std::vector<double> values = {0.0, -0.0, 1.0, -2.0, 6.28, 3.14, 0.1, DBL_MAX, -DBL_MAX,
                                      DBL_MIN, 4.9406564584124654e-324, std::nextafter(2.266, 3.0)};
  for (double v : values) {
    double back = 1234;
    ASSERT_TRUE(ReadHexDouble(HexOf(v), &back)) << HexOf(v);
    EXPECT_EQ(std::signbit(back), std::signbit(v));
    EXPECT_EQ(back, v) << HexOf(v);
  }
  double unused;
  for (const char* bad : {"", "0x", "1.0", " 0x1p+0", "0x1p+0 ", "+0x1p+0", "0x1P+0", "0x1p0", "0x1.8p+1x"}) {
    EXPECT_FALSE(ReadHexDouble(bad, &unused)) << "'" << bad << "'";
  }
}

}  // namespace
}  // namespace check
