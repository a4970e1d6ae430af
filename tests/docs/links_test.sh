#!/usr/bin/env bash
# Every relative link of the front page and of docs/*.md names a file that exists and, with a
# #fragment, a heading of the Markdown file it points to (anchors as the forge derives them:
# lower case, punctuation dropped, blanks to hyphens).
set -euo pipefail
root=${1:?usage: links_test.sh SOURCE_DIR}
cd "$root"

# The anchors of a Markdown file's headings, one a line; fenced code is skipped.
anchors() {
  awk '/^```/ { code = !code; next }
       !code && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
    tr '[:upper:]' '[:lower:]' | sed -e 's/[^[:alnum:]_ -]//g' -e 's/ /-/g'
}

failed=0
for file in README.md docs/*.md; do
  dir=$(dirname "$file")
  # Inline links and images, [text](target) and ![alt](target), outside fenced code.
  while IFS= read -r link; do
    case $link in
      *://* | mailto:*) continue ;;
    esac
    path=${link%%#*}
    fragment=
    [[ $link == *'#'* ]] && fragment=${link#*#}
    target=$file
    [ -n "$path" ] && target=$dir/$path
    if [ ! -e "$target" ]; then
      echo "$file: $link: no file $target"
      failed=1
    elif [ -n "$fragment" ] && [[ $target == *.md ]] &&
        ! anchors "$target" | grep -qxF -- "$fragment"; then
      echo "$file: $link: no heading #$fragment in $target"
      failed=1
    fi
  done < <(awk '/^```/ { code = !code; next } !code' "$file" |
             grep -o '\]([^) ]*)' | sed -e 's/^](//' -e 's/)$//')
done
exit "$failed"
