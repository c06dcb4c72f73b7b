# Runs each generator with --help and with an unknown option in an empty
# folder: --help prints "usage: <tool>" on stdout and exits 0, the unknown
# option is named on stderr with exit code 2, and the folder stays empty.
#   cmake -DTOOLS=<tool;...> -DWORK_DIR=<scratch folder> -P check-tool-options.cmake
cmake_minimum_required(VERSION 3.22)

set(failures "")

foreach(tool IN LISTS TOOLS)
    get_filename_component(name "${tool}" NAME)
    foreach(argument IN ITEMS --help --no-such-option)
        file(REMOVE_RECURSE "${WORK_DIR}")
        file(MAKE_DIRECTORY "${WORK_DIR}")
        execute_process(COMMAND "${tool}" "${argument}" WORKING_DIRECTORY "${WORK_DIR}"
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
        if(argument STREQUAL "--help")
            if(NOT result EQUAL 0 OR NOT output MATCHES "^usage: ${name} " OR NOT errors STREQUAL "")
                string(APPEND failures "\n  ${name} --help: exit ${result}, stdout '${output}', stderr '${errors}'")
            endif()
        elseif(NOT result EQUAL 2 OR NOT errors MATCHES "unknown option '--no-such-option'")
            string(APPEND failures "\n  ${name} --no-such-option: exit ${result}, stderr '${errors}'")
        endif()
        file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
        if(written)
            string(APPEND failures "\n  ${name} ${argument} wrote ${written}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
    message(FATAL_ERROR "The generators' command lines:${failures}")
endif()
