#!/usr/bin/env bash
# Fetches the rules data of the npm package petrovich (pinned version, MIT licence) that the
# build compiles into the name declension engine. Only the rules file and the licence are
# kept; the package's code is not used. Quick when the pinned file is already in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
version="0.2.1"
rules_sha256="474bd34d255fd3b3d0eefcd732f8835cb3ca3b26e17c1166e5e78534e38a9a6d"
dest="$root/third_party/petrovich/node_modules/petrovich"
rules="$dest/rules.json"

if [[ -f "$rules" ]] && echo "$rules_sha256  $rules" | sha256sum --check --status; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "Нужен npm, чтобы загрузить правила склонения petrovich@$version (apt-get install npm)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "Загружаю правила склонения petrovich@$version" >&2
# npm's own messages are kept and shown when the download fails: they name the cause.
if ! (cd "$work" && npm pack --loglevel=error "petrovich@$version" >"$work/npm.log" 2>&1); then
  echo "Не удалось загрузить правила склонения petrovich@$version. Сообщение npm:" >&2
  sed 's/^/  /' "$work/npm.log" >&2
  cat >&2 <<HINT
Проверьте доступ к реестру npm:
  - прокси: npm config get proxy, npm config get https-proxy (или переменные HTTP_PROXY, HTTPS_PROXY);
  - сертификаты: npm config get cafile, переменная NODE_EXTRA_CA_CERTS (при проверке HTTPS в сети организации);
  - адрес реестра: npm config get registry (обычно https://registry.npmjs.org/).
HINT
  exit 1
fi
tar -xzf "$work/petrovich-$version.tgz" -C "$work" package/rules.json package/LICENSE
if ! echo "$rules_sha256  $work/package/rules.json" | sha256sum --check --status; then
  echo "Файл правил petrovich@$version не совпадает с ожидаемым (sha256)" >&2
  exit 1
fi
mkdir -p "$dest"
cp "$work/package/rules.json" "$work/package/LICENSE" "$dest/"
