# Fails when a source includes a folder of a layer above its own, or a folder
# of its own layer other than its own, and when one game includes another
# game's header (what two games share lives in a file of its own). Run by
# CTest:
#   cmake -DROOT=<source folder> -P cmake/IncludeLayers.cmake
#
# The layers, from the bottom. A folder may include its own files and those of
# the layers below it. The engine's modules come first, then the app's
# subsystems; tests (*_test.cpp) may include anything, since they drive their
# code through the whole engine and app, and so may the programs around the
# app (monkey, bench, fuzz, tools).
cmake_policy(VERSION 3.25)

set(layers
  "engine/base"
  "engine/platform"
  "engine/assets"
  "engine/audio"
  "engine/input"
  "engine/scene"
  "engine/actions"
  "engine/nodes"
  "engine/desktop|engine/testing"
  "src/app"
  "src/games/frame|src/learning"
  "src/sorting_games/frame|src/quizzes/frame"
  "src/games|src/sorting_games|src/quizzes"
  "src/shell"
  "src|src/testing")

# The rank and folder of a path below ROOT ("engine/scene/Node.h",
# "src/games/frame/GameFrame.cpp"): the deepest layer folder that holds it.
function(layer_of path out_rank out_folder)
  set(best_rank -1)
  set(best_folder "")
  set(best_length 0)
  set(rank 0)
  foreach(row IN LISTS layers)
    string(REPLACE "|" ";" folders "${row}")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}" length)
      string(FIND "${path}" "${folder}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best_rank ${rank})
        set(best_folder "${folder}")
        set(best_length ${length})
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out_rank} ${best_rank} PARENT_SCOPE)
  set(${out_folder} "${best_folder}" PARENT_SCOPE)
endfunction()

# The games' classes, read from the catalogue that declares them.
file(READ "${ROOT}/src/app/GameCatalogue.h" catalogue)
string(REGEX MATCHALL "\n +GAME\\([A-Za-z0-9]+," game_lines "${catalogue}")
set(games "")
foreach(line IN LISTS game_lines)
  string(REGEX REPLACE "^\n +GAME\\(([A-Za-z0-9]+),$" "\\1" game "${line}")
  list(APPEND games "${game}")
endforeach()
list(LENGTH games game_count)
if(game_count EQUAL 0)
  message(FATAL_ERROR "no game found in src/app/GameCatalogue.h")
endif()
set(game_folders "src/games" "src/sorting_games" "src/quizzes")

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
set(faults 0)
foreach(source IN LISTS sources)
  if(source MATCHES "_test\\.cpp$")
    continue()
  endif()
  layer_of("${source}" own_rank own_folder)
  if(own_rank LESS 0)
    continue()
  endif()
  get_filename_component(own_stem "${source}" NAME_WE)
  file(STRINGS "${ROOT}/${source}" includes REGEX "^#include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    # The app's includes are written from src/, the engine's from the top.
    if(NOT included MATCHES "^engine/")
      set(included "src/${included}")
    endif()
    layer_of("${included}" rank folder)
    get_filename_component(included_stem "${included}" NAME_WE)
    if(folder IN_LIST game_folders AND included_stem IN_LIST games
       AND NOT included_stem STREQUAL own_stem AND own_folder IN_LIST game_folders)
      message(SEND_ERROR "${source} includes ${included}, the header of another game")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    if(rank LESS 0 OR folder STREQUAL own_folder OR rank LESS own_rank)
      continue()
    endif()
    message(SEND_ERROR "${source} (layer ${own_folder}) includes ${included} (layer ${folder})")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes reach a layer that is not below their own or another game's header")
endif()
list(LENGTH sources count)
message(STATUS "includes of ${count} files keep to their layers, and ${game_count} games to their own files")
