# Installs the build into a scratch prefix and checks what a desktop finds there: for each
# window program a menu entry that desktop-file-validate accepts, whose Exec line starts
# the installed program, and whose icon is there at every size, as a PNG of that size.
#
#   cmake -DBUILD=DIR -DPREFIX=DIR -DSIZES="16;...;256" [-DVALIDATE=desktop-file-validate]
#         -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(failures "")
foreach(program apply info)
  set(entry "${PREFIX}/share/applications/vorkelan-${program}.desktop")
  if(NOT EXISTS "${entry}")
    list(APPEND failures "no menu entry ${entry}")
    continue()
  endif()
  if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} "${entry}" RESULT_VARIABLE result
                    OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0 OR said MATCHES "error")
      list(APPEND failures "${entry}: ${said}")
    endif()
  endif()

  file(STRINGS "${entry}" exec REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=" "" exec "${exec}")
  separate_arguments(exec UNIX_COMMAND "${exec}")
  execute_process(COMMAND ${exec} --version RESULT_VARIABLE result OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(NOT result EQUAL 0 OR NOT said MATCHES "\\(vorkelan\\) [0-9]")
    list(APPEND failures "${entry}: Exec=${exec} --version gave ${result}: ${said}")
  endif()

  file(STRINGS "${entry}" icon REGEX "^Icon=")
  string(REGEX REPLACE "^Icon=" "" icon "${icon}")
  foreach(size IN LISTS SIZES)
    set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${icon}.png")
    if(NOT EXISTS "${png}")
      list(APPEND failures "no icon ${png}")
      continue()
    endif()
    # The signature, then IHDR's width and height, big-endian.
    file(READ "${png}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size
       OR NOT height EQUAL size)
      list(APPEND failures "${png}: not a ${size}x${size} PNG (${width}x${height})")
    endif()
  endforeach()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "the installed desktop programs are not right:\n  ${failures}")
endif()
