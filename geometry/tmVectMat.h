#pragma once

#include <cmath>

// Vectors of three 32-bit floats and 4x4 matrices of 32-bit floats. Every operation forms its
// products and sums in double and rounds to 32 bits only where it stores or returns a value.

struct TVector3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    friend bool operator==(const TVector3&, const TVector3&) = default;
};

/// Row-major: M[4 * r + c]. Points are row vectors multiplied from the left, [X Y Z 1] * M.
struct TMatrix4 {
    float M[16] = {};

    float& At(int row, int column) { return M[4 * row + column]; }
    float At(int row, int column) const { return M[4 * row + column]; }
};

// The small operations are defined here, so that every caller has them inline.
inline TVector3 MakeVector(float x, float y, float z) {
    return TVector3{x, y, z};
}

inline TVector3 VectorAdd(const TVector3& a, const TVector3& b) {
    return TVector3{static_cast<float>(static_cast<double>(a.X) + b.X),
                    static_cast<float>(static_cast<double>(a.Y) + b.Y),
                    static_cast<float>(static_cast<double>(a.Z) + b.Z)};
}

inline TVector3 VectorSub(const TVector3& a, const TVector3& b) {
    return TVector3{static_cast<float>(static_cast<double>(a.X) - b.X),
                    static_cast<float>(static_cast<double>(a.Y) - b.Y),
                    static_cast<float>(static_cast<double>(a.Z) - b.Z)};
}

inline void VectorNegate(TVector3& v) {
    v.X = -v.X;
    v.Y = -v.Y;
    v.Z = -v.Z;
}

inline void VectorScale(TVector3& v, float s) {
    v.X = static_cast<float>(static_cast<double>(s) * v.X);
    v.Y = static_cast<float>(static_cast<double>(s) * v.Y);
    v.Z = static_cast<float>(static_cast<double>(s) * v.Z);
}

/// A.X*B.X + A.Y*B.Y + A.Z*B.Z, summed in this order.
inline float VectorDot(const TVector3& a, const TVector3& b) {
    const double sum = static_cast<double>(a.X) * b.X + static_cast<double>(a.Y) * b.Y +
                       static_cast<double>(a.Z) * b.Z;
    return static_cast<float>(sum);
}

inline TVector3 VectorCross(const TVector3& a, const TVector3& b) {
    return TVector3{
        static_cast<float>(static_cast<double>(a.Y) * b.Z - static_cast<double>(a.Z) * b.Y),
        static_cast<float>(static_cast<double>(a.Z) * b.X - static_cast<double>(a.X) * b.Z),
        static_cast<float>(static_cast<double>(a.X) * b.Y - static_cast<double>(a.Y) * b.X)};
}

/// The square root taken in double, then rounded.
inline float VectorLength(const TVector3& v) {
    const double squares = static_cast<double>(v.X) * v.X + static_cast<double>(v.Y) * v.Y +
                           static_cast<double>(v.Z) * v.Z;
    return static_cast<float>(std::sqrt(squares));
}

/// Scales V by 1 / length, the reciprocal rounded to 32 bits first. V must be normalizable.
inline void VectorNormalize(TVector3& v) {
    const float length = VectorLength(v);
    const float k = static_cast<float>(1.0 / static_cast<double>(length));
    VectorScale(v, k);
}

/// Whether a vector of this length can be normalised to a finite vector: the length is not zero
/// and its reciprocal rounded to 32 bits is finite, which a length below about 2.9e-39 (a
/// subnormal float) is not.
bool IsNormalizable(float length);
/// Dot(A, B) / (Length(B) * Length(A)). Neither may be zero.
float VectorCosAngle(const TVector3& a, const TVector3& b);
/// The component of V along Direction; exactly zero when it has no such component.
TVector3 VectorProject(const TVector3& v, const TVector3& direction);
/// Rodrigues' rotation about Axis (normalised first) from the cosine C and the sine S.
TMatrix4 RotationMatrix(const TVector3& axis, float c, float s);
/// RotationMatrix with the cosine and sine of Angle, each rounded to 32 bits. About (0, 0, 1)
/// a positive angle turns a heading counterclockwise on the screen (y points down).
TMatrix4 AxisRotation(const TVector3& axis, float angle);
/// [X Y Z 1] * M with each column summed in double, then divided by the fourth sum.
TVector3 TransformPoint(const TMatrix4& m, const TVector3& p);
/// RotateAboutZ for any point and angle, infinities and NaNs included.
TVector3 RotateAboutZAnyPoint(const TVector3& p, float angle);

/// The entries of AxisRotation((0, 0, 1), Angle) other than the zeros and ones, as it stores them.
struct TZRotationEntries {
    double C;   ///< M(0,0) and M(1,1)
    double M01; ///< M(0,1)
    double M10; ///< M(1,0)
};

/// Those entries for a finite angle.
inline TZRotationEntries ZRotationEntries(float angle) {
    // The matrix that AxisRotation builds about (0, 0, 1), entry by entry. The axis normalises to
    // (0, 0, 1) exactly (its length is 1 and so is the rounded reciprocal), so x = y = 0, z = 1.
    // A finite angle has a finite cosine c and sine s, so t = 1 - c is finite (and exact) and
    // every product with x or y is a zero of the sign the product rules give:
    //   M(0,0) = (0*0)*t + c = 0 + c             M(1,1) = (0*0)*t + c = 0 + c
    //   M(0,1) = (0*0)*t - 1*s = 0 - s           M(1,0) = (0*0)*t + 1*s = 0 + s
    //   M(0,2) = (0*1)*t + 0*s = +0              M(1,2) = (0*1)*t - 0*s = +0
    //   M(2,0) = (1*0)*t - 0*s = +0              M(2,1) = (1*0)*t + 0*s = +0
    //   M(2,2) = (1*1)*t + c = (1 - c) + c = 1   M(3,3) = 1, and every other entry 0.
    // 0 + s and 0 - s keep the rounding of zeros: both are +0 when s is a zero of either sign
    // (so they are not simply s and -s); 0 + c likewise. (1 - c) + c is exactly 1: 1 - c is exact
    // for a 32-bit c in [-1, 1], and adding c back is then exact as well. Each entry is stored as a
    // 32-bit float of its value, and these values are already 32-bit floats.
    const double cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    const double sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    return {static_cast<float>(0.0 + cosine), static_cast<float>(0.0 - sine),
            static_cast<float>(0.0 + sine)};
}

/// TransformPoint(AxisRotation((0, 0, 1), Angle), P) to the bit (a NaN where it gives a NaN),
/// without building the matrix.
inline TVector3 RotateAboutZ(const TVector3& p, float angle) {
    if (!std::isfinite(angle) || !std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
        [[unlikely]] {
        return RotateAboutZAnyPoint(p, angle);
    }
    const TZRotationEntries m = ZRotationEntries(angle);
    // TransformPoint sums the columns as ((a + b) + z * 0) + 0 and divides by the fourth sum,
    // x * 0 + y * 0 + z * 0 + 1. With every part of the point finite, each product with 0 is a
    // zero, so that sum is exactly 1 and the division changes nothing; a + b plus a zero of
    // either sign, then plus +0, is a + b plus +0 (both only turn a -0 into +0); and the third
    // column, (x * 0 + y * 0) + z, then plus +0, is z plus +0.
    const double x = p.X;
    const double y = p.Y;
    const double z = p.Z;
    return TVector3{static_cast<float>((x * m.C + y * m.M10) + 0.0),
                    static_cast<float>((x * m.M01 + y * m.C) + 0.0), static_cast<float>(z + 0.0)};
}
