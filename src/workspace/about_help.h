#pragma once
// The About dialog and the Help text.
#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace workspace {

// The About label's rich text: name, version, purpose, maker and a link to the maker's site,
// the link text being the address without its "https://" prefix.
QString about_text();

// The usage text of the Help box, as rich text.
QString help_text();

// A new About dialog, dark whatever theme is in force, parented to `parent`.
std::unique_ptr<QDialog> make_about_dialog(QWidget* parent);

}  // namespace workspace
