#pragma once
// Watching the modal message boxes a window raises, without blocking the test.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace modal {

// What a modal message box showed while `action` ran; the box is closed as soon as it is up,
// so the test never blocks.
struct SeenBox {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

inline SeenBox run_and_close_modal(const std::function<void()>& action) {
    SeenBox seen;
    int tries = 0;
    std::function<void()> poll = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.parent = box->parentWidget();
            box->close();
        } else if (++tries < 500) {
            QTimer::singleShot(10, poll);
        }
    };
    QTimer::singleShot(0, poll);
    action();
    return seen;
}

}  // namespace modal
