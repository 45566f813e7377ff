#pragma once
// The circle tool window: centre (h, k) and radius r in, a figure of the circle out.
#include <QWidget>

class QLineEdit;

class CircleSolverWindow : public QWidget {
    Q_OBJECT

  public:
    // A top-level window of fixed size 500 × 350, centred on the screen.
    CircleSolverWindow();

    void init_ui();

  public slots:
    // "Plot Circle": reads the three fields and shows the circle's figure, or warns when a
    // field holds no number.
    void plot_circle();

  public:
    QLineEdit* h_input = nullptr;
    QLineEdit* k_input = nullptr;
    QLineEdit* r_input = nullptr;
};
