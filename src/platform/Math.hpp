// Small vector, quaternion and matrix types for the scene's transforms, the camera and ray casts.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace verdel::platform {

// A colour channel from 0..1 as a byte, rounded, out-of-range values clamped.
inline std::uint8_t ColorByte(float v) {
    // Clamping comes before the cast, since a value beyond 255 would wrap in a byte. For example,
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
}

inline constexpr float DegreesToRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as zero instead of being divided by its length; Physics::Raycast relies
// on this to reject a ray without direction.
inline Vec3 Normalized(Vec3 a) {
    float len = Length(a);
    return len > 0 ? a / len : Vec3{};
}
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Unit quaternion rotation (w + xi + yj + zk).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat FromEuler(float pitchDeg, float yawDeg, float rollDeg);  // about x, then y, then z
    static Quat FromAxisAngle(Vec3 axis, float degrees);
    // The conjugate, which equals the inverse only while the quaternion has unit length.
    Quat Inverse() const { return {w, -x, -y, -z}; }
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        // Gives the same result as q * v * inverse(q) with two cross products. For 90 degrees
        // about z, w and z are about 0.707; v = (1, 0, 0) makes t = (0, 1.414, 0), w * t adds (0,
        // 1, 0) and the last cross product adds (-1, 0, 0), leaving (0, 1, 0).
        Vec3 t = 2.0f * Cross(u, v);
        return v + w * t + Cross(u, t);
    }
    // The product turns by b first and then by a, so the order of the operands matters.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    friend bool operator==(Quat, Quat) = default;
};

inline Quat Quat::FromAxisAngle(Vec3 axis, float degrees) {
    // A unit quaternion holds the cosine and sine of half the angle, because Rotate applies it
    // twice over. The axis may have any length; a zero axis leaves x, y and z at 0, and Rotate
    // then returns its input unchanged.
    float half = DegreesToRadians(degrees) / 2;
    Vec3 n = Normalized(axis) * std::sin(half);
    return {std::cos(half), n.x, n.y, n.z};
}

inline Quat Quat::FromEuler(float pitchDeg, float yawDeg, float rollDeg) {
    // The rightmost factor acts first, which gives the order x, y, z about fixed axes. Swapping
    // factors changes the result whenever more than one angle is in play.
    return FromAxisAngle({0, 0, 1}, rollDeg) * FromAxisAngle({0, 1, 0}, yawDeg) *
           FromAxisAngle({1, 0, 0}, pitchDeg);
}

// Column-major 4x4 matrix, used by the camera for projection.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Columns lie one after another, so the translation, at(0, 3) to at(2, 3), occupies m[12] to
    // m[14].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        // Built in a separate matrix, so both operands stay intact while they are read. Applied to
        // a point, the product acts as b first and then a.
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }
    // Transforms a point and divides by w; `w` receives the clip-space w.
    Vec3 TransformPoint(Vec3 p, float* w = nullptr) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float ww = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        if (w) *w = ww;
        // With w = 0 the undivided coordinates are returned. A negative w still divides and flips
        // the signs of all three, so a caller that must tell such points apart has to look at the
        // w it receives.
        return ww != 0 ? Vec3{x / ww, y / ww, z / ww} : Vec3{x, y, z};
    }
};

// Colour as four floats, each 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace verdel::platform
