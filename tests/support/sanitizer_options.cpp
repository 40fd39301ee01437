// Sanitizer settings for every test program, so that a test run by hand behaves as under CTest.
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The runtime of GCC 12 takes a dynamic TLS block that happens to start 16 bytes past a page for
// one with glibc 2.19's header and reads a bogus range before it, which crashes the leak checker's
// tracer; whether a block lands there shifts with any change to what the program allocates. The
// blocks are heap allocations reachable from the thread's TLS, so the check still sees them.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" CORVALEN_LSAN_SUPP ":print_suppressions=0"; }

namespace {

// Mesa's software rasterizer draws on the calling thread and its shader disk cache stays off, so
// no driver thread is left to race the leak checker's stop-the-world (the checker crashed now and
// then at exit while the cache's writer thread was alive).
[[maybe_unused]] const int g_single_threaded_gl = setenv("LP_NUM_THREADS", "0", 0);
[[maybe_unused]] const int g_no_shader_cache = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);

// Runs the leak check once the tests are done, while the GL driver's worker threads are still
// parked: the check that would otherwise run during process exit races their teardown and
// crashes the checker. A leak still fails the program.
class LeakCheckAtEnd : public ::testing::Environment {
 public:
  void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
  }
};

[[maybe_unused]] const auto* const g_leak_check = ::testing::AddGlobalTestEnvironment(new LeakCheckAtEnd);

}  // namespace
