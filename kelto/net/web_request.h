#pragma once
// Asynchronous HTTP GET and form POST on the main loop.
//
// Each request is a task of this component: the transfer itself runs inside the HTTP client,
// and once a frame (after the frame's Update calls) the task looks at it. When it ends, the
// callback runs on the main loop, exactly once, with the response or with nullptr when the
// request failed (no connection, no answer within the limits, a body over the size cap). The
// HTTP status is not judged: an error page is a response like any other.
//
// Hazards: the response and its body live only while the callback runs; copy what you keep.
// Requests in flight when the component is destroyed are dropped without a callback. While the
// component is disabled or its node inactive, its requests wait (their time limits still run).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace KeltoKit::Utils {

// What a server answered. Valid only during the callback it is handed to.
class WebResponse {
 public:
  WebResponse(std::string_view body, long statusCode) : body_(body), statusCode_(statusCode) {}
  std::string_view text() const { return body_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  long statusCode() const { return statusCode_; }  // e.g. 200, 404

 private:
  std::string_view body_;
  long statusCode_ = 0;
};

// nullptr: the request failed.
using WebCallback = std::function<void(const WebResponse* response)>;

// Form fields, sent in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Limits of requests started after they are set.
struct WebRequestLimits {
  std::chrono::milliseconds connect{10'000};  // to reach the server
  std::chrono::milliseconds total{30'000};    // from start to the last byte
  std::size_t maxBodyBytes = 8u << 20;        // a longer body fails the request
};

class WebRequest : public engine::Component {
 public:
  WebRequest();
  ~WebRequest() override;

  // GET `url`, or `url` + "?" + `data` when `data` is not empty (`data` is used unchanged:
  // callers escape it as they need). Returns at once.
  void HttpGet(std::string_view url, std::string_view data, WebCallback callback);
  // POST `data` as an application/x-www-form-urlencoded body, fields in the given order and
  // escaped here. Returns at once.
  void HttpPost(std::string_view url, const FormFields& data, WebCallback callback);

  void setLimits(const WebRequestLimits& limits) { limits_ = limits; }
  // Requests started whose callback has not run yet.
  std::size_t pendingCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Transfers;  // the HTTP client's side, kept out of this header

 private:
  void start(std::string_view method, std::string url, std::string body, WebCallback callback);
  engine::Task await(std::uint64_t id);

  WebRequestLimits limits_;
  std::unique_ptr<Transfers> transfers_;
};

}  // namespace KeltoKit::Utils
