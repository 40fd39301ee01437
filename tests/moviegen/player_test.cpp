// The Ogg Theora writer and the player: what one writes the other shows (colours, the picture
// offset, the rate, the loop), the same input gives the same bytes, and every broken file is
// one log line and a hidden player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/video_player.h"
#include "test_paths.h"
#include "tools/moviegen/theora_writer.h"

namespace {

// Theora codes frames in whole blocks of 16 x 16 pixels, so 40 rows are stored in a coded frame of
// 48. The picture then fills only part of it, and the decoder has to cut out the right rows.
constexpr int W = 64, H = 40;
const Color COLOURS[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.1f, 0.2f, 0.9f, 1}};

// Three frames of flat colours, each with a white top band of four rows.
std::vector<uint8_t> movie(int serial = 7) {
  TheoraWriter writer({.width = W, .height = H, .fps = 15, .quality = 50, .serial = serial});
  EXPECT_TRUE(writer.ok());
  for (const Color& c : COLOURS) {
    Image frame(W, H, c);
    // A flat colour looks the same after a shift; the band makes a wrong offset or a picture
    // turned upside down show at the top rows.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < W; ++x) frame.set_pixel(x, y, WHITE);
    EXPECT_TRUE(writer.add(frame));
  }
  // The refused picture must leave the writer usable: the bytes returned below still play as
  // exactly three frames in the tests that follow.
  EXPECT_FALSE(writer.add(Image(W + 1, H))) << "a picture of another size";
  return writer.finish();
}

// Thirty frames of coloured noise: many pages, so a cut keeps some whole frames.
std::vector<uint8_t> noisy_movie() {
  TheoraWriter writer({.width = W, .height = H, .fps = 15, .quality = 50, .serial = 9});
  // A fixed seed gives the same noise on each run, and uint32_t wraps by definition.
  uint32_t state = 1;
  for (int f = 0; f < 30; ++f) {
    Image frame(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        state = state * 1664525u + 1013904223u;
        // Red and green come from the two upper bytes of the state. The first state is 1015568748,
        // which gives red 60/255 and green 136/255.
        frame.set_pixel(x, y, Color(float(state >> 24) / 255.0f, float((state >> 16) & 255) / 255.0f, 0.5f, 1));
      }
    EXPECT_TRUE(writer.add(frame));
  }
  return writer.finish();
}

// One grey frame of a size.
std::vector<uint8_t> sized_movie(int width, int height) {
  // The writer accepts sizes past the decoder's limit, so the refusals the callers test for come
  // from the reading side.
  TheoraWriter writer({.width = width, .height = height, .fps = 15, .quality = 10, .serial = 5});
  EXPECT_TRUE(writer.add(Image(width, height, Color(0.5f, 0.5f, 0.5f, 1))));
  return writer.finish();
}

// The codec loses detail, so each channel may be off by just under 0.09, about 23 steps of 255.
// Any two of COLOURS differ by at least 0.6 in some channel and can't be confused. Alpha is not
// compared.
bool close_to(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.09f && std::abs(a.g - b.g) < 0.09f && std::abs(a.b - b.b) < 0.09f;
}

TEST(TheoraMovie, WhatIsWrittenIsShownFrameByFrameAndLoops) {
  TheoraDecoder decoder;
  ASSERT_TRUE(decoder.open(movie())) << decoder.error();
  EXPECT_EQ(decoder.width(), W);
  EXPECT_EQ(decoder.height(), H);
  EXPECT_DOUBLE_EQ(decoder.fps(), 15.0);
  Image frame;
  // Nothing is reopened or rewound between the rounds: the call after the third frame must give
  // the first one again.
  for (int round = 0; round < 2; ++round) {
    for (const Color& c : COLOURS) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(decoder.next_frame(frame)) << decoder.error();
      ASSERT_EQ(frame.width(), W);
      ASSERT_EQ(frame.height(), H);
      // The picture's own top rows are white: the offset inside the coded frame was honoured.
      EXPECT_TRUE(close_to(frame.pixel(W / 2, 1), WHITE));
      // Samples near the bottom and the left edge, where a wrong crop would let padding in.
      EXPECT_TRUE(close_to(frame.pixel(W / 2, H - 2), c));
      EXPECT_TRUE(close_to(frame.pixel(3, H / 2), c));
    }
    // Holds after both rounds, so the count starts over with the loop instead of running on to 6.
    EXPECT_EQ(decoder.frame_number(), 3);
  }
}

TEST(TheoraMovie, AFrameLargerThanThePlayerDrawsIsABadMovie) {
  // The header sets what the decoder allocates: 65520 x 65520 asked for 1.5 GB.
  struct Case {
    int width, height;
    bool opens;
  };
  // The limit itself is accepted. Sixteen more is the next coded size, so those cases are the
  // smallest step past it, once for each dimension.
  const Case cases[] = {
      {TheoraDecoder::MAX_FRAME_WIDTH, 16, true},
      {TheoraDecoder::MAX_FRAME_WIDTH + 16, 16, false},
      {16, TheoraDecoder::MAX_FRAME_HEIGHT + 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    TheoraDecoder decoder;
    EXPECT_EQ(decoder.open(sized_movie(c.width, c.height)), c.opens) << decoder.error();
    if (!c.opens) {
      EXPECT_NE(decoder.error().find("larger than"), std::string::npos) << decoder.error();
    }
  }
}

TEST(TheoraMovie, TheSameFramesAndSerialMakeTheSameBytes) {
  // Equal bytes mean that neither the clock nor chance reaches the output. The next check shows
  // that the serial does.
  EXPECT_EQ(movie(3), movie(3));
  EXPECT_NE(movie(3), movie(4));
}

// Gives each test a scene tree and a folder named after it, so tests don't overwrite each other's
// files. The folder is emptied before the test and not after it, so the files stay on disk until
// the next run.
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_paths::output() / "video" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    tree.root().set_size({640, 360});
  }
  std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto path = folder / name;
    EXPECT_TRUE(files::write(path, std::string(bytes.begin(), bytes.end())));
    return path;
  }
  std::filesystem::path folder;
  SceneTree tree;
};

TEST_F(VideoPlayerTest, HasTheFirstFrameAtOnceAndStepsOnTheTreesClock) {
  const auto path = write("movie.ogv", movie());
  auto* player = tree.root().make_child<VideoPlayer>();
  // Decoding is off unless asked for; without this call the movie loads but there is no texture,
  // as the next test shows.
  player->set_decoding(true);
  ASSERT_TRUE(player->load(path));
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_TRUE(close_to(player->texture()->image().pixel(W / 2, H / 2), COLOURS[0]));
  // The extra millisecond puts the clock clearly past the frame boundary, so rounding can't hold a
  // step back. The three steps end near 0.068, 0.134 and 0.201 seconds: frame 1, frame 2, then
  // past the third frame and round to frame 0.
  tree.advance(1.0 / 15 + 0.001);
  EXPECT_TRUE(close_to(player->texture()->image().pixel(W / 2, H / 2), COLOURS[1]));
  for (int i = 0; i < 2; ++i) tree.advance(1.0 / 15);
  // Back to the first frame.
  EXPECT_TRUE(close_to(player->texture()->image().pixel(W / 2, H / 2), COLOURS[0]));
  EXPECT_TRUE(player->playing());
}

TEST_F(VideoPlayerTest, WithoutARendererNothingIsDecoded) {
  const auto path = write("movie.ogv", movie());
  auto* player = tree.root().make_child<VideoPlayer>();
  ASSERT_TRUE(player->load(path));
  // Half a second is more than seven frames at 15 a second, yet the decoder's count must stay at
  // 0: frames are not decoded and then thrown away, they are not decoded at all.
  tree.advance(0.5);
  EXPECT_EQ(player->texture(), nullptr);
  EXPECT_EQ(player->decoder().frame_number(), 0);
}

TEST_F(VideoPlayerTest, ACutMovieStillLoopsOverWhatItHas) {
  std::vector<uint8_t> bytes = noisy_movie();
  // The headers stand at the start and survive the cut, so loading succeeds and only the later
  // frames are lost.
  bytes.resize(bytes.size() / 2);
  auto* player = tree.root().make_child<VideoPlayer>();
  player->set_decoding(true);
  ASSERT_TRUE(player->load(write("cut.ogv", bytes)));
  int most = 0;
  // Forty steps are more than the thirty frames written, enough to reach the cut and go round. The
  // highest count seen on the way tells where the turn came.
  for (int i = 0; i < 40; ++i) {
    tree.advance(1.0 / 15);
    most = std::max(most, player->decoder().frame_number());
  }
  EXPECT_TRUE(player->playing());
  // It went round before reaching the frames that were cut off.
  EXPECT_GT(most, 3);
  EXPECT_LT(most, 30);
}

TEST_F(VideoPlayerTest, BrokenFilesAreOneLogLineWithThePathAndAHiddenPlayer) {
  std::vector<uint8_t> bytes = movie();
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    bool written;
  };
  std::vector<uint8_t> music;
  if (auto text = files::read(test_paths::source_root() / "assets/audio/music/title.ogg"))
    music.assign(text->begin(), text->end());
  // Without this a failed read would quietly turn the music case into a second empty file.
  ASSERT_FALSE(music.empty());
  // An Ogg page holding Theora's first header takes 27 + 1 + 42 = 70 bytes, so a cut at 60 ends
  // inside it.
  const std::vector<Case> cases = {
      {"headers-cut.ogv", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60), true},
      {"garbage.ogv", std::vector<uint8_t>(5000, 0x5a), true},
      {"empty.ogv", {}, true},
      {"music.ogv", music, true},
      {"too-large.ogv", sized_movie(TheoraDecoder::MAX_FRAME_WIDTH + 16, 16), true},
      {"missing.ogv", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = c.written ? write(c.name, c.bytes) : folder / c.name;
    std::vector<std::string> logged;
    // The capture refers to this round's list, so it has to be cleared before the round ends. It
    // starts after the file is written, so only the player's own lines are counted.
    Log::set_capture([&](Log::Channel, std::string_view line) { logged.emplace_back(line); });
    auto* player = tree.root().make_child<VideoPlayer>();
    player->set_decoding(true);
    EXPECT_FALSE(player->load(path));
    // Runs while the capture is still on: a player that complained again on each tick would fail
    // the count of one line.
    tree.advance(0.2);
    Log::set_capture({});
    EXPECT_FALSE(player->visible());
    EXPECT_FALSE(player->playing());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(path.string()), std::string::npos) << logged[0];
    player->queue_free();
  }
}

TEST(TitleMovie, TheShippedMovieIsSmallAndPlays) {
  const auto path = test_paths::source_root() / "assets/video/title.ogv";
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_LT(std::filesystem::file_size(path), 2u * 1024 * 1024);
  const auto text = files::read(path);
  ASSERT_TRUE(text.has_value());
  TheoraDecoder decoder;
  ASSERT_TRUE(decoder.open(std::vector<uint8_t>(text->begin(), text->end()))) << decoder.error();
  EXPECT_EQ(decoder.width(), 640);
  EXPECT_EQ(decoder.height(), 360);
  EXPECT_DOUBLE_EQ(decoder.fps(), 15.0);
  Image frame;
  // Twenty frames are a third more than one second of film.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(decoder.next_frame(frame)) << decoder.error();
}

}  // namespace
