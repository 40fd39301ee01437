// The settings store: any text is read with its typed reads, written, and read back as the
// same store; the written text is a fixed point and goes through a file unchanged.
#include <string>
#include <variant>

#include "fuzz_target.h"
#include "platform/base/config_file.h"

namespace {

// The lists of sections and of keys are settled first, so b is asked just for entries it lists. An
// entry held by one store alone shows as a differing list.
bool _same(const ConfigFile& a, const ConfigFile& b) {
  if (a.sections() != b.sections()) return false;
  for (const std::string& section : a.sections()) {
    if (a.keys(section) != b.keys(section)) return false;
    for (const std::string& key : a.keys(section))
      if (a.value(section, key) != b.value(section, key)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The result of this parse is dropped: the input may be faulty, and whatever entries it left in
  // the store must still pass the checks.
  ConfigFile first;
  (void)first.parse(fuzz::text_of(data, size));
  for (const std::string& section : first.sections()) {
    for (const std::string& key : first.keys(section)) {
      fuzz::check(first.has(section, key), "a listed key is there");
      // Each value goes through all four typed reads, whatever it holds. A result is checked just
      // where the type matches, so a fallback returned for another type is accepted.
      const bool flag = first.get_bool(section, key, false);
      const int64_t whole = first.get_int(section, key, -1);
      // A whole number read as a real is compared after the same conversion: 2^53 + 1 rounds to
      // 2^53 on both sides and still agrees.
      const double real = first.get_real(section, key, -1);
      const std::string words = first.get_string(section, key, "?");
      const ConfigFile::Value value = *first.value(section, key);
      if (std::holds_alternative<bool>(value)) fuzz::check(flag == std::get<bool>(value), "a flag reads as itself");
      if (std::holds_alternative<int64_t>(value))
        fuzz::check(whole == std::get<int64_t>(value) && real == double(whole), "a whole number reads as itself");
      if (std::holds_alternative<std::string>(value))
        fuzz::check(words == std::get<std::string>(value), "a text reads as itself");
    }
  }

  const std::string text = first.to_text();
  ConfigFile second;
  // Unlike the input, text the store wrote itself must parse without a fault.
  fuzz::check(second.parse(text) == FileError::ok, "the written text reads without a fault");
  fuzz::check(_same(first, second), "the written text reads back as the store");
  fuzz::check(second.to_text() == text, "the written text is written again unchanged");

  // A file over the bound is not read at all.
  if (text.size() > ConfigFile::MAX_FILE_BYTES) return 0;
  const std::filesystem::path file = fuzz::scratch("settings") / "settings.cfg";
  fuzz::check(second.save(file) == FileError::ok, "the store is saved");
  ConfigFile third;
  fuzz::check(third.load(file) == FileError::ok && _same(second, third), "the saved file loads as the store");
  return 0;
}
