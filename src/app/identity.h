#pragma once
// The program's identity and its icon lookup.
#include <QIcon>
#include <QString>

namespace app {

inline constexpr char APP_NAME[] = "Orvane : Equation Solver";
inline constexpr char APP_VERSION[] = "2.1.0";
inline constexpr char AUTHOR[] = "Talmirov";
inline constexpr char WEBSITE_URL[] = "https://talmirov.dev";
inline constexpr char ICON_NAME[] = "icon.png";

// The directory that holds the running executable, absolute, with symbolic links resolved.
QString base_directory();

// Where the icon lives for a program whose executable sits in base_dir: base_dir/icon.png, or
// base_dir/../share/orvane/icon.png for an installed copy. Empty when neither file exists.
QString icon_path(const QString& base_dir);

// The application icon from the base directory; a null icon when the file is missing.
QIcon get_app_icon();

}  // namespace app
