/*
 * Supplies the rich text of the About and Help boxes and builds the About dialog. The About text
 * is put together from the app's identity constants, the Help text is fixed, and the dialog wraps
 * the About text in a label above an OK button.
 */
#include "workspace/about_help.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/identity.h"
#include "app/styles.h"

namespace workspace {

QString about_text() {
    const QString url = QString::fromUtf8(app::WEBSITE_URL);
    // Edits a copy, because remove works in place and the href still needs the full address.
    const QString link = QString(url).remove(QStringLiteral("https://"));
    // One arg call with several strings fills the markers in a single pass, so a percent sign in
    // the address is not taken for a marker.
    return QStringLiteral(
               "<h3>%1</h3><p>Version %2</p><p>Solve equations, plot graphs, and evaluate "
               "expressions.</p><p><b>Created by:</b> %3</p><p><a href='%4'>%5</a></p>")
        .arg(QString::fromUtf8(app::APP_NAME), QString::fromUtf8(app::APP_VERSION),
             QString::fromUtf8(app::AUTHOR), url, link);
}

QString help_text() {
    return QStringLiteral(
        "<h3>How to use</h3>"
        "<p><b>Equation input:</b> Enter an expression in x (e.g. x**2 - 5*x + 6). The app "
        "solves f(x) = 0.</p>"
        "<p><b>Solve it!</b> \u2014 Solves the equation and plots the graph with roots "
        "marked.</p>"
        "<p><b>Step-by-Step</b> \u2014 Shows algebraic steps (linear, quadratic, factoring).</p>"
        "<p><b>Eval</b> \u2014 Evaluates the current line as a numeric expression (e.g. "
        "2+3*4).</p>"
        "<p><b>Calculator keys</b> \u2014 Insert digits, + \u2212 \u00D7 \u00F7, sin, cos, tan, "
        "pi, exp, sqrt, x, x^y.</p>"
        "<p><b>Circle Solver</b> \u2014 Plot a circle from (x\u2212h)\u00B2 + (y\u2212k)\u00B2 = "
        "r\u00B2.</p>"
        "<p><b>3D Plot</b> \u2014 Plot z = f(x, y) as a surface or contour.</p>"
        "<p><b>Settings</b> \u2014 Switch between Light and Dark theme.</p>"
        "<p><b>Clear</b> \u2014 Clears the result area.</p>");
}

std::unique_ptr<QDialog> make_about_dialog(QWidget* parent) {
    // Owned twice, by the pointer and by a parent if given: destroying the dialog takes it off the
    // parent's list, so the pointer must end before the parent does.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("About Orvane"));
    auto* layout = new QVBoxLayout(dialog.get());

    auto* label = new QLabel(about_text());
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // The label hands an activated link to the desktop's browser itself.
    label->setOpenExternalLinks(true);
    layout->addWidget(label);

    auto* ok_button = new QPushButton(QStringLiteral("OK"));
    // accept closes the dialog and ends a running exec.
    QObject::connect(ok_button, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    layout->addWidget(ok_button);

    dialog->setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
    return dialog;
}

}  // namespace workspace
