#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/Http.h"

namespace eng::net {

/// One request as a transport carries it: an address already checked to be http or https, its
/// limits, and the cap on the body's bytes (the image cap when it is a picture).
struct TransportRequest {
  std::string url;
  HttpLimits limits;
  size_t cap = 0;
};

/// What a transport brought back.
struct TransportResult {
  bool networkError = false;  // no whole HTTP answer arrived
  long status = 0;            // the HTTP status, when one arrived
  std::string body;
  std::string error;  // why, when networkError
  bool overCap = false;
  bool cancelled = false;
};

/// What carries Http's requests: libcurl on a worker thread on the desktop (HttpCurl.cpp), the
/// browser's fetch in a page (platform/web). Http checks the address before, and makes the
/// answer (caps, status, the image's decoding) from the result after, so both behave alike.
class HttpTransport {
 public:
  using Done = std::function<void(TransportResult& result)>;
  virtual ~HttpTransport() = default;
  /// Starts a request; `done` is called exactly once, from the transport's own thread or between
  /// frames on the main thread, never from inside Start.
  virtual void Start(TransportRequest request, Done done) = 0;
  /// Ends every request in flight; each one's `done` is called with `cancelled` set.
  virtual void CancelAll() = 0;
  /// Requests started and not yet done.
  virtual int InFlight() const = 0;
};

/// The build's transport (the desktop's or the page's: one of them is linked).
std::unique_ptr<HttpTransport> MakeHttpTransport();
/// Whether the system says it has a network besides loopback (the desktop asks its interfaces,
/// a page asks the browser).
bool SystemNetworkUp();

}  // namespace eng::net
