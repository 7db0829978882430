# Sourced by the sanitizer scripts: what the sanitizers do on a finding.
# - Every finding ends the program with an error (UBSan's too: -fno-sanitize-recover).
# - Leak checking is off: Qt keeps caches and plugins alive to the end of the process on
#   purpose, and LeakSanitizer cannot run where the process is traced (ptrace) anyway.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
