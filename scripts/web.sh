#!/usr/bin/env bash
# The game in a browser. On a fresh Debian machine this installs what it needs (the desktop
# build's packages for the asset pipeline, Debian's emscripten and chromium, the source packages
# of SDL2, SDL2_image, SDL2_ttf and freetype, the npm browser driver), builds those libraries once
# for WebAssembly into build-web/deps/ (kept there: later runs take a few seconds), builds the game
# for the web in build-web/ and writes the folder any static web server can serve,
# build-web/site/: the page, the WebAssembly, the preloaded assets, the web app manifest, the icons
# and the service worker that makes it play offline after the first visit.
#
# Usage: bash scripts/web.sh [--serve [PORT]]
#   --serve   then serves build-web/site on http://127.0.0.1:PORT/ (default 8024) until Ctrl-C
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
site=$out/site
jobs=${PLAYHOUSE_JOBS:-$(nproc 2>/dev/null || echo 2)}
serve=false
port=8024
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=true
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    *) echo "web.sh: unknown argument $1 (usage: bash scripts/web.sh [--serve [PORT]])" >&2; exit 2 ;;
  esac
  shift
done
say() { echo "web: $*"; }
as_root() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

# --- Debian packages: the desktop build's (its asset pipeline makes the pictures), the compiler,
# the browser the tests drive.
bash scripts/setup.sh
missing=()
for p in emscripten chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm: any that are on the machine do (emscripten needs node; npm brings the driver).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten ships its system libraries prebuilt and frozen; a user who cannot write
# there would still need a cache of their own for anything else, so it lives in the build tree.
if [ ! -w /usr/share/emscripten/cache ]; then export EM_CACHE=$deps/emcache; fi
# emscripten's optimiser reads JavaScript with Debian's node-acorn; a Node.js from elsewhere does
# not look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

# --- The browser driver for the page's tests (it drives Debian's chromium; it downloads no
# browser of its own), kept in the build tree.
driver_version=1.66.1
if [ ! -f "$deps/node/node_modules/playwright-core/package.json" ] ||
  ! grep -q "\"version\": \"$driver_version\"" "$deps/node/node_modules/playwright-core/package.json"; then
  say "installing playwright-core $driver_version (npm)"
  mkdir -p "$deps/node"
  npm install --prefix "$deps/node" --no-audit --no-fund --no-save --loglevel=error "playwright-core@$driver_version" >/dev/null
fi

# --- The source packages, through a private apt configuration (a deb-src entry for each of the
# system's Debian sources; the system's own configuration is left as it is).
mkdir -p "$deps"
if [ ! -f "$deps/sources.stamp" ]; then
  apt_dir=$deps/apt
  rm -rf "$apt_dir" "$deps/src"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  : >"$apt_dir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
  fi
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
  say "fetching the source packages of SDL2, SDL2_image, SDL2_ttf and freetype"
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only -qq libsdl2 libsdl2-image libsdl2-ttf freetype)
  (cd "$deps/src" && ls *.dsc) >"$deps/sources.stamp"
fi

# --- The libraries for WebAssembly, each built once (a stamp per library).
prefix=$deps/prefix
mkdir -p "$prefix/include"
emcmake_lib() {  # name tarball-glob cmake-args...
  local name=$1 glob=$2; shift 2
  [ -f "$deps/$name.stamp" ] && return 0
  local tarball
  tarball=$(ls "$deps"/src/$glob | head -1)
  say "building $name for WebAssembly from $(basename "$tarball")"
  rm -rf "$deps/work/$name"
  mkdir -p "$deps/work/$name"
  tar xf "$tarball" -C "$deps/work/$name" --strip-components=1
  emcmake cmake -S "$deps/work/$name" -B "$deps/work/$name/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/work/$name.log" 2>&1 ||
    { tail -30 "$deps/work/$name.log"; exit 1; }
  { cmake --build "$deps/work/$name/build" -j "$jobs" && cmake --install "$deps/work/$name/build"; } \
    >>"$deps/work/$name.log" 2>&1 || { tail -30 "$deps/work/$name.log"; exit 1; }
  rm -rf "$deps/work/$name"  # installed: only its log is kept
  touch "$deps/$name.stamp"
}
emcmake_lib sdl2 'libsdl2_*.orig.tar.gz' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
emcmake_lib freetype 'freetype_*.orig.tar.xz' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# PNG and JPEG through SDL2_image's own stb backend (no libpng, no libjpeg); nothing else.
img_off=()
for f in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do img_off+=("-DSDL2IMAGE_$f=OFF"); done
emcmake_lib sdl2_image 'libsdl2-image_*.orig.tar.gz' -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON "${img_off[@]}"
emcmake_lib sdl2_ttf 'libsdl2-ttf_*.orig.tar.xz' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# Header-only libraries come from the desktop's Debian packages, copied so that no system include
# folder reaches the WebAssembly compiler.
if [ ! -f "$deps/headers.stamp" ]; then
  cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$deps/headers.stamp"
fi

# --- The pictures come from the desktop build's asset pipeline (build/assets).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target assets >/dev/null
# What the page preloads at /playhouse: the content read as it is, the pictures at the screen
# densities (not the larger source pictures, which only serve as the densities' source) with
# their manifest, and the font. Staged afresh and swapped in only when something differs, so an
# unchanged build does not pack the data again.
stage=$out/stage
rm -rf "$stage.new"
mkdir -p "$stage.new/assets" "$stage.new/built"
for d in scenes prefabs anims sounds; do cp -r "assets/$d" "$stage.new/assets/"; done
find "$stage.new/assets" \( -name '*.sh' -o -name '*.py' -o -name 'README.md' \) -delete
(cd build/assets && find . -name '*.png' | while read -r png; do
  case $png in
    *@64.png | *@128.png | *@256.png) ;;
    *) [ -f "${png%.png}@128.png" ] && continue ;;  # a source picture with densities of its own
  esac
  mkdir -p "$stage.new/built/$(dirname "$png")"
  cp "$png" "$stage.new/built/$png"
done)
cp build/assets/sprites.json "$stage.new/built/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$stage.new/font.ttf"
if [ -d "$stage" ] && diff -rq "$stage" "$stage.new" >/dev/null; then
  rm -rf "$stage.new"
else
  rm -rf "$stage"
  mv "$stage.new" "$stage"
  touch "$stage.stamp"
fi

# --- The game for the web.
say "building the game for WebAssembly in build-web/"
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DPLAYHOUSE_WEB_PREFIX="$prefix" \
  -DPLAYHOUSE_WEB_ASSETS="$stage" >"$out/configure.log" 2>&1 || { tail -30 "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs" --target game 2>&1 | grep -E "error|warning|Error" | head -40 || true
[ -f "$out/app/game.wasm" ] && [ "$out/app/game.wasm" -nt "$out/app/CMakeFiles" ] || true
cmake --build "$out" -j "$jobs" --target game >/dev/null 2>&1 || { echo "web: the game did not build"; exit 1; }

# --- The servable folder.
rm -rf "$site.new"
mkdir -p "$site.new"
cp "$out/app/game.js" "$out/app/game.wasm" "$out/app/game.data" "$site.new/"
cp platform/web/page/index.html platform/web/page/decoder.js platform/web/page/manifest.webmanifest "$site.new/"
rsvg-convert -w 192 -h 192 -o "$site.new/icon-192.png" packaging/playhouse.svg
rsvg-convert -w 512 -h 512 -o "$site.new/icon-512.png" packaging/playhouse.svg
# The offline copy's version: the files it keeps, so a new build replaces the old copy.
version=$(cd "$site.new" && cat index.html decoder.js game.js game.wasm game.data manifest.webmanifest | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web/page/sw.js >"$site.new/sw.js"
rm -rf "$site"
mv "$site.new" "$site"
say "the page is in build-web/site ($(du -sh "$site" | cut -f1), version $version)"

if $serve; then
  exec node platform/web/page/serve.mjs "$site" "$port"
fi
