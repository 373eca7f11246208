# Checks that every #include in the tree follows the arrows of the architecture:
#   hosts -> programs -> common -> pc -> assets
# Program code (common/, apply/, info/) reaches the machine only through its processor's
# side (pc/processor.h); only the window includes SDL.
#
#   cmake -DROOT=DIR [-DEXPECT="file;file"] -P check_boundaries.cmake
#
# Without EXPECT it fails when any include breaks an arrow and names each; with EXPECT
# (the check's own test) it passes when exactly those files break one.
cmake_minimum_required(VERSION 3.25)

# A directory, then the includes it may make, each a prefix or a whole header name.
set(rules
  "assets|assets/"
  "pc|pc/,assets/"
  "common|common/,assets/,pc/processor.h,pc/dos_result.h,pc/far_ptr.h,pc/addresses.h"
  "apply|apply/,common/,assets/"
  "info|info/,common/,assets/"
  "host/shared|host/shared/,pc/"
  "host/pictures|host/pictures/,host/shared/,pc/"
  "host/headless|host/headless/,host/pictures/,host/shared/,pc/,apply/apply_main.h,info/info_main.h"
  "host/window|host/window/,host/pictures/,host/shared/,pc/,apply/apply_main.h,info/info_main.h"
  "host/web|host/web/,host/shared/,pc/,apply/apply_main.h,info/info_main.h")
set(sdl_allowed "host/window")

set(violations "")
set(offending_files "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE "[|,]" ";" parts "${rule}")
  list(GET parts 0 dir)
  list(SUBLIST parts 1 -1 allowed)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(source IN LISTS sources)
    # Files of a deeper rule's directory are checked by that rule.
    set(deeper FALSE)
    foreach(other IN LISTS rules)
      string(REGEX REPLACE "\\|.*" "" other_dir "${other}")
      if(NOT other_dir STREQUAL dir AND other_dir MATCHES "^${dir}/" AND source MATCHES "^${other_dir}/")
        set(deeper TRUE)
      endif()
    endforeach()
    if(deeper)
      continue()
    endif()
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      set(bad "")
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        set(ok FALSE)
        foreach(prefix IN LISTS allowed)
          string(LENGTH "${prefix}" length)
          string(SUBSTRING "${header}" 0 ${length} start)
          if(start STREQUAL prefix)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          set(bad "${header}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>" AND NOT dir IN_LIST sdl_allowed)
        set(bad "<${CMAKE_MATCH_1}>")
      endif()
      if(bad)
        list(APPEND violations "${source}: includes ${bad}")
        list(APPEND offending_files "${source}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES offending_files)

if(DEFINED EXPECT)
  list(SORT offending_files)
  set(expected ${EXPECT})
  list(SORT expected)
  if(NOT offending_files STREQUAL expected)
    message(FATAL_ERROR "expected wrong arrows in [${expected}], found them in [${offending_files}]")
  endif()
  message(STATUS "the check found the wrong arrows: ${violations}")
elseif(violations)
  string(REPLACE ";" "\n  " listing "${violations}")
  message(FATAL_ERROR "includes that break the architecture's arrows:\n  ${listing}")
else()
  message(STATUS "no include breaks an arrow")
endif()
