/*
 * Tests the WAV reader on files assembled byte by byte in memory. A WavLayout describes one file,
 * MakeWav turns it into bytes, and a test changes single fields to get a variant or a specific
 * defect. Parsing is tested directly on those bytes, while the fixture at the end writes them to a
 * temporary folder to test loading by path. Failures are judged by the text of the error as well
 * as by the missing clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng::test {
namespace {

// WAV numbers are little-endian, so the low byte goes first: 16384 (0x4000) becomes 00 40.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
// Takes exactly four bytes and leaves out the terminator, so shorter tags need padding spaces, as
// in "fmt ".
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

/// What a test WAV file declares; the defaults make a valid 16-bit mono file.
struct WavLayout {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  // Added to the correct block align; any value but 0 makes the header contradict itself.
  int blockAlignDelta = 0;
  std::vector<uint8_t> data;     // raw sample bytes
  bool extraChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt "
  bool dataBeforeFormat = false;
  bool omitData = false;
  uint32_t declaredDataSize = 0;  // 0: the real size
};

// Builds the chunks into body first, since the RIFF header needs their total size. With the
// defaults and four samples the file has 52 bytes: 12 of RIFF header, 24 of fmt chunk and 16 of
// data chunk.
std::vector<uint8_t> MakeWav(const WavLayout& s) {
  std::vector<uint8_t> fmt, data, out;
  Put16(fmt, s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Bytes per second, then bytes per frame: the default layout gives 22050 * 1 * 2 = 44100 and 2.
  Put32(fmt, s.rate * s.channels * (s.bits / 8));
  Put16(fmt, static_cast<uint16_t>(s.channels * (s.bits / 8) + s.blockAlignDelta));
  Put16(fmt, s.bits);
  // The size is passed apart from the body so that a header can declare more than the file holds.
  auto chunk = [](std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body, uint32_t size) {
    PutTag(b, tag);
    Put32(b, size);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not part of the declared size, so the
    // 3-byte LIST body takes up 4 bytes and a reader that ignores the padding would miss the next
    // tag.
    if (body.size() & 1) b.push_back(0);
  };
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  if (s.extraChunkFirst) chunk(body, "LIST", {'a', 'b', 'c'}, 3);
  const uint32_t dataSize = s.declaredDataSize ? s.declaredDataSize : static_cast<uint32_t>(s.data.size());
  if (s.dataBeforeFormat) chunk(body, "data", s.data, dataSize);
  chunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
  if (!s.dataBeforeFormat && !s.omitData) chunk(body, "data", s.data, dataSize);
  PutTag(out, "RIFF");
  // Counts everything after this field, including the "WAVE" tag.
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> Samples16(std::initializer_list<int16_t> v) {
  std::vector<uint8_t> b;
  // The cast keeps the bit pattern, so -32768 is stored as 0x8000.
  for (int16_t x : v) Put16(b, static_cast<uint16_t>(x));
  return b;
}

TEST(WavReader, ReadsSixteenBitMonoAfterOtherChunks) {
  WavLayout s;
  s.data = Samples16({0, 16384, -32768, 32767});
  s.extraChunkFirst = true;
  std::string error;
  auto clip = AudioClip::ParseWav(MakeWav(s), "pop", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "pop");
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->channels, 1);
  ASSERT_EQ(clip->frames(), 4u);
  EXPECT_FLOAT_EQ(clip->samples[0], 0.0f);
  EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);
  // Samples are divided by 32768, so the largest value gives 0.99997 and not quite 1; the lowest
  // gives exactly -1.
  EXPECT_NEAR(clip->samples[3], 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050.0f);
}

TEST(WavReader, ReadsEightBitStereoAndDropsAPartialLastFrame) {
  WavLayout s;
  s.channels = 2;
  s.bits = 8;
  s.rate = 8000;
  // Eight-bit samples are unsigned with silence at 128: (192 - 128) / 128 = 0.5, and 0 becomes -1.
  // The lone 7 has no right-hand partner and is dropped.
  s.data = {128, 192, 0, 255, 7};  // two frames and half of a third
  auto clip = AudioClip::ParseWav(MakeWav(s), "duo");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 2);
  ASSERT_EQ(clip->frames(), 2u);
  EXPECT_FLOAT_EQ(clip->samples[0], 0.0f);  // left
  EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);  // right
  EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);
  EXPECT_FLOAT_EQ(clip->samples[3], 127.0f / 128.0f);
}

TEST(WavReader, RefusesBrokenInputWithAClearError) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Text the error must contain, so a file refused for the wrong reason still fails the test.
    const char* mentions;
  };
  WavLayout good;
  good.data = Samples16({1, 2, 3, 4});
  const std::vector<uint8_t> valid = MakeWav(good);
  // Starts from a fresh copy of the good layout each time, so a case carries one defect and none
  // leaks into the next.
  auto with = [&](auto change) {
    WavLayout s = good;
    change(s);
    return MakeWav(s);
  };
  std::vector<uint8_t> notRiff = valid;
  notRiff[3] = 'X';
  // The cuts follow the layout of the valid file. 10 bytes end inside the "WAVE" tag, 16 leave
  // only the tag of the fmt chunk, 24 leave 4 of its 16 body bytes, and dropping the last 3 leaves
  // 5 of the 8 data bytes.
  const Case cases[] = {
      {"empty file", {}, "empty"},
      {"cut inside the RIFF header", std::vector<uint8_t>(valid.begin(), valid.begin() + 10),
       "not a RIFF WAVE"},
      {"cut inside the fmt header", std::vector<uint8_t>(valid.begin(), valid.begin() + 16), "no 'fmt '"},
      {"cut inside the fmt chunk", std::vector<uint8_t>(valid.begin(), valid.begin() + 24), "truncated"},
      {"truncated data", std::vector<uint8_t>(valid.begin(), valid.end() - 3), "truncated"},
      {"not RIFF", notRiff, "not a RIFF WAVE"},
      {"garbage", std::vector<uint8_t>(64, 0xAB), "not a RIFF WAVE"},
      {"float format", with([](WavLayout& s) { s.format = 3; }), "not plain PCM"},
      {"24 bit", with([](WavLayout& s) { s.bits = 24; }), "bits per sample"},
      {"three channels", with([](WavLayout& s) { s.channels = 3; }), "channels"},
      {"no channels", with([](WavLayout& s) { s.channels = 0; }), "channels"},
      {"zero rate", with([](WavLayout& s) { s.rate = 0; }), "sample rate"},
      {"huge rate", with([](WavLayout& s) { s.rate = 10'000'000; }), "sample rate"},
      {"bad block align", with([](WavLayout& s) { s.blockAlignDelta = 3; }), "block align"},
      {"huge declared size", with([](WavLayout& s) { s.declaredDataSize = 0xFFFFFFF0u; }),
       "declares 4294967280 bytes"},
      {"data before fmt", with([](WavLayout& s) { s.dataBeforeFormat = true; }), "before any 'fmt '"},
      {"no data chunk", with([](WavLayout& s) { s.omitData = true; }), "no 'data'"},
      {"no samples", with([](WavLayout& s) { s.data.clear(); }), "no samples"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::ParseWav(c.bytes, "broken", &error)) << c.what;
    // Whatever the defect, the message must also name the sound, so that a bad asset can be found
    // from the log.
    EXPECT_NE(error.find("cannot read sound 'broken'"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
}

class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture do not share files.
    dir = std::filesystem::temp_directory_path() /
          ("playhouse-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& leaf, const std::vector<uint8_t>& bytes) {
    std::string path = (dir / leaf).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(WavFileTest, LoadsAFileNamedAfterItsStem) {
  WavLayout s;
  s.data = Samples16({100, -100});
  std::string error;
  auto clip = AudioClip::LoadWav(Write("cup_clink.wav", MakeWav(s)), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "cup_clink");
  EXPECT_EQ(clip->frames(), 2u);
}

TEST_F(WavFileTest, NamesThePathOfMissingEmptyOrOversizedFiles) {
  std::string error;
  const std::string missing = (dir / "none.wav").string();
  EXPECT_FALSE(AudioClip::LoadWav(missing, &error));
  // Compared in full, unlike the parser cases: for files the message must carry the whole path.
  EXPECT_EQ(error, "cannot read sound '" + missing + "': no such file");

  const std::string empty = Write("empty.wav", {});
  EXPECT_FALSE(AudioClip::LoadWav(empty, &error));
  EXPECT_EQ(error, "cannot read sound '" + empty + "': the file is empty");

  // A sparse file just over the limit: refused from its size, never read.
  const std::string big = Write("big.wav", {'R', 'I', 'F', 'F'});
  // One byte over is the smallest size that must be refused. Growing the file this way needs no
  // buffer of that size in the test.
  std::filesystem::resize_file(big, AudioClip::kMaxWavBytes + 1);
  EXPECT_FALSE(AudioClip::LoadWav(big, &error));
  EXPECT_NE(error.find("more than the limit"), std::string::npos) << error;

  EXPECT_FALSE(AudioClip::LoadWav(dir.string(), &error));  // a folder is not a sound
  EXPECT_NE(error.find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
