// The Chinese texts of a data file and the "D:" ids they are looked up by: per record of the
// cards file "D:cards:<card>:<field path>", per hero and leader of the heroes file
// "D:heroes:<hero>:<field path>" and "D:heroes:leaders.<leader>.<field path>", and for every
// other file "D:<file>:<dotted key path>" (a formation post's name: "D:formation:posts.<row>.<column>").
// Field paths are dotted; an array index is a part.
// Only strings holding a Han character are texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

struct DataText {
  std::string id;
  std::string chinese;
};

// `name` is the file's name without folder and extension ("cards").
std::vector<DataText> data_texts(std::string_view name, const Json& file);
