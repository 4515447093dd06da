// The decoder downloaded icons go through: PNG and JPEG by their signatures, nothing else, and
// never a crash or a leak on hostile bytes (the sanitizer build checks the leaks).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/net/Image.h"
#include "platform/sdl/ImageDecoderSdl.h"

namespace eng::test {
namespace {

/// A 6 x 4 picture, red left half and blue right half, written to memory as PNG or JPEG.
std::vector<uint8_t> Encoded(bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      px[y * (s->pitch / 4) + x] =
          x < 3 ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, 0, 0, 255, 255);
  std::vector<uint8_t> out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  const int failed = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
  out.resize(failed == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ImageDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override { sdl::InstallImageDecoder(); }
  std::shared_ptr<const net::Image> Decode(const std::vector<uint8_t>& bytes) {
    error.clear();
    return net::DecodeImageChecked(bytes, net::ImageLimits{}, error);
  }
  std::string error;
};

TEST_F(ImageDecoderTest, PngAndJpegDecodeToTheirPixels) {
  for (bool jpeg : {false, true}) {
    const std::vector<uint8_t> file = Encoded(jpeg);
    ASSERT_FALSE(file.empty()) << (jpeg ? "jpeg" : "png") << " could not be written";
    auto image = Decode(file);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    const uint8_t* left = &image->rgba[(1 * 6 + 0) * 4];
    const uint8_t* right = &image->rgba[(1 * 6 + 5) * 4];
    EXPECT_GT(left[0], 200) << "red on the left";
    EXPECT_GT(right[2], 200) << "blue on the right";
  }
}

TEST_F(ImageDecoderTest, AnythingButPngOrJpegIsRefusedWithAClearError) {
  const std::string svg =
      "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
      "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
  std::vector<uint8_t> bmp(64, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  const std::vector<std::vector<uint8_t>> refused{Bytes(svg), bmp, Bytes("GIF89a\x08\x00\x08\x00"),
                                                  Bytes("")};
  for (const auto& bytes : refused) {
    EXPECT_EQ(Decode(bytes), nullptr);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Decode(Bytes(svg)), nullptr);
  EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
}

TEST_F(ImageDecoderTest, JpegMarkerSoupFoundByTheFuzzerIsRefusedWithoutALeak) {
  // Bytes that start like a JPEG and go on as noise: left to guess the format, SDL_image tried
  // its SVG reader on them, which leaked.
  std::ifstream in(
      std::string(PLAYHOUSE_TEST_FIXTURES) + "/../../fuzz/corpora/image/jpeg_marker_soup_svg_leak",
      std::ios::binary);
  ASSERT_TRUE(in) << "the fuzz corpus file is missing";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 3u);
  EXPECT_EQ(Decode(bytes), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace eng::test
