/*
 * Checks the gates that network data passes before it is used. Image bytes have their size read
 * from the header, are held to the caps, then go to an installed decoder whose result is compared
 * with that header; addresses that are not http or https are refused. The images are byte lists
 * built by hand, so a stub can stand in for a real decoder. That decoder is shared state, so the
 * test that installs one also removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/net/Image.h"

namespace eng::net {
namespace {

// Lays out 45 bytes: 8 of signature, the IHDR length and type, width and height big-endian at
// offsets 16 and 20, 9 zeros for the rest of IHDR and its checksum, then an empty IEND chunk. The
// checksums stay zero, so the tests rely on them not being verified.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  for (int i = 0; i < 9; ++i) b.push_back(0);
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});  // the end chunk
  return b;
}

TEST(NetImage, HeadersAreReadWithoutDecodingAndNonsenseIsRefused) {
  std::string error;
  auto png = PeekImageSize(PngHeader(128, 64), error);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 128);
  EXPECT_EQ(png->height, 64);
  // A JPEG frame header stores height before width: 0, 32 and then 0, 48 must read as 48x32. The
  // segment ahead of it is skipped by its length of 4.
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4,  0, 0, 0xFF, 0xC0, 0,
                               11,   8,    0,    32,   0, 48, 3, 0, 0,    0};
  auto j = PeekImageSize(jpeg, error);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 48);
  EXPECT_EQ(j->height, 32);
  struct Bad {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> truncated = PngHeader(1, 1);
  // 20 bytes keep the signature and the width but cut off the height.
  truncated.resize(20);
  for (const Bad& b :
       {Bad{{}, "not a PNG or JPEG image"}, Bad{{'<', 'h', 't', 'm', 'l', '>'}, "not a PNG or JPEG image"},
        Bad{truncated, "PNG header is truncated"}, Bad{PngHeader(0, 5), "PNG header has an impossible size"},
        Bad{{0xFF, 0xD8, 0xFF, 0xD9}, "JPEG frame header not found"}}) {
    error.clear();
    EXPECT_FALSE(PeekImageSize(b.bytes, error));
    EXPECT_EQ(error, b.error);
  }
}

TEST(NetImage, TheCapsHoldBeforeTheDecoderRunsAndItsAnswerMustMatchTheHeader) {
  int decoded = 0;
  SetImageDecoder([&](std::span<const uint8_t>, Image& out, std::string&) {
    ++decoded;
    out.width = 128;
    out.height = 64;
    out.rgba.assign(128 * 64 * 4, 255);
    return true;
  });
  ImageLimits limits;
  std::string error;
  EXPECT_FALSE(DecodeImageChecked(PngHeader(20000, 20000), limits, error));
  EXPECT_EQ(error, "image claims 20000x20000 pixels, over the cap of 1024 per side");
  std::vector<uint8_t> runaway = PngHeader(128, 64);
  runaway.resize(33);  // a chunk that claims 10 MB where a few bytes follow
  runaway.insert(runaway.end(), {0x00, 0xA0, 0x00, 0x00, 'b', 'K', 'G', 'D', 1, 2, 3, 4});
  EXPECT_FALSE(DecodeImageChecked(runaway, limits, error));
  EXPECT_EQ(error, "PNG chunk runs past the end of the data");
  std::vector<uint8_t> big = PngHeader(128, 64);
  big.resize(limits.maxBytes + 1);
  EXPECT_FALSE(DecodeImageChecked(big, limits, error));
  // Three refusals so far, and none of them reached the decoder.
  EXPECT_EQ(decoded, 0);
  auto image = DecodeImageChecked(PngHeader(128, 64), limits, error);
  ASSERT_TRUE(image);
  EXPECT_EQ(decoded, 1);
  EXPECT_FALSE(DecodeImageChecked(PngHeader(64, 64), limits, error));  // the pixels disagree with the header
  EXPECT_EQ(error, "decoded image does not match its header");
  // The stub captures the local counter by reference, so it must not stay installed after the test
  // returns.
  SetImageDecoder({});
  EXPECT_FALSE(DecodeImageChecked(PngHeader(128, 64), limits, error));
  EXPECT_EQ(error, "no image decoder installed");
}

TEST(NetHttp, OnlyHttpAndHttpsAddressesAreRequested) {
  for (const char* ok : {"http://127.0.0.1:8765/list.json", "https://promo.example/list", "HTTP://HOST/x"})
    EXPECT_TRUE(Http::IsHttpUrl(ok)) << ok;
  for (const char* bad : {"", "file:///etc/passwd", "ftp://host/x", "http://", "http:// host/",
                          "javascript:x", "http://host/a b", "gopher://host"})
    EXPECT_FALSE(Http::IsHttpUrl(bad)) << bad;
  // The refusal is complete when Get returns, so no waiting is needed.
  auto refused = Http::Get("file:///etc/passwd");
  ASSERT_TRUE(refused->done());
  EXPECT_TRUE(refused->response().networkError);
  EXPECT_EQ(refused->response().error, "not an http or https address");
  EXPECT_EQ(UrlEncode("org.play_house-1~"), "org.play_house-1~");
  EXPECT_EQ(UrlEncode("a&b=c d/"), "a%26b%3Dc%20d%2F");
}

}  // namespace
}  // namespace eng::net
