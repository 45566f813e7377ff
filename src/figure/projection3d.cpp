/*
 * Builds the matrices that carry data points to screen coordinates and depth. The Projection
 * constructor scales the aspect box, places the eye around it, and multiplies the world, viewing
 * and projection matrices into one stored matrix. Projecting a point is then a single
 * multiplication and divide, and the corner, pane and bounds queries go through that same matrix.
 * The inverse is used to carry the eye back into data coordinates.
 */
#include "figure/projection3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace figure::proj3d {

namespace {

Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 scaled(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double norm(Vec3 a) {
    return std::sqrt(dot(a, a));
}

double radians(double deg) {
    return deg * std::numbers::pi / 180;
}

// Start and length of one side of the data box, made usable when the side is empty.
std::pair<double, double> side(double lo, double hi) {
    const double span = hi - lo;
    // A side from 3 to 3 becomes start 2.5 and length 1, which puts the value in the middle and
    // keeps the later division by the length finite.
    if (span == 0 || !std::isfinite(span))
        return {std::isfinite(lo) ? lo - 0.5 : -0.5, 1.0};
    return {lo, span};
}

}  // namespace

Mat4 identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 c{};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            const double ark = a[4 * r + k];
            for (int col = 0; col < 4; ++col)
                c[4 * r + col] += ark * b[4 * k + col];
        }
    return c;
}

std::optional<Mat4> inverse(const Mat4& m) {
    // Gauss-Jordan elimination with partial pivoting on [m | I].
    Mat4 a = m;
    // Each row operation on a is repeated on inv, so once a has been reduced to the identity, inv
    // holds the inverse.
    Mat4 inv = identity();
    double largest = 0;
    for (double v : m)
        largest = std::max(largest, std::abs(v));
    // An all-zero matrix or one with an infinite entry stops here, since no meaningful pivot
    // threshold could be derived from it.
    if (!(largest > 0) || !std::isfinite(largest))
        return std::nullopt;
    // The threshold scales with the largest entry, so a matrix of uniformly small numbers is not
    // mistaken for a singular one.
    const double tiny = largest * 1e-14;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[4 * r + col]) > std::abs(a[4 * pivot + col]))
                pivot = r;
        if (std::abs(a[4 * pivot + col]) <= tiny)
            return std::nullopt;
        if (pivot != col)
            for (int c = 0; c < 4; ++c) {
                std::swap(a[4 * pivot + c], a[4 * col + c]);
                std::swap(inv[4 * pivot + c], inv[4 * col + c]);
            }
        // The pivot is copied because the loop below overwrites its cell when c equals col, and
        // the remaining columns still need the old value.
        const double p = a[4 * col + col];
        for (int c = 0; c < 4; ++c) {
            a[4 * col + c] /= p;
            inv[4 * col + c] /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Copied for the same reason as the pivot: the subtraction clears this cell while
            // later columns still need the factor.
            const double f = a[4 * r + col];
            if (f == 0)
                continue;
            for (int c = 0; c < 4; ++c) {
                a[4 * r + c] -= f * a[4 * col + c];
                inv[4 * r + c] -= f * inv[4 * col + c];
            }
        }
    }
    return inv;
}

Vec3 transform(const Mat4& m, Vec3 p) {
    const double x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    const double y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7];
    const double z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
    const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    // For affine matrices w is 1 and the divide changes nothing. With the perspective matrix w is
    // minus the eye-space z, so points farther from the eye move toward the middle. A point in the
    // plane of the eye has w = 0 and gives no finite result.
    return {x / w, y / w, z / w};
}

Mat4 world_transformation(const DataBox& box, std::array<double, 3> box_aspect) {
    const auto [x0, dx] = side(box.xmin, box.xmax);
    const auto [y0, dy] = side(box.ymin, box.ymax);
    const auto [z0, dz] = side(box.zmin, box.zmax);
    const double sx = box_aspect[0] / dx;
    const double sy = box_aspect[1] / dy;
    const double sz = box_aspect[2] / dz;
    // Each row scales and then shifts by the scaled start. With x from 2 to 4 and an aspect of 4,
    // sx is 2 and the offset is -4, so 2 goes to 0 and 4 goes to 4.
    return {sx, 0, 0, -x0 * sx, 0, sy, 0, -y0 * sy, 0, 0, sz, -z0 * sz, 0, 0, 0, 1};
}

Mat4 view_transformation(Vec3 eye, Vec3 target, Vec3 up, double roll_deg) {
    Vec3 w = eye - target;
    const double wn = norm(w);
    // w points from the target back to the eye, which is why visible points have negative z in eye
    // coordinates. If eye and target coincide there is no direction to normalise, and +z is used.
    w = wn > 0 ? scaled(w, 1 / wn) : Vec3{0, 0, 1};
    Vec3 u = cross(up, w);
    if (norm(u) < 1e-12 * std::max(1.0, norm(up))) {
        // Looking along `up`: any axis across the line of sight will do.
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        // The axis with the smallest component along w is the one farthest from parallel, so the
        // cross product below cannot vanish. For w = (0, 0, 1) x is kept, giving u = (0, -1, 0)
        // and v = (1, 0, 0): the x axis points up on the screen.
        const Vec3* best = &axes[0];
        for (const Vec3& a : axes)
            if (std::abs(dot(a, w)) < std::abs(dot(*best, w)))
                best = &a;
        u = cross(*best, w);
    }
    u = scaled(u, 1 / norm(u));
    Vec3 v = cross(w, u);
    // Both new axes are computed from the old pair before either is replaced. At 90 degrees a
    // point on the right of the picture moves to the top.
    if (roll_deg != 0) {
        const double c = std::cos(radians(roll_deg));
        const double s = std::sin(radians(roll_deg));
        const Vec3 u2{c * u.x - s * v.x, c * u.y - s * v.y, c * u.z - s * v.z};
        const Vec3 v2{s * u.x + c * v.x, s * u.y + c * v.y, s * u.z + c * v.z};
        u = u2;
        v = v2;
    }
    // The rows are the camera axes, and the last column moves the eye to the origin.
    return {u.x, u.y, u.z, -dot(u, eye), v.x, v.y, v.z, -dot(v, eye),
            w.x, w.y, w.z, -dot(w, eye), 0,   0,   0,   1};
}

Mat4 perspective_transformation(double focal_length, double znear, double zfar) {
    const double e = focal_length;
    // For planes -10 and 10, b is 0 and c is -10, so a point at distance d in front of the eye
    // gets depth -10 / d: -1 at 10 and -0.5 at 20.
    const double b = (znear + zfar) / (znear - zfar);
    const double c = -2 * (znear * zfar) / (znear - zfar);
    return {e, 0, 0, 0, 0, e, 0, 0, 0, 0, b, c, 0, 0, -1, 0};
}

Mat4 orthographic_transformation(double znear, double zfar) {
    // For planes -10 and 10, a is 0 and b is 20, so w is constant and x becomes x / 10. That
    // equals the perspective scale at distance 10, so switching the kind keeps the size at the box
    // centre.
    const double a = -(znear + zfar);
    const double b = -(znear - zfar);
    return {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2, 0, 0, 0, a, b};
}

Vec3 eye_position(const ViewAngles& view, std::array<double, 3> box_aspect, double distance) {
    const double elev = radians(view.elev_deg);
    const double azim = radians(view.azim_deg);
    const Vec3 centre{box_aspect[0] / 2, box_aspect[1] / 2, box_aspect[2] / 2};
    const Vec3 dir{std::cos(elev) * std::cos(azim), std::cos(elev) * std::sin(azim),
                   std::sin(elev)};
    return {centre.x + distance * dir.x, centre.y + distance * dir.y, centre.z + distance * dir.z};
}

Projection::Projection(const DataBox& box, ViewAngles view, double zoom, ProjectionKind kind,
                       std::array<double, 3> box_aspect)
    : box_(box), view_(view) {
    const double length = std::hypot(box_aspect[0], box_aspect[1], box_aspect[2]);
    // The default 4 : 4 : 3 box has a diagonal of about 6.403, so at zoom 1 the scale is about
    // 0.2857 and the sides become 1.143, 1.143 and 0.857. A zoom that is not positive falls back
    // to a scale of 1.
    const double scale =
        length > 0 && std::isfinite(length) && zoom > 0 ? BOX_DIAGONAL * zoom / length : 1.0;
    std::array<double, 3> aspect{};
    for (int i = 0; i < 3; ++i)
        aspect[i] = box_aspect[i] * scale;

    const Mat4 world = world_transformation(box, aspect);
    const Vec3 centre{aspect[0] / 2, aspect[1] / 2, aspect[2] / 2};
    const Vec3 eye = eye_position(view, aspect, DISTANCE);
    // Beyond the poles the picture turns upside down rather than flipping round.
    const double elev = std::remainder(view.elev_deg, 360.0);
    const Vec3 up{0, 0, std::abs(elev) > 90 ? -1.0 : 1.0};
    Mat4 projection;
    Mat4 viewing;
    if (kind == ProjectionKind::orthographic) {
        viewing = view_transformation(eye, centre, up, view.roll_deg);
        projection = orthographic_transformation(-DISTANCE, DISTANCE);
    } else {
        // The eye backs off in proportion to the focal length, which cancels the magnification at
        // the box centre and changes only the strength of the perspective.
        const Vec3 offset = eye - centre;
        const Vec3 focal_eye{centre.x + offset.x * FOCAL_LENGTH, centre.y + offset.y * FOCAL_LENGTH,
                             centre.z + offset.z * FOCAL_LENGTH};
        viewing = view_transformation(focal_eye, centre, up, view.roll_deg);
        projection = perspective_transformation(FOCAL_LENGTH, -DISTANCE, DISTANCE);
    }
    matrix_ = multiply(projection, multiply(viewing, world));
    // An aspect of 0 makes the world matrix singular. The eye then stays in aspect-box
    // coordinates.
    const auto world_inverse = inverse(world);
    eye_data_ = world_inverse ? transform(*world_inverse, eye) : eye;
}

Vec3 Projection::project(Vec3 data) const {
    return transform(matrix_, data);
}

std::array<Vec3, 8> Projection::corners() const {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? box_.xmax : box_.xmin, (i & 2) ? box_.ymax : box_.ymin,
                  (i & 4) ? box_.zmax : box_.zmin};
    return out;
}

std::array<bool, 3> Projection::back_panes_at_max() const {
    // Of two opposite faces, the one whose corners lie deeper on average is behind the data.
    const std::array<Vec3, 8> c = corners();
    std::array<double, 8> depth{};
    for (int i = 0; i < 8; ++i)
        depth[i] = project(c[i]).z;
    std::array<bool, 3> out{};
    for (int axis = 0; axis < 3; ++axis) {
        double at_min = 0;
        double at_max = 0;
        for (int i = 0; i < 8; ++i)
            ((i >> axis) & 1 ? at_max : at_min) += depth[i];
        // Each face has four corners, so the sums compare like the averages. Equal sums select the
        // face at the minimum.
        out[axis] = at_max > at_min;
    }
    return out;
}

std::array<double, 4> Projection::projected_bounds() const {
    // Starting from reversed infinities lets the first corner set all four bounds.
    std::array<double, 4> b{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const Vec3& corner : corners()) {
        const Vec3 p = project(corner);
        b[0] = std::min(b[0], p.x);
        b[1] = std::max(b[1], p.x);
        b[2] = std::min(b[2], p.y);
        b[3] = std::max(b[3], p.y);
    }
    return b;
}

std::array<double, 4> Projection::screen_limits() {
    // At the box centre one unit of the scaled box spans 1 / DISTANCE on the screen, so these
    // limits are about half the box diagonal, 0.91, to either side.
    return {-0.95 / DISTANCE, 0.9 / DISTANCE, -0.95 / DISTANCE, 0.9 / DISTANCE};
}

}  // namespace figure::proj3d
