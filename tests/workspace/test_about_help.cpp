/*
 * Checks the About and Help texts as strings, and the dialogs that show them. A modal dialog
 * blocks its caller, so with_modal starts a timer before opening it; the timer fires inside the
 * dialog's event loop, hands the widget to the test's checks and closes it, which lets the caller
 * go on. link_of reads the link back out of the rich text, and FakeBrowser takes the place of the
 * desktop's handler so that a click on the link can be observed. The Dialogs fixture builds a
 * whole main window for the tests that start from its buttons.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

#include "app/identity.h"
#include "app/styles.h"
#include "settings/settings_window.h"
#include "workspace/about_help.h"
#include "workspace/equation_solver.h"

namespace {

// Runs `open` (which blocks in a modal dialog) while a timer hands the modal widget to `inspect`
// and then closes it. Returns whether a modal widget showed up.
bool with_modal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    bool seen = false;
    int attempts = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            // At 10 ms a tick, the poll gives up on the 201st empty tick, after about two seconds;
            // seen then stays false.
            if (++attempts > 200) {
                poll.stop();
            }
            return;
        }
        // Stopped before inspect runs, so that a tick during the checks cannot enter this handler
        // again for the same dialog.
        poll.stop();
        seen = true;
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    poll.start();
    open();
    return seen;
}

// The anchor (href and shown text) of a rich text with one link.
std::pair<QString, QString> link_of(const QString& rich_text) {
    // Lets Qt parse the HTML, then walks the paragraphs and their runs of equal formatting. The
    // first anchor run is returned, so a link whose text changes format midway would give only its
    // first part; a text without a link gives two empty strings.
    QTextDocument document;
    document.setHtml(rich_text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor()) {
                return {it.fragment().charFormat().anchorHref(), it.fragment().text()};
            }
        }
    }
    return {};
}

TEST(About, TextNamesTheProgramItsVersionAndMaker) {
    const QString url = app::WEBSITE_URL;
    const QString link = QString(url).mid(QString("https://").size());
    EXPECT_EQ(workspace::about_text(),
              "<h3>Orvane : Equation Solver</h3><p>Version 2.1.0</p><p>Solve equations, plot "
              "graphs, and evaluate expressions.</p><p><b>Created by:</b> Talmirov</p><p><a "
              "href='" +
                  url + "'>" + link + "</a></p>");
    const auto [href, shown] = link_of(workspace::about_text());
    EXPECT_EQ(href, url);
    EXPECT_EQ(shown, link);
    EXPECT_FALSE(shown.contains("https://"));
}

TEST(About, DialogHoldsTheLabelAndAnOkButton) {
    QWidget parent;
    const auto dialog = workspace::make_about_dialog(&parent);
    EXPECT_EQ(dialog->parentWidget(), &parent);
    EXPECT_EQ(dialog->windowTitle(), "About Orvane");
    EXPECT_EQ(dialog->styleSheet(), app::COMMON_STYLE);
    const auto labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    QLabel* label = labels.front();
    EXPECT_EQ(label->text(), workspace::about_text());
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->openExternalLinks());
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "OK");
    ASSERT_NE(dialog->layout(), nullptr);
    EXPECT_EQ(dialog->layout()->indexOf(label), 0);
    EXPECT_EQ(dialog->layout()->indexOf(buttons.front()), 1);

    dialog->show();
    buttons.front()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

// Stands in for the desktop's browser: records every address handed to it.
class FakeBrowser : public QObject {
    Q_OBJECT

  public:
    std::vector<QUrl> opened;

  public slots:
    // setUrlHandler calls this by its name through the meta-object, which is why the class needs
    // Q_OBJECT and the file includes its own .moc at the end.
    void open(const QUrl& url) { opened.push_back(url); }
};

void click(QWidget* widget, QPoint at) {
    // sendEvent delivers synchronously, so the widget has handled both events when click returns.
    // On the release the left button is the one that changed but is no longer held, hence NoButton
    // as the held state.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(About, ClickingTheLinkOpensTheSiteOnceAndKeepsTheDialog) {
    FakeBrowser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    QWidget parent;
    const auto dialog = workspace::make_about_dialog(&parent);
    dialog->show();
    QLabel* label = dialog->findChildren<QLabel*>().front();
    // Click across the label from the bottom up (the link is the last paragraph) until a
    // click lands on the link.
    for (int y = label->height() - 1; y >= 0 && browser.opened.empty(); y -= 3) {
        // Both loops stop once an address arrives, so the click that hits the link is the last
        // one. A size of 1 afterwards therefore means that one click opened the site once.
        for (int x = 0; x < label->width() && browser.opened.empty(); x += 6) {
            click(label, QPoint(x, y));
        }
    }
    // Comes before the ASSERT, which can leave the test early: the handler is global and browser
    // is a local, so it must not stay registered.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened.front(), QUrl(QString::fromUtf8(app::WEBSITE_URL)));
    EXPECT_TRUE(dialog->isVisible());
}

class Dialogs : public testing::Test {
  protected:
    Dialogs() : window(1280, 800) {}
    // Runs before window is destroyed, so settings_window can still be read; if no settings window
    // was opened it is null, and delete does nothing. The application's sheet is cleared because
    // applying a style changes it for later tests too.
    ~Dialogs() override {
        qApp->setStyleSheet(QString());
        delete window.settings_window;
    }
    EquationSolver window;
};

TEST_F(Dialogs, AboutIsAFreshDarkModalDialogEveryTime) {
    // Switch everything to the light theme first: the dialog still comes up dark.
    window.open_settings_window();
    window.settings_window->select_light_mode();
    window.settings_window->apply_style();
    ASSERT_EQ(window.styleSheet(), app::LIGHT_STYLE);

    // QPointer turns null when the widget it watches is destroyed, so isNull() after the dialog
    // closes tells a deleted dialog from a hidden one without touching freed memory.
    QPointer<QWidget> first;
    for (int call = 0; call < 2; ++call) {
        const bool shown = with_modal([&] { window.about_button->click(); },
                                      [&](QWidget* modal) {
                                          EXPECT_EQ(modal->parentWidget(), &window);
                                          EXPECT_EQ(modal->windowTitle(), "About Orvane");
                                          EXPECT_EQ(modal->styleSheet(), app::COMMON_STYLE);
                                          EXPECT_NE(modal, first.data());
                                          first = modal;
                                      });
        EXPECT_TRUE(shown);
        // The dialog is not kept once it is closed.
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());
    }
}

TEST_F(Dialogs, HelpShowsTheUsageTextInAnInformationBox) {
    const bool shown = with_modal([&] { window.help_button->click(); },
                                  [&](QWidget* modal) {
                                      auto* box = qobject_cast<QMessageBox*>(modal);
                                      // A failed ASSERT leaves only this lambda; with_modal still
                                      // rejects the box, so the test does not hang.
                                      ASSERT_NE(box, nullptr);
                                      EXPECT_EQ(box->parentWidget(), &window);
                                      EXPECT_EQ(box->windowTitle(), "Help");
                                      EXPECT_EQ(box->icon(), QMessageBox::Information);
                                      EXPECT_EQ(box->text(), workspace::help_text());
                                      EXPECT_TRUE(Qt::mightBeRichText(box->text()));
                                      // No sheet of its own: it follows its parent's.
                                      EXPECT_TRUE(box->styleSheet().isEmpty());
                                  });
    EXPECT_TRUE(shown);
}

TEST(Help, TextIsTheTenPiecesWithTheirSigns) {
    const char* const pieces[] = {
        "<h3>How to use</h3>",
        "<p><b>Equation input:</b> Enter an expression in x (e.g. x**2 - 5*x + 6). The app "
        "solves f(x) = 0.</p>",
        "<p><b>Solve it!</b> \u2014 Solves the equation and plots the graph with roots "
        "marked.</p>",
        "<p><b>Step-by-Step</b> \u2014 Shows algebraic steps (linear, quadratic, factoring).</p>",
        "<p><b>Eval</b> \u2014 Evaluates the current line as a numeric expression (e.g. "
        "2+3*4).</p>",
        "<p><b>Calculator keys</b> \u2014 Insert digits, + \u2212 \u00d7 \u00f7, sin, cos, tan, "
        "pi, exp, sqrt, x, x^y.</p>",
        "<p><b>Circle Solver</b> \u2014 Plot a circle from (x\u2212h)\u00b2 + (y\u2212k)\u00b2 "
        "= r\u00b2.</p>",
        "<p><b>3D Plot</b> \u2014 Plot z = f(x, y) as a surface or contour.</p>",
        "<p><b>Settings</b> \u2014 Switch between Light and Dark theme.</p>",
        "<p><b>Clear</b> \u2014 Clears the result area.</p>",
    };
    QString expected;
    for (const char* piece : pieces) {
        expected += QString::fromUtf8(piece);
    }
    const QString text = workspace::help_text();
    EXPECT_EQ(text, expected);
    // The signs are the typographic ones, not their ASCII look-alikes.
    EXPECT_EQ(text.count(QChar(0x2014)), 8);
    // One of the three minus signs is in the calculator keys and two are in the circle equation;
    // the eight dashes above follow the bold names of the entries other than Equation input.
    EXPECT_EQ(text.count(QChar(0x2212)), 3);
    EXPECT_EQ(text.count(QChar(0x00D7)), 1);
    EXPECT_EQ(text.count(QChar(0x00F7)), 1);
    EXPECT_EQ(text.count(QChar(0x00B2)), 3);
    // Only this phrase is tested, as the sample x**2 - 5*x contains a plain hyphen between spaces
    // on purpose.
    EXPECT_FALSE(text.contains(" - Solves"));
}

}  // namespace

#include "test_about_help.moc"
