#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rotalux {

// At most this many files, each and all of them within these bytes: the page
// is a few small files, and anything beyond is not the page.
inline constexpr std::size_t kMostPageFiles = 256;
inline constexpr std::size_t kMostPageFileBytes = 4 << 20;
inline constexpr std::size_t kMostPageBytes = 16 << 20;

// One file of the web page, as it is answered.
struct PageFile {
  std::string type;
  std::string body;
  // A strong ETag: the quoted SHA-256 of the body.
  std::string tag;
};

// The web page's files, read once from the folder installed with the
// service, by their paths in a URL ("/index.html", "/js/main.js"). Only
// what the folder held when read is ever answered: no request reaches the
// file system.
class PageFiles {
 public:
  // The files of `folder` and its subfolders, or why they cannot be the
  // page (naming the path at fault). Hidden files and names that are not
  // plain URL parts are left out.
  static std::variant<PageFiles, std::string> Read(const std::filesystem::path& folder);

  // The file of a URL path; "/" is "/index.html".
  const PageFile* Find(std::string_view path) const;
  const std::map<std::string, PageFile, std::less<>>& Files() const { return files_; }

 private:
  std::map<std::string, PageFile, std::less<>> files_;
};

// The media type a page file is answered with, by its extension.
std::string PageFileType(std::string_view name);

}  // namespace rotalux
