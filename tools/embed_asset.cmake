# Turns an asset into a C++ source defining `const uint8_t assets::SYMBOL[WIDTH*HEIGHT]`.
# A CMake script, so that it runs on the build machine in any build, a cross build to
# WebAssembly included:
#
#   cmake -DKIND=raw|pgm|lines -DWIDTH=W -DHEIGHT=H -DSYMBOL=NAME -DINPUT=FILE -DOUTPUT=FILE.cpp
#         -P embed_asset.cmake
#
#   raw    the file is exactly W*H bytes.
#   pgm    a plain (P2) PGM, '#' comments allowed, exactly W x H pixels, maxval 255;
#          the pixels row-major.
#   lines  exactly H lines of exactly W bytes, each in 21..253, each line ended by LF
#          (the last one's LF is optional; CR is refused); the lines without their ends.
#
# On an error the script stops with a message naming the input and writes nothing. The
# output is rewritten only when its content changes, so nothing is rebuilt needlessly.
cmake_minimum_required(VERSION 3.25)

foreach(var KIND WIDTH HEIGHT SYMBOL INPUT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_asset: -D${var}=... is missing")
  endif()
endforeach()
math(EXPR size "${WIDTH} * ${HEIGHT}")

# The values, as a list of decimal numbers.
set(values "")
if(KIND STREQUAL "raw" OR KIND STREQUAL "lines")
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  if(KIND STREQUAL "raw" AND NOT byte_count EQUAL size)
    message(FATAL_ERROR "${INPUT}: has ${byte_count} bytes, expected ${size}")
  endif()
  set(line 1)
  set(column 0)
  set(ended_by_lf FALSE)
  math(EXPR last "${hex_length} - 2")
  foreach(at RANGE 0 ${last} 2)
    string(SUBSTRING "${hex}" ${at} 2 byte_hex)
    math(EXPR byte "0x${byte_hex}")
    if(KIND STREQUAL "lines")
      if(byte EQUAL 10)
        if(NOT column EQUAL WIDTH)
          message(FATAL_ERROR "${INPUT}: line ${line} has ${column} bytes, expected ${WIDTH}")
        endif()
        math(EXPR line "${line} + 1")
        set(column 0)
        set(ended_by_lf TRUE)
        continue()
      endif()
      set(ended_by_lf FALSE)
      if(byte EQUAL 13)
        message(FATAL_ERROR "${INPUT}: line ${line} holds a CR (CR LF line ends are refused)")
      endif()
      if(byte LESS 21 OR byte GREATER 253)
        math(EXPR column1 "${column} + 1")
        message(FATAL_ERROR "${INPUT}: byte ${byte} at line ${line} column ${column1} is outside 21..253")
      endif()
      math(EXPR column "${column} + 1")
    endif()
    list(APPEND values ${byte})
  endforeach()
  if(KIND STREQUAL "lines")
    if(ended_by_lf)
      math(EXPR line "${line} - 1")
    elseif(NOT column EQUAL WIDTH)
      message(FATAL_ERROR "${INPUT}: line ${line} has ${column} bytes, expected ${WIDTH}")
    endif()
    if(NOT line EQUAL HEIGHT)
      message(FATAL_ERROR "${INPUT}: has ${line} lines, expected ${HEIGHT}")
    endif()
  endif()
elseif(KIND STREQUAL "pgm")
  file(READ "${INPUT}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[^ \t\r\n]+" tokens "${text}")
  list(LENGTH tokens token_count)
  if(token_count LESS 4)
    message(FATAL_ERROR "${INPUT}: not a plain PGM")
  endif()
  list(POP_FRONT tokens magic width height maxval)
  if(NOT magic STREQUAL "P2")
    message(FATAL_ERROR "${INPUT}: not a plain (P2) PGM")
  endif()
  if(NOT width EQUAL WIDTH OR NOT height EQUAL HEIGHT)
    message(FATAL_ERROR "${INPUT}: is ${width} x ${height}, expected ${WIDTH} x ${HEIGHT}")
  endif()
  if(NOT maxval EQUAL 255)
    message(FATAL_ERROR "${INPUT}: maxval is ${maxval}, expected 255")
  endif()
  list(LENGTH tokens pixel_count)
  if(NOT pixel_count EQUAL size)
    message(FATAL_ERROR "${INPUT}: has ${pixel_count} pixel values, expected ${size}")
  endif()
  foreach(value IN LISTS tokens)
    if(NOT value MATCHES "^[0-9]+$" OR value GREATER 255)
      message(FATAL_ERROR "${INPUT}: pixel value '${value}' is not in 0..255")
    endif()
  endforeach()
  set(values ${tokens})
else()
  message(FATAL_ERROR "embed_asset: KIND must be raw, pgm or lines, not '${KIND}'")
endif()

list(LENGTH values count)
if(NOT count EQUAL size)
  message(FATAL_ERROR "${INPUT}: has ${count} values, expected ${size}")
endif()

# Sixteen values a line.
set(body " ")
set(in_line 0)
foreach(value IN LISTS values)
  if(in_line EQUAL 16)
    string(APPEND body "\n ")
    set(in_line 0)
  endif()
  string(APPEND body " ${value},")
  math(EXPR in_line "${in_line} + 1")
endforeach()
get_filename_component(name "${INPUT}" NAME)
set(content "// Generated from assets/${name} by tools/embed_asset.cmake; do not edit.
#include <cstdint>
namespace assets {
extern const uint8_t ${SYMBOL}[${size}];
const uint8_t ${SYMBOL}[${size}] = {
${body}
};
}  // namespace assets
")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${content}" @ONLY)
