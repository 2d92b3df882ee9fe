// The file reader: one queued read a frame, text by its byte-order mark or bytes as stored, and
// the requests it drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/net/file_reader.h"
#include "support/temp_folder.h"

namespace KeltoKit::Utils {
namespace {

using engine::LogLevel;

// Keeps every body it is given, with the frame it came in.
struct Collector : IFileReadResponse {
  explicit Collector(const engine::World& w) : world(w) {}
  void OnFileRead(const FileBody& body) override {
    bodies.push_back(body);
    frames.push_back(world.time().frameCount);
  }
  const engine::World& world;
  std::vector<FileBody> bodies;
  // Grows in step with bodies, so frames[i] is the frame in which bodies[i] arrived.
  std::vector<std::int64_t> frames;
};

class FileReaderTest : public ::testing::Test {
 protected:
  FileReaderTest() {
    // A request left over from another test would take this test's first frame, since the reader
    // serves one a frame, and delay the answers expected here.
    FileReader::requests().clear();  // the queue is process-wide
    world.createNode("Reader")->addComponent<FileReader>();
  }
  ~FileReaderTest() override { FileReader::requests().clear(); }

  std::string folder() const { return files.path().string(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
  }

  // Members are destroyed in reverse order, so the log capture and the collector go first, and the
  // world ends before its folders do.
  testing_support::TempFolder assets;
  testing_support::TempFolder files;
  engine::World world{engine::WorldSettings{assets.path()}};
  // Declared after the world because it is built with a reference to it. Queued requests are
  // expected not to keep a response alive, so the fixture's pointer has to.
  std::shared_ptr<Collector> collector = std::make_shared<Collector>(world);
  engine::LogCapture logs;
};

TEST_F(FileReaderTest, IsReadyOnceCreated) {
  ASSERT_NE(FileReader::instance(), nullptr);
  EXPECT_TRUE(FileReader::instance()->IsReady());
}

TEST_F(FileReaderTest, ReadsTextByItsByteOrderMark) {
  struct Case {
    std::string name, bytes;
  };
  // The same text in four encodings. In the UTF-16 rows the euro sign is the unit 20AC, stored as
  // AC 20 in little-endian order and 20 AC in big-endian. Those rows contain zero bytes, so their
  // length is given: the mark and seven characters make 8 units, or 16 bytes.
  const std::vector<Case> cases = {
      {"plain.txt", "h\xC3\xA9llo \xE2\x82\xAC"},
      {"utf8-bom.txt", "\xEF\xBB\xBFh\xC3\xA9llo \xE2\x82\xAC"},
      {"utf16-le.txt", std::string("\xFF\xFEh\0\xE9\0l\0l\0o\0 \0\xAC\x20", 16)},
      {"utf16-be.txt", std::string("\xFE\xFF\0h\0\xE9\0l\0l\0o\0 \x20\xAC", 16)},
  };
  for (const Case& c : cases) {
    testing_support::writeFile(files.path() / c.name, c.bytes);
    FileReader::ReadText(folder(), c.name, collector);
  }
  // One request is served a frame, so the four queued files need four frames.
  step(static_cast<int>(cases.size()));

  ASSERT_EQ(collector->bodies.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(std::holds_alternative<std::string>(collector->bodies[i])) << cases[i].name;
    EXPECT_EQ(std::get<std::string>(collector->bodies[i]), "h\xC3\xA9llo \xE2\x82\xAC") << cases[i].name;
  }
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FileReaderTest, ReadsBytesAsStored) {
  std::string all;
  // The zero byte and the values above 127 are included, so stopping at a zero or decoding the
  // content as text would show. With the mark in front the file has 259 bytes.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  testing_support::writeFile(files.path() / "all.bin", "\xEF\xBB\xBF" + all);
  FileReader::ReadBytes(folder(), "all.bin", collector);
  step();

  ASSERT_EQ(collector->bodies.size(), 1u);
  const std::string expected = "\xEF\xBB\xBF" + all;  // bytes keep a byte-order mark
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(collector->bodies[0]),
            std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(FileReaderTest, AMissingFileIsNamedInTheLogAndAnsweredNot) {
  FileReader::ReadText(folder(), "absent.txt", collector);
  // The first frame takes the request off the queue; the other two would reveal a retry or a
  // second log line.
  step(3);
  EXPECT_TRUE(collector->bodies.empty());
  EXPECT_EQ(logs.count(LogLevel::Error, "Cannot find file [" + (files.path() / "absent.txt").string() + "]"), 1);
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_TRUE(FileReader::requests().empty());
}

TEST_F(FileReaderTest, ServesOneRequestAFrameInTurn) {
  testing_support::writeFile(files.path() / "a.txt", "A");
  testing_support::writeFile(files.path() / "b.txt", "B");
  FileReader::ReadText(folder(), "a.txt", collector);
  FileReader::ReadText(folder(), "b.txt", collector);
  EXPECT_TRUE(collector->bodies.empty()) << "answered before a frame";

  step();
  ASSERT_EQ(collector->bodies.size(), 1u);
  step();
  ASSERT_EQ(collector->bodies.size(), 2u);
  EXPECT_EQ(std::get<std::string>(collector->bodies[0]), "A");
  EXPECT_EQ(std::get<std::string>(collector->bodies[1]), "B");
  EXPECT_EQ(collector->frames[1], collector->frames[0] + 1);
  step(3);
  EXPECT_EQ(collector->bodies.size(), 2u);
}

TEST_F(FileReaderTest, ARootedNameStandsAlone) {
  testing_support::writeFile(files.path() / "rooted.txt", "rooted");
  // The parent folder does not exist, so joining it in front of the rooted path would find no
  // file.
  FileReader::ReadText("/no/such/parent", (files.path() / "rooted.txt").string(), collector);
  step();
  ASSERT_EQ(collector->bodies.size(), 1u);
  EXPECT_EQ(std::get<std::string>(collector->bodies[0]), "rooted");
}

TEST_F(FileReaderTest, APackagedOrWebAddressIsDroppedAFrameLaterUnanswered) {
  testing_support::writeFile(files.path() / "after.txt", "after");
  FileReader::ReadText("jar:file:///app.apk!", "assets/x.txt", collector);
  FileReader::ReadText(folder(), "after.txt", collector);
  // The first frame logs the warning but leaves the refused request at the head, so both are still
  // queued. The second frame removes it and reads nothing else, and after.txt is answered in the
  // third.
  step();
  EXPECT_TRUE(collector->bodies.empty());
  EXPECT_EQ(FileReader::requests().size(), 2u);
  EXPECT_EQ(logs.count(LogLevel::Warning, "Cannot read [jar:file:///app.apk!/assets/x.txt]"), 1);
  step();  // the drop
  EXPECT_EQ(FileReader::requests().size(), 1u);
  EXPECT_TRUE(collector->bodies.empty());
  step();
  ASSERT_EQ(collector->bodies.size(), 1u);
  EXPECT_EQ(std::get<std::string>(collector->bodies[0]), "after");
}

TEST_F(FileReaderTest, ARequestWhoseResponseIsGoneIsRemovedUnread) {
  testing_support::writeFile(files.path() / "a.txt", "A");
  auto shortLived = std::make_shared<Collector>(world);
  FileReader::ReadText(folder(), "a.txt", shortLived);
  // Drops the test's own reference. The queue must not hold an owning one, or the collector would
  // live on and be answered.
  shortLived.reset();
  step();
  EXPECT_TRUE(FileReader::requests().empty());
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FileReaderTest, ReadsWaitForAReaderAndOutliveOne) {
  testing_support::writeFile(files.path() / "a.txt", "A");
  world.destroy(&FileReader::instance()->node());
  step();
  // The queue does not belong to a component, so a request can be added with no reader in the
  // world and stays there through the three frames.
  FileReader::ReadText(folder(), "a.txt", collector);
  step(3);
  EXPECT_TRUE(collector->bodies.empty());
  EXPECT_EQ(FileReader::requests().size(), 1u);

  // The new component takes over the waiting request in its first frame, without it being queued
  // again.
  world.createNode("Reader again")->addComponent<FileReader>();
  step();
  ASSERT_EQ(collector->bodies.size(), 1u);
  EXPECT_EQ(std::get<std::string>(collector->bodies[0]), "A");
}

}  // namespace
}  // namespace KeltoKit::Utils
