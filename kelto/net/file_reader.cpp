/*
 * Queues file reads in one process-wide list and serves them from the front, at most one a frame.
 * The static read calls only append a request; Update takes the oldest, and serve reads the file,
 * decodes text by its byte-order mark and hands the body to the response if that still exists. The
 * list has no lock, so queueing and Update belong on the same thread.
 */
#include "kelto/net/file_reader.h"

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace KeltoKit::Utils {
namespace {

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // Four bits go in the lead byte and six in each of the two that follow: U+20AC becomes E2 82
    // AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 text after its byte-order mark, as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  std::string out;
  // Units are two bytes wide, so an odd byte at the end is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // U+1F600. The extra step of i below skips the low half, which would otherwise be read again
      // as a lone surrogate.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = engine::kReplacementCharacter;
    }
    appendUtf8(out, code);
  }
  return out;
}

// The file's text by its byte-order mark (UTF-8, UTF-16 LE or BE), UTF-8 without one.
std::string decodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return engine::replaceInvalidUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return utf16ToUtf8(bytes.substr(2), true);
  return engine::replaceInvalidUtf8(bytes);
}

void queueRead(std::string_view parentPath, std::string_view fileName, std::weak_ptr<IFileReadResponse> response,
               FileReadType type) {
  FileReader::requests().push_back({std::string(parentPath), std::string(fileName), std::move(response), type});
}

}  // namespace

std::vector<FileReadRequest>& FileReader::requests() {
  static std::vector<FileReadRequest> pending;
  return pending;
}

void FileReader::ReadText(std::string_view parentPath, std::string_view fileName,
                          std::weak_ptr<IFileReadResponse> response) {
  queueRead(parentPath, fileName, std::move(response), FileReadType::Text);
}

void FileReader::ReadBytes(std::string_view parentPath, std::string_view fileName,
                           std::weak_ptr<IFileReadResponse> response) {
  queueRead(parentPath, fileName, std::move(response), FileReadType::Bytes);
}

void FileReader::Awake() {
  Singleton::Awake();
  isReady = true;
}

// First come, first served: the oldest request is at the front.
void FileReader::Update() {
  std::vector<FileReadRequest>& pending = requests();
  // Second half of dropping an address: the frame that found it left it at the front, and new
  // requests only join at the back, so the front is still that one. This frame serves nothing
  // else.
  if (requesting) {
    // The packaged or web address taken last frame is dropped now.
    if (!pending.empty()) pending.erase(pending.begin());
    requesting = false;
    return;
  }
  if (pending.empty()) return;
  const std::string path = (std::filesystem::path(pending.front().parentPath) / pending.front().fileName).string();
  if (path.find("://") != std::string::npos) {
    engine::log::warning("Cannot read [" + path + "]: packaged and web addresses are not read; the request is dropped");
    requesting = true;
    return;
  }
  // Taken off the list before answering, so a response may queue further reads.
  FileReadRequest request = std::move(pending.front());
  pending.erase(pending.begin());
  serve(request);
}

// A missing or unreadable file is logged and the response is not called, so a requester gets no
// answer in that case.
void FileReader::serve(const FileReadRequest& request) {
  const std::filesystem::path path = std::filesystem::path(request.parentPath) / request.fileName;
  std::error_code error;
  // With an error code passed in, a failed look-up gives false instead of throwing, and is treated
  // as a missing file.
  if (!std::filesystem::is_regular_file(path, error)) {
    engine::log::error("Cannot find file [" + path.string() + "]");
    return;
  }
  // A response that died before its turn wants nothing more.
  std::shared_ptr<IFileReadResponse> response = request.response.lock();
  // The locked pointer keeps the response alive until OnFileRead has returned.
  if (!response) return;
  std::string reason;
  std::optional<std::string> bytes = engine::readFile(path, &reason);
  if (!bytes) {
    engine::log::error("Cannot read file [" + path.string() + "]: " + reason);
    return;
  }
  if (request.type == FileReadType::Text) {
    response->OnFileRead(FileBody(decodeText(*bytes)));
  } else {
    response->OnFileRead(FileBody(std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
  }
}

}  // namespace KeltoKit::Utils
