#pragma once
// The surface and contour tool window: z = f(x, y), a square domain and a resolution in, a
// shaded 3-D surface or a filled contour map out.
#include <QWidget>
#include <optional>

#include "plots/surface_sampling.h"

class QLineEdit;

class ThreeDPlotWindow : public QWidget {
    Q_OBJECT

  public:
    // A top-level window of fixed size 600 × 400, centred on the screen.
    ThreeDPlotWindow();

    void init_ui();

    // Samples the function text over the fields' domain and resolution; on a failure shows the
    // warning "Invalid function: {message}" and returns nothing.
    std::optional<plots::SampledSurface> create_surface(const QString& expr);

  public slots:
    // "Plot 3D Graph": the shaded surface with its contour projection and colour bar.
    void plot_3d_graph();
    // "Contour Plot": the filled contour map with its colour bar.
    void plot_contour();

  public:
    QLineEdit* function_input = nullptr;
    QLineEdit* domain_start = nullptr;
    QLineEdit* domain_end = nullptr;
    QLineEdit* resolution = nullptr;
};
