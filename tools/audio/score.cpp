/*
 * Turns score text into a Score, one line at a time. Each line loses its comment, and its first
 * word selects the handler: settings are written straight into the Score, a voice is appended to
 * the list, and a play or arp line is split into tokens that pass through group and event to
 * become notes. Notes hold an index into the voice list, so a voice must be defined above the
 * lines that use it. The first fault throws a ScoreError and ends the parse.
 */
#include "score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string_view>

namespace audio {
namespace {

// A voice line may set only these names, whatever its kind, so a new parameter must be listed here
// before a score can use it.
constexpr std::array<std::string_view, 27> kVoiceParams{
    "gain",   "pan",  "attack",    "decay",   "sustain", "release", "cutoff", "resonance",  "envmod",
    "detune", "lfo",  "lfodepth",  "reverb",  "echo",    "ratio",   "index",  "brightness", "sweep",
    "noise",  "roll", "rolldepth", "crackle", "gate",    "human",   "vary",   "transpose",  "mode"};

struct ChordQuality {
  std::string_view name;
  std::vector<int> intervals;
};

// Longest names first, so that "m7" is not read as "m" followed by junk.
const std::vector<ChordQuality>& chordQualities() {
  static const std::vector<ChordQuality> qualities = [] {
    std::vector<ChordQuality> q{
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"5", {0, 7, 12}},           {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},     {"7", {0, 4, 7, 10}},       {"m7", {0, 3, 7, 10}},       {"maj7", {0, 4, 7, 11}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}},  {"maj9", {0, 4, 7, 11, 14}}, {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}}, {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},         {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},       {"7b9", {0, 4, 7, 10, 13}}, {"m7b5", {0, 3, 6, 10}},     {"aug", {0, 4, 8}},
    };
    std::sort(q.begin(), q.end(), [](auto& a, auto& b) { return a.name.size() > b.name.size(); });
    return q;
  }();
  return qualities;
}

class Parser {
 public:
  explicit Parser(std::string sourceName) : source_(std::move(sourceName)) {}

  // The checks at the end wait for the whole text, because length and loop may stand below the
  // notes they affect. The Score is moved out, so a Parser serves for one run.
  Score run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
      ++lineNumber_;
      line.erase(commentStart(line));
      statement(line);
    }
    if (score_.lengthBeats <= 0) fail("the score needs a length");
    for (std::size_t i = 0; i < score_.notes.size() && !score_.loop; ++i) {
      if (score_.notes[i].startBeat < score_.lengthBeats) continue;
      // fail() reports lineNumber_, which stands at the last line by now, so it is set back to the
      // line that wrote the note.
      lineNumber_ = noteLines_[i];
      std::ostringstream message;
      message << "a note starts at beat " << score_.notes[i].startBeat << ", past the end of the sound (length "
              << score_.lengthBeats << ")";
      fail(message.str());
    }
    return std::move(score_);
  }

 private:
  // '#' begins a comment at the start of a line or after a space; in "c#4" it is a sharp.
  static std::size_t commentStart(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return i;
    return line.size();
  }

  [[noreturn]] void fail(const std::string& message) const {
    throw ScoreError(source_ + ":" + std::to_string(lineNumber_) + ": " + message);
  }

  // Splits at the first slash and recurses, so "1/3" is a third and "1/2/4" is 1 divided by 2/4,
  // which is 2.
  double number(std::string_view text) const {
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
      const double denominator = number(text.substr(slash + 1));
      if (denominator == 0) fail("division by zero in '" + std::string(text) + "'");
      return number(text.substr(0, slash)) / denominator;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end;
    // otherwise "4x" would pass as 4.
    if (ec != std::errc() || ptr != end || text.empty()) fail("'" + std::string(text) + "' is not a number");
    return value;
  }

  static std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }

  void statement(std::string_view line) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) return;
    const std::string& keyword = w[0];
    auto single = [&]() -> double {
      if (w.size() != 2) fail(keyword + " takes one value");
      return number(w[1]);
    };
    if (keyword == "tempo") {
      score_.tempo = single();
      if (score_.tempo <= 0) fail("tempo must be positive");
    } else if (keyword == "length") {
      score_.lengthBeats = single();
    } else if (keyword == "seed") {
      score_.seed = static_cast<std::uint64_t>(single());
    } else if (keyword == "level") {
      score_.levelDb = single();
    } else if (keyword == "loop") {
      if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) fail("loop is on or off");
      score_.loop = w[1] == "on";
    } else if (keyword == "reverb") {
      settings(w, {{"wet", &score_.reverbWet}, {"room", &score_.reverbRoom}, {"damp", &score_.reverbDamp}});
    } else if (keyword == "echo") {
      settings(w, {{"beats", &score_.echoBeats}, {"feedback", &score_.echoFeedback}});
    } else if (keyword == "voice") {
      voice(w);
    } else if (keyword == "play" || keyword == "arp") {
      sequence(line, keyword == "arp");
    } else {
      fail("unknown statement '" + keyword + "'");
    }
  }

  std::pair<std::string, double> keyValue(std::string_view word) const {
    const auto eq = word.find('=');
    if (eq == std::string_view::npos) fail("expected key=value, got '" + std::string(word) + "'");
    return {std::string(word.substr(0, eq)), number(word.substr(eq + 1))};
  }

  // Each target pairs a key with the Score field it fills. Keys left out keep their present value,
  // so a second reverb line changes only what it names.
  void settings(const std::vector<std::string>& w,
                std::initializer_list<std::pair<std::string_view, double*>> targets) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto [key, value] = keyValue(w[i]);
      auto it = std::find_if(targets.begin(), targets.end(), [&](auto& t) { return t.first == key; });
      if (it == targets.end()) fail("unknown setting '" + key + "' of " + w[0]);
      *it->second = value;
    }
  }

  void voice(const std::vector<std::string>& w) {
    if (w.size() < 3) fail("voice NAME KIND key=value...");
    static const std::map<std::string, Kind> kinds{{"pad", Kind::Pad},   {"bass", Kind::Bass}, {"pluck", Kind::Pluck},
                                                   {"bell", Kind::Bell}, {"drum", Kind::Drum}, {"noise", Kind::Noise}};
    auto kind = kinds.find(w[2]);
    if (kind == kinds.end()) fail("unknown voice kind '" + w[2] + "'");
    if (findVoice(w[1]) >= 0) fail("voice '" + w[1] + "' is defined twice");
    Voice v{w[1], kind->second, {}};
    for (std::size_t i = 3; i < w.size(); ++i) {
      auto [key, value] = keyValue(w[i]);
      if (std::ranges::find(kVoiceParams, key) == kVoiceParams.end()) fail("unknown voice parameter '" + key + "'");
      v.params[key] = value;
    }
    score_.voices.push_back(std::move(v));
  }

  // Returns the index that notes store. Voices are only ever appended, so an index stays valid.
  int findVoice(std::string_view name) const {
    for (std::size_t i = 0; i < score_.voices.size(); ++i)
      if (score_.voices[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // "play NAME at BEAT: ..." or "arp NAME at BEAT step S pattern ...: ..."
  void sequence(std::string_view line, bool arpeggio) {
    // Only the first colon ends the head; later ones belong to note lengths, as in "c4:2".
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) fail("expected ':' before the notes");
    const std::vector<std::string> head = words(line.substr(0, colon));
    if (head.size() < 4 || head[2] != "at") fail(head[0] + " NAME at BEAT: ...");
    const int voice = findVoice(head[1]);
    if (voice < 0) fail("unknown voice '" + head[1] + "'");
    Cursor cursor{voice, number(head[3])};
    if (arpeggio) {
      if (head.size() < 8 || head[4] != "step" || head[6] != "pattern")
        fail("arp NAME at BEAT step S pattern N...: ...");
      cursor.step = number(head[5]);
      if (cursor.step <= 0) fail("the step must be positive");
      for (std::size_t i = 7; i < head.size(); ++i)
        cursor.pattern.push_back(head[i] == "r" ? 0 : static_cast<int>(number(head[i])));
    }
    std::string body(line.substr(colon + 1));
    // Spaces round the brackets make them tokens of their own: "(c4 d4)x2" splits into five. The
    // replacement is three characters long, and stepping over it keeps the search from finding the
    // same bracket again.
    for (std::size_t at = 0; (at = body.find_first_of("()", at)) != std::string::npos; at += 3)
      body.replace(at, 1, std::string(" ") + body[at] + " ");
    std::vector<std::string> tokens = words(body);
    std::size_t position = 0;
    group(tokens, position, cursor, false);
  }

  // The running state of one play or arp line. It is passed by reference through nested groups, so
  // beat and length carry on from each token and repeat to the next.
  struct Cursor {
    int voice;
    double beat;
    double lastBeats = 1;
    double step = 0;           // arpeggios only
    std::vector<int> pattern;  // 0 rests
  };

  // Consumes tokens from position up to the end or the matching ')'. Each '(' recurses, and the
  // shared position tells the caller where the inner group stopped.
  void group(const std::vector<std::string>& tokens, std::size_t& position, Cursor& cursor, bool nested) {
    while (position < tokens.size()) {
      const std::string& token = tokens[position++];
      if (token == "(") {
        const std::size_t start = position;
        int repeats = 1;
        // The count stands after the group, so it is known only once the first pass has been
        // played; even x0 plays once. With "(c4 d4)x2" from beat 0 the first pass puts notes at
        // beats 0 and 1 and then reads x2; the second goes back to c4 and adds beats 2 and 3.
        for (int pass = 0; pass < repeats; ++pass) {
          position = start;
          group(tokens, position, cursor, true);
          if (pass == 0 && position < tokens.size() && tokens[position][0] == 'x')
            repeats = static_cast<int>(number(std::string_view(tokens[position]).substr(1)));
        }
        // Each pass stops just before the count, which would be read as a note if it were not
        // skipped.
        if (position < tokens.size() && tokens[position][0] == 'x') ++position;
      } else if (token == ")") {
        if (!nested) fail("')' without '('");
        return;
      } else {
        event(token, cursor);
      }
    }
    if (nested) fail("'(' without ')'");
  }

  void event(std::string_view token, Cursor& cursor) {
    double velocity = 1;
    // Suffixes come off from the right, so the velocity must follow the length: "c4:1/2!0.8" lasts
    // half a beat at velocity 0.8. Velocity returns to 1 for each token, while the length stays
    // for the next ones.
    if (auto bang = token.find('!'); bang != std::string_view::npos) {
      velocity = number(token.substr(bang + 1));
      token = token.substr(0, bang);
    }
    if (auto colon = token.find(':'); colon != std::string_view::npos) {
      cursor.lastBeats = number(token.substr(colon + 1));
      token = token.substr(0, colon);
    }
    const double beats = cursor.lastBeats;
    if (token != "r") {
      std::vector<double> pitches;
      std::string_view rest = token;
      while (!rest.empty()) {
        const auto plus = rest.find('+');
        pitchesOf(rest.substr(0, plus), pitches);
        rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
      }
      // Arpeggio picks count from the lowest tone, so the tones must rise whatever order they were
      // written in.
      std::sort(pitches.begin(), pitches.end());
      if (cursor.pattern.empty()) {
        for (double midi : pitches) addNote(cursor.voice, cursor.beat, beats, midi, velocity);
      } else {
        arpeggiate(cursor, pitches, beats, velocity);
      }
    }
    cursor.beat += beats;
  }

  void arpeggiate(const Cursor& cursor, const std::vector<double>& tones, double beats, double velocity) {
    const int count = static_cast<int>(tones.size());
    int k = 0;
    // The tolerance absorbs rounding in t: ten steps of 0.1 add up to slightly less than 1 and
    // would otherwise start an eleventh note in a one-beat chord. The pattern starts afresh with
    // each chord, since k begins at 0.
    for (double t = 0; t < beats - 1e-9; t += cursor.step, ++k) {
      const int pick = cursor.pattern[k % cursor.pattern.size()];
      if (pick <= 0) continue;
      // Picks past the top go up by octaves: on a triad pick 5 gives tone index 4 % 3 = 1 and 4 /
      // 3 = 1 octave, the middle tone 12 semitones up.
      const double midi = tones[(pick - 1) % count] + 12.0 * ((pick - 1) / count);
      // The last step is cut at the chord's end: two beats in steps of 0.75 give lengths 0.75,
      // 0.75 and 0.5.
      addNote(cursor.voice, cursor.beat + t, std::min(cursor.step, beats - t), midi, velocity);
    }
  }

  void addNote(int voice, double start, double beats, double midi, double velocity) {
    score_.notes.push_back({voice, start, beats, midi, std::clamp(velocity, 0.0, 1.0)});
    // Must grow together with the notes, because run() looks up a note's line by its index.
    noteLines_.push_back(lineNumber_);
  }

  // A note "c#4" or a chord symbol "Bbmaj7@2".
  void pitchesOf(std::string_view text, std::vector<double>& out) const {
    if (text.empty()) fail("empty note");
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (letter < 'a' || letter > 'g') fail("'" + std::string(text) + "' is not a note");
    int pitch = kSemitones[letter - 'a'];
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
      pitch += text[at] == '#' ? 1 : -1;
      ++at;
    }
    // A capital marks a chord. For "Bbmaj7@2" pitch is 11 - 1 = 10 and the root 10 + 12 * 3 = 46,
    // which gives 46, 50, 53 and 57.
    if (std::isupper(static_cast<unsigned char>(text[0]))) {
      const auto octaveAt = text.find('@');
      if (octaveAt == std::string_view::npos) fail("chord '" + std::string(text) + "' needs @OCTAVE");
      const std::string_view quality = text.substr(at, octaveAt - at);
      const int root = pitch + 12 * (static_cast<int>(number(text.substr(octaveAt + 1))) + 1);
      for (const ChordQuality& q : chordQualities()) {
        if (q.name != quality) continue;
        for (int interval : q.intervals) out.push_back(root + interval);
        return;
      }
      fail("unknown chord quality '" + std::string(quality) + "'");
    }
    // The octave is offset by one to match MIDI, where c4 is 0 + 12 * 5 = 60.
    out.push_back(pitch + 12 * (number(text.substr(at)) + 1));
  }

  std::string source_;
  int lineNumber_ = 0;
  Score score_;
  std::vector<int> noteLines_;  // where each note was written
};

}  // namespace

Score parseScore(std::istream& in, const std::string& sourceName) { return Parser(sourceName).run(in); }

}  // namespace audio
