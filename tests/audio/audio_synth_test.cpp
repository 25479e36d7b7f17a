// The score synthesiser behind the game's sounds: faults name their line, output is
// reproducible to the byte, and a looping score wraps its tails round to the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What one run of the tool left behind: the result of std::system, 0 on success, the text of its
// error stream, and the bytes of the WAV, empty if none was written.
struct SynthRun {
  int status;
  std::string errors;
  std::vector<char> wav;
};

// Writes the score to a file, runs the audio_synth program on it through the shell and reads back
// what it produced.
SynthRun synthesise(const std::string& name, const std::string& score) {
  // Several test runs may share the temporary folder: the names carry this process's id.
  const std::string dir = testing::TempDir() + "synth_" + std::to_string(getpid()) + "_";
  const std::string scorePath = dir + name + ".score", wavPath = dir + name + ".wav";
  const std::string errPath = dir + name + ".err";
  std::ofstream(scorePath) << score;
  // Without this, a failed run could pick up the WAV of an earlier one.
  std::remove(wavPath.c_str());
  // The quotes keep paths with spaces whole in the shell.
  const std::string command = std::string(STILLO_BIN_DIR) + "/audio_synth '" + scorePath + "' '" +
                              wavPath + "' 2> '" + errPath + "'";
  SynthRun run;
  run.status = std::system(command.c_str());
  std::ifstream err(errPath);
  run.errors.assign(std::istreambuf_iterator<char>(err), {});
  std::ifstream wav(wavPath, std::ios::binary);
  // If the file is missing the stream fails at once and the vector stays empty.
  run.wav.assign(std::istreambuf_iterator<char>(wav), {});
  return run;
}

// Peak of the left channel over [fromMs, toMs) of a 44.1 kHz stereo 16-bit WAV.
double peak(const std::vector<char>& wav, double fromMs, double toMs) {
  double best = 0;
  const std::size_t first = static_cast<std::size_t>(fromMs * 44.1);
  const std::size_t last = static_cast<std::size_t>(toMs * 44.1);
  // 44 header bytes come first, then 4 bytes a frame with the left sample leading. At 44.1 frames
  // a millisecond, 1000 ms is frame 44100, at byte 176444. The last condition keeps both bytes of
  // the sample inside the file.
  for (std::size_t frame = first; frame < last && 44 + frame * 4 + 1 < wav.size(); ++frame) {
    // Unsigned, because a negative char would spread its sign bits over the high byte when the two
    // are joined.
    const auto lo = static_cast<unsigned char>(wav[44 + frame * 4]);
    const auto hi = static_cast<unsigned char>(wav[44 + frame * 4 + 1]);
    // The narrowing brings the sign back: bytes 00 80 become -32768, a peak of 1.
    const auto sample = static_cast<std::int16_t>(lo | (hi << 8));
    best = std::max(best, std::abs(sample / 32768.0));
  }
  return best;
}

const std::string kHeader = "tempo 60\nlength 2\nseed 5\nlevel -6\n";

TEST(AudioSynth, FaultsNameTheirLineAndWriteNothing) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"fanfare 3\n", ":5: unknown statement 'fanfare'"},
      {"voice v kazoo\n", ":5: unknown voice kind 'kazoo'"},
      {"voice v pad warmth=3\n", ":5: unknown voice parameter 'warmth'"},
      {"play nobody at 0: c4\n", ":5: unknown voice 'nobody'"},
      {"voice v pad\nplay v at 0: Cmaj13@3\n", ":6: unknown chord quality 'maj13'"},
      {"voice v pad\nplay v at 0: h4\n", ":6: 'h4' is not a note"},
      {"voice v pad\nplay v at 0: c4 ) d4\n", ":6: ')' without '('"},
      {"voice v pad\nplay v at 0: c4:1/0\n", ":6: division by zero"},
      {"loop off\nvoice v pad\nplay v at 1.5: c4 d4\n", ":7: a note starts at beat 2.5, past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const SynthRun run = synthesise("fault", kHeader + c.body);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(run.wav.empty());
  }
  EXPECT_NE(synthesise("nolength", "tempo 60\n").errors.find("needs a length"), std::string::npos);
}

TEST(AudioSynth, SameScoreSameBytesAndTheSeedChangesTheNoise) {
  // The noise voice is what the seed acts on, so the score needs it for the last check.
  const std::string score = kHeader +
                            "voice hiss noise crackle=200\nvoice tune pluck\n"
                            "play hiss at 0: c4:1\narp tune at 0 step 1/4 pattern 1 2 3 r: Am@3:2 # a comment\n";
  const SynthRun first = synthesise("same1", score);
  const SynthRun second = synthesise("same2", score);
  ASSERT_EQ(first.status, 0) << first.errors;
  // The header plus two seconds of 44100 frames at 4 bytes, 352844 in all.
  EXPECT_EQ(first.wav.size(), 44u + 2 * 44100 * 4);
  EXPECT_EQ(first.wav, second.wav);
  std::string reseeded = score;
  reseeded.replace(reseeded.find("seed 5"), 6, "seed 6");
  EXPECT_NE(synthesise("same3", reseeded).wav, first.wav);
}

TEST(AudioSynth, ALoopingScoreWrapsItsTailToTheStart) {
  // A long-ringing bell struck near the end: a loop hears its tail at the start, a one-shot
  // sound is cut off instead.
  const std::string body = "voice bell bell decay=3 release=2 reverb=0\nplay bell at 1.9: a4:1\n";
  const SynthRun looped = synthesise("loop_on", kHeader + "loop on\n" + body);
  const SynthRun once = synthesise("loop_off", kHeader + "loop off\n" + body);
  ASSERT_EQ(looped.status, 0) << looped.errors;
  ASSERT_EQ(once.status, 0) << once.errors;
  // The bell is struck at 1900 ms of 2000, so sound in the first 200 ms can come only from its
  // wrapped tail.
  EXPECT_GT(peak(looped.wav, 0, 200), 0.05);
  // The window stops 100 ms before the strike, so the one-shot must be silent throughout.
  EXPECT_LT(peak(once.wav, 0, 1800), 0.001);
}

}  // namespace
