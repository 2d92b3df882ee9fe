/*
 * Builds a form body by escaping each name and value byte by byte.
 */
#include "kelto/net/form_encoding.h"

namespace KeltoKit::Utils {
namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void appendFormEscaped(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keptAsIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High half first: byte 0xE9 becomes "%E9". The unsigned copy keeps both indexes within 0 to
      // 15.
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
}

}  // namespace

std::string encodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // Each pair adds at least "=", so the body is empty only before the first.
    if (!body.empty()) body += '&';
    appendFormEscaped(body, name);
    body += '=';
    appendFormEscaped(body, value);
  }
  return body;
}

}  // namespace KeltoKit::Utils
