// The page's transport for engine/net's Http: the browser's fetch. The address was checked by
// Http (http or https only); here the body is read as a stream and the request aborted as soon
// as it passes the cap, the time-outs abort it (the connect time-out until the answer's head
// arrives, the total one until its end), and an answer that ended on an address other than http
// or https is refused. The browser follows redirects itself (at most 20, http and https only).
// Answers reach the game between frames, on the main thread.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpTransport.h"

namespace eng::net {

namespace {

// clang-format off: JavaScript
EM_JS(void, FetchStart, (int id, const char* url, double cap, double connectMs, double totalMs), {
  var address = UTF8ToString(url);
  var controller = new AbortController();
  var why = "";
  var total = setTimeout(
      function() {
        why = "timed out after " + totalMs + " ms";
        controller.abort();
      },
      totalMs);
  var connect = setTimeout(
      function() {
        why = "no answer within " + connectMs + " ms";
        controller.abort();
      },
      connectMs);
  Module.playhouseFetches = Module.playhouseFetches || {};
  Module.playhouseFetches[id] = controller;
  var status = 0, over = 0, size = 0, chunks = [];
  function finish(error) {
    clearTimeout(total);
    clearTimeout(connect);
    if (!Module.playhouseFetches || !Module.playhouseFetches[id]) return;  // cancelled meanwhile
    delete Module.playhouseFetches[id];
    var n = (error || over) ? 0 : size;
    var body = _malloc(n + 1);
    var at = body;
    if (n > 0)
      chunks.forEach(function(c) {
        HEAPU8.set(c, at);
        at += c.length;
      });
    var text = error ? allocateUTF8(error) : 0;
    Module["_playhouse_fetch_done"](id, status, body, n, over, text);
    _free(body);
    if (text) _free(text);
  }
  function failed(e) {
    if (over)
      finish("");
    else
      finish(why || (e && e.message ? e.message : String(e)) || "network error");
  }
  fetch(address, {signal : controller.signal, redirect : "follow", credentials : "omit"})
      .then(function(answer) {
        clearTimeout(connect);
        var ended = (answer.url || "").toLowerCase();
        if (ended && ended.indexOf("http://") != 0 && ended.indexOf("https://") != 0)
          throw new Error("redirected to an address that is not http or https");
        status = answer.status;
        var reader = answer.body.getReader();
        function next() {
          return reader.read().then(function(part) {
            if (part.done) return finish("");
            size += part.value.length;
            if (size > cap) {
              over = 1;
              controller.abort();
              return finish("");
            }
            chunks.push(part.value);
            return next();
          });
        }
        return next();
      })
      .catch(failed);
});
// clang-format on

// clang-format off: JavaScript
EM_JS(void, FetchAbort, (int id), {
  var c = Module.playhouseFetches && Module.playhouseFetches[id];
  if (!c) return;
  delete Module.playhouseFetches[id];
  c.abort();
});
// clang-format on

// clang-format off: JavaScript
EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });

class FetchTransport;
FetchTransport* g_fetch = nullptr;  // the live one (there is one at a time)

class FetchTransport : public HttpTransport {
 public:
  ~FetchTransport() override {
    CancelAll();
    if (g_fetch == this) g_fetch = nullptr;
  }
  void Start(TransportRequest request, Done done) override {
    const int id = next_++;
    open_[id] = std::move(done);
    FetchStart(id, request.url.c_str(), static_cast<double>(request.cap),
               static_cast<double>(request.limits.connectTimeoutMs),
               static_cast<double>(request.limits.totalTimeoutMs));
  }
  void CancelAll() override {
    auto open = std::move(open_);
    open_.clear();
    for (auto& [id, done] : open) {
      FetchAbort(id);
      TransportResult r;
      r.cancelled = true;
      r.networkError = true;
      done(r);
    }
  }
  int InFlight() const override { return static_cast<int>(open_.size()); }

  void Arrived(int id, int status, const uint8_t* body, int size, bool overCap, const char* error) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    Done done = std::move(it->second);
    open_.erase(it);
    TransportResult r;
    r.status = status;
    r.overCap = overCap;
    r.networkError = overCap || error != nullptr;
    if (error) r.error = error;
    if (!r.networkError && size > 0)
      r.body.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(size));
    done(r);
  }

 private:
  int next_ = 1;
  std::map<int, Done> open_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() {
  auto t = std::make_unique<FetchTransport>();
  g_fetch = t.get();
  return t;
}

bool SystemNetworkUp() { return BrowserOnline() != 0; }

}  // namespace eng::net

extern "C" EMSCRIPTEN_KEEPALIVE void playhouse_fetch_done(int id, int status, const uint8_t* body, int size,
                                                          int overCap, const char* error) {
  if (eng::net::g_fetch) eng::net::g_fetch->Arrived(id, status, body, size, overCap != 0, error);
}
