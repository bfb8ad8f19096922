/*
 * Tests a segment against a box through shared helpers.
 */
#include "geometry/line_segment.h"

#include "geometry/segment_test.h"

bool LineSegment::MayMeet(INTERVAL X, INTERVAL Y) const { return SegmentMayMeet(Ax, Ay, Bx, By, X, Y); }

bool LineSegment::SurelyMeets(INTERVAL X, INTERVAL Y) const {
  // Crossing the box with both ends outside gives false.
  return PointSurelyInBox(Ax, Ay, X, Y) || PointSurelyInBox(Bx, By, X, Y);
}
