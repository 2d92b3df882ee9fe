/*
 * Runs each HTTP request as a curl transfer that one task of the component waits for. The start
 * method builds the Transfer, adds it to the component's multi handle and launches await; in a
 * frame the first waiting task pumps curl for all transfers, and the others only look at the
 * flags. A transfer that ended is taken off the list, its handle is released, and then its
 * callback runs. curl keeps raw pointers to Transfer and Transfers, so both sit at fixed heap
 * addresses while their handles exist.
 */
#include "kelto/net/web_request.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/net/curl_global.h"
#include "kelto/net/form_encoding.h"

namespace KeltoKit::Utils {

// One request of a WebRequest component, from start to callback.
struct Transfer {
  std::uint64_t id = 0;
  std::string method;
  std::string url;
  std::string body;  // sent by a POST; curl reads it in place
  WebCallback callback;
  CURL* easy = nullptr;
  std::string received;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The cap itself is allowed: with a cap of 10 and 8 bytes held, a chunk of 2 fits and a chunk of
  // 3 fails the transfer.
  if (transfer.received.size() + bytes > transfer.maxBodyBytes) {
    transfer.tooLarge = true;
    return 0;  // curl fails the transfer with a write error
  }
  transfer.received.append(data, bytes);
  return bytes;
}

long toCurlMillis(std::chrono::milliseconds value) { return static_cast<long>(value.count()); }

void configureTransfer(Transfer& t, const WebRequestLimits& limits) {
  curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
  // Lets pump get from curl's end message back to this Transfer.
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &collectBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  // Keeps curl from using signals for its time limits, which do not mix with other threads.
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, toCurlMillis(limits.connect));
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, toCurlMillis(limits.total));
  // This refuses a body whose announced length is over the cap; collectBody catches one that
  // announces none.
  curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  if (t.method == "POST") {
    // curl does not copy the body, so t.body must stay unchanged until the handle is released.
    // Setting this option also turns the request into a POST.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  }
}

std::string failureReason(const Transfer& t) {
  // The size cap is tested first, because a stop by collectBody reaches curl only as a general
  // write error.
  if (t.tooLarge || t.result == CURLE_FILESIZE_EXCEEDED)
    return "the body is longer than " + std::to_string(t.maxBodyBytes) + " bytes";
  if (t.error[0] != '\0') return t.error;
  return curl_easy_strerror(t.result);
}

}  // namespace

struct WebRequest::Transfers {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> list;
  std::uint64_t nextId = 1;
  // Starts below any real frame number, so frame 0 is pumped too.
  std::int64_t pumpedFrame = -1;
  std::size_t ended = 0;  // transfers marked done whose callback has not run yet
  std::vector<pollfd> sockets;  // the sockets curl wants watched, with what for
  std::vector<std::pair<curl_socket_t, int>> ready;  // kept between frames, so polling allocates nothing
  bool timerSet = false;
  std::chrono::steady_clock::time_point timerDue;

  Transfers() {
    initCurlOnce();
    multi = curl_multi_init();
    // curl reports sockets and timers through these callbacks while it runs inside other multi
    // calls; `this` is what they get back as `user`.
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Transfers::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Transfers::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
  }
  ~Transfers() {
    // The easy handles have to leave the multi handle before it is cleaned up.
    dropAll();
    curl_multi_cleanup(multi);
  }

  void release(Transfer& t) {
    // A null handle means curl gave none or it was released already, so a second call does
    // nothing.
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  // curl says which sockets to watch and when its next timer runs out; once a frame one poll
  // over those sockets tells which transfers can move on, so a frame where nothing arrived
  // costs a system call, not a visit to every transfer.
  static int onSocket(CURL*, curl_socket_t fd, int what, void* user, void*) {
    std::vector<pollfd>& watched = static_cast<Transfers*>(user)->sockets;
    auto it = std::find_if(watched.begin(), watched.end(), [fd](const pollfd& p) { return p.fd == fd; });
    if (what == CURL_POLL_REMOVE) {
      if (it != watched.end()) watched.erase(it);
      return 0;
    }
    const auto events = static_cast<short>(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    // curl calls again for a watched socket when its direction changes, for example from sending
    // to receiving; the entry is updated so that each socket is listed once.
    if (it != watched.end()) {
      it->events = events;
    } else {
      watched.push_back({fd, events, 0});
    }
    return 0;
  }

  static int onTimer(CURLM*, long timeoutMs, void* user) {
    Transfers& self = *static_cast<Transfers*>(user);
    // A negative time means curl wants no timer; 0 makes it due at the next pump.
    self.timerSet = timeoutMs >= 0;
    if (self.timerSet) self.timerDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
  }

  void act(curl_socket_t fd, int mask) {
    int running = 0;
    const CURLMcode code = curl_multi_socket_action(multi, fd, mask, &running);
    if (code != CURLM_OK) engine::log::error(std::string("web requests cannot go on: ") + curl_multi_strerror(code));
  }

  // Moves on the transfers that can, at most once per frame, and marks those that ended.
  void pump(std::int64_t frame) {
    // Every waiting task calls this in the same frame; only the first call does the work.
    if (frame == pumpedFrame) return;
    pumpedFrame = frame;
    if (timerSet && std::chrono::steady_clock::now() >= timerDue) {
      // Cleared before acting, because curl may set the next timer from inside the call and that
      // one must survive.
      timerSet = false;
      act(CURL_SOCKET_TIMEOUT, 0);
    }
    // A time limit of 0 makes poll return at once, so the main loop does not wait for the network.
    if (!sockets.empty() && ::poll(sockets.data(), sockets.size(), 0) > 0) {
      // Acting on one socket may change the watched list: take the ready ones first.
      ready.clear();
      for (const pollfd& p : sockets) {
        if (p.revents == 0) continue;
        const int mask = ((p.revents & POLLIN) ? CURL_CSELECT_IN : 0) | ((p.revents & POLLOUT) ? CURL_CSELECT_OUT : 0) |
                         ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) ? CURL_CSELECT_ERR : 0);
        ready.push_back({p.fd, mask});
      }
      for (const auto& [fd, mask] : ready) act(fd, mask);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      t->done = true;
      t->result = message->data.result;
      ++ended;
    }
  }

  bool finished(std::uint64_t id, std::int64_t frame) {
    pump(frame);
    // With no ended transfer unanswered, no id can be done, which spares the search of the list.
    if (ended == 0) return false;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
    return it == list.end() || (*it)->done;
  }

  // Releases the handle before the callback runs, so a callback that throws leaks nothing.
  void answer(Transfer& t) {
    long status = 0;
    // The status has to be read while the handle exists; release frees it.
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    release(t);
    if (t.result != CURLE_OK || t.tooLarge) {
      engine::log::warning("HTTP " + t.method + " " + t.url + " failed: " + failureReason(t));
      if (t.callback) t.callback(nullptr);
      return;
    }
    if (status >= 400)
      engine::log::warning("HTTP " + t.method + " " + t.url + " answered status " + std::to_string(status));
    if (t.callback) {
      const WebResponse response(t.received, status);
      t.callback(&response);
    }
  }

  void dropAll() {
    for (const auto& t : list) release(*t);
    list.clear();
    ended = 0;
  }

  // Hands ownership to the caller before the callback runs, so a callback may start new requests
  // and grow the list without touching the transfer being answered. The `ended` count drops with
  // it, keeping it equal to the done transfers still listed.
  std::unique_ptr<Transfer> take(std::uint64_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(*it);
    list.erase(it);
    if (t->done) --ended;
    return t;
  }
};

WebRequest::WebRequest() : transfers_(std::make_unique<Transfers>()) {}
WebRequest::~WebRequest() = default;

void WebRequest::HttpGet(std::string_view url, std::string_view data, WebCallback callback) {
  std::string address(url);
  if (!data.empty()) address.append("?").append(data);
  start("GET", std::move(address), {}, std::move(callback));
}

void WebRequest::HttpPost(std::string_view url, const FormFields& data, WebCallback callback) {
  start("POST", std::string(url), encodeForm(data), std::move(callback));
}

std::size_t WebRequest::pendingCount() const { return transfers_->list.size(); }

void WebRequest::start(std::string_view method, std::string url, std::string body, WebCallback callback) {
  auto t = std::make_unique<Transfer>();
  t->id = transfers_->nextId++;
  t->method = method;
  t->url = std::move(url);
  t->body = std::move(body);
  t->callback = std::move(callback);
  t->maxBodyBytes = limits_.maxBodyBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    t->result = CURLE_OUT_OF_MEMORY;
  } else {
    configureTransfer(*t, limits_);
    if (curl_multi_add_handle(transfers_->multi, t->easy) != CURLM_OK) t->result = CURLE_FAILED_INIT;
  }
  if (t->result != CURLE_OK) {
    t->done = true;  // answered, as failed, by its task on a later frame
    ++transfers_->ended;
  }
  const std::uint64_t id = t->id;
  transfers_->list.push_back(std::move(t));
  // On an inactive component no task is started here; OnEnable starts one for each listed
  // transfer.
  if (isActiveAndEnabled()) startCoroutine(await(id));
}

engine::Task WebRequest::await(std::uint64_t id) {
  // The condition holds `this`, so the tasks must be stopped before the component goes, as
  // OnDisable and OnDestroy do.
  engine::WaitUntil transferEnded{[this, id] { return transfers_->finished(id, time().frameCount); }};
  co_await std::move(transferEnded);
  std::unique_ptr<Transfer> t = transfers_->take(id);
  if (t) transfers_->answer(*t);
}

void WebRequest::OnEnable() {
  // OnDisable stopped the earlier tasks, so each transfer has one task again. A transfer that
  // start added while the component was inactive gets its first one here.
  for (const auto& t : transfers_->list) startCoroutine(await(t->id));
}

// The tasks stop with the component; the transfers wait for OnEnable.
void WebRequest::OnDisable() { stopAllCoroutines(); }

void WebRequest::OnDestroy() {
  stopAllCoroutines();
  transfers_->dropAll();
}

}  // namespace KeltoKit::Utils
