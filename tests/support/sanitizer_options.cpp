// Sanitizer settings for every test program, so that a test run by hand behaves as under CTest.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" CORVALEN_LSAN_SUPP ":print_suppressions=0"; }
