#include "qt/find_data_folder.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>

#include "storage/data_folder.h"

namespace velbrano {

std::string FindDataFolder()
{
    DiskFileLookup lookup;
#ifdef _WIN32
    // After the seven folders of a Windows installation, the program's own and then the
    // player's own, %APPDATA%\, read wide so that any user name works.
    const QString programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return PrepareWindowsDataFolder(
        WindowsFolders(programFolder.toStdString(), qEnvironmentVariable("APPDATA").toStdString()), lookup);
#else
    return PrepareDataFolder(LinuxCandidates(QCoreApplication::applicationDirPath().toStdString(),
                                             std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                             lookup);
#endif
}

} // namespace velbrano
