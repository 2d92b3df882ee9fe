// The promotion picture cache: names from the network that could leave the cache folder or are
// no plain file name are never written or read; only pictures are kept, and kept whole.
#include "kelto/spread/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/png_image.h"
#include "engine/sprite.h"
#include "support/temp_folder.h"

namespace {

using engine::LogLevel;
namespace spread = KeltoKit::Spread;

// Sends names and bytes through the picture cache and compares its answers with the files really
// on disk. The fixture points the engine's persistent data path at a temporary folder and puts the
// old path back afterwards, so everything the cache writes can be listed. Each name case passes
// through the check, the write, the lookup and the load in turn; the tests after it keep a good
// name and vary the bytes instead.
struct NameCase {
  const char* label;
  std::string name;
  bool safe;
};

// The length limit lies between 255 and 256 characters. The NUL case passes its length of 9
// explicitly, because a plain literal would end at "icon", which is a good name.
std::vector<NameCase> nameCases() {
  return {{"plain", "icon.png", true},
          {"with_query", "icon.png?v=2", true},
          {"three_dots", "...", true},
          {"longest", std::string(255, 'a'), true},
          {"empty", "", false},
          {"dot", ".", false},
          {"dot_dot", "..", false},
          {"slash", "a/b.png", false},
          {"backslash", "..\\keltokit.sav", false},
          {"nul", std::string("icon\0.png", 9), false},
          {"newline", "icon\n.png", false},
          {"delete_character", "icon\x7f.png", false},
          {"too_long", std::string(256, 'a'), false}};
}

class CacheNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  CacheNameTest() : saved_(engine::persistentDataPath()) { engine::setPersistentDataPath(data.path()); }
  // The destructor body runs before the members are destroyed, so the old path is back before the
  // temporary folder goes.
  ~CacheNameTest() override { engine::setPersistentDataPath(saved_); }

  testing_support::TempFolder data;
  // Bytes of a valid picture of one opaque pixel. The file is made in scratch, not in data,
  // because the tests treat every file under data as written by the cache.
  std::vector<std::uint8_t> png() const {
    std::filesystem::path file = scratch.path() / "p.png";
    EXPECT_TRUE(engine::writePng(file, 1, 1, std::vector<std::uint8_t>{9, 9, 9, 255}));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testing_support::TempFolder scratch;

 private:
  std::filesystem::path saved_;
};

TEST_P(CacheNameTest, OnlyPlainNamesAreWrittenAndReadInsideTheCacheFolder) {
  const NameCase& c = GetParam();
  EXPECT_EQ(spread::IsSafeCacheName(c.name), c.safe);
  engine::LogCapture log;
  // The bytes are a good picture in every case, so a refusal can only be due to the name.
  EXPECT_EQ(spread::CachePicture(c.name, png()), c.safe);
  if (c.safe) {
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(data.path() / "spread" / c.name));
    EXPECT_TRUE(spread::IsCached(c.name));
    ASSERT_TRUE(spread::LoadCachedPicture(c.name));
    return;
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "is not a plain file name"), 1);
  EXPECT_FALSE(spread::IsCached(c.name));
  EXPECT_EQ(spread::LoadCachedPicture(c.name), nullptr);
  // The scan starts one level above "spread", so it also finds a file that a name like
  // "..\\keltokit.sav" put beside the cache folder. Directories count too: a refused name must not
  // even create "spread".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
    ADD_FAILURE() << "written: " << entry.path();
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Names, CacheNameTest, ::testing::ValuesIn(nameCases()),
                         [](const auto& test) { return std::string(test.param.label); });

// Reuses the folders and png() for tests without a parameter; GetParam must not be called in
// these.
class PictureCacheTest : public CacheNameTest {};

TEST_F(PictureCacheTest, APictureIsDecodedIntoASpriteWithItsPixelsOnEveryLoad) {
  ASSERT_TRUE(spread::CachePicture("icon.png", png()));
  std::shared_ptr<const engine::Sprite> first = spread::LoadCachedPicture("icon.png");
  std::shared_ptr<const engine::Sprite> second = spread::LoadCachedPicture("icon.png");
  ASSERT_TRUE(first && first->pixels && second && second->pixels);
  EXPECT_EQ(first->pixels->width, 1);
  EXPECT_EQ(first->pixels->rgba, (std::vector<std::uint8_t>{9, 9, 9, 255}));
  EXPECT_NE(first->pixels, second->pixels) << "nothing is held between loads";
}

TEST_F(PictureCacheTest, BytesThatAreNoPictureNeverReplaceTheCachedOne) {
  ASSERT_TRUE(spread::CachePicture("icon.png", png()));
  const std::string html = "<html>404</html>";
  std::vector<std::uint8_t> page(html.begin(), html.end());
  std::vector<std::uint8_t> damaged = png();
  // 20 bytes hold the 8-byte signature, the length and type of the header chunk and the width, so
  // checking the signature alone would let them pass.
  damaged.resize(20);  // a PNG signature, then nothing
  for (const auto& bytes : {page, damaged}) {
    engine::LogCapture log;
    EXPECT_FALSE(spread::CachePicture("icon.png", bytes));
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_TRUE(spread::LoadCachedPicture("icon.png")) << "the picture before stays";
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(data.path() / "spread"))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"icon.png"}) << "no half-written file is left";
}

TEST_F(PictureCacheTest, AMissingFileIsNoPictureAndNoLogLine) {
  engine::LogCapture log;
  EXPECT_FALSE(spread::IsCached("later.png"));
  EXPECT_EQ(spread::LoadCachedPicture("later.png"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "its download may be on the way";
}

}  // namespace
