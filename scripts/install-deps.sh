#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the player need. Safe to run again.
set -euo pipefail

packages=(
  # build (python3 generates the message records' writers and readers and runs the include check)
  build-essential cmake ninja-build ccache pkg-config git python3
  # the format check: clang-format for C, C++ and C#, black and pyflakes for Python
  clang-format-14 black pyflakes3
  # the linker (faster than the default one on the test programs)
  lld
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # benchmark references for the matrix kernels and the job scheduler
  libeigen3-dev libtbb-dev
  # Detour: the navigation mesh and its queries; the pathfinding kit's benchmark reference
  librecast-dev
  # the whole-engine peer of the player's start-up benchmark (headless runtime, and the full runtime
  # drawing through the GL driver in a window)
  godot3-server godot3
  # benchmark references for the memory manager, loaded at run time
  libmimalloc2.0 libjemalloc2
  # the memory manager's instruction counts beside its references
  valgrind
  # OpenGL ES 2 through EGL on Mesa (headless: the surfaceless platform)
  libegl-dev libgles-dev libegl-mesa0
  # the built-in font, baked by the packer from DejaVu Sans with FreeType, which its tests also read
  libfreetype-dev fonts-dejavu-core
  # dynamic fonts find installed faces by name
  libfontconfig-dev
  # the font of the Korean, Japanese and Chinese texts, baked the same way; the publisher views find
  # it by name and render its glyphs as their texts need them
  fonts-wqy-microhei
  # embedded runtime, compiler and managed tests
  mono-mcs mono-runtime libmono-2.0-dev libmono-cil-dev nunit-console libnunit-cil-dev
  # JSON: the REST kit's oracle and benchmark reference, the pathfinding kit's graph archives
  libnewtonsoft-json-cil-dev
  # the game's durable files (rename, fsync, owner-only modes)
  libmono-posix4.0-cil
  # digests and identifiers
  libssl-dev uuid-dev
  # the save cipher's independent oracle
  openssl
  # Google's protobuf: the oracle of the message serializer's tests and its benchmark baseline
  protobuf-compiler python3-protobuf libprotobuf-dev
  # the built-in shaders' GLSL ES programs are checked by glslangValidator
  glslang-tools
  # shader language scanner and grammar generators; the fuzzers' compiler and runtime
  flex bison clang clang-14 libclang-rt-14-dev
  # the packer's scene descriptions, the notifications' schedule file and payloads
  nlohmann-json3-dev
  # the notifications' calendars and time zones
  libicu-dev
  # the cameras
  libv4l-dev
  # the player's window, events and sound output; the windowed test's display server
  libsdl2-dev xvfb xauth libgles1 libgles2
  # the core fonts SDL's X11 message box draws with (the refused second start's dialog), and the
  # pointer that closes it in its test
  xfonts-base xdotool
  # the web view of the publisher's portal and the in-app page viewer (WebKitGTK, under Debian's
  # security support), drawn off-screen into the player's frame
  libwebkit2gtk-4.1-dev
  # images, compressed streams and downloads
  libpng-dev libjpeg62-turbo-dev zlib1g-dev liblzma-dev libcurl4-openssl-dev
  # physics under our physics kit; audio clip decoding under our audio kit
  libbullet-dev libmpg123-dev libvorbis-dev libogg-dev
  # the full-screen movies' pictures (the build encodes the demo's intro, the tests theirs)
  libtheora-dev
  # the audio tests' reference encoders and decoders (files and oracles made at build time)
  sox lame vorbis-tools mpg123
  # reliable UDP under our network kit; the NAT tests' network namespaces and address translation
  libenet-dev iproute2 nftables
  # the animation binding's hash set
  libsparsehash-dev
  # the triangle-strip tests' independent expansion of the stripifier's strips
  libmeshoptimizer-dev
  # the animation curve tests' table of reference values is made with SciPy
  python3-scipy
  # the image tests' independent decoders and PNG checker
  pngcheck libjpeg-turbo-progs imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
