#!/usr/bin/env bash
# Regenerates the shipped sample books from their UTF-8 sources with the built wordbook tool:
#   data-src/books/books.tsv      one line per book: number<TAB>display name
#   data-src/books/book<N>.tsv    one line per word: word<TAB>meaning
# Writes data/word/book<N>.txt and data/book.txt (GBK, CR LF: the number of books, then number,
# display name and word count of each book).
#   tools/wordbook/make-sample-books.sh [path to the wordbook tool]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build/tools/wordbook/wordbook}
src=$root/data-src/books
out=$root/data
[ -x "$tool" ] || { echo "build the wordbook tool first (or pass its path): $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/word"

count=0
: >"$work/list"
while IFS=$'\t' read -r number name; do
  [ -n "$number" ] || continue
  "$tool" encode "$src/book$number.tsv" >"$work/word/book$number.txt"
  words=$(grep -c '' "$src/book$number.tsv")
  printf '%s\n%s\n%s\n' "$number" "$name" "$words" >>"$work/list"
  count=$((count + 1))
done <"$src/books.tsv"

{ printf '%s\n' "$count"; cat "$work/list"; } | iconv -f UTF-8 -t CP936 | sed 's/$/\r/' >"$work/book.txt"

# Only now, with every book made, replace the shipped files.
mkdir -p "$out/word"
cp "$work"/word/*.txt "$out/word/"
cp "$work/book.txt" "$out/book.txt"
echo "made $count books in $out"
