/*
 * Checks the website address, the base directory and the icon lookup of the application. The
 * lookup tests build small folder trees in a temporary directory and pass its bin folder to
 * app::icon_path, so the place of the test program does not matter to them. The last two tests
 * load real images instead, one through app::get_app_icon and one straight from the source tree.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "app/identity.h"

namespace {

// Writes a small file at `path`, creating its folders.
void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
}

TEST(Identity, WebsiteIsAnAbsoluteHttpsAddress) {
    const QUrl url(QString::fromUtf8(app::WEBSITE_URL));
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(app::WEBSITE_URL).startsWith("https://"));
}

TEST(Identity, BaseDirectoryIsTheExecutablesCanonicalFolder) {
    // This link resolves to the running program, which yields the expected folder independently of
    // app::base_directory.
    const QString expected = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(app::base_directory(), QFileInfo(expected).absolutePath());
    EXPECT_TRUE(QFileInfo(app::base_directory()).isAbsolute());
}

class IconLookup : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tree.isValid()); }
    QString at(const QString& relative) const { return QDir(tree.path()).filePath(relative); }
    QTemporaryDir tree;
};

TEST_F(IconLookup, FindsTheIconBesideTheExecutable) {
    touch(at("bin/icon.png"));
    EXPECT_EQ(app::icon_path(at("bin")), QDir::cleanPath(at("bin/icon.png")));
}

TEST_F(IconLookup, FindsTheInstalledCopyInTheSharedDataFolder) {
    ASSERT_TRUE(QDir().mkpath(at("bin")));
    // The share folder lies beside bin, so the lookup has to go up one level from the folder it is
    // given.
    touch(at("share/orvane/icon.png"));
    EXPECT_EQ(app::icon_path(at("bin")), QDir::cleanPath(at("share/orvane/icon.png")));
}

TEST_F(IconLookup, PrefersTheCopyBesideTheExecutable) {
    touch(at("bin/icon.png"));
    touch(at("share/orvane/icon.png"));
    EXPECT_EQ(app::icon_path(at("bin")), QDir::cleanPath(at("bin/icon.png")));
}

TEST_F(IconLookup, MissingIconGivesNoPath) {
    // Each decoy is wrong in one part only: the first has another file name, the second another
    // folder under share.
    ASSERT_TRUE(QDir().mkpath(at("bin")));
    touch(at("bin/other.png"));
    touch(at("share/other/icon.png"));
    EXPECT_TRUE(app::icon_path(at("bin")).isEmpty());
}

// A folder stands at the very path where the file is looked for, so a lookup that tests only for
// existence fails here.
TEST_F(IconLookup, AFolderNamedLikeTheIconIsNoIcon) {
    ASSERT_TRUE(QDir().mkpath(at("bin/icon.png")));
    EXPECT_TRUE(app::icon_path(at("bin")).isEmpty());
}

TEST(AppIcon, LoadsTheIconBesideTheProgram) {
    // The build copies icon.png beside this test program, as it does for the application.
    const QIcon icon = app::get_app_icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(256, 256).size(), QSize(256, 256));
}

TEST(AppIcon, ShippedIconIsA256PixelImage) {
    const QIcon icon(QStringLiteral(ORVANE_SOURCE_DIR "/resources/icon.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(256, 256).size(), QSize(256, 256));
    // A larger image would also be scaled down to a 256 pixel pixmap, so the size of the file's
    // own image is checked as well.
    EXPECT_EQ(QImage(QStringLiteral(ORVANE_SOURCE_DIR "/resources/icon.png")).size(),
              QSize(256, 256));
}

}  // namespace
