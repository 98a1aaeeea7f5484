# The browser build (emcmake cmake -DGV_WEB_PREFIX=...): the libraries come from the prefix that
# scripts/web-deps builds from Debian's source packages; tests, tools and benchmarks are left out.
if(NOT GV_WEB_PREFIX)
  message(FATAL_ERROR "Set GV_WEB_PREFIX to the folder scripts/web-deps prints")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${GV_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${GV_WEB_PREFIX})

# Exceptions are part of the game's error handling (JSON, files); Wasm tail calls carry the
# coroutines' symmetric transfer.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
# What emscripten's libc++ lacks (<coroutine>, floating-point to_chars) comes first on the path.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
foreach(_lib SDL2 SDL2_ttf)
  if(NOT TARGET ${_lib}::${_lib})
    add_library(${_lib}::${_lib} INTERFACE IMPORTED)
    target_link_libraries(${_lib}::${_lib} INTERFACE ${_lib}::${_lib}-static)
  endif()
endforeach()
set(FREETYPE_DIR ${GV_WEB_PREFIX})
find_package(Freetype REQUIRED)
set(ZLIB_ROOT ${GV_WEB_PREFIX})
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
set(OPENSSL_ROOT_DIR ${GV_WEB_PREFIX})
set(OPENSSL_USE_STATIC_LIBS ON)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# nlohmann-json is headers only: Debian's installed copy, without the rest of /usr/include.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/host-headers)
add_library(Threads::Threads INTERFACE IMPORTED)

# The program as gridverse.js + gridverse.wasm + gridverse.data, and the page around it, in
# ${CMAKE_BINARY_DIR}/site.
function(gv_web_site)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(data ${CMAKE_BINARY_DIR}/web-data)
  find_program(GV_PYFTSUBSET pyftsubset REQUIRED)
  find_program(GV_PYTHON python3 REQUIRED)
  find_program(GV_BROTLI brotli REQUIRED)
  file(GLOB_RECURSE _content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/maps/* ${CMAKE_SOURCE_DIR}/content/words/*
       ${CMAKE_SOURCE_DIR}/content/localization/*)
  file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  # The fonts cut down to the letters the game can show: every character of the shipped content,
  # of the texts in the code and of the daily words, plus printable ASCII.
  add_custom_command(
    OUTPUT ${data}/assets/NanumGothic.ttf ${data}/assets/NanumGothicBold.ttf
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${data}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/assets/content
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/maps ${data}/assets/content/maps
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/words ${data}/assets/content/words
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/localization
            ${data}/assets/content/localization
    COMMAND ${GV_PYTHON} ${CMAKE_SOURCE_DIR}/web/letters.py ${CMAKE_BINARY_DIR}/letters.txt ${CMAKE_SOURCE_DIR}/content
            ${CMAKE_SOURCE_DIR}/src
    COMMAND ${GV_PYFTSUBSET} /usr/share/fonts/truetype/nanum/NanumGothic.ttf --text-file=${CMAKE_BINARY_DIR}/letters.txt
            --output-file=${data}/assets/NanumGothic.ttf --layout-features=* --no-hinting
    COMMAND ${GV_PYFTSUBSET} /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
            --text-file=${CMAKE_BINARY_DIR}/letters.txt --output-file=${data}/assets/NanumGothicBold.ttf
            --layout-features=* --no-hinting
    DEPENDS ${_content} ${_texts} ${CMAKE_SOURCE_DIR}/web/letters.py
    COMMENT "Game data for the browser: content and font subsets")
  add_custom_target(gv_web_data DEPENDS ${data}/assets/NanumGothic.ttf)

  add_dependencies(gridverse gv_web_data)
  set_target_properties(gridverse PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_libraries(gridverse PRIVATE idbfs.js)
  target_link_options(gridverse PRIVATE --js-library ${CMAKE_SOURCE_DIR}/src/platform/web/WebHost.js)
  # The data folder is packed into gridverse.data at link time: new content must link again, or a
  # build folder keeps shipping the old maps.
  set_target_properties(gridverse PROPERTIES LINK_DEPENDS
                        "${CMAKE_SOURCE_DIR}/src/platform/web/WebHost.js;${data}/assets/NanumGothic.ttf")
  target_link_options(gridverse PRIVATE
    -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall,allocateUTF8,UTF8ToString -sINVOKE_RUN=0
    --preload-file ${data}/assets@/assets)

  # The icons, painted by the game's art code under node (whose fetch this emscripten mistakes for
  # a browser's).
  find_program(GV_NODE node REQUIRED)
  add_executable(gv_web_icons ${CMAKE_SOURCE_DIR}/web/icons/PaintIcons.cpp)
  target_link_libraries(gv_web_icons PRIVATE gv_scene gv_platform_sdl)
  set_target_properties(gv_web_icons PROPERTIES SUFFIX ".js")
  target_link_options(gv_web_icons PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  add_custom_command(
    OUTPUT ${site}/icon-192.png ${site}/icon-512.png ${site}/icon-maskable-512.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${GV_NODE} --no-experimental-fetch $<TARGET_FILE:gv_web_icons> ${site}
    DEPENDS gv_web_icons
    COMMENT "Painting the web app's icons")

  # The page, its manifest and service worker, with the build's version in the worker's cache name.
  file(GLOB _page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
  add_custom_target(gv_web_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page} ${site}/
    COMMAND ${GV_PYTHON} ${CMAKE_SOURCE_DIR}/web/stamp.py ${site}
    # Brotli copies of the large files for servers that send them as they are (ours, nginx's
    # brotli_static, most static hosts).
    COMMAND ${GV_BROTLI} -f -q 11 ${site}/gridverse.wasm ${site}/gridverse.data
    DEPENDS gridverse ${_page} ${site}/icon-192.png
    COMMENT "Browser page in ${site}")
endfunction()
