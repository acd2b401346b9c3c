#include "geometry/tmVectMat.h"

#include <cmath>

bool IsNormalizable(float length) {
    // The smallest magnitude that rounds to an infinity as a 32-bit float: the largest float
    // plus half of its last place, 2^128 - 2^103.
    constexpr double floatOverflowBound = 0x1.ffffffp127;
    return length != 0.0f && 1.0 / static_cast<double>(length) < floatOverflowBound;
}

float VectorCosAngle(const TVector3& a, const TVector3& b) {
    const float d = VectorDot(a, b);
    const float lengthA = VectorLength(a);
    const float lengthB = VectorLength(b);
    return static_cast<float>(static_cast<double>(d) /
                              (static_cast<double>(lengthB) * static_cast<double>(lengthA)));
}

TVector3 VectorProject(const TVector3& v, const TVector3& direction) {
    const float c = VectorCosAngle(v, direction);
    const float s = static_cast<float>(static_cast<double>(VectorLength(v)) * c);
    if (s == 0.0f) {
        return TVector3{};
    }
    TVector3 u = direction;
    VectorNormalize(u);
    VectorScale(u, s);
    return u;
}

TMatrix4 RotationMatrix(const TVector3& axis, float c, float s) {
    TVector3 u = axis;
    VectorNormalize(u);
    const double x = u.X;
    const double y = u.Y;
    const double z = u.Z;
    const double cd = c;
    const double sd = s;
    const double t = 1.0 - cd;
    TMatrix4 m;
    m.At(0, 0) = static_cast<float>(x * x * t + cd);
    m.At(0, 1) = static_cast<float>(x * y * t - z * sd);
    m.At(0, 2) = static_cast<float>(x * z * t + y * sd);
    m.At(1, 0) = static_cast<float>(y * x * t + z * sd);
    m.At(1, 1) = static_cast<float>(y * y * t + cd);
    m.At(1, 2) = static_cast<float>(y * z * t - x * sd);
    m.At(2, 0) = static_cast<float>(z * x * t - y * sd);
    m.At(2, 1) = static_cast<float>(z * y * t + x * sd);
    m.At(2, 2) = static_cast<float>(z * z * t + cd);
    m.At(3, 3) = 1.0f;
    return m;
}

TMatrix4 AxisRotation(const TVector3& axis, float angle) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    return RotationMatrix(axis, c, s);
}

TVector3 TransformPoint(const TMatrix4& m, const TVector3& p) {
    double sums[4];
    for (int j = 0; j < 4; ++j) {
        sums[j] = static_cast<double>(p.X) * m.At(0, j) + static_cast<double>(p.Y) * m.At(1, j) +
                  static_cast<double>(p.Z) * m.At(2, j) + static_cast<double>(m.At(3, j));
    }
    const double w = sums[3];
    return TVector3{static_cast<float>(sums[0] / w), static_cast<float>(sums[1] / w),
                    static_cast<float>(sums[2] / w)};
}

TVector3 RotateAboutZAnyPoint(const TVector3& p, float angle) {
    if (!std::isfinite(angle)) {
        return TransformPoint(AxisRotation(MakeVector(0.0f, 0.0f, 1.0f), angle), p);
    }
    const TZRotationEntries m = ZRotationEntries(angle);
    // Then the point is transformed as TransformPoint does, every term in its order, the zero
    // entries included: a zero times an infinity or a NaN of the point is not a zero, so they
    // keep the result the same for every point. (Which bits a NaN result carries the compiler
    // leaves open in both paths, as it may swap the operands of a product or a sum.)
    const double x = p.X;
    const double y = p.Y;
    const double z = p.Z;
    const double s0 = x * m.C + y * m.M10 + z * 0.0 + 0.0;
    const double s1 = x * m.M01 + y * m.C + z * 0.0 + 0.0;
    const double s2 = x * 0.0 + y * 0.0 + z * 1.0 + 0.0;
    const double w = x * 0.0 + y * 0.0 + z * 0.0 + 1.0;
    return TVector3{static_cast<float>(s0 / w), static_cast<float>(s1 / w),
                    static_cast<float>(s2 / w)};
}
