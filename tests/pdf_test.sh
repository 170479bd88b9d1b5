#!/bin/sh
# The PDFs of both editions on both paper sizes: one PDF page per page of
# the results file, the paper asked for, every font embedded, nothing left
# behind; and a clear failure where the renderer is missing or the input
# cannot be read.
#
# Usage: pdf_test.sh TIRNO TIRNOA TIRNO_PDF
# Exits 77 (skipped), or 1 under CI=true, where poppler-utils' pdfinfo is missing.
set -eu
. "$(dirname "$0")/checks.sh"
tirno=$1 tirnoa=$2 tirno_pdf=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! PATH=$PATH:/usr/sbin:/sbin command -v cupsfilter >/dev/null 2>&1; then
  # Without the renderer the script must say what to install.
  message=$("$tirno_pdf" tirno.dat 2>&1) && fail "no renderer, yet status 0"
  case $message in
  *"install the Debian package cups"*) ;;
  *) fail "no renderer, message: $message" ;;
  esac
  echo "cupsfilter missing: rendering not tested"
  exit "$skip"
fi
command -v pdfinfo >/dev/null 2>&1 || {
  echo "pdfinfo missing (Debian package poppler-utils)"
  exit "$skip"
}

"$tirno" >/dev/null
"$tirnoa" >/dev/null

for case in "a4 595 x 842" "letter 612 x 792"; do
  set -- $case
  paper=$1 size="$2 x $4"
  for edition in "tirno 19" "tirnoa 91"; do
    set -- $edition
    name=$1 pages=$2
    pdf=$name-$paper.pdf
    "$tirno_pdf" -p "$paper" "$name.dat" "$pdf" || fail "$pdf: status $?"
    info=$(pdfinfo "$pdf")
    echo "$info" | grep -q "^Pages: *$pages\$" ||
      fail "$pdf: not $pages pages: $(echo "$info" | grep Pages)"
    echo "$info" | grep -q "^Page size: *$size pts" ||
      fail "$pdf: not $size: $(echo "$info" | grep 'Page size')"
    # pdffonts: two heading lines, then one line a font; column emb is yes.
    pdffonts "$pdf" | awk 'NR > 2 && $(NF - 4) != "yes" { bad = 1 } END { exit bad }' ||
      fail "$pdf: a font is not embedded"
  done
done

# The output name follows from the input's by default.
"$tirno_pdf" tirno.dat && [ -s tirno.pdf ] || fail "default output tirno.pdf"

# Bad calls fail with status 1 and leave no output.
for call in "-p a5 tirno.dat bad.pdf" "missing.dat bad.pdf" ""; do
  # shellcheck disable=SC2086
  if "$tirno_pdf" $call 2>/dev/null; then fail "'$call' succeeded"; fi
  [ ! -e bad.pdf ] || fail "'$call' left bad.pdf"
done
leftovers=$(ls | grep -v -E '^(tirno|tirnoa)\.dat$|\.pdf$' || true)
[ -z "$leftovers" ] || fail "left behind: $leftovers"

[ "$failures" -eq 0 ] && echo "all PDF checks passed"
exit "$failures"
