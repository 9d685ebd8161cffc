# The browser build, included from CMakeLists.txt when configured with emcmake (tools/web does).
# FAIRYTALE_WEB_PREFIX holds SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, Box2D and fmt built
# for the browser from Debian's sources, and links to the system's header-only nlohmann-json and
# GLM. The page, its scripts and the packaged assets go to the build folder's site/.
set(FAIRYTALE_WEB_PREFIX "" CACHE PATH "Libraries compiled for the browser (tools/web builds them)")
set(FAIRYTALE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(FAIRYTALE_WEB_BOUNDS "" CACHE FILEPATH "Sprite bounds measured natively (tools/web writes them)")
if(NOT FAIRYTALE_WEB_PREFIX OR NOT FAIRYTALE_WEB_BOUNDS)
  message(FATAL_ERROR "The browser build is made by tools/web")
endif()

set(WEB_INCLUDES ${FAIRYTALE_WEB_PREFIX}/include ${FAIRYTALE_WEB_PREFIX}/include/SDL2
                 ${FAIRYTALE_WEB_PREFIX}/headers)
set(WEB_LIBS ${FAIRYTALE_WEB_PREFIX}/lib/libSDL2_ttf.a ${FAIRYTALE_WEB_PREFIX}/lib/libfreetype.a
             ${FAIRYTALE_WEB_PREFIX}/lib/libSDL2_image.a ${FAIRYTALE_WEB_PREFIX}/lib/libSDL2_mixer.a
             ${FAIRYTALE_WEB_PREFIX}/lib/libSDL2.a ${FAIRYTALE_WEB_PREFIX}/lib/libbox2d.a
             ${FAIRYTALE_WEB_PREFIX}/lib/libfmt.a ${FAIRYTALE_WEB_PREFIX}/lib/libz.a)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# librsvg has no browser build: the browser draws the sprites (platform/web/SvgRasterizerWeb.cpp).
list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/render/SvgRasterizer.cpp)
add_library(platform OBJECT ${PLATFORM_SOURCES})
target_include_directories(platform PUBLIC src ${WEB_INCLUDES} ${CMAKE_BINARY_DIR}/generated)
target_compile_options(platform PUBLIC -include ${CMAKE_SOURCE_DIR}/src/platform/web/Compat.h)
target_compile_definitions(platform PUBLIC
  FAIRYTALE_PACKAGE_ID="${FAIRYTALE_PACKAGE_ID}"
  FAIRYTALE_FIRST_STAGE="${FAIRYTALE_FIRST_STAGE}")
configure_file(src/platform/SourcePaths.h.in ${CMAKE_BINARY_DIR}/generated/SourcePaths.h @ONLY)
file(GLOB SHIPPED_STAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/stages/*.json)

add_library(game OBJECT ${GAME_SOURCES} src/app/GameVersion.cpp src/app/Systems.cpp)
target_link_libraries(game PUBLIC platform)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/GameVersion.cpp ${CMAKE_SOURCE_DIR}/src/app/Systems.cpp)
add_executable(fairytale ${APP_SOURCES})
target_link_libraries(fairytale PRIVATE game platform ${WEB_LIBS})
set_target_properties(fairytale PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${FAIRYTALE_WEB_SITE})

# What the game reads, packaged into one file that the page fetches: the assets where an installed
# game has them (beside the executable's share/fairytale), the fonts where Debian puts them, the
# scripted plays, and the sprite bounds.
set(WEB_FONT_DIR /usr/share/fonts/truetype/andika)
# (each as one SHELL: option, since CMake folds repeated options into one)
set(WEB_PACKAGE_FILES
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/share/fairytale"
  "SHELL:--preload-file ${WEB_FONT_DIR}/Andika-Regular.ttf@${WEB_FONT_DIR}/Andika-Regular.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/Andika-Bold.ttf@${WEB_FONT_DIR}/Andika-Bold.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scripts@/scripts"
  "SHELL:--preload-file ${FAIRYTALE_WEB_BOUNDS}@/web/svg-bounds.json"
  "SHELL:--exclude-file *README.md")
target_link_options(fairytale PRIVATE
  # The frame loop gives the browser its turn at the end of each frame (WebHost::EndFrame) from
  # inside the game's loops: only the functions on the way there are made suspendable, the
  # script runner's through its frame hook.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IGNORE_INDIRECT=1
  -sASYNCIFY_ONLY=@${CMAKE_SOURCE_DIR}/src/platform/web/asyncify-only.txt
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain,ccall] -sEXPORTED_FUNCTIONS=[_main,_fairytale_locate,_malloc,_free]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/library-functions.txt # SDL's audio calls it
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/svg.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js"
  ${WEB_PACKAGE_FILES})
set_property(TARGET fairytale APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js
  ${CMAKE_SOURCE_DIR}/src/platform/web/svg.js)

# The page, the manifest, the service worker and the icons beside the game.
set(WEB_PAGE_FILES index.html manifest.webmanifest sw.js)
foreach(f ${WEB_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/${f} ${FAIRYTALE_WEB_SITE}/${f} COPYONLY)
endforeach()
