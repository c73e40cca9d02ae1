#!/usr/bin/env bash
# Fails when clang-format would change a C or C++ source of the tree, and names each such file.
# The tree is formatted by Debian's clang-format 14 with the tree's .clang-format; another version
# formats some lines otherwise, so it is refused rather than trusted. The sources are the files
# git tracks or would track (.c, .cc, .cpp, .cxx, .h, .hh, .hpp); text/cp932_table.inc is made by
# its generator, which a test holds it to, and is not hand-formatted.
# Usage: check-format.sh (from anywhere in the tree); fix with clang-format -i FILE...
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 2

format=$(command -v clang-format-14 || command -v clang-format) || {
    echo "check-format: clang-format is not installed (bash scripts/deps.sh core)" >&2
    exit 2
}
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "check-format: $format is not clang-format 14: $("$format" --version)" >&2
    exit 2
fi

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp')
if ((${#files[@]} == 0)); then
    echo "check-format: no C or C++ sources found (not a git checkout?)" >&2
    exit 2
fi
unformatted=()
for f in "${files[@]}"; do
    [[ -f $f ]] || continue  # deleted in the working tree, not yet in the index
    "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if ((${#unformatted[@]} > 0)); then
    echo "check-format: clang-format would change ${#unformatted[@]} file(s); run clang-format -i on:"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
