/*
 * Pins down how the icon ad parser treats good, odd and broken server answers, using literal JSON
 * and no engine or network. Two levels of failure are kept apart: an answer that is not a list
 * makes the whole result invalid with an error, while a bad element only adds a line to `skipped`
 * and leaves its neighbours in place. The last test covers the reader for a single object, which
 * reports through an error string instead.
 */
#include <gtest/gtest.h>

#include "game/ads/IconAd.h"

namespace game::test {
namespace {

TEST(IconAdList, FlatObjectsAreReadInServerOrderWithTheFieldNamesAsKeys) {
  IconAdList list = ParseIconAdList(R"([
    {"id": 3, "bundle_id": "org.a", "image_url": "u", "active": true, "image_link": "http://h/3.png", "hit_link": "http://h/hit/3"},
    {"id": 1, "bundle_id": "org.b", "active": false, "extra": {"nested": {"deep": [1, 2]}}, "image_link": "http://h/}.png"},
    {"bundle_id": "org.c"}
  ])");
  // The unknown "extra" key, nested object and all, neither spoils its element nor leaves a line
  // in `skipped`.
  ASSERT_TRUE(list.valid);
  ASSERT_EQ(list.ads.size(), 3u);
  EXPECT_EQ(list.ads[0].id, 3);
  EXPECT_EQ(list.ads[0].bundle_id, "org.a");
  EXPECT_TRUE(list.ads[0].active);
  EXPECT_EQ(list.ads[0].hit_link, "http://h/hit/3");
  EXPECT_EQ(list.ads[1].image_link, "http://h/}.png");  // a "}" inside a string is text
  EXPECT_FALSE(list.ads[1].active);
  EXPECT_EQ(list.ads[2].id, 0);  // missing keys keep their defaults
  // `ready` is no key in this JSON; it starts out false after parsing.
  EXPECT_FALSE(list.ads[2].ready);
  EXPECT_TRUE(list.skipped.empty());
}

TEST(IconAdList, AnElementThatIsNotAnAdIsSkippedAndTheOthersKept) {
  IconAdList list =
      ParseIconAdList(R"([{"id": 1, "bundle_id": "a.b"}, 7, {"id": "two"}, {"id": 3, "active": "yes"},
                                        {"id": 4, "bundle_id": 5}, {"id": 99999999999}, {"id": 2.5},
                                        {"id": 6, "bundle_id": "org.six"}])");
  // Bad elements do not make the list invalid. Six of the eight fall out: a bare number, four with
  // a value of the wrong type or form, and an id too large for a 32-bit integer.
  ASSERT_TRUE(list.valid);
  ASSERT_EQ(list.ads.size(), 2u);
  EXPECT_EQ(list.ads[0].id, 1);
  EXPECT_EQ(list.ads[1].id, 6);
  ASSERT_EQ(list.skipped.size(), 6u);
  // Positions count from zero in the server's array, skipped elements included, so the bare 7 in
  // second place is element 1.
  EXPECT_EQ(list.skipped[0], "element 1 skipped: element is not an object");
  EXPECT_EQ(list.skipped[1], "element 2 skipped: \"id\" is not an integer");
  EXPECT_EQ(list.skipped[2], "element 3 skipped: \"active\" is not true or false");
}

TEST(IconAdList, AnAdWhosePackageIdIsNotOneIsDroppedWhenTheListIsRead) {
  // Its tap could open no store page (and would still ask its hit link): it is never shown.
  IconAdList list = ParseIconAdList(R"js([{"id": 1, "bundle_id": "org.good_one"},
    {"id": 2}, {"id": 3, "bundle_id": ""}, {"id": 4, "bundle_id": "javascript:alert(1)"},
    {"id": 5, "bundle_id": "org.x&id=evil"}, {"id": 6, "bundle_id": ".org.x"}, {"id": 7, "bundle_id": "org x"},
    {"id": 8, "bundle_id": "com.example.app2"}])js");
  ASSERT_TRUE(list.valid);
  ASSERT_EQ(list.ads.size(), 2u);
  EXPECT_EQ(list.ads[0].bundle_id, "org.good_one");
  EXPECT_EQ(list.ads[1].bundle_id, "com.example.app2");
  ASSERT_EQ(list.skipped.size(), 6u);
  // One message serves every case here: a missing key, an empty string, forbidden characters, a
  // leading dot and a space.
  for (const std::string& line : list.skipped)
    EXPECT_NE(line.find("\"bundle_id\" is not a package id"), std::string::npos) << line;
}

TEST(IconAdList, AnswersThatAreNotAListGiveNoAds) {
  struct Row {
    const char* body;
    bool valid;
    const char* error;
  };
  // An empty or blank body counts as a valid list without ads, whereas JSON of another type, even
  // null, is an error. Cut-off JSON gives no ads either, not the part read so far.
  for (Row r : {Row{"", true, ""}, Row{"  \n", true, ""}, Row{"[]", true, ""},
                Row{"[{\"id\": 1", false, "the answer is not JSON"},
                Row{"<html></html>", false, "the answer is not JSON"},
                Row{"{\"id\": 1}", false, "the answer is not a JSON array"},
                Row{"null", false, "the answer is not a JSON array"}}) {
    IconAdList list = ParseIconAdList(r.body);
    EXPECT_EQ(list.valid, r.valid) << r.body;
    EXPECT_EQ(list.error, r.error) << r.body;
    EXPECT_TRUE(list.ads.empty());
  }
  std::string many = "[";
  for (int i = 0; i < 100; ++i)
    many += std::string(i ? "," : "") + "{\"id\": " + std::to_string(i) + ", \"bundle_id\": \"org.a\"}";
  // The second argument caps the list: of 100 good elements, 64 are kept, and one closing line in
  // `skipped` stands for the other 36.
  IconAdList capped = ParseIconAdList(many + "]", 64);
  EXPECT_EQ(capped.ads.size(), 64u);
  EXPECT_EQ(capped.skipped.back(), "elements after the first 64 ignored");
}

TEST(IconAdList, OneObjectIsReadByCreateIconFromJSON) {
  std::string error;
  auto ad = IconAd::CreateIconFromJSON(R"({"id": 8, "bundle_id": "org.x", "active": true})", error);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->id, 8);
  // The result tests false when the text cannot be parsed, and the reason is in `error`, worded
  // differently from the list's own message.
  EXPECT_FALSE(IconAd::CreateIconFromJSON("{\"id\": 8", error));
  EXPECT_EQ(error, "not JSON");
}

}  // namespace
}  // namespace game::test
