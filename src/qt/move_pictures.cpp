/*
 * Checks every move picture under lblDir by decoding it with QImageReader and turns each one that
 * fails into a line naming the file, through ShownPath, and the reader's error in Italian.
 * MovePictureWarnings only collects these lines, and WarnAboutMovePictures prints them to standard
 * error with the program's prefix.
 */
#include "qt/move_pictures.h"

#include <cstdio>
#include <string_view>

#include <QImageReader>
#include <QString>

#include "media/move_pictures.h"
#include "storage/data_paths.h"

namespace velbrano {

namespace {

// Turns the reader's error into a phrase in the game's language. UnknownError, and any value not
// listed here, falls through to the generic phrase.
const char* PictureProblem(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError: return "file inesistente";
    case QImageReader::DeviceError: return "errore di lettura del file";
    case QImageReader::UnsupportedFormatError: return "non è un'immagine in un formato conosciuto";
    case QImageReader::InvalidDataError: return "dati dell'immagine non validi";
    case QImageReader::UnknownError: break;
    }
    return "errore sconosciuto";
}

} // namespace

std::vector<std::string> MovePictureWarnings(const std::string& lblDir)
{
    std::vector<std::string> warnings;
    for (const std::string_view name : MovePictureFiles) {
        const QString path = QString::fromStdString(PicturePath(lblDir, name));
        QImageReader reader(path);
        // A full decode, not just a format check, so a file whose header reads but whose data does
        // not is reported too.
        if (reader.read().isNull())
            warnings.push_back(ShownPath(path.toStdString()) + ": l'immagine non si legge: " +
                               PictureProblem(reader.error()));
    }
    return warnings;
}

void WarnAboutMovePictures(const std::string& lblDir)
{
    for (const std::string& warning : MovePictureWarnings(lblDir))
        std::fprintf(stderr, "velbrano: attenzione: %s\n", warning.c_str());
}

} // namespace velbrano
