#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace eng::test {

/// An RGBA pixel read back from a frame.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

/// The pixel at column `x`, row `y` (from the top) of an RGBA32 surface.
inline Rgba PixelAt(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline bool Near(Rgba got, Rgba want, int tolerance = 3) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

inline std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

/// A 4 x 1 PNG at `file`, left half red and right half blue: which texel lands where shows how a
/// picture was flipped, cut or stretched.
inline void WriteHalvesPngTo(const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int i = 0; i < 4; ++i)
    px[i] = i < 2 ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, 0, 0, 255, 255);
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

/// Scene names as test names: "3.KitchenLiving" runs as "KitchenLiving".
inline std::string RoomTestName(const ::testing::TestParamInfo<std::string>& info) {
  const size_t dot = info.param.find('.');
  return dot == std::string::npos ? info.param : info.param.substr(dot + 1);
}

/// A fresh folder for this test's files, removed when it goes.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : leaf)
      if (c == '/') c = '_';
    path_ =
        std::filesystem::temp_directory_path() / ("playhouse-platform-" + std::to_string(::getpid())) / leaf;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace eng::test
