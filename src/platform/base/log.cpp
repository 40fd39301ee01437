/*
 * Sends a line to the installed capture or, without one, to its stream with a newline added.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace {
std::function<void(Log::Channel, std::string_view)> g_capture;

void emit(Log::Channel channel, std::string_view line) {
  if (g_capture) {
    g_capture(channel, line);
    return;
  }
  FILE* out = channel == Log::Channel::error ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  // Flushed per line, so output shows at once even when the stream is a pipe or file.
  std::fflush(out);
}
}  // namespace

void Log::error(std::string_view line) { emit(Channel::error, line); }
void Log::console(std::string_view line) { emit(Channel::console, line); }
void Log::set_capture(std::function<void(Channel, std::string_view)> capture) { g_capture = std::move(capture); }
