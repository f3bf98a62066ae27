#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "media/move_pictures.h"
#include "media/sound_table.h"
#include "media/wav_check.h"

namespace velbrano {
namespace {

const std::string kBase = VELBRANO_SOURCE_DIR "/data";

// Every sound the game ships is a WAV its players accept, found where the game looks for it.
TEST(ShippedData, EverySoundOfTheTableIsAPlayableWav)
{
    for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i) {
        const std::string path = SoundPath(kBase, i);
        const auto problem = WavProblem(path);
        EXPECT_EQ(problem, std::nullopt) << path << ": " << problem.value_or("");
    }
}

// Every move picture the game ships decodes as a JPEG, found where the game looks for it.
TEST(ShippedData, EveryMovePictureDecodesAsJpeg)
{
    for (const auto name : MovePictureFiles) {
        const QString path = QString::fromStdString(PicturePath(kBase, name));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "jpeg") << path.toStdString() << ": " << reader.errorString().toStdString();
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    }
}

} // namespace
} // namespace velbrano
