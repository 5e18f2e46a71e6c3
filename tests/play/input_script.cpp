/*
 * Turns script text into one FrameInput per frame and back, and plays the result. The parser
 * strips comments, then walks the lines with a single cursor, next_, which a repeat moves back to
 * run its body again. An instruction without a position takes it from the frame before, so order
 * matters. The first mistake ends the reading with a ScriptError. ScriptText() goes the other way,
 * folding still frames into waits.
 */
#include "input_script.h"

#include <fstream>
#include <sstream>

namespace vs {

namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line.substr(0, line.find('#')));
  }

  Script Parse() {
    Script s;
    Block(s, /*inRepeat=*/false);
    return s;
  }

 private:
  // Far more than any game needs (a day at 60 Hz); a typo in a count
  // should fail, not fill the memory.
  static constexpr std::size_t kMaxFrames = 5'184'000;

  // Reads lines into s.frames until the end of the text or, inside a
  // repeat, its "end"; returns having consumed that "end".
  void Block(Script& s, bool inRepeat) {
    while (next_ < lines_.size()) {
      // next_ steps on before the instruction runs: lineNo then counts from 1, as the messages do,
      // and a repeat finds next_ already at the first line of its body.
      const std::size_t lineNo = ++next_;
      std::istringstream words(lines_[lineNo - 1]);
      std::string op;
      if (!(words >> op)) continue;
      if (op == "end") {
        if (!inRepeat) Fail(lineNo, "\"end\" without \"repeat\"");
        return;
      }
      if (op == "seed" && inRepeat) Fail(lineNo, "\"seed\" inside \"repeat\"");
      Instruction(s, op, words, lineNo);
      std::string extra;
      if (words >> extra) Fail(lineNo, "unexpected \"" + extra + "\"");
    }
    if (inRepeat) Fail(next_, "\"repeat\" without \"end\"");
  }

  void Instruction(Script& s, const std::string& op, std::istringstream& words,
                   std::size_t lineNo) {
    if (op == "seed") {
      if (!(words >> s.seed)) Fail(lineNo, "a number is missing or out of range");
    } else if (op == "wait") {
      Add(s, Here(s), Number(words, lineNo, 0), lineNo);
    } else if (op == "move" || op == "click") {
      FrameInput in;
      in.x = Number(words, lineNo, -100000);
      in.y = Number(words, lineNo, -100000);
      in.clicks = op == "click" ? 1 : 0;
      std::string more;
      // The count is read as a word first, so leaving it out keeps one click while a count of 0
      // fails.
      if (op == "click" && words >> more) in.clicks = Count(more, lineNo);
      Add(s, in, 1, lineNo);
    } else if (op == "key") {
      FrameInput in = Here(s);
      std::string name;
      while (words >> name) in.keys += Letter(name, lineNo);
      if (in.keys.empty()) Fail(lineNo, "\"key\" names no key");
      Add(s, in, 1, lineNo);
    } else if (op == "escape") {
      FrameInput in = Here(s);
      in.escape = true;
      Add(s, in, 1, lineNo);
    } else if (op == "repeat") {
      // The body is read again for every pass, so each pass starts with the
      // mouse where the last one left it.
      const int times = Number(words, lineNo, 0);
      const std::size_t body = next_;
      // With 0 passes the body is still read, into a copy: its mistakes are reported and next_
      // ends up past the matching "end", yet s gains no frames.
      Script skipped = s;
      Block(times > 0 ? s : skipped, /*inRepeat=*/true);
      // One pass is already done, so "repeat 3" goes back twice; the last pass leaves next_ after
      // the "end".
      for (int i = 1; i < times; ++i) {
        next_ = body;
        Block(s, /*inRepeat=*/true);
      }
    } else {
      Fail(lineNo, "unknown instruction \"" + op + "\"");
    }
  }

  static void Add(Script& s, const FrameInput& in, std::size_t n, std::size_t lineNo) {
    // Checked before the frames are added: "wait 100000" in a long repeat fails on pass 52, which
    // would make 5,200,000 frames, with 5,100,000 stored.
    if (s.frames.size() + n > kMaxFrames) Fail(lineNo, "the script is longer than a day");
    s.frames.insert(s.frames.end(), n, in);
  }

  // A frame with no click where the last frame left the mouse.
  static FrameInput Here(const Script& s) {
    FrameInput in;
    if (!s.frames.empty()) {
      in.x = s.frames.back().x;
      in.y = s.frames.back().y;
    }
    return in;
  }

  int Number(std::istringstream& words, std::size_t lineNo, long long min) {
    long long v = 0;
    // A value too big for long long fails the read itself; the upper limit keeps the cast to int
    // exact.
    if (!(words >> v) || v < min || v > 100'000'000) Fail(lineNo, "a number is missing or out of range");
    return static_cast<int>(v);
  }

  static char Letter(const std::string& name, std::size_t lineNo) {
    for (const KeyLetter& k : kKeyLetters)
      if (name == k.name) return k.letter;
    Fail(lineNo, "unknown key \"" + name + "\"");
  }

  int Count(const std::string& word, std::size_t lineNo) {
    std::istringstream w(word);
    return Number(w, lineNo, 1);
  }

  [[noreturn]] static void Fail(std::size_t lineNo, const std::string& what) {
    throw ScriptError("line " + std::to_string(lineNo) + ": " + what);
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace

Script ParseScript(const std::string& text) { return Parser(text).Parse(); }

Script ReadScriptFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw ScriptError("cannot read " + path);
  std::ostringstream text;
  text << f.rdbuf();
  try {
    return ParseScript(text.str());
  } catch (const ScriptError& e) {
    throw ScriptError(path + ": " + e.what());
  }
}

std::string ScriptText(const Script& script) {
  std::ostringstream out;
  out << "seed " << script.seed << "\n";
  FrameInput at;  // where the mouse is, as the reader will see it
  std::size_t idle = 0;
  // Still frames are only counted until something else happens; the count must go out before that
  // instruction to keep the order. Three of them before a click become "wait 3".
  auto flushIdle = [&] {
    if (idle > 0) out << "wait " << idle << "\n";
    idle = 0;
  };
  for (const FrameInput& in : script.frames) {
    const bool still = in.x == at.x && in.y == at.y;
    if (still && in.clicks == 0 && in.keys.empty() && !in.escape) {
      ++idle;
      continue;
    }
    flushIdle();
    if (!in.keys.empty()) {
      out << "key";
      for (char letter : in.keys)
        for (const KeyLetter& k : kKeyLetters)
          if (k.letter == letter) out << " " << k.name;
      out << "\n";
      continue;
    }
    if (in.escape) {
      // The loop ends before it reads the mouse of this frame.
      out << "escape\n";
      continue;
    }
    out << (in.clicks > 0 ? "click " : "move ") << in.x << " " << in.y;
    if (in.clicks > 1) out << " " << in.clicks;
    out << "\n";
    // Only move and click lines carry a position, so at stays put for the key and escape lines
    // above.
    at = in;
  }
  flushIdle();
  return out.str();
}

FrameInput ScriptPilot::Next(int frame) {
  if (static_cast<std::size_t>(frame) < script_.frames.size()) return script_.frames[frame];
  // Past the script the mouse rests where the last frame left it; clicks and keys are cleared so
  // that frame's input is not given again.
  FrameInput end = script_.frames.empty() ? FrameInput{} : script_.frames.back();
  end.clicks = 0;
  end.keys.clear();
  end.escape = true;
  return end;
}

}  // namespace vs
