/*
 * Turns GET and image requests into jobs for one process-wide transport, and turns what comes back
 * into answers the caller polls. Get and GetImage build an HttpJob that shares a pending object
 * with the caller; Send then refuses the address on the spot or starts the transport, whose
 * callback runs HttpJob::Finish. The transport is made on first use behind a mutex, and Shutdown
 * detaches it, so a later request makes a new one. Reachability shares only the host parser with
 * that path.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <span>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace eng::net {

// ---------------------------------------------------------------- answers

/// Makes the answers from what the transport brought back, the same for every transport.
struct HttpJob {
  std::shared_ptr<PendingGet> get;  // one of the two is set
  std::shared_ptr<PendingImage> image;
  ImageLimits imageLimits;
  size_t cap = 0;
  std::function<void(HttpResponse&)> onWorker;

  // Cancellation and the cap are tested before the plain network error because a transport may set
  // several flags at once, and the more exact reason has to win.
  void Finish(TransportResult& t) {
    std::string error;
    if (t.cancelled) {
      error = "request cancelled";
      t.networkError = true;
    } else if (t.overCap) {
      error = "answer over the cap of " + std::to_string(cap) + " bytes";
      t.networkError = true;
    } else if (t.networkError) {
      error = t.error.empty() ? std::string("network error") : t.error;
    }
    const long status = t.networkError ? 0 : t.status;
    if (get) {
      HttpResponse& r = get->response_;
      r.networkError = t.networkError;
      r.responseCode = status;
      r.error = error;
      if (!t.networkError) r.text = std::move(t.body);
      // Runs before done_ is set, so its changes to the response are published too. It also runs
      // after a network error, with empty text, but not after a cancellation.
      if (onWorker && !t.cancelled) onWorker(r);
      // The release store pairs with the acquire load in done(), so a reader that sees true sees
      // the whole response. Nothing may write to it after this.
      get->done_.store(true, std::memory_order_release);
    } else if (image) {
      ImageResponse& r = image->response_;
      r.networkError = t.networkError;
      r.responseCode = status;
      r.error = error;
      // A 404 ends here with errorStatus and "HTTP status 404" but no networkError, and its body
      // is not decoded.
      if (!t.networkError && status != 200) {
        r.errorStatus = true;
        r.error = "HTTP status " + std::to_string(status);
      } else if (!t.networkError) {
        // The span only views t.body, so the body has to stay until decoding returns.
        auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.body.data()), t.body.size());
        r.image = DecodeImageChecked(bytes, imageLimits, r.error);
      }
      image->done_.store(true, std::memory_order_release);
    }
    t.body.clear();
    t.body.shrink_to_fit();
  }
};

namespace {

std::mutex g_workerMutex;  // defined before the stopper, so it outlives it
std::mutex& WorkerMutex() { return g_workerMutex; }
/// A plain pointer (no destructor of its own): the stopper below is the one place that ends it,
/// whatever order the process's statics go in.
HttpTransport* g_worker = nullptr;
/// Stops the transport when the process ends, before libcurl's own globals go.
struct WorkerStopper {
  ~WorkerStopper() { Http::Shutdown(); }
} g_stopper;

HttpTransport& TheWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  if (!g_worker) g_worker = MakeHttpTransport().release();
  return *g_worker;
}

/// Hands the job to the transport; an address that is not http or https fails at once.
void Send(std::shared_ptr<HttpJob> job, const std::string& url, const HttpLimits& limits) {
  // A refused address finishes on the calling thread, so the pending object is already done when
  // Get returns it.
  if (!Http::IsHttpUrl(url)) {
    TransportResult refused;
    refused.networkError = true;
    refused.error = "not an http or https address";
    job->onWorker = nullptr;  // nothing arrived to be read
    job->Finish(refused);
    return;
  }
  TransportRequest request{url, limits, job->cap};
  // The callback's copy of the pointer keeps the job and its pending object alive even if the
  // caller drops theirs.
  TheWorker().Start(std::move(request), [job](TransportResult& result) { job->Finish(result); });
}

// Only `s` is folded, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

std::string HostOf(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  if (!host.empty() && host[0] == '[') {
    size_t close = host.find(']');
    return close == std::string::npos ? host : host.substr(0, close + 1);
  }
  size_t colon = host.find(':');
  return colon == std::string::npos ? host : host.substr(0, colon);
}

int g_pinned = -1;  // -1 ask the system, else 0 / 1

}  // namespace

bool Http::IsHttpUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  return !HostOf(url).empty();
}

std::shared_ptr<PendingGet> Http::Get(const std::string& url, const HttpLimits& limits) {
  return Get(url, limits, {});
}

std::shared_ptr<PendingGet> Http::Get(const std::string& url, const HttpLimits& limits,
                                      std::function<void(HttpResponse&)> onWorker) {
  auto job = std::make_shared<HttpJob>();
  job->onWorker = std::move(onWorker);
  job->cap = limits.maxBodyBytes;
  job->get = std::make_shared<PendingGet>();
  // Copied first because Send takes the job over.
  auto pending = job->get;
  Send(std::move(job), url, limits);
  return pending;
}

std::shared_ptr<PendingImage> Http::GetImage(const std::string& url, const HttpLimits& limits,
                                             const ImageLimits& imageLimits) {
  auto job = std::make_shared<HttpJob>();
  job->imageLimits = imageLimits;
  // The smaller cap wins, so an oversized picture is stopped during the transfer.
  job->cap = std::min(limits.maxBodyBytes, imageLimits.maxBytes);
  job->image = std::make_shared<PendingImage>();
  auto pending = job->image;
  Send(std::move(job), url, limits);
  return pending;
}

void Http::CancelAll() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  if (g_worker) g_worker->CancelAll();
}

// The pointer is swapped out under the lock but deleted outside it, because the destructor waits
// for the worker thread. A repeated call deletes null, which does nothing.
void Http::Shutdown() {
  HttpTransport* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(WorkerMutex());
    std::swap(w, g_worker);
  }
  delete w;
}

int Http::InFlight() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  return g_worker ? g_worker->InFlight() : 0;
}

// ---------------------------------------------------------------- reachability

bool Reachability::IsReachable(const std::string& forUrl) {
  if (g_pinned >= 0) return g_pinned == 1;
  // Without an address the host is empty and the system decides.
  std::string host = HostOf(forUrl);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0) return true;
  return SystemNetworkUp();
}

void Reachability::Pin(bool reachable) { g_pinned = reachable ? 1 : 0; }
void Reachability::Unpin() { g_pinned = -1; }

std::string UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the table index within 0..15: a space (0x20) gives 2 and 0, so "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace eng::net
