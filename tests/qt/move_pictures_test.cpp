#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "media/sound_table.h"

namespace velbrano {
namespace {

// Every move picture the game ships decodes as a JPEG, found where the game looks for it.
TEST(ShippedData, EveryMovePictureDecodesAsJpeg)
{
    for (const auto name : MovePictureFiles) {
        const QString path = QString::fromStdString(PicturePath(VELBRANO_SOURCE_DIR "/data", name));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "jpeg") << path.toStdString() << ": " << reader.errorString().toStdString();
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    }
}

} // namespace
} // namespace velbrano
