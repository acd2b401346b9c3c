#pragma once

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

TVector3 MakeVector(float x, float y, float z);
TVector3 VectorAdd(const TVector3& a, const TVector3& b);
TVector3 VectorSub(const TVector3& a, const TVector3& b);
void VectorNegate(TVector3& v);
void VectorScale(TVector3& v, float s);
/// A.X*B.X + A.Y*B.Y + A.Z*B.Z, summed in this order.
float VectorDot(const TVector3& a, const TVector3& b);
TVector3 VectorCross(const TVector3& a, const TVector3& b);
/// The square root taken in double, then rounded.
float VectorLength(const TVector3& v);
/// Scales V by 1 / length, the reciprocal rounded to 32 bits first. V must be normalizable.
void VectorNormalize(TVector3& v);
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
/// TransformPoint(AxisRotation((0, 0, 1), Angle), P) to the bit (a NaN where it gives a NaN),
/// without building the matrix.
TVector3 RotateAboutZ(const TVector3& p, float angle);
