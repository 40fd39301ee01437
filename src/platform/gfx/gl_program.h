// A linked GL program owned by RAII, built from vertex and fragment source. Building needs a
// current context; a failure answers nullopt with the driver's log, never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class GlProgram {
 public:
  // On failure `error` (when given) receives the compiler's or linker's log.
  static std::optional<GlProgram> build(std::string_view vertex, std::string_view fragment,
                                        std::string* error = nullptr);
  GlProgram(GlProgram&& o) noexcept;
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  unsigned name() const { return _name; }
  // Location of a uniform, cached; -1 when the program has none of that name.
  int uniform(const std::string& name) const;

 private:
  explicit GlProgram(unsigned name, uint64_t generation) : _name(name), _generation(generation) {}
  unsigned _name = 0;
  uint64_t _generation = 0;
  mutable std::unordered_map<std::string, int> _uniforms;
};
