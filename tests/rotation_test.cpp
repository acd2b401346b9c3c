#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/tmVectMat.h"

namespace {

// RotateAboutZ stands for TransformPoint(AxisRotation((0, 0, 1), a), p) on the ants' every turn,
// so it must give the same bits for every point and angle: signed zeros, subnormals and
// infinities included, and a NaN wherever the general path gives one. (Which bits a NaN carries
// is the compiler's to choose in either path, since it may swap the operands of a product or a
// sum.) The reasoning is in its comment; here it is checked against the general path on the
// cases where zeros of either sign meet, and on many random bit patterns.

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

bool SameBits(const TVector3& a, const TVector3& b) {
    return SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z);
}

TVector3 General(const TVector3& p, float angle) {
    return TransformPoint(AxisRotation(MakeVector(0.0f, 0.0f, 1.0f), angle), p);
}

float FromBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const float Nan = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();
const float Tiny = std::numeric_limits<float>::denorm_min();
const float Largest = std::numeric_limits<float>::max();

TEST(RotateAboutZ, GivesTheBitsOfTheGeneralRotationOnTheEdgeCases) {
    const std::vector<float> angles = {0.0f,       -0.0f,       Tiny,       -Tiny,     1e-39f,
                                       -1e-39f,    1e-30f,      0.05f,      -0.1f,     1.5707964f,
                                       3.1415927f, -3.1415927f, 6.2831855f, 1e30f,     -1e30f,
                                       Largest,    -Largest,    Infinity,   -Infinity, Nan};
    const std::vector<float> parts = {0.0f,     -0.0f,    1.0f,      -1.0f,  Tiny,
                                      -Tiny,    0.5f,     2.0f,      1e-39f, Largest,
                                      -Largest, Infinity, -Infinity, Nan,    0.70710677f};
    int64_t cases = 0;
    for (const float angle : angles) {
        for (const float x : parts) {
            for (const float y : parts) {
                for (const float z : {0.0f, -0.0f, 1.0f, Nan}) {
                    const TVector3 p = MakeVector(x, y, z);
                    const TVector3 direct = RotateAboutZ(p, angle);
                    const TVector3 general = General(p, angle);
                    ASSERT_TRUE(SameBits(direct, general))
                        << "angle " << angle << ", point (" << x << ", " << y << ", " << z << "): ("
                        << direct.X << ", " << direct.Y << ", " << direct.Z << ") against ("
                        << general.X << ", " << general.Y << ", " << general.Z << ")";
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, static_cast<int64_t>(angles.size() * parts.size() * parts.size() * 4));
}

TEST(RotateAboutZ, GivesTheBitsOfTheGeneralRotationOnRandomBitPatterns) {
    std::mt19937 generator(20261221u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto anyBits = [&generator] { return FromBits(static_cast<uint32_t>(generator())); };
    for (int i = 0; i < 200000; ++i) {
        // Half of the cases are headings and turns as the ants make them, half any bits at all.
        const bool plain = i % 2 == 0;
        const float angle = plain ? unit(generator) * 0.3f : anyBits();
        const TVector3 p = plain ? MakeVector(unit(generator), unit(generator), 0.0f)
                                 : MakeVector(anyBits(), anyBits(), i % 4 == 1 ? 0.0f : anyBits());
        ASSERT_TRUE(SameBits(RotateAboutZ(p, angle), General(p, angle)))
            << "case " << i << ": angle " << angle << ", point (" << p.X << ", " << p.Y << ", "
            << p.Z << ")";
    }
}

} // namespace
