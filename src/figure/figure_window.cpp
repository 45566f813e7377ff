/*
 * Puts a figure into a top-level window with a toolbar, a canvas and a status line, and connects
 * them. The toolbar's toggles set the canvas's mode, the canvas reports pointer positions through
 * show_coordinates, and the figure's stale callback asks the canvas to repaint. The window owns
 * the figure, and the canvas reaches it through the window, so callback and canvas have to go
 * before the figure does.
 */
#include "figure/figure_window.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "figure/figure_canvas.h"
#include "figure/tool_icons.h"

namespace figure {

namespace {

// Counts windows over the life of the process; the number of a closed window is not used again.
int next_number = 1;
bool bound = false;

// The button's name, its shortcut and what it does, for a toolbar that shows icons only.
QString tool_tip(const QAction* action, const char* what) {
    // Reads the shortcut from the action, so it has to be set before the tip is made. The result
    // looks like "Pan (P): pan the axes ...".
    return QString("%1 (%2): %3")
        .arg(action->text(), action->shortcut().toString(QKeySequence::NativeText),
             QString::fromUtf8(what));
}

}  // namespace

FigureWindow::FigureWindow(std::unique_ptr<Figure> figure)
    : QWidget(nullptr), figure_(std::move(figure)), number_(next_number++) {
    // Closing the window deletes it, so it has to be created with new, as show() does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString("Figure %1").arg(number_));

    toolbar_ = new QToolBar(this);
    toolbar_->setMovable(false);
    home_action_ = toolbar_->addAction("Home");
    home_action_->setShortcut(QKeySequence(Qt::Key_H));
    home_action_->setToolTip(tool_tip(home_action_, "reset the original view"));
    pan_action_ = toolbar_->addAction("Pan");
    pan_action_->setShortcut(QKeySequence(Qt::Key_P));
    pan_action_->setToolTip(
        tool_tip(pan_action_, "pan the axes by dragging with the left mouse button"));
    pan_action_->setCheckable(true);
    zoom_action_ = toolbar_->addAction("Zoom");
    zoom_action_->setShortcut(QKeySequence(Qt::Key_O));
    zoom_action_->setToolTip(
        tool_tip(zoom_action_, "zoom to a rectangle dragged with the left mouse button"));
    zoom_action_->setCheckable(true);
    toolbar_->addSeparator();
    save_action_ = toolbar_->addAction("Save");
    save_action_->setShortcut(QKeySequence::Save);
    save_action_->setToolTip(tool_tip(save_action_, "save the figure as PNG, SVG or PDF"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->installEventFilter(this);
    update_icons();

    canvas_ = new FigureCanvas(*this);
    status_ = new QLabel(this);
    status_->setContentsMargins(6, 2, 6, 2);
    // Reserves a line of text, so that an empty readout does not collapse the label and resize the
    // canvas.
    status_->setMinimumHeight(status_->fontMetrics().height() + 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(canvas_, 1);
    layout->addWidget(status_);

    connect(home_action_, &QAction::triggered, this, &FigureWindow::reset_view);
    connect(save_action_, &QAction::triggered, this, &FigureWindow::save_with_dialog);
    // Pan and Zoom exclude each other, but both may be off. Checking Pan while Zoom is on unchecks
    // Zoom first; that handler already finds Pan checked and sets pan mode, and this one then sets
    // it again.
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

    // Views are kept by position in the axes list, as they are at this moment, for reset_view to
    // restore.
    for (const auto& axes : figure_->axes())
        home_.push_back(axes->saved_view());
    // The callback captures this window, so the destructor has to clear it.
    figure_->set_stale_callback([this] { canvas_->update(); });
    resize(sizeHint());
}

FigureWindow::~FigureWindow() {
    // The canvas draws the figure: it goes first, while the figure still exists.
    figure_->set_stale_callback({});
    // Members are destroyed before the QWidget base deletes its children, so left to Qt the canvas
    // would outlive the figure. Deleting it here also removes it from the children, which prevents
    // a second delete.
    delete canvas_;
    canvas_ = nullptr;
}

QString FigureWindow::status_text() const {
    return status_->text();
}

bool FigureWindow::eventFilter(QObject* watched, QEvent* event) {
    // The icons are drawn in the palette's text colour and have to follow a theme change. The
    // event is only observed and still reaches the toolbar.
    if (watched == toolbar_ &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        update_icons();
    return QWidget::eventFilter(watched, event);
}

void FigureWindow::update_icons() {
    const QColor color = toolbar_->palette().color(QPalette::ButtonText);
    if (color == icon_color_)
        return;
    icon_color_ = color;
    home_action_->setIcon(tool_icon(ToolIcon::home, color));
    pan_action_->setIcon(tool_icon(ToolIcon::pan, color));
    zoom_action_->setIcon(tool_icon(ToolIcon::zoom, color));
    save_action_->setIcon(tool_icon(ToolIcon::save, color));
}

// The axes_at call also lays out for the canvas's size, which hover_at and cursor_text depend on.
// Hover text goes before the plain cursor text, and outside the axes the line is cleared. A hover
// without the tooltip flag shows in the status line only.
void FigureWindow::show_coordinates(QPointF pixel) {
    const Axes* axes = canvas_ ? canvas_->axes_at(pixel) : nullptr;
    const std::optional<HoverInfo> hover = axes ? axes->hover_at(pixel) : std::nullopt;
    if (canvas_)
        canvas_->set_tracking_dot(hover ? hover->dot : std::nullopt,
                                  hover ? hover->dot_color : QColor());
    if (hover && hover->tooltip && canvas_)
        QToolTip::showText(canvas_->mapToGlobal(pixel.toPoint()), hover->text, canvas_);
    else
        QToolTip::hideText();
    if (hover)
        status_->setText(hover->text);
    else if (axes)
        status_->setText(axes->cursor_text(pixel));
    else
        status_->clear();
}

void FigureWindow::reset_view() {
    const auto& axes = figure_->axes();
    // Axes added after the window was made have no saved view and are left as they are.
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
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // An unsupported suffix is kept and the right one appended, because it may be part of the
    // name: "run.v2" with the SVG filter becomes "run.v2.svg".
    if (suffix != "png" && suffix != "svg" && suffix != "pdf")
        path += filter.contains("svg") ? ".svg" : filter.contains("pdf") ? ".pdf" : ".png";
    if (!save_figure(path))
        QMessageBox::warning(this, "Error", QString("Could not save the figure to %1").arg(path));
}

// The window owns itself from here on: the returned pointer is valid only until the window is
// closed.
FigureWindow* show(std::unique_ptr<Figure> figure) {
    auto* window = new FigureWindow(std::move(figure));
    window->show();
    return window;
}

// Only sets a flag for bound_to_application to report; nothing here resets it.
void bind_to_application() {
    bound = true;
}

bool bound_to_application() {
    return bound;
}

}  // namespace figure
