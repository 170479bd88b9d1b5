# Shared by the shell tests: what a missing tool gives, and the failure
# count.  CI installs every tool, so there a missing one is a failure, not a
# skip (77).
skip=77
[ "${CI:-}" = true ] && skip=1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
