#include "editor/polar_grid.h"

#include <cmath>
#include <numbers>

namespace rotalux {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAngularStep = 2 * kPi / kColumns;
// Positions per radian, 156 / 2π, one ulp above the quotient in double; no
// whole-pixel press tells the two apart. tests/editor/polar_grid_test.cpp pins
// the cells the hit test gives.
constexpr double kPositionsPerRadian = 24.828171122335675;
// The position that lies a quarter turn from position 0.
constexpr int kQuarterPosition = kColumns / 4;

constexpr GridGeometry kEnglish{.firstDrawnBit = 0,
                                .lastDrawnBit = 6,
                                .outerRadius = 235,
                                .ringWidth = 15,
                                .circleCount = 8,
                                .nearestPress = 129,
                                .farthestPress = 236,
                                .eraseMask = 0xFF00};
constexpr GridGeometry kChinese{.firstDrawnBit = 1,
                                .lastDrawnBit = 11,
                                .outerRadius = 240,
                                .ringWidth = 10,
                                .circleCount = 12,
                                .nearestPress = 119,
                                .farthestPress = 241,
                                .eraseMask = 0xF000};

// The position whose sector holds the direction φ = atan2(dy, dx), measured
// clockwise from the right on the screen, 0 <= φ < 2π.
int PositionAtDirection(double phi) {
  if (phi > kPi / 2) {
    return kColumns - 1 - static_cast<int>((phi - kPi / 2) * kPositionsPerRadian);
  }
  return static_cast<int>(kQuarterPosition - phi * kPositionsPerRadian);
}

}  // namespace

const GridGeometry& GeometryOf(LanguageMode mode) {
  return mode == LanguageMode::English ? kEnglish : kChinese;
}

std::optional<GridCell> CellAt(LanguageMode mode, int x, int y) {
  const GridGeometry& grid = GeometryOf(mode);
  const double dx = static_cast<double>(x) - kGridCentre;
  const double dy = static_cast<double>(y) - kGridCentre;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r < grid.nearestPress || r > grid.farthestPress) return std::nullopt;
  // Truncation toward zero keeps the band just outside the outermost circle
  // in the outermost ring, and each ring's outer boundary in that ring.
  const int bit = grid.lastDrawnBit - static_cast<int>((grid.outerRadius - r) / grid.ringWidth);
  if (bit < 0) return std::nullopt;
  double phi = std::atan2(dy, dx);
  if (phi < 0) phi += 2 * kPi;
  return GridCell{PositionAtDirection(phi), bit};
}

GridPoint PointAt(double radius, double angle) {
  return {static_cast<int>(kGridCentre + radius * std::sin(angle)),
          static_cast<int>(kGridCentre + radius * std::cos(angle))};
}

double AngleOfPosition(int position) {
  return position * kAngularStep;
}

}  // namespace rotalux
