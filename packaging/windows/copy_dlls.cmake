# Copies into DESTINATION every DLL that FILES load, and those they load in turn, found in
# FOLDERS by reading the imports (objdump -p). Windows matches DLL names in any case and Qt's
# are stored as Qt6Core.dll, so names are compared in lower case; CMake's own
# file(GET_RUNTIME_DEPENDENCIES) looks them up lower-cased on a file system that is not, and
# misses them. A DLL found in none of FOLDERS is Windows' own.
#   OBJDUMP, FILES, FOLDERS, DESTINATION: set by the caller (packaging/windows/install.cmake).
set(available "")
foreach(folder ${FOLDERS})
  file(GLOB dlls "${folder}/*.dll")
  foreach(dll ${dlls})
    get_filename_component(name ${dll} NAME)
    string(TOLOWER ${name} key)
    if(NOT DEFINED path_of_${key})
      set(path_of_${key} ${dll})
    endif()
  endforeach()
endforeach()

set(queue ${FILES})
set(seen "")
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE imports COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
  foreach(line ${names})
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(TOLOWER ${name} key)
    list(FIND seen ${key} at)
    if(at GREATER_EQUAL 0)
      continue()
    endif()
    list(APPEND seen ${key})
    if(DEFINED path_of_${key})
      file(INSTALL ${path_of_${key}} DESTINATION ${DESTINATION})
      list(APPEND queue ${path_of_${key}})
    endif()
  endforeach()
endwhile()
