// score: the text score format the game's sounds and music are written in.
//
// One statement per line; '#' after a space or at the line start begins a comment. Times are in beats of the score's
// tempo.
//   tempo 80                     beats per minute (60 makes a beat one second, for effects)
//   length 64                    beats of the whole piece; a looping piece repeats after them
//   loop on|off                  on: notes and echoes that run past the end wrap to the start
//                                (a tune may end in the next round); off: a note that starts
//                                past the end is a fault
//   seed 7                       the noise and humanising of every note derive from it
//   level -1                     peak level in dB full scale after normalising
//   reverb wet=0.3 room=0.85 damp=0.4
//   echo beats=0.75 feedback=0.4 ping-pong delay that voices send to with echo=...
//   voice NAME KIND key=value... KIND is pad, bass, pluck, bell, drum or noise (see voices.h)
//   play NAME at BEAT: TOKENS    notes one after another from BEAT
//   arp NAME at BEAT step S pattern 1 3 5 r: CHORDS
//                                each chord broken into steps of S beats, picking chord tones
//                                by number (1 the lowest; past the top continues an octave up)
// Tokens: a note "c4", "f#3", "bb2"; a chord symbol "Dm@3", "Bbmaj7@2", "A7sus4@3" (root in
// that octave, close position); notes joined with '+' sound together ("c3+g3+e4"); "r" rests.
// Each may end in ":BEATS" (a number or a fraction like 1/3; otherwise the previous length)
// and "!VELOCITY" (0 … 1, default 1). "(" TOKENS ")xN" repeats a group N times.
#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio {

enum class Kind { Pad, Bass, Pluck, Bell, Drum, Noise };

struct Voice {
  std::string name;
  Kind kind = Kind::Pad;
  std::map<std::string, double, std::less<>> params;
  double param(std::string_view key, double fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
  }
};

struct Note {
  int voice = 0;
  double startBeat = 0;
  double beats = 1;
  double midi = 60;
  double velocity = 1;
};

struct Score {
  double tempo = 120;
  double lengthBeats = 0;
  bool loop = false;
  std::uint64_t seed = 1;
  double levelDb = -1;
  double reverbWet = 0.25, reverbRoom = 0.8, reverbDamp = 0.4;
  double echoBeats = 0.75, echoFeedback = 0.35;
  std::vector<Voice> voices;
  std::vector<Note> notes;

  double secondsPerBeat() const { return 60 / tempo; }
};

struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a whole score; a ScoreError names the source and line of the first fault.
Score parseScore(std::istream& in, const std::string& sourceName);

}  // namespace audio
