#include "qt/design_fonts.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace velbrano {

QString DesignFontsFolder()
{
#ifdef _WIN32
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
#else
    return QStringLiteral(VELBRANO_LIBERATION_FONTS);
#endif
}

QStringList RegisterDesignFonts(const QString& folder)
{
    // Qt keeps one file for each family, foundry and style, the one registered last. The
    // system's fonts are read first: on a database not yet read, Qt 6.4 reads these files
    // again among the system's in fontconfig's order, and an older file may come after them.
    QFontDatabase::families();
    QStringList failed;
    const QDir fonts(folder);
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSerif-Regular.ttf",
                             "LiberationSerif-Bold.ttf"}) {
        const QString path = fonts.filePath(QLatin1String(name));
        if (QFontDatabase::addApplicationFont(path) < 0)
            failed << QDir::toNativeSeparators(path);
    }
    return failed;
}

void LoadDesignFonts()
{
    for (const QString& path : RegisterDesignFonts(DesignFontsFolder()))
        std::fprintf(stderr, "velbrano: attenzione: %s: il carattere non si carica\n", path.toUtf8().constData());
}

} // namespace velbrano
