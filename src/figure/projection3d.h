#pragma once
#include <array>
#include <optional>

// The maths of a 3-D view: data box -> aspect box -> eye coordinates -> normalised screen and
// depth, as plain 4 × 4 matrices. Nothing here draws.
//
// Conventions (those of common scientific 3-D plotting): z is up; the data box is mapped onto a
// box whose sides have the proportions `box_aspect` (4 : 4 : 3 by default); the eye sits on a
// sphere around the box centre, `elev_deg` above the x-y plane and `azim_deg` around z from +x
// toward +y, at distance 10, looking at the centre. The perspective has focal length 1.
namespace figure::proj3d {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Row-major: element (row r, column c) is m[4 * r + c]; points are column vectors.
using Mat4 = std::array<double, 16>;

Mat4 identity();
// a · b: applying the result applies b first, then a.
Mat4 multiply(const Mat4& a, const Mat4& b);
// Nothing when `m` is singular (a pivot vanishes next to the size of its entries).
std::optional<Mat4> inverse(const Mat4& m);
// m · (p, 1), divided by the homogeneous coordinate.
Vec3 transform(const Mat4& m, Vec3 p);

struct DataBox {
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1, zmin = 0, zmax = 1;
};

enum class ProjectionKind { perspective, orthographic };

struct ViewAngles {
    double elev_deg = 30;
    double azim_deg = -60;
    // Turns the camera about its line of sight; positive values turn the picture
    // counter-clockwise.
    double roll_deg = 0;
};

// Data -> [0, a0] × [0, a1] × [0, a2] for box_aspect (a0, a1, a2); the minimum of each axis goes
// to 0. A side of zero or non-finite length is taken as one unit around its value.
Mat4 world_transformation(const DataBox& box, std::array<double, 3> box_aspect);

// World -> eye coordinates: the eye at the origin looking along −z, `up` projected to +y and
// then turned by `roll_deg`. An `up` parallel to the line of sight is replaced by the nearest
// axis that is not.
Mat4 view_transformation(Vec3 eye, Vec3 target, Vec3 up, double roll_deg = 0);

// Eye -> clip coordinates. `znear` and `zfar` are the front and back planes as eye-space z
// values measured along the line of sight (the Projection passes −distance and +distance).
// After the divide, depth grows with the distance from the eye.
Mat4 perspective_transformation(double focal_length, double znear, double zfar);
Mat4 orthographic_transformation(double znear, double zfar);

// The eye in aspect-box coordinates: the box centre plus `distance` along the view direction.
Vec3 eye_position(const ViewAngles& view, std::array<double, 3> box_aspect, double distance);

// The whole chain from data to normalised screen coordinates and depth for one view.
class Projection {
  public:
    static constexpr double DISTANCE = 10;
    static constexpr double FOCAL_LENGTH = 1;
    // The aspect box is scaled to this diagonal (times the zoom), which makes the box fill
    // about the square screen_limits() at zoom 1 whatever the view.
    static constexpr double BOX_DIAGONAL = 1.8294640721620434;

    Projection(const DataBox& box, ViewAngles view, double zoom = 1.0,
               ProjectionKind kind = ProjectionKind::perspective,
               std::array<double, 3> box_aspect = {4, 4, 3});

    // x, y: normalised screen units (box centre at 0, 0; y up); z: depth, larger is farther
    // from the eye.
    Vec3 project(Vec3 data) const;
    const Mat4& matrix() const { return matrix_; }
    // The eye in data coordinates.
    Vec3 eye() const { return eye_data_; }
    const DataBox& box() const { return box_; }
    const ViewAngles& view() const { return view_; }

    // Per axis (0 x, 1 y, 2 z): true when the box face perpendicular to it that lies behind the
    // data as seen from the eye is the one at the axis maximum, false when at the minimum.
    std::array<bool, 3> back_panes_at_max() const;

    // Bounding rectangle of the eight projected box corners: xmin, xmax, ymin, ymax. Changes with
    // the view; to keep the box the same size while rotating, map screen_limits() instead.
    std::array<double, 4> projected_bounds() const;

    // A fixed screen window that holds about the whole box at zoom 1 for every view (a little
    // more room on the left and bottom for tick labels): xmin, xmax, ymin, ymax.
    static std::array<double, 4> screen_limits();

    // The eight corners of the data box; corner i has x at max when bit 0 is set, y when bit 1
    // is, z when bit 2 is.
    std::array<Vec3, 8> corners() const;

  private:
    DataBox box_;
    ViewAngles view_;
    Mat4 matrix_{};
    Vec3 eye_data_;
};

}  // namespace figure::proj3d
