/*
 * Turns JSON text into a parsed document and reports a failure as one appended problem plus a
 * false return. Reading a file checks that it exists and fits the size limit, loads it whole and
 * hands it to the in-memory path. That path checks size, emptiness and nesting before the library
 * parser starts, and rewrites the parser's exceptions into shorter messages. The remaining
 * functions word keys, types and values for messages and JSON pointers, or narrow numbers to
 * float. No state is kept between calls.
 */
#include "engine/data/JsonText.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

// Deepest bracket nesting outside strings and comments; stops counting past the limit.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // Lands on the closing slash, which the loop's ++i then passes. An unterminated comment ends
      // the scan and is left for the parser to report.
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // With the limit at 96, the 97th open bracket returns 97, which is enough for the caller's
      // comparison.
      if (deepest > JsonText::kMaxDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool OnlyWhitespaceOrComments(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // An unclosed comment counts as content, so the parser gets to report it instead of the text
      // being called empty.
      if (end == std::string_view::npos) return false;
      i = end + 1;
      continue;
    }
    return false;
  }
  return true;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// keep the place and the reason, drop the library's prefix.
std::string CleanMessage(const std::string& what) {
  std::string s = what;
  if (size_t close = s.find("] "); s.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
    s = s.substr(close + 2);
  if (s.rfind("parse error ", 0) == 0) s = "syntax error " + s.substr(12);
  return s;
}

// " at line L, column C" of the first occurrence of the text quoted '...' in `what`, or "".
std::string PlaceOfQuoted(std::string_view text, const std::string& what) {
  size_t open = what.find('\'');
  size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
  if (close == std::string::npos || close == open + 1) return "";
  size_t at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
  if (at == std::string_view::npos) return "";
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool JsonText::Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                     SceneProblems& problems) {
  auto fail = [&](std::string message) {
    problems.push_back({file, "", "", std::move(message)});
    return false;
  };
  if (text.size() > kMaxBytes)
    return fail("the file is too large (" + std::to_string(text.size()) + " bytes)");
  if (OnlyWhitespaceOrComments(text)) return fail("the file is empty");
  if (NestingDepth(text) > kMaxDepth)
    return fail("the file nests deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    // Assigned only when parsing succeeds, so out keeps its old value on failure. The out_of_range
    // handler must come before the general one, which names its base class and would catch it
    // first.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                /*ignore_comments=*/true);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too big for a double: the library names the text but not the place; find it.
    return fail(CleanMessage(e.what()) + PlaceOfQuoted(text, e.what()));
  } catch (const nlohmann::json::exception& e) {
    return fail(CleanMessage(e.what()));
  }
  return true;
}

bool JsonText::ReadFile(const std::filesystem::path& path, const std::string& file, nlohmann::json& out,
                        SceneProblems& problems) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    problems.push_back({file, "", "", "no such file (" + path.string() + ")"});
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  // A failed file_size also returns a huge value, so the message tests ec before it prints a size.
  if (ec || size > kMaxBytes) {
    problems.push_back(
        {file, "", "",
         ec ? "cannot read the file" : "the file is too large (" + std::to_string(size) + " bytes)"});
    return false;
  }
  // Binary mode keeps newline bytes untranslated, so the count read can match file_size.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back({file, "", "", "cannot open the file (" + path.string() + ")"});
    return false;
  }
  std::string text(size, '\0');
  in.read(text.data(), std::streamsize(size));
  // Drops the zero padding left if fewer bytes arrived than file_size promised.
  text.resize(size_t(in.gcount()));
  return Parse(text, file, out, problems);
}

// A single pass over the input keeps the tildes it writes from being escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string JsonText::EscapeKey(std::string_view key) {
  std::string s;
  for (char c : key) {
    if (c == '~')
      s += "~0";
    else if (c == '/')
      s += "~1";
    else
      s += c;
  }
  return s;
}

const char* JsonText::TypeOf(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

std::string JsonText::Short(const nlohmann::json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

bool JsonText::ReadFloat(const nlohmann::json& j, float& out, std::string& error) {
  if (!j.is_number()) {
    error = "expects a number";
    return false;
  }
  double d = j.get<double>();
  // Checked while still a double, because converting a value beyond float's range is undefined.
  // 1e39 is refused here, as FLT_MAX is about 3.4e38, and out is left untouched.
  if (!std::isfinite(d) || std::abs(d) > double(FLT_MAX)) {
    error = "number " + Short(j) + " is out of range";
    return false;
  }
  out = float(d);
  return true;
}

}  // namespace eng
