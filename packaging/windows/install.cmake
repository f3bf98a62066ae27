# The Windows installation, laid out as the installer puts it in C:\Program Files\Velbrano: the
# program with the data folder's content beside it (Partite.txt there is what start-up probes),
# the Qt and mingw-w64 DLLs it loads, Qt's plug-ins and the fonts. `cmake --install` into a
# staging folder gives what scripts/package-windows.sh hands to NSIS.

install(TARGETS velbrano RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Velbrano/ DESTINATION .)

# Loaded by name at run time, so no link tells about them: the window system, the JPEG reader
# of the move pictures and the sound output (Windows Media Foundation).
set(qt_plugins "")
foreach(plugin platforms:QWindowsIntegrationPlugin imageformats:QJpegPlugin multimedia:QWindowsMediaPlugin)
  string(REPLACE ":" ";" plugin ${plugin})
  list(GET plugin 0 type)
  list(GET plugin 1 target)
  install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION ${type})
  list(APPEND qt_plugins $<TARGET_FILE:Qt6::${target}>)
endforeach()

# Windows has neither Liberation face: the program registers these at start-up (the four that
# src/qt/design_fonts.cpp names), so its texts are drawn in the faces the window is designed
# with, as on Linux. Debian's fonts-liberation2.
set(liberation ${VELBRANO_LIBERATION_FONTS})
install(FILES ${liberation}/LiberationSans-Regular.ttf ${liberation}/LiberationSans-Bold.ttf
              ${liberation}/LiberationSerif-Regular.ttf ${liberation}/LiberationSerif-Bold.ttf
        DESTINATION fonts)
install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION fonts RENAME LICENSE-Liberation.txt)

# The DLLs the program and the plug-ins load, found by reading their imports: Qt's from its
# bin folder, the C++ runtime and the threads from mingw-w64's.
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(dir ${path} DIRECTORY)
  list(APPEND dll_folders ${dir})
endforeach()
list(APPEND dll_folders $<TARGET_FILE_DIR:Qt6::Core>)
install(CODE "
  set(OBJDUMP ${VELBRANO_MINGW}-objdump)
  set(FILES $<TARGET_FILE:velbrano> ${qt_plugins})
  set(FOLDERS ${dll_folders})
  set(DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
  include(${CMAKE_CURRENT_LIST_DIR}/copy_dlls.cmake)
")
