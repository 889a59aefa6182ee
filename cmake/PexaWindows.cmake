# The Windows configuration: the same sources cross-built with mingw-w64 against the system
# headers. PexaRur.dll exports only PluginMain and carries the plug-in's resources; the
# simulated host is built without its Cairo renderer and FreeType/HarfBuzz text. Test programs
# run under wine64 (scripts/windows/wine-run), each in a prefix of its own.
enable_language(RC)
set(PEXA_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Cross-built libpolyclipping and GoogleTest")
set(PEXA_LINUX_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH "The Linux build whose tools convert captures")
set(PEXA_WINE_ROOT "${CMAKE_BINARY_DIR}/wine")

add_library(pexa_polyclipping STATIC IMPORTED)
set_target_properties(pexa_polyclipping PROPERTIES
  IMPORTED_LOCATION "${PEXA_WINDOWS_DEPS}/lib/libpolyclipping.a"
  INTERFACE_INCLUDE_DIRECTORIES "${PEXA_WINDOWS_DEPS}/include/polyclipping")
add_library(pexa_pcre2 STATIC IMPORTED)
set_target_properties(pexa_pcre2 PROPERTIES
  IMPORTED_LOCATION "${PEXA_WINDOWS_DEPS}/lib/libpcre2-16.a"
  INTERFACE_INCLUDE_DIRECTORIES "${PEXA_WINDOWS_DEPS}/include/pcre2")
find_package(GTest CONFIG REQUIRED PATHS "${PEXA_WINDOWS_DEPS}" NO_DEFAULT_PATH)

# The platform layer's UTF-8 module, then the plug-in's layers as on Linux, over the system's
# libraries instead of the stand-in.
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp)
add_library(pexa_utf8 STATIC ${PLATFORM_SOURCES})
target_include_directories(pexa_utf8 PUBLIC ${PROJECT_SOURCE_DIR})

pexa_plugin_layers(PLATFORM pexa_utf8 shell32 user32 gdi32 comctl32 POLYCLIPPING pexa_polyclipping PCRE2 pexa_pcre2)

add_library(PexaRur SHARED ${PEXA_PLUGIN_OBJECTS} ${PROJECT_SOURCE_DIR}/resources/PexaRur.rc)
target_link_libraries(PexaRur PRIVATE pexa_utf8 pexa_polyclipping pexa_pcre2 shell32 user32 gdi32 comctl32)
set_target_properties(PexaRur PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".dll.a")
target_link_options(PexaRur PRIVATE ${PROJECT_SOURCE_DIR}/cmake/plugin.def)

# The simulated host: model, suites, messages, the host windows; no renderer, no text engine and
# no colour management (lcms2 is not cross-built), so the colour conversion suite is not offered.
pexa_glob(SIMHOST_SOURCES simhost)
list(FILTER SIMHOST_SOURCES EXCLUDE REGEX "/simhost/(cli|render|tools|text|color|panel_events_dll)/|/simhost/suites/color_conversion.cpp$")
# Text layout, rendering, rasterising, outlining, placed images and SVG import are Linux components.
list(FILTER SIMHOST_SOURCES EXCLUDE REGEX
  "/simhost/io/svg_[a-z_]+\\.cpp$|/simhost/document/(outline_art|stroke_outline|placed)\\.cpp$|/simhost/suites/(ate_[a-z_]+|aiate_paint|font|text_engine|text_frame|text_refs|rasterize|art_set|art_converter|expand|placed)\\.cpp$")
add_library(pexa_simhost STATIC ${SIMHOST_SOURCES})
target_include_directories(pexa_simhost PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pexa_simhost PUBLIC pexa_utf8 user32 gdi32)

# The extension-framework library the host installs into its application folder.
add_library(PlugPlugOwl SHARED ${PROJECT_SOURCE_DIR}/simhost/panel_events_dll/plugplug_owl.cpp)
target_include_directories(PlugPlugOwl PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(PlugPlugOwl PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".dll.a")
target_compile_definitions(pexa_simhost PRIVATE PEXA_PANEL_EVENTS_DLL="$<TARGET_FILE:PlugPlugOwl>")
add_dependencies(pexa_simhost PlugPlugOwl)

pexa_glob(PEXA_HOST_SOURCES simhost/cli)
add_executable(pexa-host ${PEXA_HOST_SOURCES})
target_link_libraries(pexa-host PRIVATE pexa_simhost)
add_dependencies(pexa-host PexaRur)

# Tests. A setup test makes the template prefix, a cleanup test ends every wineserver.
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/windows/wine-run")
set(PEXA_WINE_ENV "PEXA_WINE_ROOT=${PEXA_WINE_ROOT}")
add_test(NAME wine_prefix COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/windows/wine-prefix ${PEXA_WINE_ROOT}/template)
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/windows/wine-stop ${PEXA_WINE_ROOT})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120)

# Runs a test command under the wine fixture, with a time limit.
function(pexa_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${PEXA_WINE_ENV}" TIMEOUT 300)
endfunction()

add_subdirectory(tests/windows)
