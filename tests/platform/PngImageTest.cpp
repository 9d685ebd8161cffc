#include "platform/PngImage.h"

#include <SDL.h>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <string>
#include <unistd.h>

namespace {

using platform::RgbaImage;
namespace PngImage = platform::PngImage;

// A picture whose every byte differs from its neighbours': the row filter and the deflate must
// give back exactly what went in, alpha included.
RgbaImage Pattern(int width, int height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(size_t(width) * height * 4)};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = std::uint8_t((i * 37 + i / 7) & 0xff);
    return image;
}

std::string WriteTemp(const std::string& bytes) {
    const std::string file = ::testing::TempDir() + "png-" + std::to_string(getpid()) + ".png";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
}

TEST(PngImageTest, EncodedPicturesReadBackExactly) {
    ASSERT_EQ(SDL_Init(0), 0);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1, 1}, Case{3, 5}, Case{257, 2}, Case{640, 360}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const RgbaImage image = Pattern(c.width, c.height);
        std::string png, error;
        ASSERT_TRUE(PngImage::Encode(image, png, error)) << error;
        const std::string file = WriteTemp(png);
        RgbaImage back;
        ASSERT_TRUE(PngImage::Load(file, png.size(), back, error)) << error;
        std::remove(file.c_str());
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_TRUE(back.pixels == image.pixels);
    }
}

TEST(PngImageTest, APictureWithoutPixelsIsRefused) {
    std::string png, error;
    EXPECT_FALSE(PngImage::Encode(RgbaImage{}, png, error));
    EXPECT_THAT(error, testing::HasSubstr("empty"));
    RgbaImage short_{4, 4, std::vector<std::uint8_t>(10)};
    EXPECT_FALSE(PngImage::Encode(short_, png, error));
    EXPECT_THAT(error, testing::HasSubstr("do not match"));
    EXPECT_TRUE(png.empty());
}

} // namespace
