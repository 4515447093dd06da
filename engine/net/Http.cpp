/*
 * Runs HTTP downloads on one background thread driven by a libcurl multi handle, and offers a few
 * address and network helpers. Get and GetImage check the address, wrap the request in an HttpJob
 * and return a shared pending object at once. The worker takes the job from a locked queue, runs
 * the transfer, fills the response and sets its done flag last. The queue and cancel flag are
 * shared under the worker's mutex, while running jobs belong to the worker thread alone. The
 * worker is created on the first accepted request and ended by Shutdown, after which a new request
 * starts another.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace eng::net {

// ---------------------------------------------------------------- jobs

struct HttpJob {
  std::string url;
  HttpLimits limits;
  ImageLimits imageLimits;
  std::shared_ptr<PendingGet> get;  // one of the two is set
  std::shared_ptr<PendingImage> image;
  // Called on the worker thread before the done flag is set, so it may still change the response.
  // It also runs for failed transfers, but not for cancelled or refused ones.
  std::function<void(HttpResponse&)> onWorker;
  CURL* easy = nullptr;
  std::string body;
  // Limit on the collected body in bytes, set when the transfer starts.
  size_t cap = 0;
  bool overCap = false;
  // libcurl writes here through a raw pointer, so the buffer has to live as long as the easy
  // handle.
  char errorBuffer[CURL_ERROR_SIZE] = {};

  void FinishCancelled() { Finish(CURLE_ABORTED_BY_CALLBACK, "request cancelled"); }

  /// Fills the response from the transfer's outcome and hands it over (done).
  void Finish(CURLcode code, const std::string& cancelled = {}) {
    // Stays 0 when the transfer failed or never started.
    long status = 0;
    if (easy && code == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    bool networkError = code != CURLE_OK;
    // The order picks the clearest reason: a fixed text first, then the cap, and only then curl's
    // own message, which for a refused write would merely speak of a write error.
    if (!cancelled.empty()) {
      error = cancelled;
    } else if (overCap) {
      error = "answer over the cap of " + std::to_string(cap) + " bytes";
    } else if (networkError) {
      error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    }
    if (get) {
      HttpResponse& r = get->response_;
      r.networkError = networkError;
      r.responseCode = status;
      r.error = error;
      // Only a transport failure withholds the text. A 404 arrives with networkError false,
      // responseCode 404 and its body.
      if (!networkError) r.text = std::move(body);
      if (onWorker && cancelled.empty()) onWorker(r);
      // The release store comes after all writes to the response, so a thread that sees the flag
      // with an acquire load also sees the finished response. Nothing may touch it after this.
      get->done_.store(true, std::memory_order_release);
    } else if (image) {
      ImageResponse& r = image->response_;
      r.networkError = networkError;
      r.responseCode = status;
      r.error = error;
      // Unlike a plain get, an image needs exactly status 200; any other status is an error and
      // its body is not decoded.
      if (!networkError && status != 200) {
        r.errorStatus = true;
        r.error = "HTTP status " + std::to_string(status);
      } else if (!networkError) {
        // Only a view into body, which therefore must not be freed before decoding is over.
        auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        r.image = DecodeImageChecked(bytes, imageLimits, r.error);
      }
      image->done_.store(true, std::memory_order_release);
    }
    body.clear();
    body.shrink_to_fit();
  }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<HttpJob*>(user);
  size_t n = size * count;
  // With a cap of 100 and 90 bytes held, a chunk of 20 is refused whole, since 110 is over; a
  // chunk of 10 still fits.
  if (job->body.size() + n > job->cap) {
    job->overCap = true;
    return 0;  // aborts the transfer
  }
  job->body.append(data, n);
  return n;
}

// Ends a job that never reached the worker. The code only serves to mark a network error; the text
// is what gets reported.
void FailAtOnce(HttpJob& job, const std::string& why) { job.Finish(CURLE_UNSUPPORTED_PROTOCOL, why); }

// ---------------------------------------------------------------- worker

class Worker {
 public:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // The thread starts last, when multi_ and the other members it uses are ready.
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() {
    // The flag is set before the wakeup so that the woken loop sees it. The join must come before
    // the cleanup because Run still ends its transfers on multi_ on the way out.
    stop_.store(true);
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Add(std::unique_ptr<HttpJob> job) {
    // Counted before the job can be seen by the worker; otherwise a fast finish could take the
    // count below zero.
    inFlight_.fetch_add(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    // Cuts the worker's poll short, which could otherwise delay the start by up to 50 ms.
    curl_multi_wakeup(multi_);
  }
  void CancelAll() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      cancel_ = true;
    }
    curl_multi_wakeup(multi_);
    // The worker drops what it has at its next turn; requests handed in before this call end
    // cancelled. Wait briefly so a caller that starts afresh does not see old answers arrive.
    for (int i = 0; i < 200 && inFlight_.load() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int InFlight() const { return inFlight_.load(); }

 private:
  void Start(std::unique_ptr<HttpJob> job) {
    CURL* e = curl_easy_init();
    job->easy = e;
    // An image obeys the smaller of two limits: 8 MB for bodies and 2 MB for images gives 2 MB.
    job->cap =
        job->image ? std::min(job->limits.maxBodyBytes, job->imageLimits.maxBytes) : job->limits.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
    // Keeps libcurl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited separately, so an answer cannot lead the transfer to another kind of
    // protocol.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(job->limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job->limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job->limits.totalTimeoutMs);
    // Stops early when the server announces a larger size; WriteBody covers answers whose size is
    // not announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    // The raw pointer stays valid when the unique_ptr moves into active_, because the job itself
    // does not move.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "playhouse/" PLAYHOUSE_VERSION);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING,
                     "");  // any encoding curl can undo; the cap counts decoded bytes
    curl_multi_add_handle(multi_, e);
    active_.push_back(std::move(job));
  }

  // Finish comes first, since it still asks the easy handle for the status.
  void End(HttpJob* job, CURLcode code, bool cancelled) {
    if (cancelled) {
      job->FinishCancelled();
    } else {
      // Gives a size refused from its announcement the same message as one refused while reading.
      if (code == CURLE_FILESIZE_EXCEEDED) job->overCap = true;
      job->Finish(code);
    }
    // A handle must leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi_, job->easy);
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    auto it = std::find_if(active_.begin(), active_.end(), [job](const auto& j) { return j.get() == job; });
    // This destroys the job, so the pointer is not used afterwards.
    if (it != active_.end()) active_.erase(it);
    // Lowered last, so a caller waiting for zero knows the responses are already filled.
    inFlight_.fetch_sub(1);
  }

  void DropAll(std::vector<std::unique_ptr<HttpJob>>& waiting) {
    // These jobs have no easy handle yet, so they are finished directly instead of through End.
    for (auto& j : waiting) {
      j->FinishCancelled();
      inFlight_.fetch_sub(1);
    }
    waiting.clear();
    while (!active_.empty()) End(active_.back().get(), CURLE_OK, true);
  }

  void Run() {
    std::vector<std::unique_ptr<HttpJob>> taken;
    while (!stop_.load()) {
      bool cancel = false;
      {
        // Queue and flag are taken together, so a job queued before the cancel is either in taken
        // or already active, and DropAll reaches both.
        std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(incoming_);
        cancel = cancel_;
        cancel_ = false;
      }
      if (cancel) {
        DropAll(taken);
        continue;
      }
      for (auto& j : taken) Start(std::move(j));
      taken.clear();
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpJob* job = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
        // Copied before End, because the message is no longer valid once its handle is removed.
        CURLcode code = msg->data.result;
        if (job) End(job, code, false);
      }
      // Sleeps until there is network activity, a wakeup, or 50 ms have passed.
      curl_multi_poll(multi_, nullptr, 0, 50, nullptr);
    }
    std::vector<std::unique_ptr<HttpJob>> rest;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rest.swap(incoming_);
    }
    // Jobs queued after the last turn still get an answer, so nobody waits on a pending object
    // that never completes.
    DropAll(rest);
    EndImageDecoderThread();
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<HttpJob>> incoming_;
  std::vector<std::unique_ptr<HttpJob>> active_;  // worker thread only
  bool cancel_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> inFlight_{0};
};

std::mutex g_workerMutex;  // defined before the stopper, so it outlives it
std::mutex& WorkerMutex() { return g_workerMutex; }
/// A plain pointer (no destructor of its own): the stopper below is the one place that ends it,
/// whatever order the process's statics go in.
Worker* g_worker = nullptr;
// Forwards to g_worker without creating one. Callers hold WorkerMutex while using it.
struct Slot {
  explicit operator bool() const { return g_worker != nullptr; }
  Worker* operator->() const { return g_worker; }
};
Slot WorkerSlot() { return {}; }
/// Stops the worker when the process ends, before libcurl's own globals go.
struct WorkerStopper {
  ~WorkerStopper() { Http::Shutdown(); }
} g_stopper;

// Creates the worker under the lock, so two first requests at once still share one thread.
Worker& TheWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  if (!g_worker) g_worker = new Worker();
  return *g_worker;
}

// The prefix has to be given in lower case, since only the text is lowered.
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
  // The host part is cut off first, so an '@' or ':' in a path or query is not mistaken for part
  // of it.
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  // A bracketed IPv6 host contains colons itself, so it ends at the bracket: "[::1]:80" gives
  // "[::1]", while "a@b:80" gives "b".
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
  // The unsigned type matters: as signed char, bytes from 0x80 up would be negative and be refused
  // as control characters.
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
  auto job = std::make_unique<HttpJob>();
  job->onWorker = std::move(onWorker);
  job->url = url;
  job->limits = limits;
  job->get = std::make_shared<PendingGet>();
  // Kept apart because the job, and its own pointer with it, is moved away below.
  auto pending = job->get;
  if (!IsHttpUrl(url)) {
    // The pending object is already done when the caller receives it.
    FailAtOnce(*job, "not an http or https address");
    return pending;
  }
  TheWorker().Add(std::move(job));
  return pending;
}

std::shared_ptr<PendingImage> Http::GetImage(const std::string& url, const HttpLimits& limits,
                                             const ImageLimits& imageLimits) {
  auto job = std::make_unique<HttpJob>();
  job->url = url;
  job->limits = limits;
  job->imageLimits = imageLimits;
  job->image = std::make_shared<PendingImage>();
  auto pending = job->image;
  if (!IsHttpUrl(url)) {
    FailAtOnce(*job, "not an http or https address");
    return pending;
  }
  TheWorker().Add(std::move(job));
  return pending;
}

void Http::CancelAll() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  // With no worker there is nothing to cancel, and none is created for it.
  if (WorkerSlot()) WorkerSlot()->CancelAll();
}

void Http::Shutdown() {
  Worker* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(WorkerMutex());
    std::swap(w, g_worker);
  }
  // Deleted outside the lock because the destructor joins the worker thread; a callback there
  // asking for InFlight would otherwise wait on this mutex forever. A second call deletes null and
  // does nothing.
  delete w;
}

int Http::InFlight() {
  std::lock_guard<std::mutex> lock(WorkerMutex());
  return WorkerSlot() ? WorkerSlot()->InFlight() : 0;
}

// ---------------------------------------------------------------- reachability

bool Reachability::IsReachable(const std::string& forUrl) {
  // A pinned answer overrides every check below.
  if (g_pinned >= 0) return g_pinned == 1;
  std::string host = HostOf(forUrl);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  // The machine itself is reachable without any network.
  if (host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0) return true;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An interface may have no address at all, so the pointer is checked before its family is
    // read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    int family = i->ifa_addr->sa_family;
    // One running interface with an IPv4 or IPv6 address is enough. The host is not contacted, so
    // true does not mean that it answers.
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

void Reachability::Pin(bool reachable) { g_pinned = reachable ? 1 : 0; }
void Reachability::Unpin() { g_pinned = -1; }

std::string UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Everything outside these characters is escaped byte by byte: a space becomes %20 and a
    // two-byte UTF-8 letter becomes two escapes. A slash becomes %2F, so this suits a single
    // component and not a whole address.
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
