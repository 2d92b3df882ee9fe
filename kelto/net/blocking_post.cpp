/*
 * Sends a form POST through libcurl and holds the calling thread until the reply, an error or the
 * time limit. The body is reduced to ASCII first, and the reply is gathered in a string through
 * the write callback. Any failure is logged and gives nullopt, so an empty string means a
 * successful reply without a body.
 */
#include "kelto/net/blocking_post.h"

#include <curl/curl.h>

#include <memory>

#include "engine/log.h"
#include "kelto/net/curl_global.h"

namespace KeltoKit::Utils {
namespace {

constexpr const char* kBlockingPostUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";

// libcurl calls this once per received chunk. Returning anything but the full byte count would
// make it abort the transfer.
std::size_t appendToString(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool startsWithHttps(std::string_view url) {
  constexpr std::string_view https = "https";
  if (url.size() < https.size()) return false;
  for (std::size_t i = 0; i < https.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != https[i]) return false;
  }
  return true;
}

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// Replaces each non-ASCII UTF-8 character with one '?'. For "é", bytes C3 A9, the lead byte C3
// gives '?' and the continuation byte A9 is dropped.
std::string toAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      ascii += ch;
    } else if ((c & 0xC0) != 0x80) {
      ascii += '?';  // the lead byte of a character; its continuation bytes add nothing
    }
  }
  return ascii;
}

std::optional<std::string> blockingFormPost(std::string_view url, std::string_view data,
                                            std::chrono::milliseconds limit) {
  initCurlOnce();
  // libcurl needs a null-terminated address, which a string_view does not promise.
  const std::string address(url);
  std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
  if (!easy) {
    engine::log::error("HTTP POST " + address + " failed: the HTTP client cannot make a request");
    return std::nullopt;
  }
  const std::string body = toAscii(data);
  std::unique_ptr<curl_slist, CurlListDeleter> headers(
      curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
  // Appending to a non-empty list keeps its head, so the owning pointer stays valid.
  curl_slist_append(headers.get(), "Accept: */*");
  std::string received;
  char error[CURL_ERROR_SIZE] = {};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // The limit covers the whole transfer, redirects included; libcurl takes 0 as no limit.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, kBlockingPostUserAgent);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  // libcurl does not copy the body, so `body` must outlive the perform call.
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // Makes HTTP statuses of 400 and above fail the transfer, so an error page is not returned as a
  // reply.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendToString);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
  // Looks at the address as given, not at one reached by a redirect.
  if (startsWithHttps(address)) {
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  }
  const CURLcode result = curl_easy_perform(e);
  if (result != CURLE_OK) {
    // The error buffer starts zeroed and may stay empty, in which case the general text for the
    // result code is logged.
    engine::log::error("HTTP POST " + address + " failed: " + (error[0] ? std::string(error) : curl_easy_strerror(result)));
    return std::nullopt;
  }
  return received;
}

}  // namespace KeltoKit::Utils
