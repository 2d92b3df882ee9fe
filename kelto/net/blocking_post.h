#pragma once
// A form POST made and finished on the calling thread.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoKit::Utils {

// POSTs `data` (sent as ASCII: each character outside ASCII becomes "?") to `url` as
// application/x-www-form-urlencoded and answers the response body, or nothing after logging an
// error when the address, the connection, the time limit or an error status (400 and above)
// fails it. An "https" address is asked over HTTP/1.0 with the certificate chain and host name
// checked. Blocks for up to `limit`; meant for a thread that may block. Hazard: the error line
// goes to the engine log, which is not locked, so a caller off the main loop races its writers.
std::optional<std::string> blockingFormPost(std::string_view url, std::string_view data,
                                            std::chrono::milliseconds limit = std::chrono::milliseconds{5000});

// `text` (UTF-8) with every character outside ASCII replaced by one "?".
std::string toAscii(std::string_view text);

}  // namespace KeltoKit::Utils
