#pragma once
#include <QPointer>
#include <QWidget>
#include <any>
#include <memory>
#include <vector>

#include "figure/figure.h"

class QAction;
class QLabel;
class QToolBar;

namespace figure {

class FigureCanvas;

// A top-level window showing one figure, which it owns and deletes when closed. Titled
// "Figure 1", "Figure 2", ... in the order made. The toolbar resets the view, pans by dragging,
// zooms to a dragged rectangle and saves the figure; the wheel zooms around the cursor; 3-D
// axes turn when dragged; the status line shows what the axes under the cursor report (data
// coordinates, or a 3-D view's angles). The window turns input into view changes of the axes
// and leaves all drawing to the figure.
class FigureWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FigureWindow(std::unique_ptr<Figure> figure);
    ~FigureWindow() override;

    Figure& figure() { return *figure_; }
    const Figure& figure() const { return *figure_; }
    int number() const { return number_; }
    FigureCanvas* canvas() const { return canvas_; }

    QAction* home_action() const { return home_action_; }
    QAction* pan_action() const { return pan_action_; }
    QAction* zoom_action() const { return zoom_action_; }
    QAction* save_action() const { return save_action_; }
    QString status_text() const;
    // The colour the toolbar icons are drawn in: the toolbar's text colour, which follows the
    // style sheet (dark or light theme).
    QColor icon_color() const { return icon_color_; }

    // Writes the figure as the canvas shows it, by the file's suffix (png, svg, pdf).
    bool save_figure(const QString& path) const;

  public slots:
    // Back to the view the figure had when shown.
    void reset_view();
    // Asks for a file name and saves there.
    void save_with_dialog();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FigureCanvas;
    // The status line, tooltip and tracking dot for the pointer at `pixel`.
    void show_coordinates(QPointF pixel);
    // Draws the toolbar icons again when the toolbar's colours changed.
    void update_icons();

    std::unique_ptr<Figure> figure_;
    int number_;
    FigureCanvas* canvas_;
    QToolBar* toolbar_;
    QLabel* status_;
    QAction* home_action_;
    QAction* pan_action_;
    QAction* zoom_action_;
    QAction* save_action_;
    QColor icon_color_;
    // Per axes: the view at show time.
    std::vector<std::any> home_;
};

// Shows `figure` in a new top-level window and returns at once (the window is not modal).
FigureWindow* show(std::unique_ptr<Figure> figure);

// Prepares the engine for the application, before any window exists. Figures are plain widgets
// of this process served by its own event loop, so nothing has to be hooked in; the call only
// records that windows may be made.
void bind_to_application();
bool bound_to_application();

}  // namespace figure
