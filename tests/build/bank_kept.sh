#!/usr/bin/env bash
# A bank the user has added to outlives a rebuild of the sample bank and a second install.
#
#   bank_kept.sh SOURCE_DIR BANK_TARGET
#
# It works in a build tree of its own (program, tool and bank only), so no program folder
# that anybody uses is touched:
# 1. The build's program folder bank gets one more question, the companion tool is made
#    newer (so the sample bank is rebuilt), and BANK_TARGET is built again.
# 2. An install into a fresh prefix gets one more question and a settings file, and the same
#    build is installed there again.
# Each time the question must still be there, and the settings file unchanged byte for byte.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 SOURCE_DIR BANK_TARGET" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
target=$2
bank_name=考题信息数据库.kvt

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v sqlcipher >/dev/null || fail "the sqlcipher shell is not installed"

# The bank password as the program finds it: [数据库] 密码 of the folder's tarvine.ini (GBK),
# else the built-in default.
bank_key() {
  local ini=$1/tarvine.ini key=''
  if [[ -f $ini ]]; then
    key=$(iconv -f GBK -t UTF-8 "$ini" | tr -d '\r' | awk -v quote="'" '
      function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
      /^[ \t]*\[/ {
        if (found) exit
        name = $0; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
        inside = (trim(name) == "数据库"); if (inside) found = 1
        next
      }
      inside && index($0, "=") && substr(trim($0), 1, 1) != ";" {
        k = trim(substr($0, 1, index($0, "=") - 1))
        if (k != "密码") next
        v = trim(substr($0, index($0, "=") + 1))
        c = substr(v, 1, 1)
        if (length(v) >= 2 && c == substr(v, length(v)) && (c == "\"" || c == quote))
          v = substr(v, 2, length(v) - 2)
        print v; exit
      }')
  fi
  if [[ -z $key ]]; then
    key=$(grep -rhoE 'DefaultBankPassword\[\] = u"[^"]*"' "$source_dir/src" | head -n 1 |
          sed -E 's/.*u"([^"]*)"/\1/')
  fi
  [[ -n $key ]] || fail "no bank password found"
  printf '%s' "$key"
}

# sql BANK KEY STATEMENT: runs one statement with the bank's cipher settings.
sql() {
  local key=${2//\'/\'\'}
  printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$key" "$3" |
    sqlcipher -batch -bail "$1"
}

marker="留在题库里的题目 $$-$RANDOM"
add_question() {
  sql "$1" "$2" "INSERT INTO [考题信息] (题目, 答案, 照片, 首拼音) VALUES ('$marker', '保留', X'', '');"
}
count_question() {
  sql "$1" "$2" "SELECT count(*) FROM [考题信息] WHERE 题目 = '$marker';"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
cmake -S "$source_dir" -B "$build" -G Ninja -DYZ_BUILD_TESTS=OFF -DYZ_BUILD_BENCH=OFF >/dev/null ||
  fail "configuring a build of the program folder failed"
log=$(cmake --build "$build" --target "$target" yz_program_data 2>&1) || { echo "$log"; fail "the first build of $target failed"; }
bank=$build/program/date/$bank_name
ys=$build/program/ys
[[ -f $bank ]] || fail "the first build made no bank at $bank"

# 1. Rebuild with a newer companion tool.
key=$(bank_key "$build/program")
add_question "$bank" "$key"
[[ $(count_question "$bank" "$key") == 1 ]] || fail "the question was not added to $bank"
sleep 1 # a coarse file system clock must still see the tool as newer than the sample
touch "$ys"
log=$(cmake --build "$build" --target "$target" 2>&1) || { echo "$log"; fail "building $target failed"; }
grep -q "Building the sample question bank" <<<"$log" ||
  { echo "$log"; fail "the sample bank was not rebuilt, so nothing was tried"; }
[[ -f $bank ]] || fail "the build removed $bank"
[[ $(count_question "$bank" "$key") == 1 ]] || fail "the build replaced $bank: the added question is gone"
echo "rebuild kept the bank"

# 2. Install twice into the same prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component yz_data >/dev/null
installed=$prefix/date/$bank_name
[[ -f $installed ]] || fail "the first install made no bank"
add_question "$installed" "$key"
printf '%s\r\n' '[窗口]' '置顶=1' '[数据库]' '备份=否' | iconv -f UTF-8 -t GBK >"$prefix/tarvine.ini"
cp -p "$prefix/tarvine.ini" "$work/tarvine.ini"
cmake --install "$build" --prefix "$prefix" --component yz_data >/dev/null
[[ $(count_question "$installed" "$key") == 1 ]] || fail "the second install replaced the bank"
cmp "$work/tarvine.ini" "$prefix/tarvine.ini" || fail "the second install changed tarvine.ini"
echo "second install kept the bank and tarvine.ini"

# DESTDIR: the bank goes below it, and nowhere else.
outside=/yz-install-check-$$
DESTDIR=$work/stage cmake --install "$build" --prefix "$outside" --component yz_data >/dev/null
[[ -f $work/stage$outside/date/$bank_name ]] || fail "an install with DESTDIR made no bank below it"
[[ ! -e $outside ]] || fail "an install with DESTDIR wrote to $outside"
echo "install honours DESTDIR"
