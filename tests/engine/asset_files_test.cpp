// The generated pictures and sounds in assets/ (scripts/make_assets.py): every sprite decodes
// with the engine's reader, every 9-slice sidecar fits its sprite, every clip loads with a length.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/render/png_image.h"
#include "engine/resources.h"
#include "support/shipped_assets.h"

namespace engine::testing {
namespace {

// This is also the root given to Resources, so a path made relative to it is a valid asset path.
const std::filesystem::path kAssets = testing_support::shippedAssets();

// The files below `folder` whose names end with `suffix`, in path order.
std::vector<std::filesystem::path> filesEndingWith(const std::filesystem::path& folder, const std::string& suffix) {
  std::vector<std::filesystem::path> found;
  // The iterator throws if the folder is missing, which fails the test. Matching the end of the
  // whole path keeps "a.png.json" out of a search for ".png".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().string().ends_with(suffix)) found.push_back(entry.path());
  // Directory iteration has no fixed order, so sorting makes failures appear in the same order on
  // each run.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(AssetFiles, EverySpriteDecodesAndShowsSomething) {
  const auto sprites = filesEndingWith(kAssets / "sprites", ".png");
  // With an empty list the loop would check nothing and the test would pass.
  ASSERT_FALSE(sprites.empty());
  LogCapture capture;
  for (const auto& file : sprites) {
    std::optional<Bitmap> image = readPng(file);
    ASSERT_TRUE(image) << file;
    EXPECT_GT(image->width, 0) << file;
    EXPECT_GT(image->height, 0) << file;
    // Four bytes per pixel, so a 2 x 3 image holds 24. The alpha scan below relies on this layout.
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4)) << file;
    bool visible = false;
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. The scan ends at the first
    // pixel that is not fully transparent.
    for (std::size_t alpha = 3; alpha < image->rgba.size() && !visible; alpha += 4) visible = image->rgba[alpha] > 0;
    EXPECT_TRUE(visible) << file << " is fully transparent";
  }
  EXPECT_TRUE(capture.lines().empty());
}

TEST(AssetFiles, EverySliceBorderFitsItsSprite) {
  const auto sidecars = filesEndingWith(kAssets / "sprites", ".png.json");
  ASSERT_FALSE(sidecars.empty());
  for (const auto& sidecar : sidecars) {
    std::filesystem::path sprite = sidecar;
    sprite.replace_extension();  // "button_green.png.json" -> "button_green.png"
    std::optional<Bitmap> image = readPng(sprite);
    ASSERT_TRUE(image) << sidecar << " has no sprite beside it";

    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // object and fails the next check with the file's name.
    nlohmann::json json = nlohmann::json::parse(std::ifstream(sidecar), nullptr, false);
    ASSERT_TRUE(json.is_object() && json.contains("border")) << sidecar;
    const nlohmann::json& border = json["border"];
    ASSERT_TRUE(border.is_array() && border.size() == 4) << sidecar;
    // Checked before the conversion to int, so negative or fractional borders are reported instead
    // of being converted.
    for (const auto& side : border) ASSERT_TRUE(side.is_number_unsigned()) << sidecar;
    const int left = border[0], bottom = border[1], right = border[2], top = border[3];
    // Strictly less, so that at least one column remains: on a 64 pixel wide sprite 32 + 32 fails
    // and 31 + 32 passes.
    EXPECT_LT(left + right, image->width) << sidecar << ": nothing left to stretch across";
    EXPECT_LT(bottom + top, image->height) << sidecar << ": nothing left to stretch down";
  }
}

TEST(AssetFiles, EveryClipLoadsWithALength) {
  const auto clips = filesEndingWith(kAssets / "audio", ".wav");
  ASSERT_FALSE(clips.empty());
  Resources resources(kAssets);
  LogCapture capture;
  for (const auto& file : clips) {
    const std::string assetPath = std::filesystem::relative(file, kAssets).generic_string();
    auto clip = loadAudioClip(resources, assetPath);
    ASSERT_NE(clip, nullptr) << assetPath;
    EXPECT_GT(clip->length, 0) << assetPath;

    // The sound is opened a second time through libsndfile to read the sample rate, channels and
    // format from its header. These stay in info after the close.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr) << assetPath;
    sf_close(sound);
    EXPECT_EQ(info.samplerate, 44100) << assetPath;
    EXPECT_EQ(info.channels, 1) << assetPath;
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << assetPath;
  }
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace engine::testing
