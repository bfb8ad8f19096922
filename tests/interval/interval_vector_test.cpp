// INTERVAL_VECTOR: value semantics, 1-based access, the stream format, and the
// fatal errors (dimension mismatch, exhausted memory) with their messages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sstream>
#include <string>
#include <utility>

#include "interval/interval_vector.h"
#include "tests/support/sanitized_build.h"

namespace {

// The size is cast to int for the constructor, and the index starts at 1 because elements are
// addressed from one.
INTERVAL_VECTOR Vector(std::initializer_list<INTERVAL> elements) {
  INTERVAL_VECTOR v(static_cast<int>(elements.size()));
  int i = 1;
  for (const INTERVAL& x : elements) v(i++) = x;
  return v;
}

// Comparisons made through this text see only the six significant digits a stream prints by
// default, so bounds that differ further down compare equal.
std::string Text(const INTERVAL_VECTOR& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

TEST(IntervalVector, ElementsAreAddressedFromOne) {
  INTERVAL_VECTOR v(3);
  EXPECT_EQ(v.nElements, 3);
  EXPECT_EQ(Dimension(v), 3);
  v(1) = INTERVAL(1.0);
  v(3) = INTERVAL(3.0);
  // Element 2 was never assigned, so the middle [0,0] checks that a new vector starts out zeroed.
  EXPECT_EQ(Text(v), "([1,1] ; [0,0] ; [3,3])");
}

TEST(IntervalVector, CopiesAreIndependentValues) {
  INTERVAL_VECTOR a = Vector({INTERVAL(1.0, 2.0), INTERVAL(3.0, 4.0)});
  INTERVAL_VECTOR copy(a);
  copy(1) = INTERVAL(-1.0);
  EXPECT_EQ(Text(a), "([1,2] ; [3,4])");

  INTERVAL_VECTOR same_size(2);
  same_size = a;
  // This time the source changes after the copy, the reverse of the check above. From here on a
  // holds ([1,2] ; [9,9]), which the checks below rely on.
  a(2) = INTERVAL(9.0);
  EXPECT_EQ(Text(same_size), "([1,2] ; [3,4])");

  INTERVAL_VECTOR empty;
  EXPECT_EQ(Dimension(empty), 0);
  empty = a;  // an empty vector takes the dimension of the source
  EXPECT_EQ(Dimension(empty), 2);
  EXPECT_EQ(Text(empty), "([1,2] ; [9,9])");

  // Self-assignment must keep the elements; releasing the old storage before copying would lose
  // them.
  const INTERVAL_VECTOR& alias = a;
  a = alias;
  EXPECT_EQ(Text(a), "([1,2] ; [9,9])");
}

TEST(IntervalVector, MovingHandsOverTheElements) {
  INTERVAL_VECTOR source = Vector({INTERVAL(5.0), INTERVAL(6.0)});
  INTERVAL_VECTOR target(std::move(source));
  EXPECT_EQ(Text(target), "([5,5] ; [6,6])");
  // The target already has the source's dimension, since assigning between different non-zero
  // dimensions is fatal.
  INTERVAL_VECTOR other(2);
  other = std::move(target);
  EXPECT_EQ(Text(other), "([5,5] ; [6,6])");
}

struct FormatCase {
  INTERVAL_VECTOR v;
  const char* text;
};

TEST(IntervalVector, StreamsInTheDefaultDoubleFormat) {
  // Six significant digits turn 3.14159265358979 into 3.14159, and 1234567 needs an exponent
  // because it has seven integer digits.
  const FormatCase cases[] = {
      {Vector({INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0)}), "([0,6.28] ; [-2,2])"},
      {Vector({INTERVAL(3.14159265358979, 1234567.0)}), "([3.14159,1.23457e+06])"},
      {Vector({INTERVAL(-1e-07, 0.5)}), "([-1e-07,0.5])"},
      {INTERVAL_VECTOR(), "()"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Text(c.v), c.text);
}

using IntervalVectorDeathTest = ::testing::Test;

// Runs in the death test's child process only.
void LimitAddressSpace(rlim_t bytes) {
  // Soft and hard limit are set together.
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

TEST_F(IntervalVectorDeathTest, AssigningBetweenDifferentDimensionsEndsTheRun) {
  const INTERVAL_VECTOR two(2), three(3);
  EXPECT_DEATH(
      {
        INTERVAL_VECTOR target(two);
        target = three;
      },
      "different dimension");
  // A temporary on the right can select a move assignment, so the dimension check is exercised
  // there as well as for the named source above.
  EXPECT_DEATH(
      {
        INTERVAL_VECTOR target(two);
        target = INTERVAL_VECTOR(3);
      },
      "different dimension");
}

TEST_F(IntervalVectorDeathTest, ExhaustedMemoryEndsTheRunWithAMessage) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory, so a 256 MB address space ends the "
                    "child before the allocation this test is about";
  }
  // The limit is set inside the statement so that it binds the child and not the test runner. 256u
  // << 20 is 268,435,456 bytes, far below the request.
  EXPECT_DEATH(
      {
        LimitAddressSpace(256u << 20);
        INTERVAL_VECTOR huge(100000000);  // 1.6 GB
        huge(1) = INTERVAL(1.0);
      },
      "out of memory");
}

}  // namespace
