/*
 * Keeps a run's input as a list of frame-stamped entries and turns that list into lines of text
 * and back. The Add functions build one entry each and hand it to Push, which keeps stamps from
 * going down and closes the list after an end entry. Save writes what ToText gives, built by
 * LinesFrom, while Load reads the whole file and passes it to Parse. Writer and reader share the
 * name tables, so a name changed there changes in both directions.
 */
#include "platform/sdl/InputRecording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace eng::sdl {

namespace {

constexpr std::string_view kHeader = "playhouse-input 1";
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr float kMaxCoordinate = 1e6f;
constexpr int kMaxId = 63;
// A day of play at 60 frames a second: a frame stamp beyond it is a broken file, not a session,
// and would otherwise overflow the frame loop or run for ever.
constexpr int64_t kMaxFrameStamp = int64_t(60) * 60 * 60 * 24;

using Type = InputEvent::Type;

struct TypeName {
  Type type;
  const char* name;
};
// LinesFrom looks up the name by type here, and Parse the type by name. A type without a row is
// written as "?", which Parse refuses, so a new event type needs its row before it can be
// recorded.
constexpr TypeName kTypes[] = {
    {Type::MouseDown, "mouse_down"},     {Type::MouseMove, "mouse_move"}, {Type::MouseUp, "mouse_up"},
    {Type::TouchDown, "touch_down"},     {Type::TouchMove, "touch_move"}, {Type::TouchUp, "touch_up"},
    {Type::TouchCancel, "touch_cancel"}, {Type::KeyDown, "key_down"},     {Type::KeyUp, "key_up"},
};

struct KeyName {
  KeyCode key;
  const char* name;
};
constexpr KeyName kKeys[] = {
    {KeyCode::Back, "back"}, {KeyCode::F11, "f11"},     {KeyCode::Space, "space"}, {KeyCode::Enter, "enter"},
    {KeyCode::Left, "left"}, {KeyCode::Right, "right"}, {KeyCode::Up, "up"},       {KeyCode::Down, "down"},
};

bool IsKeyEvent(Type t) { return t == Type::KeyDown || t == Type::KeyUp; }

std::string FloatText(float v) {
  char buf[32];
#ifdef __EMSCRIPTEN__
  // The web build's C++ library has no float to_chars: the shortest %g text that reads back.
  for (int digits = 6; digits <= 9; ++digits) {
    // For a step of 1/60 s, six digits give 0.0166667 and seven 0.01666667, and neither reads back
    // as the same float; eight give 0.016666668, which does. Nine digits are enough for any float.
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#endif
}

/// Splits a line on spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // At trailing blanks i has reached the end and j equals i, so no empty word is stored; Parse
    // relies on that when it takes w[0].front().
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Succeeds only when the whole word is a number that fits T: for a whole-number type "12x" and
// "1.5" fail because characters are left over, and 4294967296 fails for a 32-bit seed. "nan" and
// "inf" do pass for a float, so callers must check the range themselves.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
#ifdef __EMSCRIPTEN__
  if constexpr (std::is_floating_point_v<T>) {  // no float from_chars in the web build's library
    const std::string text(s);
    char* end = nullptr;
    out = static_cast<T>(std::strtod(text.c_str(), &end));
    // strtod skips leading white space where from_chars refuses it; the isspace test makes both
    // builds accept the same words.
    return !text.empty() && end == text.c_str() + text.size() &&
           !std::isspace(static_cast<unsigned char>(text[0]));
  } else
#endif
  {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

}  // namespace

void InputRecording::Push(Entry e) {
  // After the end mark the run is over: later input could never be replayed.
  if (!entries_.empty() && entries_.back().kind == Entry::Kind::end) return;
  // Parse refuses a frame that goes back, so a stamp of 118 after an entry at 120 is stored as
  // 120. An end mark that comes too low is raised in the same way.
  if (!entries_.empty() && e.frame < entries_.back().frame) e.frame = entries_.back().frame;
  entries_.push_back(e);
}

void InputRecording::AddEvent(int64_t frame, const InputEvent& event) {
  Entry e;
  e.frame = frame;
  e.kind = Entry::Kind::event;
  e.event = event;
  Push(e);
}

void InputRecording::AddDt(int64_t frame, float dt) {
  Entry e;
  e.frame = frame;
  e.kind = Entry::Kind::dt;
  e.dt = dt;
  Push(e);
}

void InputRecording::AddSize(int64_t frame, int width, int height) {
  Entry e;
  e.frame = frame;
  e.kind = Entry::Kind::size;
  e.width = width;
  e.height = height;
  Push(e);
}

void InputRecording::AddSeed(uint32_t seed) {
  Entry e;
  // Parse takes a seed only at frame 0, and Push would raise this stamp if a later frame were
  // already stored, so the seed has to be added first.
  e.frame = 0;
  e.kind = Entry::Kind::seed;
  e.seed = seed;
  Push(e);
}

std::optional<uint32_t> InputRecording::seed() const {
  for (const Entry& e : entries_)
    if (e.kind == Entry::Kind::seed) return e.seed;
  return std::nullopt;
}

void InputRecording::AddEnd(int64_t frames) {
  Entry e;
  // A count, not an index: a run of frames 0 to 299 ends with 300, which framesToRun returns
  // without adding one.
  e.frame = frames;
  e.kind = Entry::Kind::end;
  Push(e);
}

std::string InputRecording::HeaderText() { return std::string(kHeader) + "\n"; }

std::string InputRecording::ToText() const { return HeaderText() + LinesFrom(0); }

// HeaderText, then LinesFrom(0), then LinesFrom(n) once n entries are written, add up to the text
// ToText gives. With nothing new to write the result is empty.
std::string InputRecording::LinesFrom(size_t from) const {
  std::string out;
  for (size_t i = from; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    out += std::to_string(e.frame);
    switch (e.kind) {
      case Entry::Kind::end:
        out += " end";
        break;
      case Entry::Kind::seed:
        out += " seed " + std::to_string(e.seed);
        break;
      case Entry::Kind::dt:
        out += " dt " + FloatText(e.dt);
        break;
      case Entry::Kind::size:
        out += " size " + std::to_string(e.width) + " " + std::to_string(e.height);
        break;
      case Entry::Kind::event: {
        const char* type = "?";
        for (const auto& t : kTypes)
          if (t.type == e.event.type) type = t.name;
        out += ' ';
        out += type;
        if (IsKeyEvent(e.event.type)) {
          const char* key = "?";
          for (const auto& k : kKeys)
            if (k.key == e.event.key) key = k.name;
          out += ' ';
          out += key;
        } else {
          out += " " + std::to_string(e.event.id) + " " + FloatText(e.event.position.x) + " " +
                 FloatText(e.event.position.y);
        }
        break;
      }
    }
    out += '\n';
  }
  return out;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  f << ToText();
  // The stream buffers its output, so a full disk may show only here; without the flush the test
  // below could pass and the failure be lost when the stream closes.
  f.flush();
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, const std::string& name,
                                                    std::string& error) {
  InputRecording rec;
  size_t lineNo = 0;
  bool sawHeader = false;
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline still counts; pos then lands past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts Windows line ends. This has to come before the control character test, which would
    // refuse the '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > 4096) return fail("line too long");
    // Unsigned, because bytes of UTF-8 text in a comment can be negative as plain char and would
    // then count as below 0x20.
    for (unsigned char c : line)
      if (c < 0x20 && c != '\t') return fail("unexpected control character");
    auto w = Words(line);
    // Skipped lines still count in lineNo, and they may stand before the header or after the end
    // line. A '#' later in a line starts no comment.
    if (w.empty() || w[0].front() == '#') continue;
    if (!sawHeader) {
      if (w.size() != 2 || w[0] != "playhouse-input")
        return fail("expected the header \"playhouse-input 1\"");
      if (w[1] != "1") return fail("unsupported version \"" + std::string(w[1]) + "\"");
      sawHeader = true;
      continue;
    }
    if (!rec.entries_.empty() && rec.entries_.back().kind == Entry::Kind::end)
      return fail("nothing may follow the end line");
    Entry e;
    if (!ParseNumber(w[0], e.frame) || e.frame < 0)
      return fail("expected a frame number, got \"" + std::string(w[0]) + "\"");
    if (e.frame > kMaxFrameStamp)
      return fail("frame " + std::string(w[0]) + " is beyond the last frame a replay may have (" +
                  std::to_string(kMaxFrameStamp) + ")");
    // Equal frames are fine: several events of one frame keep the order of their lines.
    if (!rec.entries_.empty() && e.frame < rec.entries_.back().frame)
      return fail("frame " + std::to_string(e.frame) + " goes back (the line before is frame " +
                  std::to_string(rec.entries_.back().frame) + ")");
    if (w.size() < 2) return fail("missing the event name");
    std::string_view what = w[1];
    if (what == "end") {
      e.kind = Entry::Kind::end;
      if (w.size() != 2) return fail("end takes nothing after it");
    } else if (what == "seed") {
      e.kind = Entry::Kind::seed;
      if (e.frame != 0 || w.size() != 3 || !ParseNumber(w[2], e.seed))
        return fail("seed needs frame 0 and one whole number from 0 to 4294967295");
      for (const Entry& before : rec.entries_)
        if (before.kind == Entry::Kind::seed) return fail("a second seed line");
    } else if (what == "dt") {
      e.kind = Entry::Kind::dt;
      // Written as a negated range so that NaN is refused too: every comparison with it is false,
      // so testing for dt <= 0 or dt > 1 would let it through.
      if (w.size() != 3 || !ParseNumber(w[2], e.dt) || !(e.dt > 0 && e.dt <= 1))
        return fail("dt needs one time step in seconds, above 0 and at most 1");
    } else if (what == "size") {
      e.kind = Entry::Kind::size;
      if (w.size() != 4 || !ParseNumber(w[2], e.width) || !ParseNumber(w[3], e.height) || e.width < 1 ||
          e.height < 1 || e.width > 16384 || e.height > 16384)
        return fail("size needs a width and a height from 1 to 16384");
    } else {
      const TypeName* type = nullptr;
      for (const auto& t : kTypes)
        if (what == t.name) type = &t;
      if (!type) return fail("unknown event \"" + std::string(what) + "\"");
      e.kind = Entry::Kind::event;
      e.event.type = type->type;
      if (IsKeyEvent(type->type)) {
        if (w.size() != 3) return fail(std::string(type->name) + " needs one key name");
        const KeyName* key = nullptr;
        for (const auto& k : kKeys)
          if (w[2] == k.name) key = &k;
        if (!key) return fail("unknown key \"" + std::string(w[2]) + "\"");
        e.event.key = key->key;
      } else {
        if (w.size() != 5) return fail(std::string(type->name) + " needs an id, x and y");
        if (!ParseNumber(w[2], e.event.id) || e.event.id < 0 || e.event.id > kMaxId)
          return fail("id must be a whole number from 0 to " + std::to_string(kMaxId));
        // The isfinite tests are needed for NaN, since fabs(nan) > kMaxCoordinate is false and
        // would let it pass.
        if (!ParseNumber(w[3], e.event.position.x) || !ParseNumber(w[4], e.event.position.y) ||
            !std::isfinite(e.event.position.x) || !std::isfinite(e.event.position.y) ||
            std::fabs(e.event.position.x) > kMaxCoordinate || std::fabs(e.event.position.y) > kMaxCoordinate)
          return fail("x and y must be finite numbers of pixels within " + FloatText(kMaxCoordinate));
      }
    }
    // Bypasses Push, which would quietly raise a frame or drop an entry where a file has to be
    // refused; the checks above cover both cases.
    rec.entries_.push_back(e);
  }
  if (!sawHeader) {
    lineNo = std::max<size_t>(lineNo, 1);
    return fail("empty file: expected the header \"playhouse-input 1\"");
  }
  return rec;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  // The last read usually fails for want of a full buffer but still delivers bytes: a file of
  // 100000 bytes gives 65536, then a failed read with 34464. Without the gcount test that tail
  // would be lost.
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    text.append(buf, static_cast<size_t>(f.gcount()));
    // Tested after each chunk, so an oversized file is dropped without being read to its end.
    if (text.size() > kMaxFileBytes) {
      error = path + ": larger than 64 MiB";
      return std::nullopt;
    }
  }
  return Parse(text, path, error);
}

bool InputRecording::operator==(const InputRecording& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    const Entry& b = other.entries_[i];
    if (a.frame != b.frame || a.kind != b.kind) return false;
    switch (a.kind) {
      case Entry::Kind::end:
        break;
      case Entry::Kind::seed:
        if (a.seed != b.seed) return false;
        break;
      case Entry::Kind::dt:
        if (a.dt != b.dt) return false;
        break;
      case Entry::Kind::size:
        if (a.width != b.width || a.height != b.height) return false;
        break;
      case Entry::Kind::event:
        if (a.event.type != b.event.type) return false;
        // Compares just the fields the text form stores for the type, so a position left in a key
        // event does not make a recording differ from its reloaded copy.
        if (IsKeyEvent(a.event.type) ? a.event.key != b.event.key
                                     : (a.event.id != b.event.id || a.event.position != b.event.position))
          return false;
        break;
    }
  }
  return true;
}

}  // namespace eng::sdl
