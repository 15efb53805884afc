// Joins whole .docx documents into one: the first is the master, the others are appended in
// order after its content, each keeping its look. The parts an appended body points to
// (images, headers and footers of inner sections, embedded objects, hyperlinks) come along
// under fresh relationship ids, shared with the master where they are the same bytes;
// missing styles are taken over, numbered lists restart as in their own file, notes and
// comments are copied with fresh ids, drawing ids are kept unique. The master's final
// section properties stay those of the whole result.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "docx/package.h"

namespace tarvena::docx {

class Composer {
 public:
  explicit Composer(Package master);
  ~Composer();
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  void append(const Package& document);
  // The joined document.
  Package result() const;
  void save(const std::filesystem::path& path) const { result().save(path); }

 private:
  std::unique_ptr<struct ComposerState> state_;
};

}  // namespace tarvena::docx
