# Sources are gathered per folder so that adding a file needs no edit here.
function(pexa_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One library of the plug-in per layer, and one per feature folder, each linking only the layers
# below it and the features whose services.h it uses, so that an include against the order fails
# to link in the layer's own test program (scripts/check-layers names it earlier, and
# scripts/check-feature-symbols names a reach into another feature's inside). Each library is
# built once as objects: its static library (for the tests) and the shared PexaRur are made of
# the same objects. A folder without sources yet is a header-only (INTERFACE) library.
function(pexa_layer name)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;BELOW" ${ARGN})
  pexa_glob(sources ${LAYER_FOLDERS})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${LAYER_BELOW})
    return()
  endif()
  add_library(${name}_objects OBJECT ${sources})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${LAYER_BELOW})
  set_target_properties(${name}_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${LAYER_BELOW})
  set_property(GLOBAL APPEND PROPERTY PEXA_LAYER_OBJECTS $<TARGET_OBJECTS:${name}_objects>)
endfunction()

# The plug-in's layers and feature folders, lowest first, over the platform libraries the core
# links, the polygon library and the regular expressions of the text search (PCRE2, 16-bit); sets PEXA_PLUGIN_OBJECTS to the objects of them all (PexaRur).
function(pexa_plugin_layers)
  cmake_parse_arguments(PLUGIN "" "" "PLATFORM;POLYCLIPPING;PCRE2" ${ARGN})
  pexa_layer(pexa_core FOLDERS core BELOW ${PLUGIN_PLATFORM})
  pexa_layer(pexa_artwork FOLDERS artwork BELOW pexa_core ${PLUGIN_POLYCLIPPING})
  pexa_layer(pexa_host_services FOLDERS host_services BELOW pexa_artwork)
  pexa_layer(pexa_prepress FOLDERS prepress BELOW pexa_artwork pexa_host_services)
  pexa_layer(pexa_tools FOLDERS tools BELOW pexa_artwork pexa_host_services)
  pexa_layer(pexa_batch FOLDERS batch BELOW pexa_artwork)
  pexa_layer(pexa_text FOLDERS text BELOW pexa_artwork pexa_host_services ${PLUGIN_PCRE2})
  pexa_layer(pexa_plugin FOLDERS plugin resources BELOW pexa_host_services pexa_prepress pexa_tools pexa_batch pexa_text)
  get_property(objects GLOBAL PROPERTY PEXA_LAYER_OBJECTS)
  set(PEXA_PLUGIN_OBJECTS ${objects} PARENT_SCOPE)
endfunction()
