# The libraries found through pkg-config, each checked once for the whole build: every check starts
# pkg-config about seventeen times, so a check per folder made most of the configure step's time.
# Each is an imported target PkgConfig::<prefix> that any folder links.
find_package(PkgConfig REQUIRED)
# The threads library, which folders at every level link.
find_package(Threads REQUIRED)
foreach(package
    "MONO mono-2" "BULLET bullet" "SDL2 sdl2" "EGL egl" "GLESV2 glesv2" "GLESV1 glesv1_cm"
    "AUDIOKIT_DEPS libmpg123 vorbisfile" "LIBLZMA liblzma" "LIBCRYPTO libcrypto" "UUID uuid" "CURL libcurl"
    "ENET libenet" "ICU icu-uc icu-i18n" "V4L2 libv4l2" "MOVIE_DECODERS theoradec vorbis ogg"
    "MOVIE_SOUND vorbis ogg" "MOVIE_ENCODERS theoraenc vorbisenc vorbis ogg" "WEBKIT webkit2gtk-4.1 gtk+-3.0")
  separate_arguments(package)
  list(POP_FRONT package prefix)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${package})
endforeach()
# The Protocol Buffers library serves the wire benchmark alone.
if(ZIRUZ_BUILD_BENCHMARKS)
  pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET GLOBAL protobuf)
endif()
# Newtonsoft.Json is an assembly: its module gives the reference to pass to the compiler.
if(ZIRUZ_BUILD_MANAGED)
  pkg_check_modules(NEWTONSOFT_JSON REQUIRED newtonsoft-json)
  string(REGEX REPLACE "^-r:" "" ZIRUZ_NEWTONSOFT_JSON "${NEWTONSOFT_JSON_LDFLAGS_OTHER}")
endif()
