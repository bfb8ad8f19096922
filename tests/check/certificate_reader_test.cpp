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

// Feeds certificate texts to ReadCertificate and compares the parsed fields, or the refusal with
// its 1-based line, against fixed expectations. One valid example per format version is the base:
// a positive test reads it whole, and a table of edits, made by the Edit helper of that version,
// spoils one spot at a time. The expected line numbers are counted in these examples, so inserting
// or removing a line in one shifts the numbers in its table. Two further tests go beneath
// ReadCertificate, to the line-by-line CertificateReader with a failing source and to the
// hexadecimal number routines.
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
  // Stops here on a refusal, as the checks below would otherwise compare fields of a certificate
  // that was not read; the reader's own line and message are printed instead.
  ASSERT_TRUE(r.ok) << r.error_line << ": " << r.error;
  const Certificate& c = r.certificate;
  EXPECT_EQ(c.statement, Statement::Cond11);
  EXPECT_EQ(c.root.x_lo, 0.0);
  // Exact comparison is intended: 0x1.91eb851eb851fp+2 is the very double that the literal 6.28
  // denotes, so no tolerance is needed.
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
  // The number written on the end line is kept in a field of its own, apart from the size of the
  // record list.
  EXPECT_EQ(c.declared_count, 5);
  EXPECT_EQ(c.end_line, 9);
}

TEST(CertificateReader, EveryStatementNameIsRead) {
  for (Statement s : kAllStatements) {
    std::string text = kExample;
    // The 6 is the length of "Cond11". The new name may have another length, as the text grows or
    // shrinks around it. Because the name comes from NameOf, this also ties the reader's spelling
    // to the one used for writing.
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
  // A `from` that is not in the example fails here, and replace then throws std::out_of_range for
  // the position npos, so a mistyped edit cannot pass as a test of the untouched example.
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
      {"unknown version", Edit("certificate 1", "certificate 4"), 1},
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
    // The checks in this loop are EXPECTs naming the case, so one wrong entry does not hide the
    // entries after it.
    const ReadResult r = ReadCertificate(c.text);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error_line, c.line) << c.what << ": " << r.error;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

// The format's version 2 example: one cut in the damping.
const std::string kExample2 =
    "pendulum-certificate 2\n"
    "statement Cond11\n"
    "parameters 0x1.95810624dd2f1p-4 0x1.9db22d0e56042p-4 0x1p+0 0x1p+0\n"
    "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n"
    "cut 3 0x1.999999999999ap-4\n"
    "leaf consequence\n"
    "leaf consequence\n"
    "end 3\n";

TEST(CertificateReader, ReadsTheVersion2Example) {
  const ReadResult r = ReadCertificate(kExample2);
  ASSERT_TRUE(r.ok) << r.error_line << ": " << r.error;
  const Certificate& c = r.certificate;
  EXPECT_EQ(c.version, 2);
  EXPECT_EQ(c.parameters_line, 3);
  EXPECT_EQ(c.parameters.damping.lo, 0x1.95810624dd2f1p-4);
  EXPECT_EQ(c.parameters.damping.hi, 0x1.9db22d0e56042p-4);
  EXPECT_EQ(c.parameters.forcing.lo, 1.0);
  EXPECT_EQ(c.parameters.forcing.hi, 1.0);
  EXPECT_EQ(c.root_line, 4);
  EXPECT_EQ(c.root.x_hi, 6.28);
  ASSERT_EQ(c.records.size(), 3u);
  EXPECT_EQ(c.records[0].dim, 3);
  // 0x1.999999999999ap-4 is the double nearest to one tenth, hence equal to the literal 0.1.
  EXPECT_EQ(c.records[0].value, 0.1);
  EXPECT_EQ(c.records[0].line, 5);
  EXPECT_EQ(c.end_line, 8);
  // Every component may be cut in version 2.
  for (const char* dim : {"1", "2", "4"}) {
    std::string text = kExample2;
    // Just the component changes; the value stays 0.1. For component 4 that lies outside the
    // forcing range [1, 1], and the text must still be read, so the reader does not judge whether
    // a cut falls inside its box.
    text.replace(text.find("cut 3"), 5, std::string("cut ") + dim);
    const ReadResult other = ReadCertificate(text);
    ASSERT_TRUE(other.ok) << dim << ": " << other.error;
    // Turns the one-digit name into its number, "4" giving 4; a component of two digits would need
    // another conversion.
    EXPECT_EQ(other.certificate.records[0].dim, dim[0] - '0');
  }
  // Version 1 has the default parameters and no parameters line.
  const ReadResult one = ReadCertificate(kExample);
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.certificate.version, 1);
  // Zero stands for "no such line", which cannot be mistaken for a real one because lines count
  // from 1.
  EXPECT_EQ(one.certificate.parameters_line, 0);
  EXPECT_TRUE(SameParameters(one.certificate.parameters, DefaultParameters()));
  // One tenth has no exact double, so the default damping is the pair of neighbouring doubles
  // around it: ...999p-4 lies below 1/10 and ...99ap-4 above. Taking a single double for both ends
  // would leave the true value out.
  EXPECT_EQ(one.certificate.parameters.damping.lo, 0x1.9999999999999p-4);
  EXPECT_EQ(one.certificate.parameters.damping.hi, 0x1.999999999999ap-4);
}

std::string Edit2(const std::string& from, const std::string& to) {
  std::string text = kExample2;
  const size_t at = text.find(from);
  // As in Edit, text that is not found fails here and makes replace throw.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(CertificateReader, RefusesDeparturesFromVersion2) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string parameters = "parameters 0x1.95810624dd2f1p-4 0x1.9db22d0e56042p-4 0x1p+0 0x1p+0\n";
  const std::vector<Case> cases = {
      {"parameters line missing", Edit2(parameters, ""), 3},
      {"parameters line duplicated", Edit2(parameters, parameters + parameters), 4},
      {"parameters line repeated among the records", Edit2("leaf consequence\nleaf", "leaf consequence\n" + parameters + "leaf"), 7},
      {"parameters after the root", Edit2(parameters + "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n",
                                          "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n" + parameters), 3},
      {"truncated after the statement", kExample2.substr(0, kExample2.find("parameters")), 3},
      {"parameters with three bounds", Edit2(" 0x1p+0 0x1p+0\n", " 0x1p+0\n"), 3},
      {"parameters with five bounds", Edit2(" 0x1p+0 0x1p+0\n", " 0x1p+0 0x1p+0 0x1p+0\n"), 3},
      {"parameters in decimal", Edit2("0x1p+0 0x1p+0\n", "1 1\n"), 3},
      {"parameters non-canonical hex", Edit2("0x1p+0 0x1p+0\n", "0x2p-1 0x1p+0\n"), 3},
      {"parameters with trailing zero", Edit2("0x1p+0 0x1p+0\n", "0x1.0p+0 0x1p+0\n"), 3},
      {"parameters upper-case", Edit2("0x1.95810624dd2f1p-4", "0X1.95810624DD2F1P-4"), 3},
      {"parameters infinite", Edit2("0x1p+0 0x1p+0\n", "0x1p+0 inf\n"), 3},
      {"parameters NaN", Edit2("0x1p+0 0x1p+0\n", "nan 0x1p+0\n"), 3},
      {"parameters reversed", Edit2("0x1.95810624dd2f1p-4 0x1.9db22d0e56042p-4", "0x1.9db22d0e56042p-4 0x1.95810624dd2f1p-4"), 3},
      {"parameters with a double space", Edit2("parameters 0x1", "parameters  0x1"), 3},
      {"parameters with a trailing space", Edit2("0x1p+0 0x1p+0\n", "0x1p+0 0x1p+0 \n"), 3},
      {"parameters misspelt", Edit2("parameters", "parameter"), 3},
      {"cut on a fifth component", Edit2("cut 3", "cut 5"), 5},
      {"cut on component zero", Edit2("cut 3", "cut 0"), 5},
      {"cut with a two-digit component", Edit2("cut 3", "cut 03"), 5},
      {"cut value non-canonical", Edit2("0x1.999999999999ap-4", "0x3.3333333333334p-5"), 5},
      {"version 1 with a parameters line", Edit("statement Cond11\n", "statement Cond11\n" + parameters), 3},
      {"version 1 with a parameters record", Edit("leaf condition\nleaf", "leaf condition\n" + parameters + "leaf"), 8},
      {"version 1 cut on the damping", Edit("cut 2", "cut 3"), 6},
      {"version 1 cut on the forcing", Edit("cut 2", "cut 4"), 6},
      {"text after the end line", kExample2 + "leaf condition\n", 9},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadCertificate(c.text);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error_line, c.line) << c.what << ": " << r.error;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

// Version 3: the program line, the hints " mapped" and the leaf kind "affine".
const std::string kExample3 =
    "pendulum-certificate 3\n"
    "program pendulum_proof 853c516-dirty gcc-12.2.0\n"
    "statement Cond11\n"
    "parameters 0x1.95810624dd2f1p-4 0x1.9db22d0e56042p-4 0x1p+0 0x1p+0\n"
    "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n"
    "cut 3 0x1.999999999999ap-4 mapped\n"
    "cut 1 0x1.91eb851eb851fp+1\n"
    "leaf affine mapped\n"
    "leaf condition\n"
    "cut 2 0x0p+0\n"
    "leaf affine\n"
    "leaf consequence mapped\n"
    "end 7\n";

TEST(CertificateReader, ReadsTheVersion3Example) {
  const ReadResult r = ReadCertificate(kExample3);
  ASSERT_TRUE(r.ok) << r.error_line << ": " << r.error;
  const Certificate& c = r.certificate;
  EXPECT_EQ(c.version, 3);
  // The text is everything after "program ", inner spaces included, and is kept as one string.
  EXPECT_EQ(c.program, "pendulum_proof 853c516-dirty gcc-12.2.0");
  EXPECT_EQ(c.parameters_line, 4);
  EXPECT_EQ(c.root_line, 5);
  // Guards the loop below, which uses the record index for the seven-entry table as well.
  ASSERT_EQ(c.records.size(), 7u);
  struct Expected {
    bool cut, mapped, affine;
    Claim claim;
  };
  const Expected expected[] = {{true, true, false, Claim::Condition},     {true, false, false, Claim::Condition},
                               {false, true, true, Claim::Consequence},   {false, false, false, Claim::Condition},
                               {true, false, false, Claim::Condition},    {false, false, true, Claim::Consequence},
                               {false, true, false, Claim::Consequence}};
  for (size_t i = 0; i < c.records.size(); ++i) {
    const Record& got = c.records[i];
    EXPECT_EQ(got.cut, expected[i].cut) << i;
    EXPECT_EQ(got.mapped, expected[i].mapped) << i;
    EXPECT_EQ(got.affine, expected[i].affine) << i;
    // The claim is compared for leaves alone, since a cut makes none.
    if (!got.cut) {
      EXPECT_EQ(got.claim, expected[i].claim) << i;
    }
  }
  EXPECT_EQ(c.records[0].dim, 3);
  EXPECT_EQ(c.records[0].value, 0x1.999999999999ap-4);
}

std::string Edit3(const std::string& from, const std::string& to) {
  std::string text = kExample3;
  const size_t at = text.find(from);
  // As in Edit, text that is not found fails here and makes replace throw.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(CertificateReader, RefusesDeparturesFromVersion3) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string program = "program pendulum_proof 853c516-dirty gcc-12.2.0\n";
  const std::vector<Case> cases = {
      {"no program line", Edit3(program, ""), 2},
      {"program line after the statement", Edit3(program + "statement Cond11\n", "statement Cond11\n" + program), 2},
      {"program without text", Edit3(program, "program \n"), 2},
      {"program text with a leading space", Edit3("program pendulum", "program  pendulum"), 2},
      {"program text with a trailing space", Edit3("gcc-12.2.0\n", "gcc-12.2.0 \n"), 2},
      {"program text of 201 characters", Edit3(program, "program " + std::string(201, 'x') + "\n"), 2},
      {"program misspelt", Edit3("program ", "programme "), 2},
      {"a tab in the program text", Edit3("853c516-dirty gcc", "853c516-dirty\tgcc"), 2},
      {"a hint on a leaf condition", Edit3("leaf condition\n", "leaf condition mapped\n"), 9},
      {"a hint misspelt", Edit3("leaf affine mapped", "leaf affine maped"), 8},
      {"a hint twice", Edit3("leaf affine mapped", "leaf affine mapped mapped"), 8},
      {"a hint before the kind", Edit3("leaf affine mapped", "leaf mapped affine"), 8},
      {"a hint with a double space", Edit3("leaf affine mapped", "leaf affine  mapped"), 8},
      {"a hint on a cut with a double space", Edit3("0x1.999999999999ap-4 mapped", "0x1.999999999999ap-4  mapped"), 6},
      {"a hint on a cut without a value", Edit3("cut 3 0x1.999999999999ap-4 mapped", "cut 3 mapped"), 6},
      {"a hint on the end line", Edit3("end 7", "end 7 mapped"), 13},
      {"a leaf of unknown kind", Edit3("leaf affine\n", "leaf zonotope\n"), 11},
      {"version 2 with a program line", Edit3("certificate 3", "certificate 2"), 2},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadCertificate(c.text);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error_line, c.line) << c.what << ": " << r.error;
  }
  // The hints and the leaf kind are version 3 only.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"leaf consequence\n", "leaf consequence mapped\n"}, {"leaf consequence\n", "leaf affine\n"}}) {
    std::string text = kExample2;
    text.replace(text.find(from), from.size(), to);
    const ReadResult r = ReadCertificate(text);
    EXPECT_FALSE(r.ok) << to;
    EXPECT_EQ(r.error_line, 6) << to << ": " << r.error;
  }
  // The longest program text is read.
  EXPECT_TRUE(ReadCertificate(Edit3(program, "program " + std::string(200, '~') + "\n")).ok);
}

// The reader takes its lines one at a time from any source; a source that
// fails (damaged gzip data) is an error at the line it failed on.
TEST(CertificateReader, ASourceThatFailsIsAnErrorAtItsLine) {
  // Hands out three lines, without their line ends, and then reports failure on the fourth call
  // and on later ones, as n_ stays at 3.
  class Failing : public LineSource {
   public:
    Status Next(std::string* line) override {
      // Tested before the list is indexed, because lines_ has no element 3.
      if (n_ == 3) return Status::Failed;
      *line = lines_[n_++];
      return Status::Line;
    }

   private:
    std::vector<std::string> lines_{"pendulum-certificate 1", "statement Cond11",
                                    "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1"};
    size_t n_ = 0;
  } failing;
  CertificateReader reader(failing);
  Certificate header;
  // A version 1 header is exactly the three lines the source can give, so it succeeds and the
  // failure first shows in the call for a record.
  ASSERT_TRUE(reader.ReadHeader(&header)) << reader.error();
  Record r;
  EXPECT_EQ(reader.Next(&header, &r), CertificateReader::Step::Error);
  EXPECT_EQ(reader.error_line(), 4);
}

TEST(CertificateReader, HexDoublesRoundTrip) {
  // The values cover both zeros, both ends of the finite range, the smallest normal and the
  // smallest subnormal double, and a neighbour of a decimal literal, whose last bit would be lost
  // by a rounded spelling.
  const std::vector<double> values = {0.0, -0.0, 1.0, -2.0, 6.28, 3.14, 0.1, DBL_MAX, -DBL_MAX,
                                      DBL_MIN, 4.9406564584124654e-324, std::nextafter(2.266, 3.0)};
  for (double v : values) {
    // None of the values is 1234, so a result that was never stored would show up below.
    double back = 1234;
    ASSERT_TRUE(ReadHexDouble(HexOf(v), &back)) << HexOf(v);
    // Needed beside the equality check, because -0.0 == 0.0 holds and would hide a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
    EXPECT_EQ(back, v) << HexOf(v);
  }
  double unused;
  // Several of these, such as the leading space, the plus sign, the capital P and the exponent
  // without a sign, are accepted by strtod. A reader resting on strtod alone would let them
  // through.
  for (const char* bad : {"", "0x", "1.0", " 0x1p+0", "0x1p+0 ", "+0x1p+0", "0x1P+0", "0x1p0", "0x1.8p+1x"}) {
    EXPECT_FALSE(ReadHexDouble(bad, &unused)) << "'" << bad << "'";
  }
}

}  // namespace
}  // namespace check
