// The catalogue check of a package: the shipped catalogues must parse strictly and pass their
// checks, every text of the code (src/, i18n/) and of the data (data/*.json) must be in
// i18n/zh_CN.json under its id with the same Chinese text, and ids follow the ":fmt" rule.
// The write mode adds what is missing: each new id to zh_CN.json and an untranslated ""
// to en.json, which the check accepts until someone writes the English.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CheckReport {
  std::vector<std::string> problems;  // each one line; none means the catalogues are sound
  std::vector<std::string> notes;     // facts worth knowing that are not faults
};

CheckReport check_package(const std::filesystem::path& root);

struct WriteReport {
  int chinese_added = 0;
  int english_added = 0;
  std::vector<std::string> refused;  // why a file was left alone
};

WriteReport write_missing(const std::filesystem::path& root);
