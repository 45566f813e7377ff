#include "figure/figure_window.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "figure/figure_canvas.h"

namespace figure {

namespace {

int next_number = 1;
bool bound = false;

}  // namespace

FigureWindow::FigureWindow(std::unique_ptr<Figure> figure)
    : QWidget(nullptr), figure_(std::move(figure)), number_(next_number++) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString("Figure %1").arg(number_));

    toolbar_ = new QToolBar(this);
    toolbar_->setMovable(false);
    home_action_ = toolbar_->addAction("Home");
    home_action_->setToolTip("Reset the original view (H)");
    home_action_->setShortcut(QKeySequence(Qt::Key_H));
    pan_action_ = toolbar_->addAction("Pan");
    pan_action_->setToolTip("Pan the axes by dragging with the left mouse button (P)");
    pan_action_->setShortcut(QKeySequence(Qt::Key_P));
    pan_action_->setCheckable(true);
    zoom_action_ = toolbar_->addAction("Zoom");
    zoom_action_->setToolTip("Zoom to a rectangle dragged with the left mouse button (O)");
    zoom_action_->setShortcut(QKeySequence(Qt::Key_O));
    zoom_action_->setCheckable(true);
    toolbar_->addSeparator();
    save_action_ = toolbar_->addAction("Save");
    save_action_->setToolTip("Save the figure as PNG, SVG or PDF (Ctrl+S)");
    save_action_->setShortcut(QKeySequence::Save);

    canvas_ = new FigureCanvas(*this);
    status_ = new QLabel(this);
    status_->setContentsMargins(6, 2, 6, 2);
    status_->setMinimumHeight(status_->fontMetrics().height() + 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(canvas_, 1);
    layout->addWidget(status_);

    connect(home_action_, &QAction::triggered, this, &FigureWindow::reset_view);
    connect(save_action_, &QAction::triggered, this, &FigureWindow::save_with_dialog);
    connect(pan_action_, &QAction::toggled, this, [this](bool on) {
        if (on)
            zoom_action_->setChecked(false);
        canvas_->set_mode(on                          ? FigureCanvas::Mode::pan
                          : zoom_action_->isChecked() ? FigureCanvas::Mode::zoom
                                                      : FigureCanvas::Mode::none);
    });
    connect(zoom_action_, &QAction::toggled, this, [this](bool on) {
        if (on)
            pan_action_->setChecked(false);
        canvas_->set_mode(on                         ? FigureCanvas::Mode::zoom
                          : pan_action_->isChecked() ? FigureCanvas::Mode::pan
                                                     : FigureCanvas::Mode::none);
    });

    for (const auto& axes : figure_->axes())
        home_.push_back(axes->saved_view());
    figure_->set_stale_callback([this] { canvas_->update(); });
    resize(sizeHint());
}

FigureWindow::~FigureWindow() {
    // The canvas draws the figure: it goes first, while the figure still exists.
    figure_->set_stale_callback({});
    delete canvas_;
    canvas_ = nullptr;
}

QString FigureWindow::status_text() const {
    return status_->text();
}

void FigureWindow::show_coordinates(QPointF pixel) {
    const Axes* axes = canvas_ ? canvas_->axes_at(pixel) : nullptr;
    if (!axes) {
        status_->clear();
        return;
    }
    status_->setText(axes->cursor_text(pixel));
}

void FigureWindow::reset_view() {
    const auto& axes = figure_->axes();
    for (std::size_t i = 0; i < axes.size() && i < home_.size(); ++i)
        axes[i]->restore_view(home_[i]);
}

bool FigureWindow::save_figure(const QString& path) const {
    return figure_->save(path);
}

void FigureWindow::save_with_dialog() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, "Save the figure", QString("figure_%1.png").arg(number_),
        "PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)", &filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "svg" && suffix != "pdf")
        path += filter.contains("svg") ? ".svg" : filter.contains("pdf") ? ".pdf" : ".png";
    if (!save_figure(path))
        QMessageBox::warning(this, "Error", QString("Could not save the figure to %1").arg(path));
}

FigureWindow* show(std::unique_ptr<Figure> figure) {
    auto* window = new FigureWindow(std::move(figure));
    window->show();
    return window;
}

void bind_to_application() {
    bound = true;
}

bool bound_to_application() {
    return bound;
}

}  // namespace figure
