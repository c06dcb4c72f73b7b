# Writes BinaryData.h and BinaryData.cpp: the files of resources/ embedded in
# the program, each as `BinaryData::<name>` (const char*) and
# `BinaryData::<name>Size` (int), and `BinaryData::getNamedResource`.
# <name> is the file's name with every character that cannot be in an
# identifier replaced by '_' (cosmic_logo_2x.png -> cosmic_logo_2x_png).
#
# The bytes are not written out as C arrays (megabytes of decimal text for the
# compiler to parse): the assembler reads each file itself (.incbin) from the
# source below. Run as a build step, from CMakeLists.txt:
#
#   cmake -DOUTPUT_DIR=<folder> -DCOMPILE_DIR=<compiler's working folder>
#         -DRESOURCES=<file;file;...> -P tools/embed-resources.cmake
#
# The source names each file relative to COMPILE_DIR, so that it is the same
# in every clone and holds no absolute path. A compiler cache never sees the
# files .incbin reads: ccache will not cache a source that has one unless
# told to (sloppiness "incbin", from ccache 4.8; the compile takes a fifth of
# a second), and for a cache that does, each file's SHA-256 is written into
# the source, in text the preprocessor keeps, so that a changed file gives a
# different source to hash and never comes back stale.
# A file is rewritten only when its text changes, so that touching a
# resource rebuilds nothing and a resource whose size stays the same does
# not recompile what includes the header.

cmake_minimum_required(VERSION 3.22)

foreach(argument IN ITEMS OUTPUT_DIR COMPILE_DIR RESOURCES)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "embed-resources.cmake: -D${argument}=... is missing")
    endif()
endforeach()

set(header_declarations "")
set(source_assembly "")
set(source_pointers "")
set(source_table "")
set(names "")
list(SORT RESOURCES)

foreach(file IN LISTS RESOURCES)
    get_filename_component(file_name "${file}" NAME)
    string(MAKE_C_IDENTIFIER "${file_name}" name)
    if(name IN_LIST names)
        message(FATAL_ERROR "embed-resources.cmake: two resources are both called ${name} (${file_name})")
    endif()
    list(APPEND names "${name}")

    file(SIZE "${file}" size)
    file(SHA256 "${file}" hash)
    file(RELATIVE_PATH path "${COMPILE_DIR}" "${file}")
    if(path MATCHES "[\"\\\\]")
        message(FATAL_ERROR "embed-resources.cmake: cannot name ${path} in an assembler string")
    endif()
    set(symbol "veldtone_resource_${name}")

    string(APPEND header_declarations
        "    extern const char*   ${name};\n"
        "    const int            ${name}Size = ${size};\n\n")

    # A local symbol (no .globl) in a section of its own: the linker merges
    # it into .rodata, and it is in no object's or binary's dynamic symbol
    # table. A zero byte after the data, as a text resource may be read as a
    # C string; it is not counted in the size.
    string(APPEND source_assembly
        "    \"# ${file_name}: ${size} bytes, sha256 ${hash}\\n\"\n"
        "    \".pushsection .rodata.${symbol}, \\\"a\\\", @progbits\\n\"\n"
        "    \".balign 16\\n\"\n"
        "    \".type ${symbol}, @object\\n\"\n"
        "    \".size ${symbol}, ${size}\\n\"\n"
        "    \"${symbol}:\\n\"\n"
        "    \".incbin \\\"${path}\\\"\\n\"\n"
        "    \".byte 0\\n\"\n"
        "    \".popsection\\n\"\n")
    string(APPEND source_pointers
        "extern \"C\" __attribute__ ((visibility (\"hidden\"))) const char ${symbol}[];\n"
        "const char* BinaryData::${name} = ${symbol};\n")
    string(APPEND source_table "        { \"${name}\", ${symbol}, ${size} },\n")
endforeach()

set(header "// Made by tools/embed-resources.cmake from the files of resources/.

#pragma once

namespace BinaryData
{
${header_declarations}    // The data and size of the resource of that name (as above), or nullptr
    // and a size of 0 if there is none.
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
}
")

set(source "// Made by tools/embed-resources.cmake from the files of resources/.

#include \"BinaryData.h\"

#include <cstring>

asm (
${source_assembly});

${source_pointers}
const char* BinaryData::getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    struct Resource
    {
        const char* name;
        const char* data;
        int size;
    };
    static const Resource resources[] {
${source_table}    };

    if (resourceNameUTF8 != nullptr)
        for (const auto& resource : resources)
            if (std::strcmp (resource.name, resourceNameUTF8) == 0)
            {
                dataSizeInBytes = resource.size;
                return resource.data;
            }

    dataSizeInBytes = 0;
    return nullptr;
}
")

function(write_if_changed path content)
    if(EXISTS "${path}")
        file(READ "${path}" old_content)
        if(old_content STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${content}")
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
write_if_changed("${OUTPUT_DIR}/BinaryData.h" "${header}")
write_if_changed("${OUTPUT_DIR}/BinaryData.cpp" "${source}")
