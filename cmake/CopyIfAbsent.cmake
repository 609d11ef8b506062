# Copies YZ_COPY_FROM to YZ_COPY_TO only when nothing is at YZ_COPY_TO yet.
#
# For the question bank in a program folder: that file is the user's, so a build or an
# install may create it but never replace it. The copy goes to a temporary file beside the
# target first and is then renamed without replacing, so a bank that appears in between is
# kept as well, and a half-written copy never carries the bank's name.
#
#   cmake -DYZ_COPY_FROM=<file> -DYZ_COPY_TO=<file> -P CopyIfAbsent.cmake
# or set both variables and include() it (install(CODE)).

foreach(var YZ_COPY_FROM YZ_COPY_TO)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CopyIfAbsent: ${var} is not set")
  endif()
endforeach()

if(EXISTS "${YZ_COPY_TO}" OR IS_SYMLINK "${YZ_COPY_TO}")
  message(STATUS "Kept (already there): ${YZ_COPY_TO}")
  return()
endif()
if(NOT EXISTS "${YZ_COPY_FROM}")
  message(FATAL_ERROR "CopyIfAbsent: ${YZ_COPY_FROM} does not exist")
endif()

get_filename_component(yz_copy_dir "${YZ_COPY_TO}" DIRECTORY)
get_filename_component(yz_copy_name "${YZ_COPY_TO}" NAME)
file(MAKE_DIRECTORY "${yz_copy_dir}")
string(RANDOM LENGTH 8 yz_copy_tag)
set(yz_copy_temp "${yz_copy_dir}/.${yz_copy_name}.${yz_copy_tag}.tmp")

file(COPY_FILE "${YZ_COPY_FROM}" "${yz_copy_temp}" RESULT yz_copy_result)
if(NOT yz_copy_result STREQUAL "0")
  file(REMOVE "${yz_copy_temp}")
  message(FATAL_ERROR "Could not copy ${YZ_COPY_FROM} to ${yz_copy_temp}: ${yz_copy_result}")
endif()
file(RENAME "${yz_copy_temp}" "${YZ_COPY_TO}" NO_REPLACE RESULT yz_copy_result)
if(yz_copy_result STREQUAL "NO_REPLACE")
  file(REMOVE "${yz_copy_temp}")
  message(STATUS "Kept (appeared meanwhile): ${YZ_COPY_TO}")
elseif(NOT yz_copy_result STREQUAL "0")
  file(REMOVE "${yz_copy_temp}")
  message(FATAL_ERROR "Could not create ${YZ_COPY_TO}: ${yz_copy_result}")
else()
  # Some CMake versions make the new name as a hard link and leave the old one in place.
  file(REMOVE "${yz_copy_temp}")
  message(STATUS "Created: ${YZ_COPY_TO}")
endif()
