#include "geometry/tmVectMat.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

void ExpectVector(const TVector3& actual, float x, float y, float z) {
    EXPECT_EQ(actual.X, x);
    EXPECT_EQ(actual.Y, y);
    EXPECT_EQ(actual.Z, z);
}

TMatrix4 Identity() {
    TMatrix4 m;
    for (int i = 0; i < 4; ++i) {
        m.At(i, i) = 1.0f;
    }
    return m;
}

TEST(VectorArithmetic, ComponentWiseOperations) {
    const TVector3 a = MakeVector(1.5f, -2.0f, 4.0f);
    const TVector3 b = MakeVector(0.25f, 3.0f, -1.0f);
    ExpectVector(a, 1.5f, -2.0f, 4.0f);
    ExpectVector(VectorAdd(a, b), 1.75f, 1.0f, 3.0f);
    ExpectVector(VectorSub(a, b), 1.25f, -5.0f, 5.0f);

    TVector3 negated = a;
    VectorNegate(negated);
    ExpectVector(negated, -1.5f, 2.0f, -4.0f);

    TVector3 scaled = a;
    VectorScale(scaled, -2.0f);
    ExpectVector(scaled, -3.0f, 4.0f, -8.0f);

    EXPECT_EQ(VectorDot(a, b), 0.375f - 6.0f - 4.0f);
    EXPECT_EQ(VectorLength(MakeVector(3.0f, 4.0f, 0.0f)), 5.0f);
    EXPECT_EQ(VectorLength(MakeVector(2.0f, 3.0f, 6.0f)), 7.0f);
}

TEST(VectorArithmetic, DotSumsInDouble) {
    // In 32-bit arithmetic 2^24 + 1 rounds to 2^24 and the sum would end as 0.
    const TVector3 a = MakeVector(16777216.0f, 1.0f, 16777216.0f);
    const TVector3 b = MakeVector(1.0f, 1.0f, -1.0f);
    EXPECT_EQ(VectorDot(a, b), 1.0f);
}

TEST(VectorArithmetic, LengthSquaresInDouble) {
    // The squares overflow 32-bit floats.
    EXPECT_EQ(VectorLength(MakeVector(3e20f, 4e20f, 0.0f)), 5e20f);
}

struct NormalizeCase {
    TVector3 v;
    TVector3 expected;
};

TEST(VectorNormalize, ScalesByTheRoundedReciprocal) {
    const std::vector<NormalizeCase> cases = {
        // k is 0.2 rounded to 32 bits, and 3k rounds to the same value as 0.6
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        // 7k with k = 1/|v| rounded first; 7 / |v| would give 0.989949465
        {{1, 7, 0}, {0.141421363f, 0.989949524f, 0}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const NormalizeCase& c : cases) {
        TVector3 v = c.v;
        VectorNormalize(v);
        ExpectVector(v, c.expected.X, c.expected.Y, c.expected.Z);
    }
}

TEST(VectorNormalize, KeepsTheDirectionAndGivesUnitLength) {
    TVector3 v = MakeVector(-7.0f, 0.5f, 2.0f);
    VectorNormalize(v);
    EXPECT_NEAR(VectorLength(v), 1.0f, 1e-6f);
    EXPECT_LT(v.X, 0.0f);
    EXPECT_NEAR(v.X / v.Y, -14.0f, 1e-5f);
}

struct CrossCase {
    TVector3 a;
    TVector3 b;
    TVector3 expected;
};

TEST(VectorCross, Table) {
    const std::vector<CrossCase> cases = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        // (dx, dy, 0) x (0, 0, 1) is the in-plane perpendicular (dy, -dx, 0)
        {{3, 4, 0}, {0, 0, 1}, {4, -3, 0}},
        {{-2.5f, 7, 0}, {0, 0, 1}, {7, 2.5f, 0}},
        {{2, 3, 4}, {2, 3, 4}, {0, 0, 0}},
    };
    for (const CrossCase& c : cases) {
        const TVector3 cross = VectorCross(c.a, c.b);
        EXPECT_EQ(cross.X, c.expected.X);
        EXPECT_EQ(cross.Y, c.expected.Y);
        EXPECT_EQ(cross.Z, c.expected.Z);
    }
}

TEST(VectorCosAngle, EqualAndOppositeVectors) {
    const std::vector<TVector3> vectors = {
        {1, 0, 0}, {3, 4, 0}, {1, 1, 0}, {-0.3f, 2.7f, 0}, {1, 2, 3}};
    for (const TVector3& v : vectors) {
        TVector3 opposite = v;
        VectorNegate(opposite);
        EXPECT_FLOAT_EQ(VectorCosAngle(v, v), 1.0f);
        EXPECT_FLOAT_EQ(VectorCosAngle(v, opposite), -1.0f);
    }
    const TVector3 x = MakeVector(2, 0, 0);
    const TVector3 y = MakeVector(0, 5, 0);
    EXPECT_EQ(VectorCosAngle(x, y), 0.0f);
}

TEST(VectorCosAngle, RoundsOnlyTheQuotient) {
    // |(1, 1, 0)| = 1.4142135f; the product of the two lengths rounded to 32 bits first
    // would give 1.00000012 for the equal pair and 0.948683262 for the second one.
    const TVector3 a = MakeVector(1, 1, 0);
    EXPECT_EQ(VectorCosAngle(a, a), 1.0f);
    EXPECT_EQ(VectorCosAngle(a, MakeVector(1, 2, 0)), 0.948683321f);
}

struct ProjectCase {
    TVector3 v;
    TVector3 onto;
    TVector3 expected;
};

TEST(VectorProject, Table) {
    const std::vector<ProjectCase> cases = {
        {{1, 0, 0}, {0, 2, 0}, {0, 0, 0}},
        {{3, 4, 0}, {2, 0, 0}, {3, 0, 0}},
        // one 32-bit step short of -1, pointing against the direction
        {{-1, 1, 0}, {1, 0, 0}, {-0.99999994f, 0, 0}},
    };
    for (const ProjectCase& c : cases) {
        const TVector3 projected = VectorProject(c.v, c.onto);
        ExpectVector(projected, c.expected.X, c.expected.Y, c.expected.Z);
    }
}

TEST(VectorProject, PerpendicularGivesPositiveZeros) {
    // scaling the normalised Onto by zero would leave -0 where the direction is negative
    const std::vector<std::pair<TVector3, TVector3>> cases = {
        {{1, 0, 0}, {0, -2, 0}},
        {{0, -3, 0}, {-5, 0, 0}},
        {{-1, -0.0f, -0.0f}, {0, 1, 0}},
    };
    for (const auto& [v, onto] : cases) {
        const TVector3 projected = VectorProject(v, onto);
        EXPECT_EQ(projected, TVector3{});
        EXPECT_FALSE(std::signbit(projected.X));
        EXPECT_FALSE(std::signbit(projected.Y));
        EXPECT_FALSE(std::signbit(projected.Z));
    }
}

struct RotationCase {
    TVector3 axis;
    // the expected upper-left block, row by row, for C = 0.6 and S = 0.8
    float block[3][3];
};

TEST(RotationMatrix, AboutTheCoordinateAxes) {
    const float c = 0.6f;
    const float s = 0.8f;
    const std::vector<RotationCase> cases = {
        {{0, 0, 1}, {{c, -s, 0}, {s, c, 0}, {0, 0, 1}}},
        {{0, 0, 5}, {{c, -s, 0}, {s, c, 0}, {0, 0, 1}}},
        {{1, 0, 0}, {{1, 0, 0}, {0, c, -s}, {0, s, c}}},
        {{0, 2, 0}, {{c, 0, s}, {0, 1, 0}, {-s, 0, c}}},
    };
    for (const RotationCase& rc : cases) {
        const TMatrix4 m = RotationMatrix(rc.axis, c, s);
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                float expected = (r == 3 && col == 3) ? 1.0f : 0.0f;
                if (r < 3 && col < 3) {
                    expected = rc.block[r][col];
                }
                EXPECT_EQ(m.At(r, col), expected)
                    << "axis (" << rc.axis.X << ", " << rc.axis.Y << ", " << rc.axis.Z << ") M("
                    << r << ", " << col << ")";
            }
        }
    }
}

TEST(RotationMatrix, AxisLengthDoesNotMatter) {
    const std::vector<std::pair<float, float>> cosSin = {
        {0.6f, 0.8f}, {0.99500417f, 0.09983342f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    for (const auto& [c, s] : cosSin) {
        const TMatrix4 unit = RotationMatrix(MakeVector(0, 0, 1), c, s);
        const TMatrix4 longer = RotationMatrix(MakeVector(0, 0, 5), c, s);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(longer.M[i], unit.M[i]) << "element " << i << " for C " << c;
        }
    }
}

TEST(RotationMatrix, KeepsTheAxis) {
    // the axis is the one direction the rotation keeps
    const TVector3 axis = MakeVector(1, 2, 2);
    const TMatrix4 m = RotationMatrix(axis, 0.6f, 0.8f);
    const TVector3 turned = TransformPoint(m, axis);
    EXPECT_NEAR(turned.X, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.Y, 2.0f, 1e-6f);
    EXPECT_NEAR(turned.Z, 2.0f, 1e-6f);
}

TEST(AxisRotation, QuarterTurnLeavesATinyX) {
    // pi / 2 as a float is 1.57079637, 4.37e-8 beyond pi / 2, so its cosine is about -4.37e-8;
    // rounded to a float, that is what is left of X.
    const float angle = static_cast<float>(std::numbers::pi / 2);
    const TVector3 p =
        TransformPoint(AxisRotation(MakeVector(0, 0, 1), angle), MakeVector(1, 0, 0));
    EXPECT_EQ(p.X, -4.37113883e-08f);
    EXPECT_EQ(p.Y, -1.0f);
    EXPECT_EQ(p.Z, 0.0f);
}

struct TurnCase {
    TVector3 point;
    float angle;
};

TEST(AxisRotation, TurnsByMinusTheAngleAboutZ) {
    const std::vector<TurnCase> cases = {
        {{1, 0, 0}, 0.1f},  {{1, 0, 0}, -0.1f},  {{0, 1, 0}, 0.7f},
        {{3, -2, 0}, 2.5f}, {{-1, 4, 7}, -3.0f},
    };
    for (const TurnCase& t : cases) {
        const TVector3 p = TransformPoint(AxisRotation(MakeVector(0, 0, 1), t.angle), t.point);
        const double c = std::cos(static_cast<double>(t.angle));
        const double s = std::sin(static_cast<double>(t.angle));
        EXPECT_NEAR(p.X, t.point.X * c + t.point.Y * s, 1e-6);
        EXPECT_NEAR(p.Y, -t.point.X * s + t.point.Y * c, 1e-6);
        EXPECT_EQ(p.Z, t.point.Z);
    }
}

TEST(AxisRotation, PositiveAngleTurnsCounterclockwiseOnTheScreen) {
    // y points down: a heading east turned counterclockwise points up-right (negative y),
    // a heading south turned counterclockwise points down-right (positive x).
    const TMatrix4 m = AxisRotation(MakeVector(0, 0, 1), 0.1f);
    const TVector3 east = TransformPoint(m, MakeVector(1, 0, 0));
    EXPECT_GT(east.X, 0.0f);
    EXPECT_LT(east.Y, 0.0f);
    const TVector3 south = TransformPoint(m, MakeVector(0, 1, 0));
    EXPECT_GT(south.X, 0.0f);
    EXPECT_GT(south.Y, 0.0f);
}

TEST(TransformPoint, DividesByTheFourthColumn) {
    TMatrix4 m = Identity();
    m.At(3, 3) = 2.0f;
    ExpectVector(TransformPoint(m, MakeVector(4, -6, 3)), 2.0f, -3.0f, 1.5f);
    m.At(3, 0) = 10.0f;
    ExpectVector(TransformPoint(m, MakeVector(4, -6, 3)), 7.0f, -3.0f, 1.5f);
}

TEST(TransformPoint, SumsInDouble) {
    // In 32-bit arithmetic 2^24 + 1 rounds to 2^24 and X would end as 0.
    TMatrix4 m = Identity();
    m.At(0, 0) = 16777216.0f;
    m.At(1, 0) = 1.0f;
    m.At(3, 0) = -16777216.0f;
    const TVector3 p = TransformPoint(m, MakeVector(1, 1, 0));
    EXPECT_EQ(p.X, 1.0f);
    EXPECT_EQ(p.Y, 1.0f);
}

TEST(TransformPoint, HoldsTheSumsInDoubleUntilTheDivision) {
    // s0 = 3 * 2^24 + 3 and w = 3: the quotient 2^24 + 1 rounds to 2^24 (half to even),
    // while s0 rounded to 32 bits first (3 * 2^24 + 4) would give 2^24 + 2.
    TMatrix4 m = Identity();
    m.At(0, 0) = 50331648.0f;
    m.At(3, 0) = 3.0f;
    m.At(3, 3) = 3.0f;
    const TVector3 p = TransformPoint(m, MakeVector(1, 0, 0));
    EXPECT_EQ(p.X, 16777216.0f);
}

} // namespace
