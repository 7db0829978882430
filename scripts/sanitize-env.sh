# Sourced by the sanitizer scripts: what the sanitizers do on a finding.
# - Every finding ends the program with an error (UBSan's too: -fno-sanitize-recover).
# - Leaks are checked; what the system libraries keep (GLib, PulseAudio, GStreamer, ...) is
#   suppressed in scripts/lsan.supp. LeakSanitizer cannot run under a tracer (ptrace): where
#   the process is traced, set ASAN_OPTIONS=detect_leaks=0.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
