#pragma once
// The dark 2-D figure style that the function graph and the circle plot share, in its two
// halves: the frame, applied right after the figure and its axes are made, and the finish,
// applied once the data is drawn. Also the palette colours the drawing operations use with it.
#include <QColor>

namespace figure {
class Axes2D;
class Figure;
}  // namespace figure

namespace plots {

inline constexpr char FIGURE_BACKGROUND[] = "#252526";
inline constexpr char AXES_BACKGROUND[] = "#2D2D30";
inline constexpr char CURVE_COLOR[] = "#6C8CD5";
// Point markers, zero lines, titles, axis labels and annotations.
inline constexpr char HIGHLIGHT_COLOR[] = "#8EB5FF";
inline constexpr char TICK_COLOR[] = "#DCDCDC";
inline constexpr char GRID_COLOR[] = "#3F3F46";
// Point markers sit above the curves.
inline constexpr double POINT_ZORDER = 3;

class DarkFigureStyle {
  public:
    // Figure background and axes background.
    static void apply_frame(figure::Figure& figure, figure::Axes2D& axes);
    // Dashed zero lines across the whole axes, label and title colours, tick colours and the
    // grid.
    static void apply_finish(figure::Axes2D& axes);
};

}  // namespace plots
