# Third-party libraries. scripts/packages.txt names the Debian packages that bring them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Boost 1.74 REQUIRED CONFIG COMPONENTS headers)

function(add_dependency_set name)
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${ARGN})
    # Some packages ask for an older POSIX than the one C++ already has.
    list(FILTER ${name}_CFLAGS_OTHER EXCLUDE REGEX "_(XOPEN|DEFAULT)_SOURCE")
    set_property(TARGET PkgConfig::${name} PROPERTY INTERFACE_COMPILE_OPTIONS ${${name}_CFLAGS_OTHER})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE PkgConfig::${name} Threads::Threads)
endfunction()

add_dependency_set(engine-dependencies sdl2 SDL2_image SDL2_mixer glesv2 egl freetype2 harfbuzz libcrypto zlib libcurl
                   yaml-cpp RapidJSON sndfile)
# The nickname rule's Unicode categories and look-alike skeletons.
add_dependency_set(unicode-dependencies icu-uc icu-i18n)
add_dependency_set(server-dependencies sqlite3 libssl libcrypto)
target_link_libraries(server-dependencies INTERFACE Boost::headers)
add_dependency_set(pack-dependencies sdl2 SDL2_image fluidsynth sndfile)
