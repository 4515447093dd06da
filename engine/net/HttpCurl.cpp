// The desktop's transport for Http: libcurl's multi interface on one worker thread.
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace eng::net {

namespace {

// One transfer. It stays at a fixed heap address because curl holds raw pointers to it and to its
// errorBuffer until the easy handle is cleaned up.
struct CurlJob {
  TransportRequest request;
  HttpTransport::Done done;
  CURL* easy = nullptr;
  TransportResult result;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  void FinishCancelled() {
    result.cancelled = true;
    result.networkError = true;
    done(result);
  }

  /// Fills the result from the transfer's outcome and hands it over.
  void Finish(CURLcode code) {
    result.networkError = code != CURLE_OK;
    // A 404 is still CURLE_OK here, as curl is not told to fail on HTTP errors, so its status is
    // passed on.
    if (easy && code == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (result.networkError)
      result.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    done(result);
  }
};

// Collects the body. With a cap of 1000 and 900 bytes held, a chunk of 100 still fits, while 101
// sets overCap and returns 0, which curl treats as a write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<CurlJob*>(user);
  size_t n = size * count;
  if (job->result.body.size() + n > job->request.cap) {
    job->result.overCap = true;
    return 0;  // aborts the transfer
  }
  job->result.body.append(data, n);
  return n;
}

// Only the worker thread touches the easy handles and active_. Other threads leave requests in
// incoming_ or set cancel_ under mutex_, then call curl_multi_wakeup, which curl allows from
// another thread.
class CurlWorker : public HttpTransport {
 public:
  CurlWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, since Run uses multi_ at once.
    thread_ = std::thread([this] { Run(); });
  }
  ~CurlWorker() override {
    // The order matters: the wakeup cuts the poll short, the join lets Run drop its transfers, and
    // only then may multi_ go.
    stop_.store(true);
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(TransportRequest request, Done done) override {
    auto job = std::make_unique<CurlJob>();
    job->request = std::move(request);
    job->done = std::move(done);
    // Counted before the job is queued, so the worker cannot subtract it first.
    inFlight_.fetch_add(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
  }
  void CancelAll() override {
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
  int InFlight() const override { return inFlight_.load(); }

 private:
  void Begin(std::unique_ptr<CurlJob> job) {
    CURL* e = curl_easy_init();
    job->easy = e;
    const TransportRequest& r = job->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.limits.totalTimeoutMs);
    // Lets curl fail early when the server announces too large a size; WriteBody covers sizes that
    // are not announced and data that grows when decoded.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
    // Lets Run get from a finished handle back to its job.
    curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "playhouse/" PLAYHOUSE_VERSION);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING,
                     "");  // any encoding curl can undo; the cap counts decoded bytes
    curl_multi_add_handle(multi_, e);
    active_.push_back(std::move(job));
  }

  // Delivers the answer, then detaches and frees the handle, and destroys the job with the erase,
  // so `job` is dead afterwards. The count drops last: once InFlight reads 0, the callbacks have
  // returned.
  void End(CurlJob* job, CURLcode code, bool cancelled) {
    if (cancelled) {
      job->FinishCancelled();
    } else {
      if (code == CURLE_FILESIZE_EXCEEDED) job->result.overCap = true;
      job->Finish(code);
    }
    curl_multi_remove_handle(multi_, job->easy);
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    auto it = std::find_if(active_.begin(), active_.end(), [job](const auto& j) { return j.get() == job; });
    if (it != active_.end()) active_.erase(it);
    inFlight_.fetch_sub(1);
  }

  // Waiting jobs were never begun and have no handle, so they are only answered; active ones go
  // through End, which ignores the code when cancelled.
  void DropAll(std::vector<std::unique_ptr<CurlJob>>& waiting) {
    for (auto& j : waiting) {
      j->FinishCancelled();
      inFlight_.fetch_sub(1);
    }
    waiting.clear();
    while (!active_.empty()) End(active_.back().get(), CURLE_OK, true);
  }

  void Run() {
    std::vector<std::unique_ptr<CurlJob>> taken;
    while (!stop_.load()) {
      bool cancel = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Requests and the cancel flag are taken under one lock, so a request queued before
        // CancelAll is either in this batch or already active, and is dropped either way.
        taken.swap(incoming_);
        cancel = cancel_;
        cancel_ = false;
      }
      if (cancel) {
        DropAll(taken);
        continue;
      }
      for (auto& j : taken) Begin(std::move(j));
      taken.clear();
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CurlJob* job = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
        // Copied before End, because removing the handle invalidates the message.
        CURLcode code = msg->data.result;
        if (job) End(job, code, false);
      }
      // Sleeps until a socket is ready, a wakeup arrives or 50 ms pass.
      curl_multi_poll(multi_, nullptr, 0, 50, nullptr);
    }
    // Requests queued after the last turn are answered as cancelled too, so nobody waits forever
    // on done().
    std::vector<std::unique_ptr<CurlJob>> rest;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rest.swap(incoming_);
    }
    DropAll(rest);
    // Called on this thread because images are decoded here, through the done callbacks, and after
    // the last of those has run.
    EndImageDecoderThread();
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<CurlJob>> incoming_;
  std::vector<std::unique_ptr<CurlJob>> active_;  // worker thread only
  bool cancel_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> inFlight_{0};
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlWorker>(); }

// One running interface with an IPv4 or IPv6 address is enough. Entries without an address are
// skipped before their family is read, and a failed query counts as no network.
bool SystemNetworkUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    int family = i->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace eng::net
