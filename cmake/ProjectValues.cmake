# The values that the program, its desktop files, its manual page, its package
# and the scripts share, each written once. CMakeLists.txt reads this file
# before project(); the scripts read it with
#     cmake -P cmake/ProjectValues.cmake
# which prints each value as a shell assignment (lists separated by spaces).
set(KORVEL_VERSION 1.0)
set(KORVEL_RELEASE_DATE 2026-12-18)
# The one name under which desktops know the game: its .desktop file, its
# AppStream data and its icons carry it, and the running program reports it.
set(KORVEL_APP_ID io.github.korvelgame.KorvelGame)
# The program, the package and the manual page.
set(KORVEL_PROGRAM korvel-game)
# The PNG sizes of the icon installed under the hicolor theme.
set(KORVEL_ICON_SIZES 16 22 24 32 48 64 128 256)
# The sizes the program itself carries for its window icon (32 is the designed
# picture); a desktop takes larger ones from the installed theme.
set(KORVEL_WINDOW_ICON_SIZES 16 22 24 32 48 64)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    set(assignments "")
    foreach(name KORVEL_VERSION KORVEL_RELEASE_DATE KORVEL_APP_ID KORVEL_PROGRAM
                 KORVEL_ICON_SIZES KORVEL_WINDOW_ICON_SIZES)
        list(JOIN ${name} " " value)
        string(APPEND assignments "${name}='${value}'\n")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${assignments}")
endif()
