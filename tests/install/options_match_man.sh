# Every program answers --help and --version as its man page says, and stops with status 2
# and a one-line error at an unknown option.
set -euo pipefail
build=$1 version=$2
shift 2
export QT_QPA_PLATFORM=offscreen
fail() { echo "$program: $*"; exit 1; }
errors=$(mktemp -d)
trap 'rm -rf "$errors"' EXIT
options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

for path in "$@"; do
    program=$(basename "$path")
    page="$build/man/$program.1.scd"
    test -s "$build/man/$program.1.gz" || fail "no man page"

    test "$("$path" --version)" = "$program $version" || fail "--version is not '$program $version'"
    grep -q "\"Corvane $version\"" "$page" || fail "the man page is not of version $version"

    help=$("$path" --help) || fail "--help failed"
    diff <(options <<< "$help") <(options < "$page") \
        || fail "the options of --help (<) and of the man page (>) differ"

    status=0
    "$path" --no-such-option > /dev/null 2> "$errors/$program" || status=$?
    test "$status" = 2 || fail "an unknown option exits $status"
    test "$(wc -l < "$errors/$program")" = 1 || fail "an unknown option gives no one-line error"
    grep -q -- '--no-such-option' "$errors/$program" || fail "the error does not name the option"
done
