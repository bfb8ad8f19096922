// Randomised soundness of the predicates on random figures with interval
// coordinates: every Sure... answer of true, and every SureNot... answer of
// true, is checked against exact rational geometry for every choice of the
// figure's coordinates at their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/half_line.h"
#include "geometry/half_line2.h"
#include "geometry/half_plane.h"
#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "tests/geometry/exact_geometry.h"
#include "tests/geometry/random_figures.h"

namespace {

using exact::CornerChoices;
using exact::Point;
using exact::Q;

// Also the floor for the decisive counts: of 400 figures with 12 boxes each, more than 400
// promises must be checked, over one per figure on average.
constexpr int kFigures = 400;
constexpr int kBoxesPerFigure = 12;

// Predicates that answered false to everything would pass the soundness checks, so the tests count
// the promises made and demand a minimum at the end.
struct Counts {
  int decisive = 0;  // predicate answers that made a promise and were checked
};

// ------------------------------------------------------------ Parallelogram

Parallelogram RandomQuadrilateral(std::mt19937_64& rng) {
  // u and v are half-side vectors, so |u x v| is a quarter of the area. Redrawing below 0.1 keeps
  // the figure far enough from flat that shifts of up to 1e-3 per coordinate leave it convex.
  std::uniform_real_distribution<double> c(-2, 2), d(-1, 1);
  double ux, uy, vx, vy;
  do {
    ux = d(rng), uy = d(rng), vx = d(rng), vy = d(rng);
  } while (std::fabs(ux * vy - uy * vx) < 0.1);
  // Negating v reverses the turning direction but keeps the same parallelogram: u = (1, 0), v =
  // (0, -1) becomes v = (0, 1), with A at (-1, 1) and B at (1, 1) from the centre.
  if (ux * vy - uy * vx < 0) vx = -vx, vy = -vy;  // clockwise with y upward
  const double x0 = c(rng), y0 = c(rng);
  auto co = [&](double v) { return random_figures::Coordinate(v, rng); };
  return Parallelogram{co(x0 - ux + vx), co(y0 - uy + vy), co(x0 + ux + vx), co(y0 + uy + vy),
                       co(x0 + ux - vx), co(y0 + uy - vy), co(x0 - ux - vx), co(y0 - uy - vy)};
}

// Every choice is a convex clockwise quadrilateral, as the tests assume.
bool ConvexClockwise(const std::vector<Point>& k) {
  // The index wraps, so the last pass tests the turn D, A, B. Four right turns of under 180
  // degrees each can only add up to 360, which also excludes a self-crossing outline.
  for (int i = 0; i < 4; ++i) {
    if (exact::SideValue(k[i], k[(i + 1) % 4], k[(i + 2) % 4]) <= 0) return false;
  }
  return true;
}

void CheckQuadrilateral(const Parallelogram& q, const INTERVAL& X, const INTERVAL& Y, std::mt19937_64& rng, Counts& n) {
  const exact::Box box = exact::ToBox(X, Y);
  const std::vector<Point> samples = exact::SamplePoints(box, rng);
  const auto choices = CornerChoices(q);
  for (const auto& k : choices) ASSERT_TRUE(ConvexClockwise(k));
  // The promise covers the closed figure, so a sample point on an edge already breaks it.
  if (q.SureNotIn(X, Y)) {
    ++n.decisive;
    for (const auto& k : choices) {
      ASSERT_FALSE(exact::BoxMeetsConvex(box, k)) << X << " x " << Y;
      for (const Point& p : samples) ASSERT_FALSE(exact::InClosedClockwise(k, p));
    }
  }
  // Here the open figure counts: a sample point exactly on an edge fails.
  if (q.SureIn(X, Y)) {
    ++n.decisive;
    for (const auto& k : choices) {
      for (const Point& p : samples) ASSERT_TRUE(exact::InOpenClockwise(k, p)) << X << " x " << Y;
    }
  }
  // Side groups: the segments A-D, C-B, A-B, C-D of each choice.
  struct Group {
    // Member pointers let four pairs of predicates share one check. The numbers in sides index a
    // corner choice, 0 to 3 for A to D.
    bool (Parallelogram::*sureNot)(INTERVAL, INTERVAL) const;
    bool (Parallelogram::*sure)(INTERVAL, INTERVAL) const;
    std::vector<std::pair<int, int>> sides;
  };
  const std::vector<Group> groups = {
      {&Parallelogram::SureNotIntersectedAD, &Parallelogram::SureIntersectedAD, {{0, 3}}},
      {&Parallelogram::SureNotIntersectedBC, &Parallelogram::SureIntersectedBC, {{2, 1}}},
      {&Parallelogram::SureNotIntersectedABCD, &Parallelogram::SureIntersectedABCD, {{0, 1}, {2, 3}}},
      {&Parallelogram::SureNotIntersectedADBC, &Parallelogram::SureIntersectedADBC, {{0, 3}, {2, 1}}},
  };
  for (const Group& g : groups) {
    const bool sureNot = (q.*g.sureNot)(X, Y), sure = (q.*g.sure)(X, Y);
    // Both false means undecided, which is allowed. Both true is caught below, since meets cannot
    // satisfy both asserts.
    if (!sureNot && !sure) continue;
    ++n.decisive;
    for (const auto& k : choices) {
      bool meets = false;
      // One side met is enough for the group, so the box may meet A-B in one choice and C-D in
      // another.
      for (const auto& [e, f] : g.sides) meets = meets || exact::BoxMeetsConvex(box, {k[e], k[f]});
      if (sureNot) {
        ASSERT_FALSE(meets) << X << " x " << Y;
      }
      if (sure) {
        ASSERT_TRUE(meets) << X << " x " << Y;
      }
    }
  }
}

TEST(RandomSoundness, Parallelogram) {
  std::mt19937_64 rng(20240501);
  Counts n;
  for (int f = 0; f < kFigures; ++f) {
    const Parallelogram q = RandomQuadrilateral(rng);
    const INTERVAL corners[4][2] = {{q.Ax, q.Ay}, {q.Bx, q.By}, {q.Cx, q.Cy}, {q.Dx, q.Dy}};
    for (int b = 0; b < kBoxesPerFigure; ++b) {
      // Boxes go round the outline, box 0 near A-B and box 3 near D-A, so 12 boxes give three to
      // each side.
      const auto& c = corners[b % 4];
      const auto& d = corners[(b + 1) % 4];
      const double t = std::uniform_real_distribution<double>(0, 1)(rng);
      INTERVAL X, Y;
      random_figures::BoxNear(c[0].inf + t * (d[0].inf - c[0].inf), c[1].inf + t * (d[1].inf - c[1].inf), 0.3, c[0],
                              c[1], rng, X, Y);
      CheckQuadrilateral(q, X, Y, rng, n);
      // A failed ASSERT leaves only CheckQuadrilateral, so without this test the loops would run
      // on after a failure.
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(n.decisive, kFigures);
}

// ---------------------------------------------------------- segments, planes

TEST(RandomSoundness, LineSegmentAndHalfPlane) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> c(-2, 2);
  Counts segments, planes;
  for (int f = 0; f < kFigures; ++f) {
    const double ax = c(rng), ay = c(rng);
    // Some segments are points or axis-parallel.
    const int shape = f % 5;
    // Shape 0 repeats A in both coordinates and shape 1 only in y, giving a point and a horizontal
    // segment in every five figures before the coordinates are widened.
    const double bx = shape == 0 ? ax : c(rng), by = shape <= 1 ? ay : c(rng);
    auto co = [&](double v) { return random_figures::Coordinate(v, rng); };
    // The argument orders differ: both x first for LineSegment, point by point for HalfPlane. All
    // are INTERVAL, so a mix-up would still compile. Each co call draws again, so s and h can have
    // different bounds.
    const LineSegment s{co(ax), co(bx), co(ay), co(by)};
    const HalfPlane h{co(ax), co(ay), co(bx), co(by)};
    const auto segChoices = exact::BoundChoices({s.Ax, s.Ay, s.Bx, s.By});
    const auto planeChoices = exact::BoundChoices({h.Ax, h.Ay, h.Bx, h.By});
    for (int b = 0; b < kBoxesPerFigure; ++b) {
      // Going 0.2 past either end yields boxes on the carrying line but off the segment, which a
      // test of the line alone would get wrong.
      const double t = std::uniform_real_distribution<double>(-0.2, 1.2)(rng);
      INTERVAL X, Y;
      random_figures::BoxNear(ax + t * (bx - ax), ay + t * (by - ay), 0.2, b % 2 ? s.Ax : s.Bx, b % 2 ? s.Ay : s.By,
                              rng, X, Y);
      const exact::Box box = exact::ToBox(X, Y);
      const bool sureNot = s.SureNotIntersected(X, Y), sure = s.SureIntersected(X, Y);
      if (sureNot || sure) ++segments.decisive;
      for (const auto& k : segChoices) {
        const bool meets = exact::BoxMeetsConvex(box, {{k[0], k[1]}, {k[2], k[3]}});
        if (sureNot) {
          ASSERT_FALSE(meets) << X << " x " << Y;
        }
        if (sure) {
          ASSERT_TRUE(meets) << X << " x " << Y;
        }
      }
      const std::vector<Point> samples = exact::SamplePoints(box, rng);
      const bool planeSureNot = h.SureNotIn(X, Y), planeSure = h.SureIn(X, Y);
      if (planeSureNot || planeSure) ++planes.decisive;
      for (const auto& k : planeChoices) {
        const Point a{k[0], k[1]}, bpt{k[2], k[3]};
        for (const Point& p : samples) {
          const Q v = exact::SideValue(a, bpt, p);
          if (planeSureNot) {
            // The border line counts as outside: zero is accepted for SureNotIn, while SureIn
            // needs a strictly positive value.
            ASSERT_LE(v, 0) << X << " x " << Y;
          }
          if (planeSure) {
            ASSERT_GT(v, 0) << X << " x " << Y;
          }
        }
      }
    }
  }
  EXPECT_GT(segments.decisive, kFigures);
  EXPECT_GT(planes.decisive, kFigures);
}

// ------------------------------------------------------------------- rays

TEST(RandomSoundness, HalfLine) {
  std::mt19937_64 rng(4242);
  std::uniform_real_distribution<double> c(-2, 2), slope(0.05, 3);
  Counts n;
  for (int f = 0; f < kFigures; ++f) {
    const double ax = c(rng), ay = c(rng);
    const int run = f % 2 ? 1 : -1;  // right or left
    // A third of the rays are horizontal. The others have |m| of at least 0.05, so widening by up
    // to 1e-3 cannot bring zero into the slope interval and contradict the direction flags.
    const double m = (f / 2) % 3 == 0 ? 0.0 : ((f / 6) % 2 ? 1 : -1) * slope(rng);
    const INTERVAL slopeI = m == 0.0 ? INTERVAL(0.0) : random_figures::Coordinate(m, rng);
    const int horizontal = run > 0 ? HalfLine::kRight : HalfLine::kLeft;
    // The ray runs along (run, run * m), so the sign of run * m tells up from down. For f = 2, run
    // is -1 and m is negative, which gives kLeft with kUp.
    const int vertical = m == 0.0 ? horizontal : (run * m > 0 ? HalfLine::kUp : HalfLine::kDown);
    // The two direction arguments are passed in either order, so the answers must hold whichever
    // comes first.
    const HalfLine r = f % 4 < 2 ? HalfLine{random_figures::Coordinate(ax, rng), random_figures::Coordinate(ay, rng),
                                            slopeI, horizontal, vertical}
                                 : HalfLine{random_figures::Coordinate(ax, rng), random_figures::Coordinate(ay, rng),
                                            slopeI, vertical, horizontal};
    const auto choices = exact::BoundChoices({r.Ax, r.Ay, r.Slope});
    for (int b = 0; b < kBoxesPerFigure; ++b) {
      // A negative t puts the box near the carrying line behind the start, where the ray does not
      // go.
      const double t = std::uniform_real_distribution<double>(-1, 2)(rng);
      INTERVAL X, Y;
      random_figures::BoxNear(ax + run * t, ay + run * t * m, 0.2, r.Ax, r.Ay, rng, X, Y);
      const exact::Box box = exact::ToBox(X, Y);
      const bool sureNot = r.SureNotIntersected(X, Y), sure = r.SureIntersected(X, Y);
      if (sureNot || sure) ++n.decisive;
      for (const auto& k : choices) {
        // Multiplying by run turns the slope into a direction for leftward rays too: slope 2 gives
        // (-1, -2).
        const bool meets = exact::BoxMeetsRay(box, {k[0], k[1]}, {Q(run), Q(run) * k[2]});
        if (sureNot) {
          ASSERT_FALSE(meets) << X << " x " << Y << " slope " << r.Slope;
        }
        if (sure) {
          ASSERT_TRUE(meets) << X << " x " << Y;
        }
      }
    }
  }
  EXPECT_GT(n.decisive, kFigures);
}

TEST(RandomSoundness, HalfLine2) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> c(-2, 2);
  Counts n;
  for (int f = 0; f < kFigures; ++f) {
    const double ax = c(rng), ay = c(rng);
    const HalfLine2 r(random_figures::Coordinate(ax, rng), random_figures::Coordinate(ay, rng), f % 2);
    const Q dir(r.Down == 0 ? 1 : -1);
    const auto choices = exact::BoundChoices({r.Ax, r.Ay});
    for (int b = 0; b < kBoxesPerFigure; ++b) {
      const double t = std::uniform_real_distribution<double>(-1, 2)(rng);
      INTERVAL X, Y;
      random_figures::BoxNear(ax, ay + (r.Down == 0 ? t : -t), 0.2, r.Ax, r.Ay, rng, X, Y);
      const exact::Box box = exact::ToBox(X, Y);
      ::testing::internal::CaptureStdout();
      // Output is captured around this call so that text it prints stays out of the test log.
      // gtest allows one capture at a time, so each must end before the next begins.
      const bool sure = r.SureIntersected(X, Y);
      ::testing::internal::GetCapturedStdout();
      const bool sureNot = r.SureNotIntersected(X, Y);
      if (sureNot || sure) ++n.decisive;
      for (const auto& k : choices) {
        const bool meets = exact::BoxMeetsRay(box, {k[0], k[1]}, {Q(0), dir});
        if (sureNot) {
          ASSERT_FALSE(meets) << X << " x " << Y;
        }
        if (sure) {
          ASSERT_TRUE(meets) << X << " x " << Y;
        }
      }
    }
  }
  EXPECT_GT(n.decisive, kFigures);
}

}  // namespace
