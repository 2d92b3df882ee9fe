#pragma once
// Local file reads queued by anyone and served on the main loop, one a frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kelto/utils/singleton.h"

namespace KeltoKit::Utils {

enum class FileReadType { Text, Bytes };

// A file's text (UTF-8) or its bytes, as the request asked.
using FileBody = std::variant<std::string, std::vector<std::uint8_t>>;

class IFileReadResponse {
 public:
  virtual ~IFileReadResponse() = default;
  virtual void OnFileRead(const FileBody& body) = 0;
};

struct FileReadRequest {
  std::string parentPath;
  std::string fileName;                         // a rooted name stands alone
  std::weak_ptr<IFileReadResponse> response;    // gone: the request is removed unread
  FileReadType type = FileReadType::Text;
};

class FileReader : public Singleton<FileReader> {
 public:
  // The pending reads of the whole process; they outlive any one reader component.
  static std::vector<FileReadRequest>& requests();

  // Queue a read and return at once; the answer comes on a later frame, while a reader is on.
  static void ReadText(std::string_view parentPath, std::string_view fileName,
                       std::weak_ptr<IFileReadResponse> response);
  static void ReadBytes(std::string_view parentPath, std::string_view fileName,
                        std::weak_ptr<IFileReadResponse> response);

  bool IsReady() const { return isReady; }

  void Awake() override;
  void Update() override;

 private:
  void serve(const FileReadRequest& request);

  bool isReady = false;
  bool requesting = false;  // set while a packaged or web address waits a frame to be dropped
};

}  // namespace KeltoKit::Utils
