// Where the dialogs open: pictures beside the executable or where they are
// installed, lists and routines beside the executable or in the documents folder.
#include <QDir>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "BuildInfo.h"
#include "desktop/Platform.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Sets environment variables for its lifetime and puts the old values back.
class Environment {
public:
    explicit Environment(const std::vector<std::pair<const char*, QString>>& values) {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value.toLocal8Bit());
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() {
        for (const Saved& s : saved_) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

QString MakeFolder(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return QDir::cleanPath(path);
}

// A desktop whose data and documents folders lie inside `root`.
Environment DesktopIn(const QTemporaryDir& root) {
    return Environment({{"HOME", root.filePath("home")},
                        {"XDG_CONFIG_HOME", root.filePath("home/.config")},
                        {"XDG_DATA_HOME", root.filePath("home/.local/share")},
                        {"XDG_DATA_DIRS", root.filePath("data")}});
}

// A recording desktop whose data and documents folders lie in a fresh temporary folder.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    RecordingPlatform platform;
    QTemporaryDir root;
    const Environment desktop = DesktopIn(root);
};

}  // namespace

using PictureFolders = FolderTest;
using DocumentFolder = FolderTest;

TEST_F(PictureFolders, AreBesideTheExecutableOtherwiseInstalledBesideItsPrefix) {
    const QString bin = MakeFolder(root.filePath("bin"));
    platform.Folder = bin + "/";
    const QString installed = bin + "/" + dcd::DataFolderFromExecutable;

    // Only installed pictures: the installed folders.
    MakeFolder(installed + "/backgrounds");
    MakeFolder(installed + "/balls");
    EXPECT_EQ(dcd::PictureFolder("backgrounds"), QDir::cleanPath(installed + "/backgrounds"));
    EXPECT_EQ(dcd::PictureFolder("balls"), QDir::cleanPath(installed + "/balls"));

    // A build folder's pictures beside the executable come first, each kind on its own.
    MakeFolder(bin + "/backgrounds");
    EXPECT_EQ(dcd::PictureFolder("backgrounds"), bin + "/backgrounds");
    EXPECT_EQ(dcd::PictureFolder("balls"), QDir::cleanPath(installed + "/balls"));
}

TEST_F(PictureFolders, AreFoundInTheDesktopsDataFoldersWhenNotBesideTheExecutable) {
    platform.Folder = MakeFolder(root.filePath("elsewhere/bin")) + "/";

    const QString shared = MakeFolder(root.filePath("data/denicomdelo/balls"));
    EXPECT_EQ(dcd::PictureFolder("balls"), shared);
    // The user's own data folder comes before the system's.
    const QString own = MakeFolder(root.filePath("home/.local/share/denicomdelo/balls"));
    EXPECT_EQ(dcd::PictureFolder("balls"), own);
    // Found nowhere: beside the executable, where a build keeps them.
    EXPECT_EQ(dcd::PictureFolder("backgrounds"), platform.Folder + "backgrounds");
}

TEST_F(DocumentFolder, IsTheExecutablesFolderWhenWritableOtherwiseTheDocumentsFolder) {
    platform.Folder = MakeFolder(root.filePath("build")) + "/";
    EXPECT_EQ(dcd::DocumentFolder(), platform.Folder);

    // A folder the user cannot write to (here one that is gone).
    platform.Folder = root.filePath("gone/bin/");
    const QString home = MakeFolder(root.filePath("home"));
    EXPECT_EQ(dcd::DocumentFolder(), home);
    const QString documents = MakeFolder(root.filePath("home/Documents"));
    EXPECT_EQ(dcd::DocumentFolder(), documents);

    // An installed program's folder, though writable (as /usr/bin is for root).
    const QString bin = MakeFolder(root.filePath("usr/bin"));
    platform.Folder = bin + "/";
    EXPECT_EQ(dcd::DocumentFolder(), platform.Folder);
    MakeFolder(bin + "/" + dcd::DataFolderFromExecutable);
    EXPECT_EQ(dcd::DocumentFolder(), documents);
}

using TheFileDialogs = WindowTest;

TEST_F(TheFileDialogs, OpenInAWritableFolderAndPicturesWhereTheyAre) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const Environment desktop = DesktopIn(root);
    const QString documents = MakeFolder(root.filePath("home/Documents"));
    const QString installed = MakeFolder(root.filePath("data/denicomdelo/backgrounds"));
    // Installed in a folder the user cannot write to (here one that is gone).
    platform.Folder = root.filePath("usr/bin/");

    generatorUi().compileButton->click();
    generatorUi().saveListAsAction->trigger();
    generatorUi().saveRoutineAsAction->setEnabled(true);  // as when the routine has entries
    generatorUi().saveRoutineAsAction->trigger();
    generatorUi().openRoutineAction->trigger();
    mainUi().loadBackgroundAction->trigger();
    EXPECT_EQ(platform.DialogFolders.join('|').toStdString(),
              QStringList({documents, documents, documents, installed}).join('|').toStdString());
}
