#!/usr/bin/env bash
# Fetches the name declension rules data of the npm package lvovich (pinned version, MIT
# licence) that the build compiles into the name declension engine. Only the three rules data
# modules (surnames, first names, patronymics) and the licence are kept; the package's code is
# not used. Quick when the pinned files are already in place; each file's SHA-256 is checked.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
package="lvovich"
version="2.1.0"
dest="$root/third_party/lvovich/node_modules/lvovich"
# path inside the package → SHA-256
declare -A files=(
  [esm/rules/inclineRulesLastname.js]=e1866843c43d356d35a8c9bbc6275f41dfabfeee39144b01cd31a52f3add0075
  [esm/rules/inclineRulesFirstname.js]=5e8d1af7a68749da44b840ba215b55d338e614de7dd3c58c736a24ddc33f2e82
  [esm/rules/inclineRulesMiddlename.js]=830031be126d3af434337f7d58ab9669ed21961639ab08ee1be14600ad7dc954
  [LICENSE.md]=8dd78727b51104763c64f58fec201721c1857207b870e08c2bd21e60789954d0
)

# All files present with their expected checksums under `dir`.
all_in_place() {
  local dir="$1" path
  for path in "${!files[@]}"; do
    [[ -f "$dir/$path" ]] || return 1
    echo "${files[$path]}  $dir/$path" | sha256sum --check --status || return 1
  done
}

all_in_place "$dest" && exit 0

if ! command -v npm >/dev/null; then
  echo "Нужен npm, чтобы загрузить правила склонения $package@$version (apt-get install npm)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "Загружаю правила склонения $package@$version" >&2
# npm's own error stays visible: it names the cause (no network, proxy, certificate, registry).
if ! (cd "$work" && npm pack "$package@$version" >"$work/npm.out" 2>"$work/npm.err"); then
  cat "$work/npm.err" >&2
  cat >&2 <<EOF
Не удалось загрузить правила склонения $package@$version через npm (сообщение npm выше).
Проверьте подключение к сети и настройки npm:
  прокси:      npm config get proxy; npm config get https-proxy
  сертификаты: npm config get cafile; npm config get strict-ssl
  реестр:      npm config get registry (обычно https://registry.npmjs.org/)
Затем запустите scripts/setup ещё раз.
EOF
  exit 1
fi
tarball="$work/$package-$version.tgz"
if [[ ! -f "$tarball" ]]; then
  cat "$work/npm.out" "$work/npm.err" >&2
  echo "npm не создал архив $package-$version.tgz" >&2
  exit 1
fi
paths=()
for path in "${!files[@]}"; do paths+=("package/$path"); done
tar -xzf "$tarball" -C "$work" "${paths[@]}"
if ! all_in_place "$work/package"; then
  echo "Файлы правил $package@$version не совпадают с ожидаемыми (sha256)" >&2
  exit 1
fi
for path in "${!files[@]}"; do
  mkdir -p "$(dirname "$dest/$path")"
  cp "$work/package/$path" "$dest/$path"
done
