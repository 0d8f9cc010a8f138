# Fails when a file under SOURCE_DIR includes from a folder above its own on
# the ladder, or when SOURCE_DIR holds a folder that is not on the ladder.
#   cmake -DSOURCE_DIR=<src> -P check.cmake
# The ladder, from the bottom: each folder includes only itself and those
# before it; files beside the folders (the entry point) stand above them all.
cmake_minimum_required(VERSION 3.25)
set(ladder kit core world display script scenes program)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no source folder '${SOURCE_DIR}'")
endif()

set(faults "")
set(count 0)
set(checked 0)
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT folders)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}" AND NOT folder IN_LIST ladder)
    string(APPEND faults "\n  ${folder}/ is not on the ladder")
    math(EXPR count "${count} + 1")
  endif()
endforeach()

foreach(folder IN LISTS ladder)
  list(FIND ladder ${folder} rank)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*")
  list(SORT files)
  list(LENGTH files found)
  math(EXPR checked "${checked} + ${found}")
  foreach(file IN LISTS files)
    get_filename_component(here "${SOURCE_DIR}/${file}" DIRECTORY)
    # C++ includes and the "$#include" lines that tolua++ copies into its output.
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*\\$?#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "([<\"])([^>\"]+)" quoted "${line}")
      set(path "${CMAKE_MATCH_2}")
      # Found where the compiler finds it: a quoted name first beside the
      # including file (so "../scenes/x.h" climbs out of its folder), then
      # from the source folder, which is on the include path; a relative
      # name found nowhere is still taken from beside the file.
      set(target "${SOURCE_DIR}/${path}")
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(besideFile "${here}/${path}")
        if(EXISTS "${besideFile}" OR path MATCHES "^\\.\\.?/|/\\.\\.?/")
          set(target "${besideFile}")
        endif()
      endif()
      cmake_path(NORMAL_PATH target)
      file(RELATIVE_PATH target "${SOURCE_DIR}" "${target}")
      if(target MATCHES "^\\.\\./")
        string(APPEND faults "\n  ${file} includes ${path}, outside the source folder")
        math(EXPR count "${count} + 1")
        continue()
      endif()
      # A file beside the folders stands above them all; any other name
      # without a folder, or in a folder off the ladder, is a library's.
      if(target MATCHES "^([A-Za-z0-9_]+)/")
        list(FIND ladder "${CMAKE_MATCH_1}" targetRank)
      elseif(NOT target MATCHES "/" AND EXISTS "${SOURCE_DIR}/${target}")
        list(LENGTH ladder targetRank)
      else()
        continue()
      endif()
      if(targetRank GREATER rank)
        if(target STREQUAL path)
          string(APPEND faults "\n  ${file} includes ${path}")
        else()
          string(APPEND faults "\n  ${file} includes ${path} (${target})")
        endif()
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# A wrong path must not pass as a clean tree.
if(checked EQUAL 0)
  message(FATAL_ERROR "no files in the ladder's folders under '${SOURCE_DIR}'")
endif()
if(count GREATER 0)
  list(JOIN ladder " < " order)
  message(FATAL_ERROR "${count} faults in the folder ladder (${order}):${faults}")
endif()
message(STATUS "every include runs down the folder ladder")
