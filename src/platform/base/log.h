// The error log (stderr) and the console (stdout, flushed). Tests capture both through a hook.
#pragma once

#include <functional>
#include <string_view>

class Log {
 public:
  enum class Channel { error, console };
  static void error(std::string_view line);
  static void console(std::string_view line);
  // While a capture is set, lines go to it instead of the streams; pass {} to restore.
  static void set_capture(std::function<void(Channel, std::string_view)> capture);
};
