# A manual page lists the options that the program's --help lists, no more
# and no fewer: the option names of the help text's option column ("  -o,
# --output FILE  ...") against those of the page's OPTIONS section (the tag
# line after each .TP).
#   cmake -DPROGRAM=<program> -DPAGE=<page.1> -P check-manpage.cmake
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${result}): ${errors}")
endif()

# Option names in a piece of text, sorted, without repeats.
function(option_names text out)
    string(REGEX MATCHALL "(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*" found "${text}")
    set(names "")
    foreach(name IN LISTS found)
        string(REGEX REPLACE "^[ ,]" "" name "${name}")
        list(APPEND names "${name}")
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(SORT names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" help_lines "${help}")
set(help_columns "")
foreach(line IN LISTS help_lines)
    # An option line starts with a little indent and a dash; its option
    # column ends where two spaces start the description.
    if(line MATCHES "^  ? ?-")
        string(REGEX REPLACE "^ +" "" line "${line}")
        string(REGEX REPLACE "  .*$" "" column "${line}")
        string(APPEND help_columns " ${column}")
    endif()
endforeach()
option_names("${help_columns}" help_options)

file(STRINGS "${PAGE}" page_lines)
set(in_options FALSE)
set(after_tp FALSE)
set(page_tags "")
foreach(line IN LISTS page_lines)
    if(line MATCHES "^\\.SH")
        set(in_options FALSE)
        if(line MATCHES "^\\.SH +\"?OPTIONS")
            set(in_options TRUE)
        endif()
    elseif(in_options AND line MATCHES "^\\.TP")
        set(after_tp TRUE)
    elseif(after_tp)
        # The tag line, as troff writes it: "\-" is a dash, font changes
        # and quotes go.
        string(REPLACE "\\-" "-" tag "${line}")
        string(REGEX REPLACE "\\\\f[BIRP]" "" tag "${tag}")
        string(REGEX REPLACE "^\\.[A-Z]+ *" "" tag "${tag}")
        string(REPLACE "\"" " " tag "${tag}")
        string(APPEND page_tags " ${tag}")
        set(after_tp FALSE)
    endif()
endforeach()
option_names("${page_tags}" page_options)

if(NOT help_options)
    message(FATAL_ERROR "${PROGRAM} --help lists no options:\n${help}")
endif()
if(NOT help_options STREQUAL page_options)
    set(missing "${help_options}")
    list(REMOVE_ITEM missing ${page_options})
    set(extra "${page_options}")
    list(REMOVE_ITEM extra ${help_options})
    message(FATAL_ERROR "${PAGE} does not list the options of ${PROGRAM} --help:\n"
        "  in --help only: ${missing}\n  in the page only: ${extra}")
endif()
message(STATUS "${PAGE}: the options of --help (${help_options})")
