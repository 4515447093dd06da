#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/Image.h"

namespace eng::net {

/// Limits of one request. Only http and https are spoken, also when following a redirect.
struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  size_t maxBodyBytes = 256 * 1024;
  int maxRedirects = 3;
};

/// The answer to a GET. `networkError` is set when no HTTP answer arrived in full (refused,
/// timed out, a refused redirect, a body over the cap, a cancelled request); `error` then says why.
struct HttpResponse {
  bool networkError = false;
  long responseCode = 0;
  std::string text;
  std::string error;
};

/// The answer to an image download: `image` is set when the download succeeded with status 200
/// and the picture passed the caps and decoded.
struct ImageResponse {
  bool networkError = false;
  bool errorStatus = false;  // an HTTP answer other than 200
  long responseCode = 0;
  std::string error;
  std::shared_ptr<const Image> image;
};

/// One request in flight. The network worker fills it and then sets `done`; the main thread
/// reads the response only after done() is true (a timed sequence waits for it), so results
/// reach the game between frames and never from the worker.
template <class Response>
class Pending {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  /// Valid once done().
  const Response& response() const { return response_; }
  Response& response() { return response_; }

 private:
  friend class Http;
  friend struct HttpJob;
  std::atomic<bool> done_{false};
  Response response_;
};
using PendingGet = Pending<HttpResponse>;
using PendingImage = Pending<ImageResponse>;

/// HTTP GET and image downloads on one worker thread (libcurl), for the whole process. Nothing
/// here blocks the calling thread: a request returns at once and finishes later.
class Http {
 public:
  /// Starts a GET. A URL that is not http or https fails at once (done, networkError).
  static std::shared_ptr<PendingGet> Get(const std::string& url, const HttpLimits& limits = {});
  /// The same, and `onWorker` runs on the network worker once the answer is in, before it is
  /// handed over (reading a body there keeps that work out of the frames). It must touch only
  /// what it owns; the main thread sees its results once done() is true.
  static std::shared_ptr<PendingGet> Get(const std::string& url, const HttpLimits& limits,
                                         std::function<void(HttpResponse&)> onWorker);
  /// Starts an image download; the image is checked against `imageLimits` (its byte cap also caps
  /// the body) and decoded on the worker.
  static std::shared_ptr<PendingImage> GetImage(const std::string& url, const HttpLimits& limits = {},
                                                const ImageLimits& imageLimits = {});
  /// Ends every request in flight (they finish as cancelled network errors).
  static void CancelAll();
  /// Cancels everything and stops the worker; returns within about a tenth of a second whatever
  /// the server does. A later request starts the worker again.
  static void Shutdown();
  /// Requests started and not yet finished (for tests and the debug view).
  static int InFlight();
  /// True for an http:// or https:// address with a host.
  static bool IsHttpUrl(const std::string& url);
};

/// Whether the device has a network: some interface other than loopback is up and running, or
/// the address asked for is on this machine (a local promotion server). Tests may pin the answer.
class Reachability {
 public:
  static bool IsReachable(const std::string& forUrl = {});
  /// Pins the answer (tests); Unpin returns to asking the system.
  static void Pin(bool reachable);
  static void Unpin();
};

/// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~).
std::string UrlEncode(const std::string& text);

}  // namespace eng::net
