# Part of the install step (included by it, so CMAKE_INSTALL_PREFIX is the
# prefix being installed to): writes the desktop entry with the installed
# standalone's path in its Exec line and installs it.
#   VELDTONE_DESKTOP_TEMPLATE  the entry, with @VELDTONE_STANDALONE@ for the path
#   VELDTONE_DESKTOP_FILE      where the finished entry is written first

get_filename_component(veldtone_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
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
file(WRITE "${VELDTONE_DESKTOP_FILE}" "${veldtone_desktop}")
file(INSTALL "${VELDTONE_DESKTOP_FILE}" DESTINATION "${veldtone_prefix}/share/applications")
