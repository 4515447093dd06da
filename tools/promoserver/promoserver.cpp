// A local promotion server for development and tests: serves a promotion list and icons from a
// folder, and can be switched into fault modes. See tools/promoserver/README.md.
#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// These names are accepted by --mode and /admin/mode. ServeList and the hit route compare against
// the same spellings, so a name added here without a branch there passes KnownMode but serves the
// plain list.
const char* const kModes[] = {
    "ok",         "error500", "notfound", "empty",         "emptyarray",   "truncated",     "html",
    "nested",     "huge",     "slow",     "redirect-file", "redirect-ftp", "redirect-loop", "icon404",
    "corruptpng", "bigpng",   "hit500"};

// Request handlers may run on several threads, so once the server listens, mode and the counters
// are touched only under mutex. main finishes writing base and dir before listening, which lets
// BaseList read them without the lock.
struct State {
  std::mutex mutex;
  std::string mode = "ok";
  std::string base;  // http://host:port
  std::string dir;
  int slowMs = 3000;
  int listRequests = 0, hits = 0, iconRequests = 0;
};
State g_state;
// The signal handlers capture nothing, so they reach the server that lives in main through this
// pointer.
httplib::Server* g_server = nullptr;

bool KnownMode(const std::string& m) {
  for (const char* k : kModes)
    if (m == k) return true;
  return false;
}

// ok reports whether the file opened, not whether it held anything: an empty file gives true and
// an empty string.
std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes behind the inserted text, so a replacement containing the pattern does not
// loop: "aa" with "a" to "ab" becomes "aba", continues at 2 and ends as "abab". The pattern must
// not be empty, as that matches at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool SafeName(const std::string& n) {
  if (n.empty() || n.size() > 100 || n[0] == '.') return false;
  // The cast matters because isalnum is undefined for negative char values. Slashes and
  // backslashes fail the test, so a name stays a single path component.
  for (char c : n)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

/// The folder's list with its {{base}} placeholders filled in.
std::string BaseList(bool& ok) {
  // The file is read again for each request, so edits to the list show up without a restart.
  std::string text = ReadFile(g_state.dir + "/list.json", ok);
  return ReplaceAll(text, "{{base}}", g_state.base);
}

/// The list with the second entry's image_link pointing at a broken picture.
std::string WithBrokenIcon(const std::string& list, const std::string& badPath) {
  // This works on text, not parsed JSON: it finds the second "image_link" key, then the colon,
  // then the two quotes around the value, and swaps what lies between them. The value must be a
  // string without escaped quotes. With fewer than two such keys the list comes back unchanged.
  size_t first = list.find("\"image_link\"");
  size_t second = first == std::string::npos ? first : list.find("\"image_link\"", first + 1);
  if (second == std::string::npos) return list;
  size_t open = list.find('"', list.find(':', second) + 1);
  size_t close = list.find('"', open + 1);
  return list.substr(0, open + 1) + g_state.base + badPath + list.substr(close);
}

std::string PngHeader(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  // Appends the most significant byte first, as PNG requires: 20000 is 0x4e20 and becomes 00 00 4e
  // 20.
  auto be = [&s](uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // The chunk length counts only the data: 4 bytes of width, 4 of height and the 5 below.
  be(13);
  s += "IHDR";
  be(w);
  be(h);
  // The explicit length keeps the zero bytes; without it the string would stop after two.
  s += std::string("\x08\x06\x00\x00\x00", 5);
  be(0);  // CRC (not checked by the game before the size check)
  return s;
}

void ServeList(const httplib::Request&, httplib::Response& res) {
  std::string mode;
  int slowMs;
  {
    // The settings are copied so the lock is free again before the disk read and the sleep of slow
    // mode, which would otherwise hold up the other handlers.
    std::lock_guard<std::mutex> lock(g_state.mutex);
    mode = g_state.mode;
    slowMs = g_state.slowMs;
    ++g_state.listRequests;
  }
  bool ok = false;
  std::string list = BaseList(ok);
  // This comes before the mode is looked at, so a missing list gives this 500 in every mode.
  if (!ok) {
    res.status = 500;
    res.set_content("list.json missing in the folder", "text/plain");
    return;
  }
  const char* json = "application/json";
  if (mode == "error500") {
    res.status = 500;
    res.set_content("server error", "text/plain");
  } else if (mode == "notfound") {
    res.status = 404;
    res.set_content("not found", "text/plain");
  } else if (mode == "empty") {
    res.set_content("", json);
  } else if (mode == "emptyarray") {
    res.set_content("[]", json);
  } else if (mode == "truncated") {
    res.set_content(list.substr(0, list.size() / 2), json);
  } else if (mode == "html") {
    res.set_content("<!doctype html><html><body><h1>Welcome</h1>{\"id\": 1}</body></html>", "text/html");
  } else if (mode == "nested") {
    // One element with a nested object and a "}" inside a string, before the folder's own.
    std::string extra =
        "{\"id\": 7, \"bundle_id\": \"com.example.braces\", \"image_url\": \"a}b\", \"active\": true, "
        "\"image_link\": \"" +
        g_state.base +
        "/icons/missing}name.png\", \"hit_link\": \"\", "
        "\"meta\": {\"colour\": \"blue\", \"tags\": [1, 2]}},";
    // The extra element ends in a comma, so it relies on the folder's list having at least one
    // element after the bracket.
    size_t open = list.find('[');
    res.set_content(
        open == std::string::npos ? list : list.substr(0, open + 1) + extra + list.substr(open + 1), json);
  } else if (mode == "huge") {
    // Still a valid empty array, but 10,485,762 bytes long.
    std::string big = "[" + std::string(10 * 1024 * 1024, ' ') + "]";
    res.set_content(big, json);
  } else if (mode == "slow") {
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    res.set_content(list, json);
  } else if (mode == "redirect-file") {
    res.set_redirect("file:///etc/passwd");
  } else if (mode == "redirect-ftp") {
    res.set_redirect("ftp://127.0.0.1/list.json");
  } else if (mode == "redirect-loop") {
    res.set_redirect("/loop/1");
  } else if (mode == "icon404") {
    res.set_content(WithBrokenIcon(list, "/bad/icon404.png"), json);
  } else if (mode == "corruptpng") {
    res.set_content(WithBrokenIcon(list, "/bad/corrupt.png"), json);
  } else if (mode == "bigpng") {
    res.set_content(WithBrokenIcon(list, "/bad/huge.png"), json);
  } else {
    // Both ok and hit500 end here; the latter changes only the hit route.
    res.set_content(list, json);
  }
}

void Usage() {
  std::fputs(
      "usage: promoserver --dir FOLDER [--host 127.0.0.1] [--port 8765 | 0 for any free port]\n"
      "                   [--mode MODE] [--slow-ms 3000] [--port-file FILE]\n"
      "Serves FOLDER/list.json at /list.json ({{base}} becomes this server's address) and\n"
      "FOLDER/icons/NAME at /icons/NAME. /admin/mode?set=MODE switches the fault mode,\n"
      "/admin/stats tells the request counts. Modes:",
      stderr);
  for (const char* m : kModes) std::fprintf(stderr, " %s", m);
  std::fputs("\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", portFile;
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own index, so an option's value is not read as the next option. A
    // missing value ends the program with code 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--dir")
      g_state.dir = value();
    else if (a == "--host")
      host = value();
    else if (a == "--port")
      port = std::atoi(value().c_str());
    else if (a == "--mode")
      g_state.mode = value();
    else if (a == "--slow-ms")
      g_state.slowMs = std::atoi(value().c_str());
    else if (a == "--port-file")
      portFile = value();
    else {
      Usage();
      return a == "--help" ? 0 : 2;
    }
  }
  // Checked after the loop, so the options may come in any order.
  if (g_state.dir.empty() || !KnownMode(g_state.mode)) {
    Usage();
    return 2;
  }

  httplib::Server server;
  g_server = &server;
  // The game in a page fetches from another origin (the page's server): let it read the answers.
  server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  server.Get("/list.json", ServeList);
  server.Get(R"(/icons/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
    {
      // Counted before the name is checked, so requests answered with 404 are included; the /bad/
      // pictures are not.
      std::lock_guard<std::mutex> lock(g_state.mutex);
      ++g_state.iconRequests;
    }
    std::string name = req.matches[1];
    bool ok = false;
    // A rejected name leaves ok false and gets the same 404 as a missing file.
    std::string data = SafeName(name) ? ReadFile(g_state.dir + "/icons/" + name, ok) : std::string();
    if (!ok) {
      res.status = 404;
      res.set_content("no such icon", "text/plain");
      return;
    }
    res.set_content(data, "image/png");
  });
  server.Get("/bad/icon404.png", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such icon", "text/plain");
  });
  // The length bytes 00 00 00 c8 mean 200 and must match the 200 filler bytes, or the IEND chunk
  // would not be found where a reader expects it.
  server.Get("/bad/corrupt.png", [](const httplib::Request&, httplib::Response& res) {
    // A sound chunk layout around picture data that is noise.
    std::string s = PngHeader(64, 64) + std::string("\0\0\0\xc8IDAT", 8) + std::string(200, '\x5a') +
                    std::string(4, '\0') + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    res.set_content(s, "image/png");
  });
  server.Get("/bad/huge.png", [](const httplib::Request&, httplib::Response& res) {
    // Only the header claims 20000 by 20000; the whole body is 33 + 64 = 97 bytes.
    res.set_content(PngHeader(20000, 20000) + std::string(64, '\0'), "image/png");
  });
  server.Get(R"(/loop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    // Each hop leads to a new address, /loop/7 to /loop/8, so a client cannot end the chain by
    // spotting a repeated one.
    res.set_redirect("/loop/" + std::to_string(std::atoi(req.matches[1].str().c_str()) + 1));
  });
  server.Get(R"(/hit/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
    // Held for the whole handler because mode is read here too. Hits answered with 500 are counted
    // as well.
    std::lock_guard<std::mutex> lock(g_state.mutex);
    ++g_state.hits;
    if (g_state.mode == "hit500") {
      res.status = 500;
      res.set_content("hit failed", "text/plain");
    } else {
      res.set_content("ok", "text/plain");
    }
  });
  server.Get("/admin/mode", [](const httplib::Request& req, httplib::Response& res) {
    std::string m = req.get_param_value("set");
    // A request without the set parameter yields an empty string and is refused here.
    if (!KnownMode(m)) {
      res.status = 400;
      res.set_content("unknown mode", "text/plain");
      return;
    }
    std::lock_guard<std::mutex> lock(g_state.mutex);
    g_state.mode = m;
    res.set_content(m, "text/plain");
  });
  server.Get("/admin/stats", [](const httplib::Request&, httplib::Response& res) {
    // One lock covers all the values, so they belong to the same moment. The mode needs no JSON
    // escaping because only names from kModes get this far.
    std::lock_guard<std::mutex> lock(g_state.mutex);
    res.set_content("{\"mode\": \"" + g_state.mode + "\", \"list\": " + std::to_string(g_state.listRequests) +
                        ", \"icons\": " + std::to_string(g_state.iconRequests) +
                        ", \"hits\": " + std::to_string(g_state.hits) + "}",
                    "application/json");
  });

  // Port 0, which atoi also returns for text that is not a number, lets the system choose; bound
  // then holds the real port.
  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "promoserver: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  // Must follow the bind, which settles the port, and precede listening, because handlers put base
  // into the list.
  g_state.base = "http://" + host + ":" + std::to_string(bound);
  if (!portFile.empty()) {
    std::string tmp = portFile + ".tmp";
    // The unnamed stream closes at the end of this statement, so the port is fully written before
    // the rename. Whoever waits for the final name does not find a half-written file.
    std::ofstream(tmp) << bound << "\n";
    std::rename(tmp.c_str(), portFile.c_str());
  }
  // Stopping the server makes listen_after_bind return, so main ends with code 0.
  std::signal(SIGTERM, [](int) {
    if (g_server) g_server->stop();
  });
  std::signal(SIGINT, [](int) {
    if (g_server) g_server->stop();
  });
  std::printf("promoserver: serving %s at %s/list.json (mode %s)\n", g_state.dir.c_str(),
              g_state.base.c_str(), g_state.mode.c_str());
  // The next call blocks, and output to a pipe is buffered, so without the flush a launching
  // script would not see the line.
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
