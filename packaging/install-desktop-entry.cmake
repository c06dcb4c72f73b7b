# Part of the install step (included by it, after install-begin.cmake):
# writes the desktop entry, with the installed standalone's path in its Exec
# line, straight to <prefix>/share/applications, and lists it in the
# install's manifest.
#   VELDTONE_DESKTOP_TEMPLATE  the entry, with @VELDTONE_STANDALONE@ for the path

set(veldtone_exec "${veldtone_prefix}/bin/Veldtone")

# The path stands in double quotes (the template has them), inside which the
# desktop-entry format wants '"', '`', '$' and '\' escaped with a backslash;
# its string escapes are undone before that, so every one of those
# backslashes is written twice. '%' starts a field code and is doubled.
string(REPLACE "\\" "\\\\\\\\" veldtone_exec "${veldtone_exec}")
foreach(veldtone_character IN ITEMS "\"" "`" "$")
    string(REPLACE "${veldtone_character}" "\\\\${veldtone_character}" veldtone_exec "${veldtone_exec}")
endforeach()
string(REPLACE "%" "%%" veldtone_exec "${veldtone_exec}")

file(READ "${VELDTONE_DESKTOP_TEMPLATE}" veldtone_desktop)
string(REPLACE "@VELDTONE_STANDALONE@" "${veldtone_exec}" veldtone_desktop "${veldtone_desktop}")
set(veldtone_desktop_file "$ENV{DESTDIR}${veldtone_prefix}/share/applications/veldtone.desktop")
message(STATUS "Installing: ${veldtone_desktop_file}")
file(WRITE "${veldtone_desktop_file}" "${veldtone_desktop}")
file(CHMOD "${veldtone_desktop_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${veldtone_desktop_file}")
