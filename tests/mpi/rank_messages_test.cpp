// The messages between ranks: what rank 0 sends arrives exactly (the window
// as exact rationals, a folder name with any bytes), a cell's result keeps
// every field the journal and the splitting need, and a damaged message is
// refused rather than misread.
#include "scan/mpi/rank_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Some fields imitate the packing's own syntax, a length and a colon: "12:" as data must not be
// read as the start of a twelve-byte field. The empty field must come back as a field of its own.
TEST(RankMessages, FieldsOfAnyBytesSurvivePacking) {
  // The explicit length 4 keeps the zero byte and what follows it; without it the string would end
  // after "x".
  const std::vector<std::string> fields = {"", "a:b", "12:", std::string("x\0y\n", 4), "a folder/with spaces"};
  std::vector<std::string> back;
  ASSERT_TRUE(UnpackFields(PackFields(fields), &back));
  EXPECT_EQ(back, fields);
}

TEST(RankMessages, DamagedFieldsAreRefused) {
  std::vector<std::string> back;
  // A length greater than what is left is refused ("5:abc" announces five bytes and has three), as
  // is one that is not a plain number or has no colon after it.
  for (const std::string text : {"5:abc", "x:abc", ":abc", "3abc", "-1:a", "99999999999999:a"}) {
    EXPECT_FALSE(UnpackFields(text, &back)) << text;
  }
}

TEST(RankMessages, TheScanArrivesExactly) {
  ScanMessage sent;
  // 1/10 - 1/3000 is 299/3000, which has no finite binary or decimal form, so the equality checks
  // below fail if the bound passes through a double or a rounded decimal.
  sent.damping = {mpq_class(1, 10) - mpq_class(1, 3000), mpq_class(101, 1000)};
  sent.forcing = {mpq_class(99, 100), mpq_class(-7, 3)};
  sent.n = 12;
  sent.m = 3;
  sent.deepest = 5;
  sent.out_dir = "/shared/scan folder:1";
  sent.chosen = {"Cond11", "Cond12"};
  sent.only = {"Cond11", "Cond12"};
  sent.prover_jobs = 7;
  for (const bool all_statements : {false, true}) {
    // The list stays cleared after the loop, so the text encoded further down has every_statement
    // true and refute false. Both passes give the two flags opposite values, which exposes a
    // decoder that swaps them.
    if (all_statements) sent.only.clear();
    sent.every_statement = all_statements;
    sent.refute = !all_statements;
    ScanMessage got;
    ASSERT_TRUE(DecodeScan(EncodeScan(sent), &got));
    EXPECT_EQ(got.damping.lo, sent.damping.lo);
    EXPECT_EQ(got.damping.hi, sent.damping.hi);
    EXPECT_EQ(got.forcing.lo, sent.forcing.lo);
    EXPECT_EQ(got.forcing.hi, sent.forcing.hi);
    EXPECT_EQ(got.n, sent.n);
    EXPECT_EQ(got.m, sent.m);
    EXPECT_EQ(got.deepest, sent.deepest);
    EXPECT_EQ(got.out_dir, sent.out_dir);
    EXPECT_EQ(got.chosen, sent.chosen);
    EXPECT_EQ(got.only, sent.only);
    EXPECT_EQ(got.prover_jobs, sent.prover_jobs);
    EXPECT_EQ(got.every_statement, sent.every_statement);
    EXPECT_EQ(got.refute, sent.refute);
  }
  ScanMessage got;
  std::string text = EncodeScan(sent);
  EXPECT_FALSE(DecodeScan(text.substr(0, text.size() - 1), &got));
  EXPECT_FALSE(DecodeScan(PackFields({"1/10", "x", "1", "2", "1", "1", "0", "d", "", "", "1", "0", "1"}), &got));
  // This accepted text shows that the thirteen-field layout is right, so "x" above is refused for
  // itself and not for its surroundings. The last two fields are every_statement and refute.
  EXPECT_TRUE(DecodeScan(PackFields({"1/10", "1/5", "1", "2", "1", "1", "0", "d", "", "", "1", "1", "0"}), &got));
  EXPECT_TRUE(got.every_statement);
  EXPECT_FALSE(got.refute);
  EXPECT_FALSE(DecodeScan(PackFields({"1/10", "1/5", "1", "2", "1", "1", "0", "d", "", "", "1", "yes", "1"}), &got));
  EXPECT_FALSE(DecodeScan(PackFields({"1/10", "1/5", "1", "2", "1", "1", "0", "d", "", "", "1", "1", "no"}), &got));
  EXPECT_FALSE(DecodeScan(PackFields({"1/10", "1/5", "1", "2", "1", "1", "0", "d", "", "", "1", "1"}), &got));
}

CellRecord FailedRecord() {
  CellRecord r;
  r.id = {2, 5, 9};
  r.proved = false;
  r.damping = {0.1, std::nextafter(0.1, 1.0)};
  r.forcing = {0.99, 1.0};
  // Greater than 2^32, so a count cut to 32 bits on the way would not compare equal.
  r.examined = 123456789012;
  r.cpu_seconds = 12.5;
  r.wall_seconds = 3.25;
  r.statements = {{"Cond11", "proved"}, {"Cond12", "failed"}, {"Cond13", "skipped"}};
  r.first_failed = "Cond12";
  // 1 + 2^-52 is the next double after 1: printed with 16 significant digits it would come back as
  // 1, with 17 it survives.
  r.failed_box = {{1.0, 1.0 + std::ldexp(1.0, -52)}, {-0.5, -0.25}, {0.1, 0.1}, {0.99, 1.0}};
  return r;
}

TEST(RankMessages, AResultKeepsTheCellsRecordBitForBit) {
  ResultMessage sent;
  sent.record = FailedRecord();
  // The ids must agree, because DecodeResult refuses a message that names another cell than its
  // record.
  sent.id = sent.record.id;
  ResultMessage got;
  ASSERT_TRUE(DecodeResult(EncodeResult(sent), &got));
  EXPECT_EQ(got.end, ScanEnd::kDecided);
  const CellRecord& r = got.record;
  EXPECT_EQ(CellName(r.id), "L2-5-9");
  EXPECT_FALSE(r.proved);
  EXPECT_EQ(r.damping.hi, sent.record.damping.hi);
  EXPECT_EQ(r.examined, sent.record.examined);
  EXPECT_EQ(r.wall_seconds, 3.25);
  ASSERT_EQ(r.statements.size(), 3u);
  EXPECT_EQ(r.statements[1].verdict, "failed");
  EXPECT_EQ(r.first_failed, "Cond12");
  ASSERT_EQ(r.failed_box.size(), 4u);
  EXPECT_EQ(r.failed_box[0].hi, sent.record.failed_box[0].hi);
}

TEST(RankMessages, AResultThatDidNotDecideCarriesWhy) {
  for (const ScanEnd end : {ScanEnd::kInterrupted, ScanEnd::kWriteFailed}) {
    ResultMessage sent;
    sent.id = {1, 0, 3};
    sent.end = end;
    sent.why = "cannot create s/work/L1-0-3: No space left on device";
    ResultMessage got;
    ASSERT_TRUE(DecodeResult(EncodeResult(sent), &got));
    EXPECT_EQ(got.end, end);
    EXPECT_EQ(got.why, sent.why);
    EXPECT_EQ(CellName(got.id), "L1-0-3");
  }
}

TEST(RankMessages, ADamagedResultIsRefused) {
  ResultMessage sent;
  sent.record = FailedRecord();
  sent.id = sent.record.id;
  const std::string good = EncodeResult(sent);
  std::vector<std::string> fields;
  ASSERT_TRUE(UnpackFields(good, &fields));
  struct Damage {
    const char* what;
    std::vector<std::string> fields;
  };
  // The first field is the cell's name, the second the end and the fourth the journal line, whose
  // CRC no longer fits once a "0" is appended.
  std::vector<Damage> damages = {
      {"another cell than the record's", {"L2-5-8", fields[1], fields[2], fields[3]}},
      {"an unknown end", {fields[0], "finished", fields[2], fields[3]}},
      {"a journal line with a bad CRC", {fields[0], fields[1], fields[2], fields[3] + "0"}},
      {"a field missing", {fields[0], fields[1], fields[2]}},
  };
  for (const Damage& d : damages) {
    ResultMessage got;
    // PackFields gives the damaged list valid lengths again, so the refusal has to come from
    // DecodeResult's own checks and not from unpacking.
    EXPECT_FALSE(DecodeResult(PackFields(d.fields), &got)) << d.what;
  }
}

}  // namespace
